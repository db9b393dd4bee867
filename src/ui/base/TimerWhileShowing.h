#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Base
{
/** Runs a component's timer only while the component shows on screen, so that views made ahead of time or left on
    a hidden page cost nothing. Each time the component comes to show, the timer ticks at once, so that what it
    keeps up to date is as it would have been had it ticked all along. It alone starts and stops the timer: made last,
    once what the ticks read is there, it goes first and stops the timer as it goes. Message thread only. */
class TimerWhileShowing final : private juce::ComponentMovementWatcher
{
public:
    TimerWhileShowing(juce::Component& shown, juce::Timer& timer, int intervalMs);
    ~TimerWhileShowing() override;

private:
    void componentMovedOrResized(bool, bool) override {}
    void componentPeerChanged() override { follow(); }
    void componentVisibilityChanged() override { follow(); }
    void follow();

    juce::Component& shown;
    juce::Timer& timer;
    const int intervalMs;
};
} // namespace Orvanta::UI::Base
