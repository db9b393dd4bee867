/*
 * Shows one track as a lane inside a scrolling viewport and keeps the lane's width, scroll
 * position and zoom in step with the timeline. A timeline change goes to the lane first, then
 * through resized(), which takes the new width from the timeline's total. On the main track a
 * dragged thumb handle runs zoomToVisibleShare() until endHandleZoom() puts the zoom back.
 * Attached clips lead to one deferred check of whether scrollbars are wanted. The track is held
 * weakly, so code that needs it locks it and copes with null.
 */
#include "ui/base/tracks/TrackViewComponent.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "plugin/PluginAudioProcessor.h"

#include <cmath>

namespace Orvanta::UI::Base
{
namespace
{
constexpr float scrollbarOpacity = 0.7f;
// Pixels from the viewport's edge within which a drag scrolls; the speed below caps the pixels
// moved per call.
constexpr int autoScrollBorder = 20;
constexpr int autoScrollSpeed = 10;
} // namespace

TrackViewComponent::TrackViewComponent(Plugin::PluginAudioProcessor& processorToUse,
                                       const std::shared_ptr<Track>& trackToShow, Utility::ClipSelection* selection,
                                       float trailingBars, bool barIsChordDuration, TrackComponent::Cells cells)
    : ITimeline(processorToUse, barWidth, trailingBars, barIsChordDuration),
      track(trackToShow),
      lane(processorToUse, trackToShow, this, selection, &hover, cells)
{
    viewport.setViewedComponent(&lane, false);
    addAndMakeVisible(viewport);
    // The flag includes nested children, which is how mouseDrag() hears the edges of the cells.
    lane.addMouseListener(this, true);

    // Without a track there is nothing to observe, so the registration stays empty and the
    // viewport keeps its default scrollbars.
    if (trackToShow == nullptr)
        return;

    trackRegistration.emplace(*this, *trackToShow);
    viewport.setScrollbarOpacity(scrollbarOpacity);
    viewport.setScrollbarsAutoHide(false);
    viewport.setScrollbarsResizable(isMainTrack());

    viewport.onScrollbarResize = [this](float share, bool fromStart, bool) { zoomToVisibleShare(share, fromStart); };
    viewport.onScrollbarResizeEnded = [this] { endHandleZoom(); };
}

TrackViewComponent::~TrackViewComponent()
{
    // Both registrations end while the members that their callbacks use still exist.
    lane.removeMouseListener(this);
    trackRegistration.reset();
}

bool TrackViewComponent::isMainTrack() const
{
    // Compares identity, not content; an expired track or an absent main arrangement gives false.
    const auto shown = track.lock();
    auto* main = processor.getMainArrangement();
    return shown != nullptr && main != nullptr && main->getMasterTrack() == shown;
}

void TrackViewComponent::updateClipComponents()
{
    lane.updateClipComponents(true);
}

void TrackViewComponent::scrollToEnd()
{
    viewport.layoutScrollbars();
    // A lane of 900 in a view of 400 scrolls to 500; a lane narrower than the view stays at 0
    // instead of going negative.
    viewport.setViewPosition(std::max(lane.getWidth() - viewport.getViewWidth(), 0), viewport.getViewPositionY());
}

void TrackViewComponent::appendRestChordAndEditAsync(std::optional<double> tick)
{
    // The component may be deleted before the message arrives, and the track may expire: both are
    // tested when the callback runs, not when it is posted.
    juce::MessageManager::callAsync(
        [safe = juce::Component::SafePointer<TrackViewComponent>(this), tick]
        {
            if (safe == nullptr)
                return;

            if (const auto shown = safe->track.lock())
                safe->processor.appendRestChordAndEdit(*shown, tick);
        });
}

//======================================================================================================================
double TrackViewComponent::getContentLengthTicks() const
{
    auto length = lane.getTimeRange();
    const auto ticksPerBar = getTicksPerBar();

    // Guards the divisions by the block length below.
    if (ticksPerBar <= 0.0)
        return length;

    if (isMainTrack())
    {
        // Rounds up to whole blocks: 70 bars become 128, and a playhead 130 bars in adds another
        // block, making 192. A range of 0 stays 0, which zoomToVisibleShare() has to allow for.
        const auto block = mainTrackBlockBars * ticksPerBar;
        length = std::ceil(length / block) * block;
        const auto playPosition = processor.getTransport().getPositionInQuarterNotes() * ticksPerQuarterNote;

        if (playPosition > length - ticksPerQuarterNote)
            length += std::ceil((playPosition - length) / block) * block;

        return length;
    }

    // Other strips are at least as long as the view is wide, so that they fill it.
    return std::max(length, pixelsToTicks(viewport.getWidth()));
}

void TrackViewComponent::timelineChanged(bool relayout)
{
    lane.updateTimelinePosition(relayout);
    timelineLayoutChanged();
}

void TrackViewComponent::timelineLayoutChanged()
{
    // Read before resized() changes the lane and put back after it, so that the view does not
    // jump. The scrollbars come last because they depend on the new size.
    const auto position = viewport.getViewPosition();
    resized();
    viewport.setViewPosition(position);
    viewport.layoutScrollbars();
}

void TrackViewComponent::resized()
{
    viewport.setBounds(getLocalBounds());
    auto width = juce::roundToInt(getTotalWidth(static_cast<float>(getWidth())));

    // A cell that is being dragged or resized keeps its room.
    if (lane.isMouseButtonDown(true))
        width = std::max(width, lastLaneWidth);

    // Sized where it stands: placed at the start, the lane would report a scroll to the start and back.
    const auto position = viewport.getViewPosition();
    lane.setSize(width, getHeight());
    viewport.setViewPosition(position);
    // While a button is held the lane can grow but not shrink: after 900, a computed 800 still
    // gives 900, and the first call after the release takes 800.
    lastLaneWidth = width;
}

void TrackViewComponent::zoomToVisibleShare(float share, bool fromStart)
{
    const auto total = getTotalLengthTicks();
    const auto content = getContentLengthTicks();

    if (total <= 0.0 || content <= 0.0)
        return;

    // The smallest share is one bar of the content, 1/64 for 64 bars. A viewport 800 wide at share
    // 0.5 asks for a strip 1600 wide.
    const auto smallest = static_cast<float>(getTicksPerBar() / content);
    const auto clamped = share > 1.0f ? 1.0f : std::max(share, smallest);
    auto targetWidth = static_cast<float>(viewport.getWidth()) / clamped;

    if (isMainTrack())
        targetWidth = std::min(targetWidth, widestZoomedMainStrip);

    // Both edges of the view are kept as fractions of the old lane, since pixel positions mean
    // nothing once the width changes. The lower bound of 1 prevents a division by zero.
    const auto laneWidth = static_cast<double>(std::max(lane.getWidth(), 1));
    const auto laneHeight = static_cast<double>(std::max(lane.getHeight(), 1));
    const auto visibleWidth = static_cast<double>(viewport.getViewWidth());
    const auto fx = viewport.getViewPositionX() / laneWidth;
    const auto fy = viewport.getViewPositionY() / laneHeight;
    const auto fend = (viewport.getViewPositionX() + visibleWidth) / laneWidth;

    zoomToFit(targetWidth);
    // Resizes the lane, so its width must be read again after this.
    timelineChanged(false);

    const auto newWidth = static_cast<double>(std::max(lane.getWidth(), 1));
    const auto y = static_cast<int>(lane.getHeight() * fy);
    // The edge opposite the dragged handle stands still. With a view of 800 at x 400 in a lane of
    // 1600, the edges are 0.25 and 0.75; at 3200 the start handle gives 2400 - 800 = 1600, the end
    // handle 800.
    const auto x =
        fromStart ? juce::roundToInt((fend - visibleWidth / newWidth) * newWidth) : juce::roundToInt(fx * newWidth);
    viewport.setViewPosition(x, y);
}

void TrackViewComponent::endHandleZoom()
{
    // The zoom lasts only as long as the handle is held; resized() then gives the lane the width
    // that goes with a zoom of 1.
    setZoom(1.0f);
    resized();
    viewport.layoutScrollbars();
    repaint();
}

//======================================================================================================================
void TrackViewComponent::onClipAttached(Track& shown, Uid)
{
    // Sets the flag and reads its old value in one step, so ten clips attached in one edit
    // schedule one check.
    if (std::exchange(scrollbarCheckPending, true))
        return;

    // Once for a whole edit, when the lane has all of its cells.
    shown.getUndoManager().runWhenEditEnds(
        [safe = juce::Component::SafePointer<TrackViewComponent>(this)]
        {
            if (safe != nullptr)
                safe->showScrollbarsIfCellsAreBeyond();
        });
}

void TrackViewComponent::showScrollbarsIfCellsAreBeyond()
{
    // Cleared before the early return below; left set, it would stop every later check from being
    // scheduled.
    scrollbarCheckPending = false;
    const auto shown = track.lock();
    auto* chordSets = processor.getChordSetArrangement();

    if (shown == nullptr || !(isMainTrack() || (chordSets != nullptr && chordSets->getMasterTrack() == shown)))
        return;

    // Asked of the track, whose clips out of view have no cells: a cell ends a pixel before its clip.
    viewport.setShowScrollbarsOnHover(std::ceil(ticksToPixels(shown->getEndTime()) - 1.0f) > viewport.getWidth());
}

void TrackViewComponent::mouseDrag(const juce::MouseEvent& event)
{
    // Scrolls just for drags on a resizable edge; other drags heard from the lane are ignored.
    if (dynamic_cast<juce::ResizableEdgeComponent*>(event.eventComponent) == nullptr
        || !juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return;

    const auto mouse = event.getEventRelativeTo(&viewport).getPosition();
    viewport.autoScroll(mouse.x, mouse.y, autoScrollBorder, autoScrollSpeed);
}
} // namespace Orvanta::UI::Base
