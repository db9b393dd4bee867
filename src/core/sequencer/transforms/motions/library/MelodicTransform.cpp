/*
 * Replays a library pattern over a chord, after moving its notes from the scale it is written in
 * to one that suits the chord. In applyExpression the chord's keys choose the scale, the pattern's
 * notes become mapped, then pitches once the key's tritone is dealt with, and finally voices,
 * which the replayed events sound on. These lists are members that each call clears and refills,
 * so reserveWorkspace can size them beforehand and calls must not overlap.
 */
#include "core/sequencer/transforms/motions/library/MelodicTransform.h"

#include "core/music_theory/tables/NotesData.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/clips/Chord.h"
#include "core/sequencer/transforms/NoteUtilities.h"

#include <algorithm>

namespace Orvanta::Core::Sequencer::Expression
{
using namespace MusicTheory;
using Data::ExpressionType;

namespace
{
/** In "Scale" mode a tune does not follow the chord's bass, but the key's root in this octave. */
constexpr int scaleModeOctave = 2;

/** Bass lines drop an octave in the keys from F up. */
constexpr int firstLowBassKey = 5;

/** More than this takes any note off the keyboard. */
constexpr int widestOctaveShift = 16;

ScaleFit getScaleFit(ExpressionType type)
{
    const auto isMelodic =
        type == ExpressionType::melody || type == ExpressionType::bass || type == ExpressionType::sequences;
    return isMelodic ? ScaleFit::nearestToKey : ScaleFit::byChordType;
}

/** A pattern of two pitch classes plays only those of its two lowest notes, unless it is a sequence. */
bool playsOnlyLowestClass(const std::vector<int>& pitches, ExpressionType type)
{
    PitchClassSet classes;

    for (const auto pitch : pitches)
        classes.set(pitchClassIndex(pitch));

    // The count is tested before the pitches are read: two classes mean at least two pitches, so
    // both indices exist. Pitches 36, 48 and 55 give true and 55 is muted; 36, 43 and 48 give
    // false and all play.
    return type != ExpressionType::sequences && classes.count() == 2
           && pitchClassOf(pitches[0]) == pitchClassOf(pitches[1]);
}
} // namespace

void MelodicTransform::reserveWorkspace(std::size_t mostChordNotes, std::size_t mostCycleNotes)
{
    ExpressionTransform::reserveWorkspace(mostChordNotes, mostCycleNotes);
    prepareScaleTables();

    // A set's notes map to as many pitches at most, each played by one voice.
    std::size_t mostNotes = 0;

    // Which of the two sets plays is decided chord by chord, so the room must suit the larger.
    if (const auto set = getPattern(); set != nullptr)
        for (const auto* pattern : { set.get(), set->relativeMinorSet.get() })
            if (pattern != nullptr)
                mostNotes = std::max(mostNotes, pattern->expressionsData.metaData.allNotesNumber.size());

    keys.reserve(mostChordNotes);
    mapped.reserve(mostNotes);
    pitches.reserve(mostNotes);
    // avoidTritone maps one pitch at a time.
    moved.reserve(1);
    voices.reserve(mostNotes);
    sortRoom.reserve(mostCycleNotes);
}

void MelodicTransform::avoidTritone(const ScalePtr& scale, const ScalePtr& key, const NotePtr& chordRoot)
{
    const auto tritone = key->getTritoneNote();
    pitches.clear();

    for (const auto pitch : mapped)
    {
        // If the chord stands on the tritone, every pitch passes unchanged.
        if (tritone == chordRoot || pitchClassOf(pitch) != tritone->getPitch())
        {
            pitches.push_back(pitch);
            continue;
        }

        // The result goes to a list of its own because the loop is still reading mapped. A pitch
        // that maps to nothing is left out, so pitches may be shorter than mapped.
        mapNotesToScale(std::span(&pitch, 1), scale, key, moved);

        if (!moved.empty())
            pitches.push_back(moved.front());
    }
}

void MelodicTransform::refreshParameters()
{
    ExpressionTransform::refreshParameters();
    // The options must stay in the order of the enumerators, as the stored position is cast
    // straight back to the enum. The same holds for the play style.
    createOptionParameter(Keys::phraseMode, "Play Mode", { "Chord", "Scale" }, static_cast<int>(PhraseMode::chord));

    if (getExpressionType() != ExpressionType::bass)
        createOptionParameter(Keys::phraseStyle, "Play Style", { "Melody", "Chord + Melody" },
                              static_cast<int>(PhraseStyle::melody));
}

bool MelodicTransform::sustainsChordNotes() const
{
    return static_cast<PhraseStyle>(getProperties().get<int>(Keys::phraseStyle)) == PhraseStyle::chordAndMelody;
}

bool MelodicTransform::extendsPastChord() const
{
    return getExpressionType() == ExpressionType::melody;
}

// Takes the chord in notes and leaves the tune there. The chord must not be empty: its first note
// sets the octave and its size divides the voices.
bool MelodicTransform::applyExpression(TransformedNotes& notes, const Data::ExpressionSetPtr& set, const Chord& chord,
                                       double speedFactor)
{
    const auto type = set->getType();
    const auto mode = static_cast<PhraseMode>(getProperties().get<int>(Keys::phraseMode));
    keys.clear();
    std::ranges::transform(notes, std::back_inserter(keys), &TransformedNote::key);
    const auto chosenScale =
        chooseScaleForChord(keys, chord.getRootNote(), chord.getChordType(), chord.getScale(), mode, getScaleFit(type));

    // The minor set is played only when a minor scale was chosen and the set has one; its own
    // written scale is then used as well.
    const auto playsMinorSet = chosenScale != nullptr && chosenScale->isMinor() && set->relativeMinorSet != nullptr;
    const auto& pattern = playsMinorSet ? *set->relativeMinorSet : *set;
    const auto writtenScale = ScalesData::getInstance()->getScale(pattern.scale);

    if (writtenScale == nullptr)
        return false;

    // With no scale chosen, the pattern stays in the scale it was written in, which also serves as
    // the key if the chord has none.
    const auto scale = chosenScale != nullptr ? chosenScale : writtenScale;
    const auto key = chord.getScale() != nullptr ? chord.getScale() : scale;
    mapNotesToScale(pattern.expressionsData.metaData.allNotesNumber, writtenScale, scale, mapped);
    avoidTritone(scale, key, chord.getRootNote());

    const auto reference =
        mode == PhraseMode::scale ? midiPitchOfC(scaleModeOctave) + scale->getRoot()->getPitch() : notes.front().key;
    // Measured from mapped and not from pitches, so replacing or dropping a tritone cannot move
    // the whole tune to another octave.
    const auto octavesToReference = mapped.empty() ? 0 : NotesData::getOctave(reference - mapped.front());
    // One octave to the reference, one from getOctaveOffset and an octaveDiff of 0 make a shift of
    // 24 semitones.
    const auto shift = semitonesPerOctave * (octavesToReference + getOctaveOffset(type, *key) + pattern.octaveDiff);
    const auto onlyLowestClass = playsOnlyLowestClass(pitches, type);
    voices.clear();

    for (const auto pitch : pitches)
    {
        const auto isMuted = onlyLowestClass && pitchClassOf(pitch) != pitchClassOf(pitches.front());
        // The voices go round the chord's notes: five pitches over three notes take notes 0, 1, 2,
        // 0 and 1. A muted pitch still gets a voice, so the later ones keep their positions, and
        // its marker must not be shifted.
        voices.push_back({ notes[voices.size() % notes.size()], isMuted ? Voice::silent : pitch + shift });
    }

    if (!replayEvents(notes, pattern.expressionsData, voices, speedFactor))
        return false;

    // Stable, so notes that start together keep the order in which they were replayed.
    stableSort(notes, sortRoom, std::ranges::less {}, &TransformedNote::start);
    return true;
}

int MelodicTransform::getOctaveOffset(ExpressionType type, const Scale& key) const
{
    // The limit also keeps the multiplication into semitones from overflowing on an extreme stored
    // value.
    const auto stored = std::clamp(getProperties().get<int>(Keys::melodyOctave), -widestOctaveShift, widestOctaveShift);

    if (type == ExpressionType::melody)
        return stored + 1;

    // With 0 stored, a bass line gets -1 in G (pitch 7) and 0 in E (pitch 4), while a melody has
    // already returned 1.
    return type == ExpressionType::bass && key.getRoot()->getPitch() >= firstLowBassKey ? stored - 1 : stored;
}
} // namespace Orvanta::Core::Sequencer::Expression
