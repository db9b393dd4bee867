/*
 * Writes chords into a row as clips on its master track, and reads, clears, transposes and
 * re-octaves those clips again. A refill empties the row and then adds the chords one by one, a
 * chord's place in the list being its slot. Rows are weak handles that each function locks for
 * itself, so a row that is gone behaves like an empty one. Edits pass an unrecorded context,
 * except that a single added clip uses the one its caller hands in.
 */
#include "state/create/CreateArrangementManager.h"

#include "core/music_theory/Scale.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/base/Ticks.h"
#include "core/sequencer/transforms/modifiers/Octaves.h"

namespace Orvanta::State
{
using namespace Core::Sequencer;

namespace
{
constexpr auto chordClipName = "Chord";

// The result is a copy, so the caller may delete clips while walking it. A row that is gone, or
// that has no master track, gives an empty list.
std::vector<Uid> getClipUids(const CreateArrangementManager::Row& row)
{
    const auto arrangement = row.lock();
    const auto track = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
    return track != nullptr ? track->getClipUidsSortedByStart() : std::vector<Uid> {};
}

// Takes in every clip of the arrangement, on the master track or not. The pointers belong to the
// clips, so use them before any clip is deleted.
std::vector<NoteSequence*> getChordSequences(const CreateArrangementManager::Row& row)
{
    std::vector<NoteSequence*> sequences;

    if (const auto arrangement = row.lock())
        for (const auto& [uid, clip] : arrangement->getClips())
            if (auto* sequence = clip->getNoteSequence(); sequence != nullptr && sequence->isChord())
                sequences.push_back(sequence);

    return sequences;
}

// Both ends of the range count as on the keyboard, and a sequence without notes passes. A note on
// key 5 moved by -6 would land on -1 and fails.
bool staysOnKeyboard(const NoteSequence& sequence, int semitones)
{
    const auto staysOn = [semitones](const auto& note)
    { return juce::isPositiveAndNotGreaterThan(note->key + semitones, Core::MusicTheory::highestMidiPitch); };

    return std::ranges::all_of(sequence.getNotes(), staysOn);
}
} // namespace

// The duration is asked for at each call, so a clip added after a change already gets the new
// length.
double CreateArrangementManager::getSlotLength() const
{
    return services.getChordDurationInPpq() * ticksPerQuarterNote;
}

bool CreateArrangementManager::holdsClips(const Row& row)
{
    const auto arrangement = row.lock();
    return arrangement != nullptr && !arrangement->getClips().empty();
}

// Empty slots leave no trace: chords in slots 0 and 2 come back as a list of two, so a place in
// this list is not a slot number.
Core::MusicTheory::ChordList CreateArrangementManager::getChords(const Row& row)
{
    ChordList chords;

    if (const auto arrangement = row.lock())
        for (const auto* sequence : arrangement->getMasterSequences())
            if (const auto chord = sequence->getChord(); chord != nullptr && sequence->isChord())
                chords.push_back(chord->getChord(false));

    return chords;
}

Core::MusicTheory::ChordPtr CreateArrangementManager::getFirstChord(const Row& row)
{
    const auto chords = getChords(row);
    return chords.empty() ? nullptr : chords.front();
}

Uid CreateArrangementManager::addChordClip(const Row& row, const ChordPtr& chord, const ScalePtr& scale, int slot,
                                           const ActionContext& context) const
{
    const auto arrangement = row.lock();
    const auto track = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    if (track == nullptr || chord == nullptr)
        return noUid;

    const auto uid =
        arrangement->createClip({ Clip::ContentType::noteSequence, chordClipName }, { .isChord = true }, context);

    auto& sequence = *arrangement->getNoteSequence(uid);
    sequence.setChordFromPitches(chord, context);

    if (scale != nullptr)
        sequence.setFollowsProjectScale(scale->getId(), false);

    const auto slotLength = getSlotLength();
    // Attached last, once the notes and the scale are set. Slot 0 starts at zero and slot 3 at
    // three slot lengths, so clips in neighbouring slots meet exactly.
    track->attachClip(uid, slot * slotLength, slotLength, context);
    return uid;
}

void CreateArrangementManager::clearArrangement(const Row& row)
{
    const auto arrangement = row.lock();
    const auto uids = getClipUids(row);

    // Otherwise a clip would work out its chord again for each modifier that it loses on its way out.
    const auto context = ActionContext::unrecorded().withoutReapply();

    // Of three clips only the third deletion notifies. When the row is gone the list is empty, so
    // the null arrangement is never touched.
    for (const auto uid : uids)
        arrangement->deleteClip(uid, context.withNotify(uid == uids.back()));
}

void CreateArrangementManager::refillRow(const Row& row, const ChordList& chords, Announce announce) const
{
    clearArrangement(row);

    const auto isChord = [](const ChordPtr& chord) { return chord != nullptr; };

    for (auto chord = chords.begin(); chord != chords.end(); ++chord)
    {
        // Nulls add no clip, so the last real chord has to carry the announcement. In the list C,
        // null, G, null it is G that notifies; testing for the last element instead would leave
        // the refill unannounced.
        const auto isAnnounced = announce == Announce::eachClip || std::none_of(chord + 1, chords.end(), isChord);
        addChordClip(row, *chord, nullptr, static_cast<int>(chord - chords.begin()),
                     ActionContext::unrecorded().withNotify(isAnnounced));
    }
}

// The modifier belongs to a clip, so the clips have to exist before it can be set.
void CreateArrangementManager::refillRowInOctave(const Row& row, const ChordList& chords, int octaveModifier) const
{
    refillRow(row, chords, Announce::lastClip);

    for (const auto uid : getClipUids(row))
        setClipOctave(row, uid, octaveModifier);
}

void CreateArrangementManager::refillPanelRow(CircleOfFifthsRow type, const ChordList& chords, Announce announce)
{
    if (const auto arrangement = getCircleOfFifthsTrack(type).lock())
    {
        refillRow(arrangement, chords, announce);
        // Sent after the refill so that observers find the new clips, and also when the list was
        // empty and the row was just cleared.
        notifyObservers(&Observer::onCreateTrackRebuilt, arrangement->getUid());
    }
}

// An unknown clip, or one without an octave modifier, is left alone; no modifier is created for
// it.
void CreateArrangementManager::setClipOctave(const Row& row, Uid clipUid, int octave)
{
    const auto arrangement = row.lock();
    const auto* sequence = arrangement != nullptr ? arrangement->getNoteSequence(clipUid) : nullptr;

    if (sequence == nullptr)
        return;

    const auto modifier = sequence->getTransformOfType(TransformType::octaves, TransformScope::nonGlobal).lock();

    if (auto* octaves = dynamic_cast<Transforms::Modifiers::Octaves*>(modifier.get()))
        octaves->setOctave(octave, ActionContext::unrecorded());
}

bool CreateArrangementManager::transposeChordClips(const Row& row, int semitones)
{
    const auto sequences = getChordSequences(row);
    const auto canMove = [semitones](const NoteSequence* sequence) { return staysOnKeyboard(*sequence, semitones); };

    // All sequences are checked before the first one moves, as stopping halfway would change the
    // intervals between the chords.
    if (sequences.empty() || !std::ranges::all_of(sequences, canMove))
        return false;

    // A note between 0 and 127 cannot pass the check above with a shift of more than 127 either
    // way, so the value fits in eight bits.
    const NoteDelta delta { .key = static_cast<std::int8_t>(semitones) };

    for (auto* sequence : sequences)
        sequence->changeDelta(sequence->getNotes(), delta, ActionContext::unrecorded());

    return true;
}
} // namespace Orvanta::State
