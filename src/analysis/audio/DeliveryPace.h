#pragma once

#include <juce_events/juce_events.h>

#include <chrono>
#include <functional>

namespace Orvanta::Core
{
/** Paces the delivery of a long run of detected chords to the message thread: how many one step hands over, so that it
    takes about `budget` however many wait, and when the next step may run, so that the messages the last one's
    changes posted, the user's among them, have their turn first. The owner's timer asks isStepDue() every `budget`.
    Message thread only. */
class DeliveryPace final
{
public:
    /** What one step aims to take. */
    static constexpr std::chrono::milliseconds budget { 8 };

    bool isStepDue() const { return std::chrono::steady_clock::now() >= nextStepNotBefore; }

    /** Calls `deliver` with how many of the `waiting` it should hand over, at least one, and learns from the time it
        took. Nothing when none wait. */
    void deliver(std::size_t waiting, const std::function<void(std::size_t count)>& deliver);

    /** Begins another run at a first step's count. What the steps of the last run took says nothing of this one's: a
        count learned at the end of one file would make the next file's first step long. */
    void restart() { countPerStep = firstCount; }

    /** Holds the next step back until a while after the messages posted so far have run. A step posted at once would
        run before them, in the same pass of the message loop, and so would a timer's call that came during that
        pass. */
    void waitAfterStep();

private:
    struct StepEnd final : juce::AsyncUpdater
    {
        explicit StepEnd(DeliveryPace& owner) : pace(owner) {}
        ~StepEnd() override { cancelPendingUpdate(); }

        void handleAsyncUpdate() override { pace.nextStepNotBefore = std::chrono::steady_clock::now() + budget; }

        DeliveryPace& pace;
    };

    static constexpr std::size_t firstCount = 16;

    std::size_t countPerStep = firstCount;
    std::chrono::steady_clock::time_point nextStepNotBefore {};
    StepEnd stepEnd { *this };
};
} // namespace Orvanta::Core
