#pragma once

#include "core/sequencer/base/IObserver.h"
#include "core/sequencer/base/InlineList.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Orvanta::Core::Sequencer
{

/** Base of every observable class. The class declares a nested `Observer` interface, derived from IObserver, and
    observers register through a ScopedObserver.

    Takes no lock: registration and notification belong to one thread, as a rule the message thread.
*/
class ISubject
{
public:
    /** How a dying subject disarms a registration that points at it. */
    class IInvalidator
    {
    public:
        virtual ~IInvalidator() = default;
        virtual void invalidate() = 0;
    };

    ISubject() = default;
    ISubject(const ISubject&) = delete;
    ISubject& operator=(const ISubject&) = delete;
    virtual ~ISubject();

    /** Calls `callback(ObserverType&)` for every observer, in the order of registration. ObserverType must be the
        subject's own `Observer`.

        A callback may add observers (they are called in the same pass), remove them (they are not), notify again
        or destroy the subject. It must not throw.
    */
    template <typename ObserverType, typename Callback>
    void notifyObservers(Callback&& callback) noexcept
    {
        Pass pass(*this);

        while (auto* observer = pass.next())
            callback(static_cast<ObserverType&>(*observer));
    }

    /** The short form: `notifyObservers(&Observer::onClipMoved, *this, clipUid)`. */
    template <typename ObserverType, typename... Parameters, typename... Arguments>
    void notifyObservers(void (ObserverType::*operation)(Parameters...), Arguments&&... arguments) noexcept
    {
        notifyObservers<ObserverType>([&](ObserverType& observer) { (observer.*operation)(arguments...); });
    }

    /** Ascending along the list, so that one of thousands of registrations is found quickly. */
    using RegistrationId = std::uint64_t;

    /** The walk of notifyObservers() in pieces, for one who must not wait for thousands of observers: calls
        `callback(ObserverType&)` for the observers registered at `first` or later, in the order of registration, until
        `isEnough()` answers true after a call. Returns where the next piece begins, or nothing when every observer has
        been visited or the subject is gone. Observers removed between the pieces are skipped, and those added are
        visited. */
    template <typename ObserverType, typename Callback, typename IsEnough>
    std::optional<RegistrationId> notifyObserversFrom(RegistrationId first, Callback&& callback,
                                                      IsEnough&& isEnough) noexcept
    {
        Pass pass(*this, first);

        while (auto* observer = pass.next())
        {
            callback(static_cast<ObserverType&>(*observer));

            if (isEnough())
                return pass.nextRegistration();
        }

        return std::nullopt;
    }

private:
    template <typename Owner, typename Subject>
    friend class ScopedObserver;

    /** A removed one stays in the list for a while, without an observer. */
    struct Registration
    {
        RegistrationId id = 0;
        IObserver* observer = nullptr;
        IInvalidator* invalidator = nullptr;
    };

    /** One walk over the observers. Walks nest, and the list keeps its indices until the outermost has ended. */
    class Pass final
    {
    public:
        explicit Pass(ISubject& subjectToWalk, RegistrationId first = 0);
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        ~Pass();

        /** Null when all observers have been visited or the subject is gone. */
        IObserver* next();

        /** The registration that next() looks at first; nothing when none is left or the subject is gone. */
        std::optional<RegistrationId> nextRegistration() const;

    private:
        friend class ISubject;

        ISubject* subject;
        Pass* outer;
        std::size_t index = 0;
    };

    RegistrationId addRegistration(IObserver& observer, IInvalidator& invalidator);
    void removeRegistration(RegistrationId id);
    void moveRegistration(RegistrationId id, IInvalidator& invalidator);
    void compactRegistrations();

    std::size_t findRegistration(RegistrationId id) const;

    // Most subjects have one observer, and a song has tens of thousands of subjects.
    InlineList<Registration, 1> observerRegistrations;
    Pass* innermostPass = nullptr;
    RegistrationId nextRegistrationId = 0;
    std::size_t removedRegistrations = 0;
};

} // namespace Orvanta::Core::Sequencer
