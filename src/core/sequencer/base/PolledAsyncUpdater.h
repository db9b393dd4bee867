#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

namespace Orvanta::Core
{
/** Like juce::AsyncUpdater, but the audio thread may trigger it: posting a message allocates, and takes the message
    queue's lock. On the message thread a trigger posts as JUCE's does. On any other thread it only raises a flag,
    which a timer of the message thread reads within a few milliseconds, so that a trigger there neither allocates nor
    waits. handleAsyncUpdate() runs on the message thread, once for any number of triggers before it.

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

    /** How long a trigger off the message thread waits at most before the timer sees it. */
    static constexpr int pollIntervalMs = 10;

private:
    class Poll;

    /** Carries a trigger to the message thread, once the timer has seen it or at once from the message thread. */
    struct Poster final : juce::AsyncUpdater
    {
        explicit Poster(PolledAsyncUpdater& ownerToCall) : owner(ownerToCall) {}
        void handleAsyncUpdate() override { owner.deliver(); }
        PolledAsyncUpdater& owner;
    };

    void deliver();

    std::atomic<bool> raised { false };
    Poster poster { *this };

    JUCE_DECLARE_NON_COPYABLE(PolledAsyncUpdater)
};
} // namespace Orvanta::Core
