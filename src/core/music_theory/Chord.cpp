/*
 * Builds chords from a root and type or from a voicing, and works out the MIDI pitches they sound
 * at. The relative pitches, octave, inversion and voicing are the source; the MIDI pitches are
 * derived from them, so a change to one of these must end in updatePitches(). A chord made from a
 * voicing is looked up in the chord table, and without a match takes its first voiced note as root
 * and a placeholder type. Transposing replaces shared notes and voicings by others instead of
 * changing them, so copies of a chord stay independent.
 */
#include "core/music_theory/Chord.h"

#include "core/music_theory/TheoryNames.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/music_theory/tables/NotesData.h"
#include "core/music_theory/tables/ScalesData.h"

#include <algorithm>

namespace Orvanta::Core::MusicTheory
{
namespace
{
/** Rotates the voices, lifting each above the new bass and off any pitch that is taken. Whole turns move the chord by
    octaves. */
std::vector<int> invert(std::vector<int> ascending, int inversion)
{
    if (inversion == 0 || ascending.empty())
        return ascending;

    const auto numVoices = static_cast<int>(ascending.size());
    const auto stepAside = inversion > 0 ? semitonesPerOctave : -semitonesPerOctave;
    // {0, 4, 7} with inversion 1 becomes {4, 7, 0} and then {4, 7, 12}. With -1 it becomes {7, 0,
    // 4}, then {7, 12, 16}, and the octave taken off at the end leaves {-5, 0, 4}.
    std::ranges::rotate(ascending, ascending.begin() + floorModulo(inversion, numVoices));

    std::vector<int> inverted;

    for (auto pitch : ascending)
    {
        while (pitch < ascending.front())
            pitch += semitonesPerOctave;

        // {0, 4, 7, 12} with inversion 1 lifts its 0 to 12, which is taken, so it goes on to 24.
        while (std::ranges::find(inverted, pitch) != inverted.end())
            pitch += stepAside;

        inverted.push_back(pitch);
    }

    return transposed(std::move(inverted), floorDivide(inversion, numVoices) * semitonesPerOctave);
}

/** How far above the C of the chord's octave the voicing's offset 0 sounds. */
int getBaseOffset(const Voicing& voicing, int lowestRelativePitch)
{
    if (voicing.getSource() == Voicing::Source::chord)
        return pitchClassOf(voicing.getRoot() + lowestRelativePitch);

    // The remainder keeps its sign: -14 gives -2.
    return voicing.followsTranspose() ? voicing.getTranspose() % semitonesPerOctave : 0;
}

NoteList notesOfIntervals(const Note& root, const std::vector<int>& intervals)
{
    return NotesData::getInstance()->getNotesOfPitches(transposed(intervals, root.getPitch()), Repeats::keep);
}

juce::String getPlaceholderName(std::size_t numNotes, const std::vector<int>& midiPitches)
{
    if (numNotes > 2)
        return ChordType::undeterminedName;

    return TheoryNames::nameOfInterval(numNotes == 2 ? midiPitches[1] - midiPitches[0] : 0);
}

void transposeNote(NotePtr& note, int semitones)
{
    note = NotesData::getInstance()->getNoteOfPitch(note->getPitch() + semitones);
}
} // namespace

Chord::Chord(NotePtr root, ChordTypePtr type, int octave, int inversion)
    : fields { .root = std::move(root), .type = std::move(type), .octave = octave, .inversion = inversion }
{
    const auto& intervals = fields.type->getIntervals();
    fields.notes = notesOfIntervals(*fields.root, intervals);
    fields.voicedNotes = fields.notes;
    setVoicing(std::make_shared<Voicing>(intervals, Voicing::Source::chord, fields.root->getPitch()));
}

Chord::Chord(VoicingPtr voicing, int octave, int inversion)
    : fields { .voicing = std::move(voicing), .octave = octave, .inversion = inversion }
{
    takeNotesFromVoicing();

    // With neither a match nor any pitches, root and type stay null and the chord is a rest.
    if (const auto match = ChordsData::getInstance()->findChordForVoicing(*fields.voicing))
    {
        adoptRootAndType(*match);
    }
    else if (!midiPitches.empty())
    {
        fields.root = fields.voicedNotes.front();
        fields.type = std::make_shared<ChordType>(getPlaceholderName(fields.notes.size(), midiPitches), midiPitches,
                                                  pitchClassOf(midiPitches.front()));
    }
}

Chord::Chord(const ScalePtr& scale, VoicingPtr voicing, int octave, int inversion)
    : fields { .voicing = std::move(voicing), .octave = octave, .inversion = inversion }
{
    ChordPtr match;

    // Fixed pitches need no scale, so it is ignored here. Degrees without a scale give no notes,
    // which leaves a rest.
    if (fields.voicing->hasFixedPitches())
    {
        takeNotesFromVoicing();
        match = ChordsData::getInstance()->findChordForVoicing(*fields.voicing);
    }
    else if (scale != nullptr)
    {
        takeNotesFromDegrees(*scale);
        match = ChordsData::getInstance()->findChordForDegreeVoicing(*scale, *fields.voicing);
    }

    if (match != nullptr)
    {
        adoptRootAndType(*match);
    }
    else if (!midiPitches.empty())
    {
        fields.root = fields.voicedNotes.front();
        fields.type = std::make_shared<ChordType>(ChordType::undeterminedName, midiPitches, fields.root->getPitch());
    }
}

Chord::Chord(Fields fieldsToUse) : fields(std::move(fieldsToUse))
{
    updatePitches();
}

void Chord::takeNotesFromVoicing()
{
    fields.notes = ScalesData::getNotesOfVoicing(*fields.voicing, Repeats::skip);
    fields.voicedNotes = ScalesData::getNotesOfVoicing(*fields.voicing, Repeats::keep);
    fields.relativePitches = fields.voicing->getPitches();
    updatePitches();
}

void Chord::takeNotesFromDegrees(const Scale& scale)
{
    fields.notes = ScalesData::getNotesOfDegrees(*fields.voicing, scale, Repeats::skip);
    fields.voicedNotes = ScalesData::getNotesOfDegrees(*fields.voicing, scale, Repeats::keep);
    fields.relativePitches = transposed(ScalesData::realiseDegrees(*fields.voicing, scale), -fields.voicing->getRoot());
    updatePitches();
}

void Chord::adoptRootAndType(const Chord& match)
{
    fields.root = match.getRoot();
    fields.type = match.getType();
}

void Chord::updatePitches()
{
    // invert() rotates an ascending list, and getBaseOffset() gets the first pitch as the lowest.
    std::ranges::sort(fields.relativePitches);
    midiPitches = computeMidiPitches(fields.octave);
}

std::vector<int> Chord::computeMidiPitches(int octave) const
{
    if (fields.relativePitches.empty())
        return {};

    const auto offset = getBaseOffset(*fields.voicing, fields.relativePitches.front());
    auto pitches = transposed(invert(fields.relativePitches, fields.inversion), midiPitchOfC(octave) + offset);
    // invert() may leave the voices unsorted: {0, 4, 7, 12} with -1 gives {0, -12, 4, 7}.
    std::ranges::sort(pitches);
    return pitches;
}

bool Chord::isRest() const
{
    // The order matters: each null test guards the access after it.
    return fields.root == nullptr || fields.root->getPitch() == Note::restPitch || fields.type == nullptr
           || fields.type->getFormula().isEmpty();
}

void Chord::setOctave(int octave)
{
    fields.octave = octave;
    updatePitches();
}

void Chord::setInversion(int inversion)
{
    fields.inversion = inversion;
    updatePitches();
}

void Chord::setVoicing(VoicingPtr voicing)
{
    fields.voicing = std::move(voicing);
    fields.relativePitches = fields.voicing->getPitches();
    updatePitches();
}

void Chord::transposeTo(int transposition)
{
    // The argument is a total, not a step: going from 2 to 5 moves the chord by 3, and a second
    // call with 5 moves nothing. A rest records it too.
    const auto semitones = transposition - std::exchange(fields.transposition, transposition);

    if (isRest())
        return;

    transposeNote(fields.root, semitones);

    for (auto* notes : { &fields.notes, &fields.voicedNotes })
        for (auto& note : *notes)
            transposeNote(note, semitones);

    if (fields.voicing->getSource() == Voicing::Source::chord)
    {
        // Such a voicing is stacked on its root, so moving its offsets as well would count the shift twice.
        const auto movedRoot = fields.voicing->getRoot() + semitones;
        // A root of 9 moved by 5 gives 14, so the octave rises by 1 and the root becomes 2. The
        // octave must change before setVoicing(), which computes the MIDI pitches from it.
        fields.octave += floorDivide(movedRoot, semitonesPerOctave);
        setVoicing(std::make_shared<Voicing>(fields.relativePitches, Voicing::Source::chord, pitchClassOf(movedRoot)));
    }
    else
    {
        // getBaseOffset() ignores the root of such a voicing, so the offsets themselves move and
        // the octave stays.
        setVoicing(std::make_shared<Voicing>(transposed(fields.relativePitches, semitones), fields.voicing->getSource(),
                                             fields.root->getPitch(), fields.voicing->getTranspose()));
    }
}

ChordPtr Chord::createTransposed(int transposition) const
{
    // The copy inherits the current transposition, so a chord already at 2 moves by 3 for a 5.
    auto copy = std::make_shared<Chord>(*this);
    copy->transposeTo(transposition);
    return copy;
}
} // namespace Orvanta::Core::MusicTheory
