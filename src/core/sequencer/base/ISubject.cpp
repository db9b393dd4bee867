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

ISubject::Pass::Pass(ISubject& subjectToWalk, RegistrationId first)
    : subject(&subjectToWalk),
      outer(std::exchange(subjectToWalk.innermostPass, this)),
      index(static_cast<std::size_t>(
          std::ranges::lower_bound(subjectToWalk.observerRegistrations, first, {}, &Registration::id)
          - subjectToWalk.observerRegistrations.begin()))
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

std::optional<ISubject::RegistrationId> ISubject::Pass::nextRegistration() const
{
    if (subject == nullptr || index >= subject->observerRegistrations.size())
        return std::nullopt;

    return subject->observerRegistrations[index].id;
}

IObserver* ISubject::Pass::next()
{
    while (subject != nullptr && index < subject->observerRegistrations.size())
        if (auto* observer = subject->observerRegistrations[index++].observer)
            return observer;

    return nullptr;
}

} // namespace Orvanta::Core::Sequencer
