/*
 * Draws a chord strip as eight slots of one bar each and places an add button in it. The hovered
 * slot, a new size or a change to the track's chords leads to placeAddChordButton(), which works
 * out the button's place again from the track. Attaching a chord past the limit also queues a trim
 * on the message loop. The track is held weakly, so the helpers lock it for each use and cope with
 * its absence.
 */
#include "ui/layout/main/sketch/SketchTrackViewComponent.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "ui/style/Palette.h"

#include <cmath>

namespace Orvanta::UI::Components
{
namespace
{
using Core::Sequencer::ActionContext;

constexpr float slotCorner = 4.0f;
constexpr float slotHeight = 50.0f;
} // namespace

SketchTrackViewComponent::SketchTrackViewComponent(Plugin::PluginAudioProcessor& processorToUse,
                                                   const std::shared_ptr<Track>& track,
                                                   Utility::ClipSelection* selection)
    : TrackViewComponent(processorToUse, track, selection, 0.0f, true), shownTrack(track)
{
    getLane().backgroundPainter = [this](juce::Graphics& g, juce::Rectangle<float> area) { paintSlots(g, area); };
    setShowScrollbarsOnHover(false);
    setScrollbarMarginEnabled(false);

    getLane().addChildComponent(addChordButton);
    addChordButton.onClick = [this]
    {
        // Checked again at the click, since a chord may have taken the slot after the mouse last
        // moved. Slot 3 asks for a chord three bars in; without a free slot, no position is
        // passed.
        if (hoveredSlot && isSlotFree(*hoveredSlot))
            appendRestChordAndEditAsync(*hoveredSlot * ticksPerSlot());
        else
            appendRestChordAndEditAsync();
    };
}

SketchTrackViewComponent::~SketchTrackViewComponent()
{
    // The lane belongs to the base class and outlives this class's members, so the button is taken
    // out before it is destroyed.
    getLane().removeChildComponent(&addChordButton);
}

bool SketchTrackViewComponent::isSlotFree(int slot) const
{
    const auto track = shownTrack.lock();

    if (track == nullptr)
        return false;

    const auto from = slot * ticksPerSlot();
    const auto to = from + ticksPerSlot();

    for (const auto& placed : track->getPlacedClips())
        if (placed.start < to && placed.getEnd() > from)
            return false;

    return true;
}

// Gives the slot in which the latest starting chord starts, or -1 without chords; the chord's
// length plays no part. A latest start of 2.5 bars gives 2.
int SketchTrackViewComponent::slotOfLastClip() const
{
    const auto track = shownTrack.lock();
    const auto slot = ticksPerSlot();

    if (track == nullptr || track->getPlacedClips().empty() || slot <= 0.0)
        return -1;

    auto lastStart = 0.0;

    for (const auto& placed : track->getPlacedClips())
        lastStart = std::max(lastStart, placed.start);

    return static_cast<int>(std::floor(lastStart / slot));
}

//======================================================================================================================
void SketchTrackViewComponent::paintSlots(juce::Graphics& g, juce::Rectangle<float> area)
{
    if (!getLane().isLengthLimited())
        return;

    const auto w = slotWidth();
    const auto last = slotOfLastClip();
    const auto count = last >= numSlots + 1 ? last : numSlots;
    g.setColour(Style::Palette::whiteAt5);

    for (int k = 0; k < count; ++k)
        g.fillRoundedRectangle(static_cast<float>(k) * w + 1.0f, area.getY() + 1.0f, std::max(w - 2.0f, 0.0f),
                               slotHeight, slotCorner);
}

void SketchTrackViewComponent::mouseMove(const juce::MouseEvent& event)
{
    TrackViewComponent::mouseMove(event);
    const auto w = slotWidth();
    const auto position = event.getEventRelativeTo(&getLane()).position;

    if (w > 0.0f && getLane().getLocalBounds().toFloat().contains(position))
    {
        // At a slot width of 80, x = 250 falls in slot 3, while x = 650 gives 8, past the last
        // slot, and clears the hover.
        const auto slot = static_cast<int>(std::floor(position.x / w));
        setHoveredSlot(slot < numSlots ? std::optional(slot) : std::nullopt);
    }
    else
    {
        setHoveredSlot({});
    }
}

void SketchTrackViewComponent::mouseExit(const juce::MouseEvent& event)
{
    TrackViewComponent::mouseExit(event);

    // Moving onto a cell or the button leaves the lane's own bounds only in name.
    if (!getLane().getScreenBounds().contains(event.getScreenPosition()))
        setHoveredSlot({});
}

void SketchTrackViewComponent::setHoveredSlot(std::optional<int> slot)
{
    // Moves within one slot stop here, so the button is not placed again on each mouse event.
    if (slot == hoveredSlot)
        return;

    hoveredSlot = slot;
    placeAddChordButton();
}

// Puts the button over the hovered slot if that is free, otherwise at the end of the latest
// starting chord, or at the left edge of an empty track.
void SketchTrackViewComponent::placeAddChordButton()
{
    const auto w = slotWidth();
    const auto last = slotOfLastClip();
    auto x = 0.0f;

    if (hoveredSlot && isSlotFree(*hoveredSlot))
    {
        x = ticksToPixels(*hoveredSlot * ticksPerSlot());
    }
    else if (const auto track = shownTrack.lock())
    {
        auto lastStart = -1.0;

        for (const auto& placed : track->getPlacedClips())
            if (placed.start >= lastStart)
            {
                lastStart = placed.start;
                x = ticksToPixels(placed.getEnd());
            }
    }

    const auto top = static_cast<float>(getLane().getLocalBounds().getY());
    addChordButton.setBounds(juce::Rectangle<float>(x, top, w, Base::TrackComponent::laneHeight).toNearestInt());
    // A last chord in slot 6 still shows the button (7 < 8), one in slot 7 hides it, and an empty
    // track gives -1 + 1 = 0 and shows it.
    addChordButton.setVisible(shownTrack.lock() != nullptr && last + 1 < numSlots);
}

void SketchTrackViewComponent::resized()
{
    TrackViewComponent::resized();
    placeAddChordButton();
}

//======================================================================================================================
void SketchTrackViewComponent::onClipAttached(Track& track, Uid clipUid)
{
    TrackViewComponent::onClipAttached(track, clipUid);
    placeAddChordButton();

    const auto limit = numSlots * ticksPerSlot();

    // Count and position are separate limits: nine half-bar chords in a row end at bar 4.5, yet
    // the ninth is one too many.
    if (track.getPlacedClips().size() > static_cast<std::size_t>(numSlots) || track.getClipStart(clipUid) >= limit)
        trimToEightSlotsAsync();
}

void SketchTrackViewComponent::onClipDetached(Track& track, Uid clipUid)
{
    TrackViewComponent::onClipDetached(track, clipUid);
    placeAddChordButton();
}

void SketchTrackViewComponent::onClipMoved(Track& track, Uid clipUid)
{
    TrackViewComponent::onClipMoved(track, clipUid);
    placeAddChordButton();
}

void SketchTrackViewComponent::onClipResized(Track& track, Uid clipUid)
{
    TrackViewComponent::onClipResized(track, clipUid);
    placeAddChordButton();
}

// Removes what lies beyond the limit in a later message, after the track's notification has
// returned. Several attachments may queue several calls; each reads the track afresh, so one that
// finds nothing beyond the limit deletes nothing. The weak reference covers a view destroyed in
// the meantime.
void SketchTrackViewComponent::trimToEightSlotsAsync()
{
    juce::MessageManager::callAsync(
        [safe = juce::WeakReference<SketchTrackViewComponent>(this)]
        {
            if (safe == nullptr)
                return;

            const auto track = safe->shownTrack.lock();

            if (track == nullptr)
                return;

            const auto limit = numSlots * safe->ticksPerSlot();
            std::vector<Uid> beyond;
            const auto sorted = track->getClipUidsSortedByStart();

            for (std::size_t index = 0; index < sorted.size(); ++index)
                if (index >= static_cast<std::size_t>(numSlots) || track->getClipStart(sorted[index]) >= limit)
                    beyond.push_back(sorted[index]);

            // Part of the edit that brought the chords, so that one undo takes both back.
            auto& arrangement = track->getArrangement();

            for (const auto uid : beyond)
                arrangement.deleteClip(uid, ActionContext::partOfEdit());
        });
}
} // namespace Orvanta::UI::Components
