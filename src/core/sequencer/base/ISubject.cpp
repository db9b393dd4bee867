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

ISubject::RegistrationId ISubject::addRegistration(IObserver& observer, IInvalidator& invalidator)
{
    observerRegistrations.push_back({ nextRegistrationId, &observer, &invalidator });
    return nextRegistrationId++;
}

void ISubject::removeRegistration(RegistrationId id)
{
    *std::ranges::lower_bound(observerRegistrations, id, {}, &Registration::id) = { .id = id };
    ++removedRegistrations;

    if (innermostPass == nullptr)
        compactRegistrations();
}

void ISubject::compactRegistrations()
{
    // Closing every gap at once would make removing all observers quadratic.
    if (2 * removedRegistrations <= observerRegistrations.size())
        return;

    std::erase_if(observerRegistrations, [](const Registration& entry) { return entry.observer == nullptr; });
    removedRegistrations = 0;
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
