/*
 * Paints one lane of the arranger, links the hover and selection of its clips to its track, and
 * previews a recording into it. Clips that join the selection are only noted as they come, and the
 * track is selected once the gesture ends. For the preview, a timer copies the notes of the take
 * into previewNotes, and paintOverChildren() draws from that copy over the clip cells. The track
 * is held weakly, so the methods that need it lock it first and do nothing, or answer false, once
 * it is gone.
 */
#include "ui/layout/arrange/timeline/TrackContent.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "playback/recording/MidiSequenceRecorder.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/style/Palette.h"

#include <utility>

namespace Orvanta::UI::Layout
{
namespace
{
namespace Palette = Style::Palette;

// Milliseconds between reads of the take, which is up to 50 refreshes a second.
constexpr int previewRefreshMs = 20;
constexpr int clipLineInset = 4;
constexpr int notePadding = 5;
// The fewest keys the preview spreads over the lane's height, so that a take of one or two pitches
// does not fill it with huge bars.
constexpr int narrowestSpan = 12;

/** A held note has no end yet: it reaches the play position. */
constexpr double heldNote = -1.0;
} // namespace

TrackContent::TrackContent(Plugin::PluginAudioProcessor& processorToUse, const TrackPtr& shownTrack,
                           Utility::ITimeline* timelineToUse, Utility::SelectedItem<TrackPtr>* trackSelection,
                           Utility::HoveredItem<TrackPtr>* trackHover, Utility::ClipSelection* clipSelection,
                           ClipHover* clipHover)
    : TrackComponent(processorToUse, shownTrack, timelineToUse, clipSelection, clipHover, Cells::inView),
      SyncedSelectable(trackSelection, shownTrack, { .leftButtonOnly = false }),
      SyncedHoverable(trackHover, shownTrack),
      track(shownTrack),
      clips(clipSelection)
{
    // Either source may be null; the lane then registers no observer there and gets no notices
    // from it.
    if (clipSelection != nullptr)
        clipSelectionRegistration.emplace(*this, *clipSelection);

    if (clipHover != nullptr)
        clipHoverRegistration.emplace(*this, *clipHover);

    // juce::Timer is a private base, so the conversion to it has to be made here, inside the
    // class, and cannot be left to emplace().
    timerWhileShowing.emplace(static_cast<juce::Component&>(*this), static_cast<juce::Timer&>(*this), previewRefreshMs);
}

TrackContent::~TrackContent()
{
    // Unregistered before anything else is torn down, so that no notice reaches a lane that is
    // partly destroyed.
    clipHoverRegistration.reset();
    clipSelectionRegistration.reset();
}

bool TrackContent::isMasterLane() const
{
    const auto shown = track.lock();
    return shown != nullptr && shown->isMaster();
}

// The recorder's mode is compared with the track's uid: when they are equal, this lane shows the
// preview.
bool TrackContent::isRecordTarget() const
{
    const auto shown = track.lock();
    return shown != nullptr && processor.getRecorder().getMode() == shown->getUid();
}

//======================================================================================================================
void TrackContent::mouseMove(const juce::MouseEvent& event)
{
    TrackComponent::mouseMove(event);
}

void TrackContent::mouseDown(const juce::MouseEvent& event)
{
    TrackComponent::mouseDown(event);
}

void TrackContent::mouseDrag(const juce::MouseEvent& event)
{
    TrackComponent::mouseDrag(event);
}

// Enter and exit go to the hover base alone, while moves, presses, drags and releases go to
// TrackComponent.
void TrackContent::mouseEnter(const juce::MouseEvent& event)
{
    SyncedHoverable::mouseEnter(event);
}

void TrackContent::mouseExit(const juce::MouseEvent& event)
{
    SyncedHoverable::mouseExit(event);
}

void TrackContent::mouseUp(const juce::MouseEvent& event)
{
    TrackComponent::mouseUp(event);

    // A plain click on the empty lane clears the clip selection. A click that began on a cell, a
    // drag, or a click with Ctrl or Shift held leaves it alone.
    const auto onCell = dynamic_cast<Components::ClipComponent*>(event.originalComponent) != nullptr;

    if (!onCell && !event.mouseWasDraggedSinceMouseDown() && !event.mods.isCtrlDown() && !event.mods.isShiftDown()
        && clips != nullptr)
        clips->clearSelection(Utility::SelectionGesture::finished);
}

void TrackContent::resized()
{
    TrackComponent::resized();
}

//======================================================================================================================
void TrackContent::onSelectedItemsChanged(const ClipPtr& clip, bool selected)
{
    const auto shown = track.lock();

    // Uids are counted apart in each arrangement: a Browse chord may share one with a clip of this track.
    if (selected && clip != nullptr && shown != nullptr && &clip->getArrangement() == &shown->getArrangement()
        && shown->hasClip(clip->getUid()))
        clipJoined = true;
}

// The flag is cleared before the track is selected, so a further end of gesture, even one raised
// by that very call, does nothing unless another clip has joined.
void TrackContent::selectionGestureFinished()
{
    // Once for the gesture rather than for each clip: the Arrange page lets go of the track as each clip joins, and
    // each change of the selected track is published for a save.
    if (std::exchange(clipJoined, false))
        selectionChangedByUser(true);
}

// This overload can only turn the hover on: a null clip or one of another track leaves the hover
// state as it was.
void TrackContent::hoveredItemChanged(const ClipPtr& clip)
{
    const auto shown = track.lock();

    if (shown == nullptr)
        return;

    if (clip != nullptr && shown->hasClip(clip->getUid()))
        setHovered(true);

    repaint();
}

void TrackContent::hoveredItemChanged(const TrackPtr& hoveredTrack)
{
    SyncedHoverable::hoveredItemChanged(hoveredTrack);
    repaint();
}

//======================================================================================================================
void TrackContent::paint(juce::Graphics& g)
{
    const auto shown = track.lock();

    if (timeline == nullptr || shown == nullptr || shown->isMaster())
        return;

    const auto bounds = getLocalBounds();
    const auto selected = isSelected();

    if (selected || isHovered())
    {
        g.setColour(Palette::whiteAt5);
        // The bottom row is left for the line drawn below: in a lane 55 high the fill covers rows
        // 0 to 53 and the line takes row 54. The max keeps a lane of no height from getting a
        // negative one.
        g.fillRect(bounds.withHeight(std::max(bounds.getHeight() - 1, 0)));
    }

    if (selected)
    {
        g.setColour(Palette::teal396B6E);
        g.fillRect(bounds.withHeight(1));
        g.fillRect(bounds.withTop(bounds.getBottom() - 1));
    }
    else
    {
        g.setColour(Palette::black);
        g.fillRect(bounds.withTop(bounds.getBottom() - 1));
    }

    // Lines between the clips, where they are painted; a selected clip has its cell's own highlight.
    g.setColour(Palette::black);
    // The inset applies at the top and the bottom: a lane 55 high gets lines of 47 pixels.
    const auto lineHeight = std::max(getHeight() - 2 * clipLineInset, 0);
    const auto visible = g.getClipBounds();
    const auto& arrangement = shown->getArrangement();
    const auto anySelected = clips != nullptr && !clips->empty();

    // Only the clips about the painted area: the lane is as wide as the song. A pixel either side takes in the lines
    // on its edges.
    const auto from = timeline->pixelsToTicks(visible.getX() - 1);
    const auto to = timeline->pixelsToTicks(visible.getRight() + 1);

    for (const auto uid : shown->getClipUidsInInterval(from, to - from))
    {
        const auto placed = shown->getClipPlacement(uid);
        const auto x1 = juce::roundToInt(timeline->ticksToPixels(placed.start));
        const auto x2 = juce::roundToInt(timeline->ticksToPixels(placed.start + placed.length));

        if (x2 < visible.getX() || x1 > visible.getRight())
            continue;

        // Looking the clip up costs more than the lines: only a selection makes it needed.
        if (anySelected)
            if (const auto clip = arrangement.getClip(uid); clip == nullptr || clips->contains(clip))
                continue;

        // No line is drawn on the lane's own left edge. Where one clip ends as the next begins,
        // both draw the same pixel column, so a single line shows.
        if (x1 != 0)
            g.fillRect(x1, clipLineInset, 1, lineHeight);

        g.fillRect(x2, clipLineInset, 1, lineHeight);
    }
}

void TrackContent::paintOverChildren(juce::Graphics& g)
{
    // The base paints first, so the recording preview lies on top.
    TrackComponent::paintOverChildren(g);

    if (timeline != nullptr && isRecordTarget())
        paintRecordingPreview(g);
}

void TrackContent::paintRecordingPreview(juce::Graphics& g)
{
    constexpr auto ticksPerQuarter = Utility::ITimeline::ticksPerQuarterNote;
    const auto xOf = [this](double quarterNotes) { return timeline->ticksToPixels(quarterNotes * ticksPerQuarter); };
    const auto height = static_cast<float>(getHeight());

    // The recorder gives its range in quarter notes, which xOf converts through ticks to pixels.
    // The second test skips a range that comes out with no width on screen.
    if (const auto range = processor.getRecorder().getRecordedRange();
        range.start < range.end && xOf(range.end) > xOf(range.start))
    {
        const juce::Rectangle<float> area(xOf(range.start), 0.0f, xOf(range.end) - xOf(range.start), height);
        g.setColour(Palette::whiteAt20);
        g.fillRect(area);
        g.setColour(juce::Colours::red.withAlpha(0.6f));
        g.drawRect(area, 1.0f);
    }

    if (previewNotes.empty())
        return;

    auto lowest = previewLowest;
    auto highest = previewHighest;

    if (highest - lowest < narrowestSpan)
    {
        // Widens a narrow range about its middle: keys 60 to 64 give (60 - 64 + 12) / 2 = 4, so
        // the range becomes 56 to 68.
        lowest -= (lowest - highest + narrowestSpan) / 2;
        highest = lowest + narrowestSpan;
    }

    const auto fill = std::max(height - 2.0f * notePadding, 0.0f);
    // Keeps the scale off the keys below 1 that widening can reach: a take of key 0 alone widens
    // to -6 to 6, which becomes 1 to 13, still a span of 12.
    const auto floor = lowest < 2 ? 1 : lowest;
    const auto span = static_cast<float>(std::max((highest < 14 ? 13 : highest) - floor, 1));
    const auto noteHeight = std::min(fill / 12.0f, fill / span);
    const auto playPosition = processor.getTransport().getPositionInQuarterNotes() * ticksPerQuarter;
    const auto top = static_cast<float>(getLocalBounds().getY());

    g.setColour(Palette::blue377CD9);

    for (const auto& note : previewNotes)
    {
        const auto x1 = timeline->ticksToPixels(note.start);
        const auto x2 = timeline->ticksToPixels(note.end == heldNote ? playPosition : note.end);
        // Higher keys lie further up. In a lane 55 high, fill is 45, so with a floor of 56 and a
        // span of 12, key 60 lands at 45 + 0 + 5 - 4 * 45 / 12 = 35 and is 3.75 high. The max
        // lifts a note on the floor key by one step, so that its bar ends at the padding and not
        // below it.
        const auto y = fill + top + notePadding - static_cast<float>(std::max(note.key - floor, 1)) * fill / span;
        g.fillRect(juce::Rectangle<float>(x1, y, x2 - x1, noteHeight));
    }
}

void TrackContent::timerCallback()
{
    // When the recording leaves this track, the old notes are cleared with one repaint, and later
    // ticks do nothing.
    if (!isRecordTarget())
    {
        if (!previewNotes.empty())
        {
            previewNotes.clear();
            repaint();
        }

        return;
    }

    readPreview();
    // Repainted on every tick even if no note was added, since held notes grow with the play
    // position.
    repaint();
}

void TrackContent::readPreview()
{
    previewNotes.clear();
    // The limits start crossed over, so the first note sets both. They stay that way for a take
    // without notes, where the painting stops before it uses them.
    previewLowest = 127;
    previewHighest = 0;

    const auto take = processor.getRecorder().getCapture().takeSegments();

    if (take == nullptr)
        return;

    // Links each note-on to its note-off. Without this, noteOffObject would not be set and
    // finished notes would be drawn as held.
    take->updateMatchedPairs();

    for (int index = 0; index < take->getNumEvents(); ++index)
    {
        const auto* event = take->getEventPointer(index);

        if (!event->message.isNoteOn() || event->message.getVelocity() == 0)
            continue;

        const auto key = event->message.getNoteNumber();
        const auto* off = event->noteOffObject;
        previewNotes.push_back(
            { key, event->message.getTimeStamp(), off != nullptr ? off->message.getTimeStamp() : heldNote });
        previewLowest = std::min(previewLowest, key);
        previewHighest = std::max(previewHighest, key);
    }
}
} // namespace Orvanta::UI::Layout
