/*
 * Gathers a recording and the clips already under it into one new clip on a detached track. The
 * range is rounded to the grid and the track split at its bounds; the old notes and then the
 * recorded segments are copied into a clip that is not yet placed. Only then are the old clips
 * deleted and the new one attached in their room. Positions inside the new clip are in ticks from
 * the start of the range.
 */
#include "plugin/document/RecordedTake.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/base/Ticks.h"
#include "core/sequencer/transforms/modifiers/HumanizeTransform.h"
#include "plugin/document/MusicalLengths.h"

namespace Orvanta::Plugin
{
using namespace Core::Sequencer;

namespace
{
constexpr auto edit = ActionContext::userEdit();

/** The clip that gathers the notes, and where on the track it is going to lie. */
struct Destination
{
    NoteSequence& notes;
    juce::Range<double> ticks;
};

/** Detached from the start: a clip that is detached by being placed takes the master track's chords as its notes. */
Uid createPhraseClip(Arrangement& arrangement, const std::string& name)
{
    return arrangement.createClip({ .contentType = Clip::ContentType::noteSequence, .name = name },
                                  { .detached = true }, edit);
}

void mergePlacedClip(const Track& track, Uid clipUid, const Destination& destination)
{
    const auto [start, length, contentOffset] = track.getClipPlacement(clipUid);

    // Only the content the clip shows is copied. In a range that starts at tick 960, a clip placed
    // at 1920 is given the offset 960.
    if (const auto* source = track.getArrangement().getNoteSequence(clipUid))
        destination.notes.copyNotesFrom(*source, contentOffset, start - destination.ticks.getStart(),
                                        contentOffset + length, destination.ticks.getLength(), edit);
}

void mergeSegment(Arrangement& arrangement, const RecordingSegment& segment, const Destination& destination)
{
    const auto start = segment.startPosition * ticksPerQuarterNote;
    const auto clipUid = createPhraseClip(arrangement, "temp");

    if (auto* source = arrangement.getNoteSequence(clipUid); source != nullptr && segment.sequence != nullptr)
    {
        // Shifted by -start, the notes count from the segment's own start; the copy below then
        // takes that start's distance from the range.
        source->addNotesFromMidi(*segment.sequence, -start);
        destination.notes.copyNotesFrom(*source, 0.0, start - destination.ticks.getStart(), std::nullopt,
                                        destination.ticks.getLength(), edit);
    }

    arrangement.deleteClip(clipUid, edit);
}

void quantiseToSixteenths(const NoteSequence& notes)
{
    using Keys = Humanize::Transform::Keys;

    // Without such a transform the clip stays as it is.
    if (const auto humanize = notes.getTransformOfType(TransformType::humanize, TransformScope::nonGlobal).lock())
    {
        humanize->getProperties().set(Keys::mode, static_cast<int>(Humanize::Mode::quantize), edit);
        humanize->getProperties().set(Keys::resolution, static_cast<int>(Arpeggio::StepSize::sixteenth), edit);
    }
}
} // namespace

void RecordedTake::placeOn(Track& track, double grid) const
{
    // On a grid of 4, a take from 5.5 to 9 covers 4 to 12 quarter notes. Times before 0 are cut
    // off first, so a take that ends before 0 gives an empty range and is dropped below.
    const juce::Range ticks(floorToGrid(std::max(start, 0.0), grid) * ticksPerQuarterNote,
                            ceilToGrid(std::max(end, 0.0), grid) * ticksPerQuarterNote);

    if (segments.empty() || !track.isDetached() || ticks.isEmpty())
        return;

    auto& arrangement = track.getArrangement();
    const UndoManager::ScopedTransaction transaction(track.getUndoManager(), "Record User Track");

    const auto replacedUids = track.splitAtIntervalBounds(ticks.getStart(), ticks.getLength(), Track::noGrid, edit);
    const auto clipUid = createPhraseClip(arrangement, "Recorded");
    auto* notes = arrangement.getNoteSequence(clipUid);

    if (notes == nullptr)
        return;

    const Destination destination { *notes, ticks };

    for (const auto uid : replacedUids)
        mergePlacedClip(track, uid, destination);

    for (const auto& segment : segments)
        mergeSegment(arrangement, segment, destination);

    // Not before the merging, which still reads the placements and notes of these clips.
    for (const auto uid : replacedUids)
        arrangement.deleteClip(uid, edit);

    track.attachClip(clipUid, ticks.getStart(), ticks.getLength(), edit);
    quantiseToSixteenths(*notes);
}
} // namespace Orvanta::Plugin
