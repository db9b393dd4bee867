#pragma once

#include "ui/components/timeline/BarNumbers.h"
#include "ui/utility/timeline/ITimeline.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Layout
{
/** The ruler above the note grids: bar numbers, beat and sixteenth ticks at the piano roll's scale. A click (not a
    drag) moves the play position to the nearest snap position. Message thread only. */
class MIDITimelineComponent final : public juce::Component, public Utility::ITimelineItem
{
public:
    MIDITimelineComponent(Plugin::PluginAudioProcessor& processor, Utility::ITimeline* timeline);

    /** How many bars apart the numbered bars are, so that numbers never crowd or get cut: 1 above 50 pixels a bar,
        and more where the ruler's widest number needs it. */
    int getBarStep() const;

    void paint(juce::Graphics& g) override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    /** The bars that the ruler's width spans. */
    long getBarCount() const;

    Plugin::PluginAudioProcessor& processor;
    Components::BarNumbers barNumbers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MIDITimelineComponent)
};
} // namespace Orvanta::UI::Layout
