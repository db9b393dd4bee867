#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <list>
#include <optional>

namespace Orvanta::Core
{
/** Like juce::AsyncUpdater, but the audio thread may trigger it: posting a message allocates, and takes the message
    queue's lock. On the message thread a trigger posts as JUCE's does. On any other thread it only raises a flag and
    wakes a thread of ours that waits for such flags, which posts the message in its place: a trigger there neither
    allocates nor waits for more than the waker's flag. Nothing runs while nothing is triggered, so an idle program is
    not woken. handleAsyncUpdate() runs on the message thread, once for any number of triggers before it.

    Triggers may come from any thread; the rest is for the message thread, as with JUCE's. */
class PolledAsyncUpdater
{
public:
    PolledAsyncUpdater();
    virtual ~PolledAsyncUpdater();

    void triggerAsyncUpdate();
    void cancelPendingUpdate() noexcept;
    void handleUpdateNowIfNeeded();
    bool isUpdatePending() const noexcept;

    virtual void handleAsyncUpdate() = 0;

private:
    class Courier;

    /** Its place among the courier's updaters, which are walked in the order they were made. */
    using Registration = std::list<PolledAsyncUpdater*>::iterator;

    /** Carries a trigger to the message thread, once the courier has seen it or at once from the message thread. */
    struct Poster final : juce::AsyncUpdater
    {
        explicit Poster(PolledAsyncUpdater& ownerToCall) : owner(ownerToCall) {}
        void handleAsyncUpdate() override { owner.deliver(); }
        PolledAsyncUpdater& owner;
    };

    void deliver();

    std::atomic<bool> raised { false };
    Poster poster { *this };
    std::optional<Registration> registration;

    JUCE_DECLARE_NON_COPYABLE(PolledAsyncUpdater)
};
} // namespace Orvanta::Core
