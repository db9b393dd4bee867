/*
 * Reduces a chord to a major or minor triad and derives its neighbours by moving one voice of that
 * triad, then lets ChordsData name the result. The P, L and R functions each start from
 * reduceToTriad(), and N and S are chains of those three, so null passes through a chain unharmed.
 * The remaining functions compare a chord with a key, a scale or a list of chords by pitch class,
 * third and root. No state is kept here.
 */
#include "core/music_theory/analysis/ChordRelations.h"

#include "core/music_theory/Chord.h"
#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/ChordTypeData.h"
#include "core/music_theory/tables/ChordsData.h"

#include <algorithm>

namespace Orvanta::Core::MusicTheory
{
namespace
{
struct NeoRiemannianMove
{
    const char* name;
    ChordPtr (*apply)(const ChordPtr&);
};

// The order of the entries is the order of the list that getNeoRiemannianNeighbours() returns.
constexpr auto neoRiemannianMoves = std::to_array<NeoRiemannianMove>({
    { "P", getParallelTriad },
    { "L", getLeadingToneTriad },
    { "R", getRelativeTriad },
    { "N", getNebenverwandtTriad },
    { "S", getSlideTriad },
});

/** Moves the tone that lies at an interval above the root. */
struct VoiceMove
{
    int interval;
    int semitones;
};

// Which voice moves depends on the triad's third, so each move holds one variant for major and one
// for minor.
struct VoiceMoves
{
    VoiceMove inMajor;
    VoiceMove inMinor;
};

bool isNullOrRest(const ChordPtr& chord)
{
    return chord == nullptr || chord->isRest();
}

bool isThird(const juce::String& degree)
{
    return degree == "b3" || degree == "3";
}

/** A root, a third and a fifth: those of the formula in its order, then those it lacks. */
juce::StringArray getTriadFormula(const ChordType& type)
{
    // A formula 1, b3, b5, b7 gives 1, b3, 5: an altered fifth is not "5", so it is left out and a
    // plain fifth is added at the end.
    juce::StringArray triad;
    const auto lacksThird = [&] { return std::ranges::none_of(triad, isThird); };

    // Only the first third counts. With 3 and b3 both in a formula, a second one would make the
    // triad neither major nor minor.
    for (const auto& degree : type.getFormula())
        if (degree == "1" || degree == "5" || (isThird(degree) && lacksThird()))
            triad.addIfNotAlreadyThere(degree);

    triad.addIfNotAlreadyThere("1");

    // A #9 sounds as a minor third an octave up, so without a real third it decides for minor.
    if (lacksThird())
        triad.add(type.hasDegree("#9") ? "b3" : "3");

    triad.addIfNotAlreadyThere("5");
    return triad;
}

// The triad comes first, so that sevenths and other added tones neither move nor disturb the
// identification.
ChordPtr moveVoiceOfTriad(const ChordPtr& chord, const VoiceMoves& moves)
{
    const auto triad = reduceToTriad(chord);

    if (triad == nullptr)
        return nullptr;

    const auto move = triad->getType()->isMinor() ? moves.inMinor : moves.inMajor;
    auto pitches = triad->getMidiPitches();

    // The distance is taken as a pitch class, so the voice is found in whatever octave or
    // inversion it lies, and doublings of it move too.
    for (auto& pitch : pitches)
        if (pitchClassOf(pitch - triad->getRoot()->getPitch()) == move.interval)
            pitch += move.semitones;

    // The moved voice can change the root, so the chord is identified afresh: C E G with its root
    // a semitone lower is B E G, which is E minor.
    return ChordsData::getInstance()->identifyChord(pitches);
}

// Intervals are folded into one octave, so a #9 at 15 semitones counts as a minor third (15 - 12 =
// 3).
bool hasThird(const ChordType& type)
{
    return std::ranges::any_of(
        type.getIntervals(), [](int interval)
        { return pitchClassOf(interval) == Interval::minorThird || pitchClassOf(interval) == Interval::majorThird; });
}
} // namespace

ChordPtr reduceToTriad(const ChordPtr& chord)
{
    // This check comes before the type and root are used, and the moves rely on it for their own
    // null results.
    if (isNullOrRest(chord))
        return nullptr;

    auto voicing = std::make_shared<Voicing>(ChordTypeData::formulaToIntervals(getTriadFormula(*chord->getType())),
                                             Voicing::Source::chord, chord->getRoot()->getPitch());

    return std::make_shared<Chord>(std::move(voicing), chord->getOctave(), chord->getInversion());
}

ChordPtr getParallelTriad(const ChordPtr& chord)
{
    const auto triad = reduceToTriad(chord);

    if (triad == nullptr)
        return nullptr;

    // Only the type changes between "maj" and "min". Root, octave and inversion are those of the
    // triad, so no identification is needed.
    const auto type = ChordTypeData::getInstance()->getChordType(triad->getType()->isMinor() ? "maj" : "min");
    return std::make_shared<Chord>(triad->getRoot(), type, triad->getOctave(), triad->getInversion());
}

ChordPtr getLeadingToneTriad(const ChordPtr& chord)
{
    // In major the root falls a semitone, in minor the fifth rises one: A C E becomes A C F, which
    // is F major. The two undo each other.
    return moveVoiceOfTriad(chord, { .inMajor = { .interval = 0, .semitones = -1 },
                                     .inMinor = { .interval = Interval::fifth, .semitones = 1 } });
}

ChordPtr getRelativeTriad(const ChordPtr& chord)
{
    // In major the fifth rises a tone, C E G to C E A, which is A minor. In minor the root falls a
    // tone, A C E to G C E, which is C major again.
    return moveVoiceOfTriad(chord, { .inMajor = { .interval = Interval::fifth, .semitones = 2 },
                                     .inMinor = { .interval = 0, .semitones = -2 } });
}

ChordPtr getNebenverwandtTriad(const ChordPtr& chord)
{
    // Read from the inside out: C major goes by R to A minor, by L to F major and by P to F minor.
    return getParallelTriad(getLeadingToneTriad(getRelativeTriad(chord)));
}

ChordPtr getSlideTriad(const ChordPtr& chord)
{
    // Read from the inside out: C major goes by L to E minor, by P to E major and by R to C#
    // minor.
    return getRelativeTriad(getParallelTriad(getLeadingToneTriad(chord)));
}

ChordPtr applyNeoRiemannian(const ChordPtr& chord, const juce::String& moveName)
{
    // The comparison is case-sensitive, so "p" is not a move and ends in the plain triad below.
    for (const auto& move : neoRiemannianMoves)
        if (moveName == move.name)
            return move.apply(chord);

    return reduceToTriad(chord);
}

ChordList getNeoRiemannianNeighbours(const ChordPtr& chord)
{
    ChordList neighbours;

    // Only null is caught here. A rest yields five entries that are all null, so callers have to
    // check the elements.
    if (chord != nullptr)
        for (const auto& move : neoRiemannianMoves)
            neighbours.push_back(move.apply(chord));

    return neighbours;
}

int getTranspositionToRoot(bool targetIsMinor, const NotePtr& target, const ChordPtr& chord)
{
    if (isNullOrRest(chord) || target == nullptr)
        return 0;

    auto semitones = chord->getRoot()->getIntervalTo(*target);

    // A chord of the other mode goes to the relative key's root: C major in A minor needs 9
    // semitones up, and 9 + 3 folds to 0, so it stays. A chord without a third, such as a
    // suspension, belongs to neither mode and goes straight to the target.
    if (const auto& type = *chord->getType(); hasThird(type) && type.isMinor() != targetIsMinor)
        semitones = pitchClassOf(semitones + (targetIsMinor ? Interval::minorThird : -Interval::minorThird));

    // Takes the shorter way: 7 up becomes 5 down, while a tritone stays at 6.
    return semitones <= Interval::tritone ? semitones : semitones - semitonesPerOctave;
}

int countNotesOutsideScale(const ChordPtr& chord, const ScalePtr& scale)
{
    if (chord == nullptr || scale == nullptr)
        return 0;

    // Keeps the chord's pitch classes that the scale lacks: C E G Bb against C major leaves Bb, so
    // 1.
    return static_cast<int>((pitchClassesOf(chord->getNotes()) & ~pitchClassesOf(scale->getNotes())).count());
}

bool isMajorQuality(const ChordPtr& chord)
{
    // Null and rests count as major, which spares callers a check before the type is read.
    return isNullOrRest(chord) || !(chord->getType()->hasDegree("b3") || chord->getType()->hasDegree("#9"));
}

ChordList::const_iterator findSameRootAndQuality(const ChordList& chords, const ChordPtr& target)
{
    if (target == nullptr)
        return chords.end();

    return std::ranges::find_if(chords,
                                [&](const ChordPtr& chord)
                                {
                                    return chord != nullptr && chord->getRoot() == target->getRoot()
                                           && isMajorQuality(chord) == isMajorQuality(target);
                                });
}
} // namespace Orvanta::Core::MusicTheory
