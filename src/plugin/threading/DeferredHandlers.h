#pragma once

#include "core/sequencer/base/PolledAsyncUpdater.h"

#include <atomic>
#include <deque>
#include <functional>

namespace Orvanta::Plugin
{
/** Carries values from the audio thread to handlers on the message thread, without allocating.

    Handlers run in the order in which their values arrived. One that is given several values before the message thread
    gets to it runs once, with the last. Nothing runs once this object is gone.
*/
class DeferredHandlers final : private Core::PolledAsyncUpdater
{
public:
    using Handler = std::function<void(float)>;

    DeferredHandlers() = default;
    ~DeferredHandlers() override;

    /** Returns the function that any thread may call in the handler's place. Only while the owner is being built. */
    [[nodiscard]] Handler add(Handler onMessageThread);

private:
    static constexpr std::uint64_t notDue = 0;

    struct Slot
    {
        Handler handler;
        std::atomic<float> value { 0.0f };
        std::atomic<std::uint64_t> turn { notDue };
    };

    void handleAsyncUpdate() override;

    std::deque<Slot> slots;
    std::atomic<std::uint64_t> lastTurn { notDue };

    JUCE_DECLARE_NON_COPYABLE(DeferredHandlers)
};
} // namespace Orvanta::Plugin
