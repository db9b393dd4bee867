#include "core/sequencer/base/ISubject.h"

#include <algorithm>
#include <utility>

namespace Orvanta::Core::Sequencer
{

ISubject::~ISubject()
{
    for (auto* pass = innermostPass; pass != nullptr; pass = pass->outer)
        pass->subject = nullptr;

    for (const auto& registration : observerRegistrations)
        if (registration.invalidator != nullptr)
            registration.invalidator->invalidate();
}

void ISubject::addRegistration(IObserver& observer, IInvalidator& invalidator)
{
    observerRegistrations.push_back({ &observer, &invalidator });
}

void ISubject::removeRegistration(const IInvalidator& invalidator)
{
    const auto found = std::ranges::find(observerRegistrations, &invalidator, &Registration::invalidator);

    if (found == observerRegistrations.end())
        return;

    if (innermostPass == nullptr)
    {
        observerRegistrations.erase(found);
        return;
    }

    *found = {};
    needsCompaction = true;
}

void ISubject::compactRegistrations()
{
    if (std::exchange(needsCompaction, false))
        std::erase_if(observerRegistrations, [](const Registration& entry) { return entry.observer == nullptr; });
}

ISubject::Pass::Pass(ISubject& subjectToWalk)
    : subject(&subjectToWalk), outer(std::exchange(subjectToWalk.innermostPass, this))
{
}

ISubject::Pass::~Pass()
{
    if (subject == nullptr)
        return;

    subject->innermostPass = outer;

    if (outer == nullptr)
        subject->compactRegistrations();
}

IObserver* ISubject::Pass::next()
{
    while (subject != nullptr && index < subject->observerRegistrations.size())
        if (auto* observer = subject->observerRegistrations[index++].observer)
            return observer;

    return nullptr;
}

} // namespace Orvanta::Core::Sequencer
