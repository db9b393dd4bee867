#pragma once

#include "core/sequencer/base/ScopedObserver.h"

#include <optional>

namespace Orvanta::UI::Utility
{
/** A component's tie to the selection holder that it observes, if it has one. */
template <typename Holder>
class HolderLink final
{
public:
    using Observer = typename Holder::Observer;

    HolderLink(Observer& observer, Holder* holderOrNull) : holder(holderOrNull)
    {
        if (holder != nullptr)
            registration.emplace(observer, *holder);
    }

    /** Null without a holder, and once it is gone. */
    Holder* get() const { return registration.has_value() && registration->isActive() ? holder : nullptr; }

private:
    Holder* const holder;
    std::optional<Core::Sequencer::ScopedObserver<Observer, Holder>> registration;
};
} // namespace Orvanta::UI::Utility
