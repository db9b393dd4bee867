#pragma once

#include <juce_events/juce_events.h>

#include <chrono>
#include <functional>

namespace Orvanta::Core
{
/** Runs a long piece of work on the message thread in steps, with the program's other work between them: the next step
    comes `pause` after the messages that were waiting when it was asked for have run. JUCE's message loop on Linux runs
    every message that is posted while it runs in one pass, before it reads the user's input, and a timer's call that
    comes due during that pass joins it; a step asked for at once, or after a pause counted from its asking, could so
    run in one pass with the work that it was meant to let through. Its steps take the turn that the program's long
    pieces of work share (StepTurn), so that they never run in one pass with another's. Message thread only. */
class PacedSteps final : private juce::Timer
{
public:
    PacedSteps(std::chrono::milliseconds pause, std::function<void()> step);
    ~PacedSteps() override;

    /** Asks for the step, once however often it is asked before it runs. The step may ask for the next one. */
    void schedule();
    void cancel();
    bool isScheduled() const { return scheduled; }

private:
    struct PassEnd final : juce::AsyncUpdater
    {
        explicit PassEnd(PacedSteps& owner) : steps(owner) {}
        void handleAsyncUpdate() override { steps.due = std::chrono::steady_clock::now() + steps.pause; }
        PacedSteps& steps;
    };

    void timerCallback() override;

    const std::chrono::milliseconds pause;
    const std::function<void()> step;
    std::chrono::steady_clock::time_point due {};
    bool scheduled = false;
    PassEnd passEnd { *this };
};
} // namespace Orvanta::Core
