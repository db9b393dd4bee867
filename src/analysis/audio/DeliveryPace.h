#pragma once

#include "core/sequencer/base/StepTurn.h"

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
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    /** What one step aims to take: a few milliseconds, so that a step that a busy machine stretches to twice as long,
        with what closes it, still leaves the user's input well within a frame or two. */
    static constexpr std::chrono::milliseconds budget { 4 };

    /** What a step that clears the row before a file's chords aims to take: more, since what closes each such step,
        the answer of those who follow the row, costs more the longer the row, and would take most of a step of the
        delivery's length, and the clearing twice as long in all. */
    static constexpr std::chrono::milliseconds clearingBudget = 2 * budget;

    explicit DeliveryPace(Clock clockToUse = std::chrono::steady_clock::now) : clock(std::move(clockToUse)) {}

    /** Also once the step of another piece of long work, which has taken the message thread's turn, lets it go. */
    bool isStepDue() const { return clock() >= nextStepNotBefore && StepTurn::isFree(this); }

    /** Hands over at most `most`, stopping once `until` has passed where it can; returns how many it handed over. */
    using Deliver = std::function<std::size_t(std::size_t most, std::chrono::steady_clock::time_point until)>;

    /** Calls `deliver` once with how many of the `waiting` it should hand over, at least one, and learns from the time
        it took. Nothing when none wait. The first step of a run, which knows nothing of the pace yet, asks for a few,
        and for a delivery that can stop in time, until half the budget has passed, leaving the rest for what the
        step's changes set off. */
    void deliver(std::size_t waiting, const Deliver& deliver);

    /** Begins another run, whose first step learns the pace afresh. What the steps of the last run took says nothing
        of this one's: a count learned at the end of one file would make the next file's first step long. */
    void restart() { countPerStep = 0; }

    /** Holds the next step back until a while after the messages posted so far have run, and so the steps of the
        program's other long work. A step posted at once would run before them, in the same pass of the message loop,
        and so would a timer's call that came during that pass. */
    void waitAfterStep();

private:
    struct StepEnd final : juce::AsyncUpdater
    {
        explicit StepEnd(DeliveryPace& owner) : pace(owner) {}
        ~StepEnd() override { cancelPendingUpdate(); }

        void handleAsyncUpdate() override { pace.nextStepNotBefore = pace.clock() + budget; }

        DeliveryPace& pace;
    };

    static constexpr std::size_t firstFewCount = 16;

    Clock clock;

    /** Zero until the first step of a run has learned it. */
    std::size_t countPerStep = 0;
    std::chrono::steady_clock::time_point nextStepNotBefore {};
    StepEnd stepEnd { *this };
};
} // namespace Orvanta::Core
