/*
 * Turns wheel movement, layout passes and loop news into what the main track's row shows. A Ctrl
 * turn is gathered into whole steps in mouseWheelMove, then zoomAround sets the zoom and scrolls
 * so that the time under the pointer holds still, keeping an anchor for the next turn. Layout
 * passes put the Add Chord pad behind the last chord, and timelineLayoutChanged passes the news on
 * to whoever has set layoutChanged. The loop is kept in ticks, read once at construction and then
 * replaced by loopPointsChanged.
 */
#include "ui/layout/main/maintrack/MainTrackViewComponent.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/components/headers/EdgeResizer.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
constexpr float viewTrailingBars = 1.0f;
constexpr float wheelUnit = 0.01f;
constexpr float zoomPerWheelUnit = 0.002f;
const juce::Rectangle<float> hintIconArea { 92.0f, 19.0f, 19.0f, 14.0f };
const juce::Rectangle<int> hintTextArea { 116, 15, 131, 21 };
constexpr float hintPointHeight = 15.0f;
const juce::String hintText { "Drag Chord Here" };

float ticksOf(float quarterNotes)
{
    return quarterNotes * static_cast<float>(Utility::ITimeline::ticksPerQuarterNote);
}
} // namespace

MainTrackViewComponent::MainTrackViewComponent(Plugin::PluginAudioProcessor& processorToUse,
                                               const std::shared_ptr<Track>& track, Utility::ClipSelection* selection)
    : TrackViewComponent(processorToUse, track, selection, viewTrailingBars, false,
                         Base::TrackComponent::Cells::inView),
      processor(processorToUse),
      hintIcon(juce::ImageCache::getFromMemory(Resources::Artwork::suggesticontext_png,
                                               Resources::Artwork::suggesticontext_pngSize))
{
    const auto loop = processor.getTransport().getLoopPointsInQuarterNotes();
    loopStartTicks = ticksOf(loop.start);
    loopEndTicks = ticksOf(loop.end);

    // The base already hears the lane and its cells, so a released edge reaches mouseUp.
    getLane().addAndMakeVisible(addChordButton);
    addChordButton.onClick = [this] { appendRestChordAndEditAsync(); };
}

MainTrackViewComponent::~MainTrackViewComponent() = default;

// True only for an empty track of the processor's main arrangement, so a track of another
// arrangement gets no hint however empty it is. The cast is there because getLane is not const;
// nothing is changed through it.
bool MainTrackViewComponent::showsHint() const
{
    const auto shown = const_cast<MainTrackViewComponent*>(this)->getLane().getTrack();
    auto* main = processor.getMainArrangement();
    return shown != nullptr && main != nullptr && &shown->getArrangement() == main && shown->getPlacedClips().empty();
}

void MainTrackViewComponent::paint(juce::Graphics& g)
{
    if (!showsHint())
        return;

    g.drawImage(hintIcon, hintIconArea, juce::RectanglePlacement::stretchToFit);
    g.setColour(Style::Palette::whiteAt45);
    g.setFont(Style::getMediumTypeface().withPointHeight(hintPointHeight));
    g.drawText(hintText, hintTextArea, juce::Justification::centred, true);
}

void MainTrackViewComponent::resized()
{
    TrackViewComponent::resized();
    const auto shown = getLane().getTrack();

    if (shown == nullptr)
        return;

    // Finds the end of the clip that starts last, which need not be the latest end: clips at 0 to
    // 8 and 4 to 6 give 6. Starting from -1 lets a clip at 0 count, and without clips the pad sits
    // at the left edge.
    double end = 0.0;
    double lastStart = -1.0;

    for (const auto& placed : shown->getPlacedClips())
        if (placed.start > lastStart)
        {
            lastStart = placed.start;
            end = placed.getEnd();
        }

    addChordButton.setBounds(juce::roundToInt(ticksToPixels(end)), 0, juce::roundToInt(ticksToPixels(getTicksPerBar())),
                             Base::TrackComponent::laneHeight);
}

// Releases on the lane and its cells arrive here too, so the original component tells whether an
// edge was dragged.
void MainTrackViewComponent::mouseUp(const juce::MouseEvent& event)
{
    if (dynamic_cast<EdgeResizer*>(event.originalComponent) != nullptr)
        timelineChanged(true);
}

void MainTrackViewComponent::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // The view hears its lane and the lane's cells as their listener, and the same turn reaches it again from its
    // viewport, which passes on what it does not scroll: only that one counts.
    if (event.eventComponent != this)
        return;

    if (!event.mods.isCtrlDown())
    {
        TrackViewComponent::mouseWheelMove(event, wheel);
        return;
    }

    // Small turns add up until they fill a unit. A delta of 0.025 makes two units, a zoom step of
    // 0.004, and leaves 0.005 for the next turn; turning back uses up that rest first.
    wheelZoomRemainder += wheel.deltaY;
    auto step = 0.0f;

    while (wheelZoomRemainder >= wheelUnit)
    {
        step += zoomPerWheelUnit;
        wheelZoomRemainder -= wheelUnit;
    }

    while (wheelZoomRemainder <= -wheelUnit)
    {
        step -= zoomPerWheelUnit;
        wheelZoomRemainder += wheelUnit;
    }

    const auto zoom = getZoom() + step;

    // A step that would reach or pass a limit is dropped, not clamped: at 2.499 a step of 0.002
    // leaves the zoom at 2.499.
    if (step == 0.0f || zoom <= minimumZoom || zoom >= maximumZoom)
        return;

    zoomAround(zoom, event.getEventRelativeTo(&getViewport()).position.x);
}

void MainTrackViewComponent::zoomAround(float newZoom, float inViewport)
{
    auto& viewport = getViewport();
    // While the saved anchor still fits the pointer, scroll, zoom and bar length, its time is used
    // again. Working it out anew from the scroll position, which is in whole pixels, would let the
    // time drift over many small steps.
    const auto sameGesture =
        zoomAnchor.has_value()
        && zoomAnchor->continues(inViewport, viewport.getViewPositionX(), getZoom(), getTicksPerBar());
    const auto ticks =
        sameGesture ? zoomAnchor->ticks : pixelsToTicks(static_cast<float>(viewport.getViewPositionX()) + inViewport);

    setZoom(newZoom);
    viewport.recreateScrollbars();

    // The time under the pointer stays under it, as far as the ends of the lane allow.
    const auto scrollable = std::max(getLane().getWidth() - viewport.getViewWidth(), 1);
    // If the new zoom puts the time at pixel 330 and the pointer is at 100, the view must start at
    // 230. With 600 pixels to scroll that is the proportion 230 / 600. The minimum of 1 above
    // avoids dividing by zero when the lane fits the view.
    const auto start = static_cast<double>(ticksToPixels(ticks) - inViewport);
    viewport.setViewPositionProportionately(juce::jlimit(0.0, 1.0, start / scrollable), 0.0);
    // Stores the scroll position actually reached, which may have been limited, so the next turn
    // compares against the real state.
    zoomAnchor = Utility::ZoomAnchor { ticks, inViewport, viewport.getViewPositionX(), newZoom, getTicksPerBar() };
    repaint();
}

void MainTrackViewComponent::timelineLayoutChanged()
{
    TrackViewComponent::timelineLayoutChanged();

    if (layoutChanged)
        layoutChanged();
}

void MainTrackViewComponent::loopPointsChanged(Playback::Transport::LoopRange range)
{
    loopStartTicks = ticksOf(range.start);
    loopEndTicks = ticksOf(range.end);
    repaint();
}

void MainTrackViewComponent::loopingChanged(bool)
{
    repaint();
}
} // namespace Orvanta::UI::Components
