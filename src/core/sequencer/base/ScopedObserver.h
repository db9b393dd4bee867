#pragma once

#include "core/sequencer/base/ISubject.h"
#include "core/sequencer/base/NonCopyable.h"

#include <utility>

namespace Orvanta::Core::Sequencer
{

/** Registers its owner as an observer of a subject, until either this object or the subject is destroyed.

    Owner derives publicly from `Subject::Observer`. Both types need to be complete only where the constructor is
    called. Hold it in a std::optional or std::unique_ptr when the subject changes over time.
*/
template <typename Owner, typename Subject>
class ScopedObserver final : private ISubject::IInvalidator, private Utilities::NonCopyable
{
public:
    ScopedObserver(Owner& owner, Subject& subjectToObserve) : subject(&subjectToObserve)
    {
        typename Subject::Observer& observer = owner;
        id = subject->addRegistration(observer, *this);
    }

    /** Takes the registration over, as a list of observers that grows moves them. */
    ScopedObserver(ScopedObserver&& other) noexcept : subject(std::exchange(other.subject, nullptr)), id(other.id)
    {
        if (subject != nullptr)
            subject->moveRegistration(id, *this);
    }

    ScopedObserver& operator=(ScopedObserver&&) = delete;

    ~ScopedObserver() override
    {
        if (subject != nullptr)
            subject->removeRegistration(id);
    }

    /** False once the subject is gone. */
    bool isActive() const { return subject != nullptr; }

private:
    void invalidate() override { subject = nullptr; }

    ISubject* subject;
    ISubject::RegistrationId id = 0;
};

} // namespace Orvanta::Core::Sequencer
