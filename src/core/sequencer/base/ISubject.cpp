/*
 * Keeps observers in a list sorted by id and lets walks over it survive additions, removals and
 * the subject's own destruction inside a callback. Running passes form a stack linked through
 * `outer`, with the innermost on top.
 */
#include "core/sequencer/base/ISubject.h"

#include <algorithm>
#include <utility>

namespace Orvanta::Core::Sequencer
{

ISubject::~ISubject()
{
    // Cuts every running pass loose, so that its next() ends the walk and its destructor leaves
    // the dead subject alone.
    for (auto* pass = innermostPass; pass != nullptr; pass = pass->outer)
        pass->subject = nullptr;

    for (std::size_t index = 0; index < observerRegistrations.size(); ++index)
        if (auto* invalidator = observerRegistrations[index].invalidator)
            invalidator->invalidate();
}

std::size_t ISubject::findRegistration(RegistrationId id) const
{
    return observerRegistrations.lowerBound(id, [](const Registration& entry) { return entry.id; });
}

ISubject::RegistrationId ISubject::addRegistration(IObserver& observer, IInvalidator& invalidator)
{
    // Ids only grow, so appending keeps the list sorted for findRegistration().
    observerRegistrations.push_back({ nextRegistrationId, &observer, &invalidator });
    return nextRegistrationId++;
}

void ISubject::removeRegistration(RegistrationId id)
{
    // The blanked entry keeps its id and place, so the search by id still works and the indices of
    // running passes stay valid.
    observerRegistrations[findRegistration(id)] = { .id = id };
    ++removedRegistrations;

    if (innermostPass == nullptr)
        compactRegistrations();
}

void ISubject::moveRegistration(RegistrationId id, IInvalidator& invalidator)
{
    observerRegistrations[findRegistration(id)].invalidator = &invalidator;
}

// With ten entries, five removals leave the gaps (10 <= 10) and the sixth closes them (12 > 10).
void ISubject::compactRegistrations()
{
    // Closing every gap at once would make removing all observers quadratic.
    if (2 * removedRegistrations <= observerRegistrations.size())
        return;

    observerRegistrations.eraseIf([](const Registration& entry) { return entry.observer == nullptr; });
    removedRegistrations = 0;
}

// The search yields the first id not below `first`, so a walk can resume even after that
// registration was erased.
ISubject::Pass::Pass(ISubject& subjectToWalk, RegistrationId first)
    : subject(&subjectToWalk),
      outer(std::exchange(subjectToWalk.innermostPass, this)),
      index(subjectToWalk.findRegistration(first))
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

// The id may belong to a blanked entry, which next() will skip.
std::optional<ISubject::RegistrationId> ISubject::Pass::nextRegistration() const
{
    if (subject == nullptr || index >= subject->observerRegistrations.size())
        return std::nullopt;

    return subject->observerRegistrations[index].id;
}

IObserver* ISubject::Pass::next()
{
    // Subject and size are checked again on each turn, and the index moves on before the callback
    // runs.
    while (subject != nullptr && index < subject->observerRegistrations.size())
        if (auto* observer = subject->observerRegistrations[index++].observer)
            return observer;

    return nullptr;
}

} // namespace Orvanta::Core::Sequencer
