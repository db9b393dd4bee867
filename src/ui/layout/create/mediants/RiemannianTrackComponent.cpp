/*
 * Limits an ordinary lane to drops on its first cell and turns a dropped chord into a rebuilt row.
 * The drag handlers pass events to the base class only while the lane is empty. clipDropped() lets
 * the base class handle the clip, reads the chord from it, finds the row by its track and has the
 * arrangement manager clear and regrow that row, before the owner's callback runs. paint() draws
 * the drop zone over the base class's picture as long as there are no cells.
 */
#include "ui/layout/create/mediants/RiemannianTrackComponent.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Components
{
namespace
{
namespace Palette = Style::Palette;
using Rows = State::CreateArrangementManager;

// With a margin of one pixel on each side, 78 makes up the 80 pixels of dropZoneWidth, so the two
// have to change together.
constexpr int zoneWidth = 78;
constexpr int zoneHeight = 50;
constexpr float zoneCorner = 4.0f;
// Dashes of 3 pixels with gaps of 6 between them.
constexpr float zoneDashes[] { 3.0f, 6.0f };
constexpr float zoneOutline = 0.5f;
constexpr float zoneFontHeight = 11.0f;
constexpr int zoneTextHeight = 10;
// The second line begins where the first ends: 15 plus the text height of 10 is 25.
constexpr int firstLineTop = 15;
constexpr int secondLineTop = 25;

/** The chord of a clip that is marked as one, or null. */
State::CreateArrangementManager::ChordPtr chordOf(const Core::Sequencer::Clip& clip)
{
    // The type, the pointer and the chord mark are all checked before the chord is asked for, so a
    // clip of another kind or a plain run of notes gives null.
    const auto* notes = clip.getNoteSequence();

    if (clip.getContentType() != Core::Sequencer::Clip::ContentType::noteSequence || notes == nullptr
        || !notes->isChord())
        return nullptr;

    const auto chord = notes->getChord();
    return chord != nullptr ? chord->getChord(false) : nullptr;
}
} // namespace

RiemannianTrackComponent::RiemannianTrackComponent(Plugin::PluginAudioProcessor& processorToUse,
                                                   const std::shared_ptr<Track>& track, Utility::ITimeline* timeline,
                                                   Selection* selection, Hover* hover)
    : TrackComponent(processorToUse, track, timeline, selection, hover)
{
    setAcceptsAnyArrangement(true);
}

bool RiemannianTrackComponent::isInterestedInClip(const ClipPtr&)
{
    // Chords come from any strip of any page.
    return true;
}

void RiemannianTrackComponent::clipDragEnter(const ClipPtr& firstClip, juce::Point<int> localPosition,
                                             juce::Point<float> snappedPosition)
{
    // The edge itself belongs to the zone: an x of 80 is let in here, and clipDropped() agrees, as
    // it turns away only what lies beyond 80.
    if (isEmpty() && snappedPosition.x <= dropZoneWidth)
        TrackComponent::clipDragEnter(firstClip, localPosition, snappedPosition);
}

void RiemannianTrackComponent::clipDragMove(const ClipPtr& firstClip, const std::vector<ClipPtr>& clips,
                                            juce::Point<int> imagePosition, juce::Point<float> snappedPosition)
{
    if (isEmpty())
        TrackComponent::clipDragMove(firstClip, clips, imagePosition, snappedPosition);
}

void RiemannianTrackComponent::clipDragExit(const ClipPtr& firstClip, juce::Point<int> localPosition,
                                            juce::Point<float> snappedPosition)
{
    if (isEmpty())
        TrackComponent::clipDragExit(firstClip, localPosition, snappedPosition);
}

void RiemannianTrackComponent::clipDropped(const ClipPtr& firstClip, juce::Point<int> localPosition,
                                           juce::Point<float> snappedPosition)
{
    // Unlike the drag handlers, this does not ask whether the lane is empty, so a drop on the
    // first cell of a filled row replaces that row.
    if (snappedPosition.x > dropZoneWidth)
        return;

    TrackComponent::clipDropped(firstClip, localPosition, snappedPosition);

    // Held here: emptying the row may delete the clip that the drop has just put there.
    if (const auto chord = firstClip != nullptr ? chordOf(*firstClip) : nullptr)
    {
        const auto rows = processor.getCreateArrangementManager();

        if (rows == nullptr)
            return;

        // A lane whose track belongs to none of the rows gives notFound, and then no row is
        // cleared or rebuilt.
        if (const auto index = findRowIndex(); index != Rows::notFound)
        {
            const auto row = rows->getNeoRiemannianTrack(index);
            Rows::clearArrangement(row);
            rows->rebuildNeoRiemannianRow(index, chord);
        }
    }

    // Also reached when the clip held no chord or no row was found, because the base class has
    // handled the drop by then.
    if (onChordDropped)
        onChordDropped();
}

int RiemannianTrackComponent::findRowIndex() const
{
    const auto rows = processor.getCreateArrangementManager();
    const auto shown = getTrack();

    if (rows == nullptr || shown == nullptr)
        return Rows::notFound;

    // Rows are told apart by the identity of their master track, not by its content. An
    // arrangement that no longer exists fails to lock and is passed over.
    for (int index = 0; index < Rows::numNeoRiemannianRows; ++index)
        if (const auto arrangement = rows->getNeoRiemannianTrack(index).lock())
            if (arrangement->getMasterTrack() == shown)
                return index;

    return Rows::notFound;
}

juce::Rectangle<int> RiemannianTrackComponent::getDropZoneBounds() const
{
    // In a lane 300 wide and 60 high the room is 80, so x is 1 and y is (60 - 52) / 2 + 1 = 5,
    // which leaves 5 pixels below the zone. In a lane only 40 wide x is (40 - 80) / 2 + 1 = -19,
    // so the zone overhangs both sides equally.
    const auto bounds = getLocalBounds();
    const auto room = std::min(bounds.getWidth(), static_cast<int>(dropZoneWidth));
    // Centred on a lane narrower than the zone, to within a pixel: the halves are whole pixels.
    const auto zoneSlot = static_cast<int>(dropZoneWidth);
    return { bounds.getX() + (room - zoneSlot) / 2 + 1, bounds.getY() + (bounds.getHeight() - (zoneHeight + 2)) / 2 + 1,
             zoneWidth, zoneHeight };
}

void RiemannianTrackComponent::paint(juce::Graphics& g)
{
    TrackComponent::paint(g);

    if (!isEmpty())
        return;

    const auto zone = getDropZoneBounds();
    const auto area = zone.toFloat();
    g.setColour(Palette::teal5EADB2At15);
    g.fillRoundedRectangle(area, zoneCorner);

    juce::Path outline;
    outline.addRoundedRectangle(area, zoneCorner);
    juce::Path dashed;
    // The dashes come back as a shape that already has the line's thickness, which is why it is
    // filled below and not stroked.
    juce::PathStrokeType(zoneOutline).createDashedStroke(dashed, outline, zoneDashes, 2);
    g.setColour(Palette::teal5EADB2);
    g.fillPath(dashed);

    g.setFont(Style::getRegularTypeface().withPointHeight(zoneFontHeight));
    g.drawText("DROP", zone.getX(), zone.getY() + firstLineTop, zoneWidth, zoneTextHeight, juce::Justification::centred,
               true);
    g.drawText("CHORDS", zone.getX(), zone.getY() + secondLineTop, zoneWidth, zoneTextHeight,
               juce::Justification::centred, true);
}
} // namespace Orvanta::UI::Components
