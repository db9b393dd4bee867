#pragma once

#include "core/sequencer/base/ScopedObserver.h"
#include "playback/transport/Transport.h"
#include "ui/components/timeline/BarNumbers.h"
#include "ui/utility/timeline/ITimeline.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** The bar ruler above a track view: bar numbers and lines, with beat and sub-beat ticks when zoomed in, and the
    transport's loop range with a handle at each end. Dragging a handle moves that end of the loop, dragging between
    them moves the whole loop, and a click sets the play position. It draws on the timeline of the view it belongs to.
    Message thread only. */
class TrackViewTimeline final : public juce::Component,
                                public Utility::ITimelineItem,
                                public Playback::Transport::Observer,
                                public juce::SettableTooltipClient
{
public:
    /** The height it has in the main track. */
    static constexpr int preferredHeight = 17;

    struct LoopHandles
    {
        juce::Rectangle<int> start;
        juce::Rectangle<int> end;
    };

    TrackViewTimeline(Utility::ITimeline* timelineToUse, Plugin::PluginAudioProcessor& processorToUse);
    ~TrackViewTimeline() override;

    /** Filled, the ruler has its own background over its whole height; otherwise it is inset by 2 pixels at the top
        and the bottom and draws on what lies below it. */
    void setFilledBackground(bool shouldBeFilled);

    LoopHandles getLoopHandleBounds() const;

    /** From the start handle's left edge to the end handle's right edge, both included. */
    bool isInLoopArea(int x) const;

    void paint(juce::Graphics& g) override;
    juce::MouseCursor getMouseCursor() override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    void loopPointsChanged(Playback::Transport::LoopRange range) override;
    void loopingChanged(bool isLooping) override;

private:
    enum class LoopDrag
    {
        start,
        end,
        whole,
        none
    };

    /** How finely one bar is marked at the timeline's zoom. */
    struct Subdivision
    {
        bool beatTicks = false;
        int partsPerBeat = 0;
    };

    juce::Rectangle<int> getWorkingArea() const;
    Subdivision getSubdivision() const;

    /** How many bars apart the numbered bars of a ruler of that many bars are at the timeline's zoom. */
    int getLabelStep(int bars) const;
    void paintLoopRange(juce::Graphics& g, juce::Rectangle<int> area) const;
    void paintBar(juce::Graphics& g, juce::Rectangle<int> area, int bar, double ticksPerBar, int beats,
                  Subdivision subdivision) const;
    bool isInsideLoop(float x) const;
    void moveLoop(double startTicks, double endTicks) const;

    Core::Sequencer::ScopedObserver<TrackViewTimeline, Playback::Transport> transportObserver;
    float loopStartTicks = 0.0f;
    float loopEndTicks = 0.0f;
    Plugin::PluginAudioProcessor& processor;
    LoopDrag loopDrag = LoopDrag::none;

    /** The loop's ends, in pixels, when a drag of the whole loop began. */
    juce::Point<float> loopDragStartPixels;

    bool looping = false;
    bool filledBackground = true;
    juce::Image loopHandle;
    BarNumbers barNumbers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TrackViewTimeline)
};
} // namespace Orvanta::UI::Components
