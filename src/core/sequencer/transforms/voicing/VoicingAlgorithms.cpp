/*
 * Works out the pitches of a chord in a chosen voicing. applyGrouping looks up the chord in root
 * position, gathers its tones and bass in a VoicingContext, lets voiceInMode pick the layout and
 * finally restores the bass of an inversion. Some layouts work from the context's tones and
 * degrees, while the grouped and extracted ones start from the held pitches. voiceExtracted goes
 * straight to the template layout, without the lookup or the bass step. Pitches stay signed
 * integers until toBytes narrows them at the very end.
 */
#include "core/sequencer/transforms/voicing/VoicingAlgorithms.h"

#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/sequencer/transforms/modifiers/ModifierUtilities.h"

namespace Orvanta::Core::Sequencer::Voicing
{

using MusicTheory::pitchClassIndex;
using MusicTheory::pitchClassOf;

namespace
{

using Pitches = std::vector<int>;

constexpr int oneOctave = MusicTheory::semitonesPerOctave;

/** A tone of the chord in root position. The degree is without its accidental: 3 for "b3". */
struct ChordTone
{
    int pitch;
    int degree;
};

struct VoicingContext
{
    /** The tonic in the octave of middle C. */
    int centre = MusicTheory::middleC;

    /** Ascending. Empty when the catalogue has no such chord. */
    std::vector<ChordTone> canonical {};

    /** Both are empty while the root is in the bass. */
    std::optional<int> bassPitchClass {};
    // Semitones from the root up to the bass: 4 for a chord on C with E lowest.
    std::optional<int> bassInterval {};
};

/** A number of semitones for each degree from 0 to 13. */
struct DegreeTable
{
    int operator[](int degree) const
    {
        // Degrees outside the table count as 0 semitones, so a degree of 15 is simply not shifted.
        return degree >= 0 && degree < std::ssize(values) ? values[static_cast<std::size_t>(degree)] : 0;
    }

    std::array<int, 14> values;
};

/** How far above the centre a tone may lie before it is taken down an octave. */
constexpr DegreeTable dynamicThresholds { { 6, 6, 6, 6, 6, 6, 6, 18, 18, 18, 18, 18, 18, 18 } };

// How far each tone is raised once the whole chord has been taken down an octave.
constexpr DegreeTable openShifts { { 0, 0, 12, 12, 12, 0, 12, 12, 12, 12, 12, 0, 12, 0 } };
// Entries not listed are zero, so degrees from 6 up stay in the lowered octave. The extended table
// leaves the third low and raises the fifth instead.
constexpr DegreeTable guitarShifts { { 0, 0, 12, 12, 12, 0 } };
constexpr DegreeTable extendedGuitarShifts { { 0, 0, 12, 0, 12, 12 } };

bool contains(const Pitches& pitches, int pitch)
{
    return std::ranges::find(pitches, pitch) != pitches.end();
}

std::vector<std::uint8_t> toBytes(const Pitches& pitches)
{
    // A negative pitch wraps to a value above 127: -5 becomes 251. Callers can thus tell that it
    // fell off the keyboard.
    return { pitches.begin(), pitches.end() };
}

// Looks the chord up by the names of its root and type, so the held octave and inversion play no
// part. Null when the root or the type is missing or undetermined, or when the catalogue has no
// match.
MusicTheory::ChordPtr getCanonicalChord(const MusicTheory::Chord& chord)
{
    if (chord.getRoot() == nullptr || chord.getType() == nullptr || chord.getType()->isUndetermined())
        return nullptr;

    return MusicTheory::ChordsData::getInstance()->getChord(chord.getRoot()->getName(), chord.getType()->getName());
}

// Takes the first held pitch as the bass. The root must not be null, which makeVoicingContext
// ensures by looking up the canonical chord first.
std::optional<int> getBassPitchClass(const MusicTheory::Chord& chord)
{
    if (chord.getMidiPitches().empty())
        return std::nullopt;

    const auto bass = pitchClassOf(chord.getMidiPitches().front());
    return bass != chord.getRoot()->getPitch() ? std::optional(bass) : std::nullopt;
}

std::optional<int> getBassInterval(const MusicTheory::Chord& chord, std::optional<int> bassPitchClass)
{
    return bassPitchClass ? std::optional(pitchClassOf(*bassPitchClass - chord.getRoot()->getPitch())) : std::nullopt;
}

VoicingContext makeVoicingContext(const MusicTheory::Chord& chord, const MusicTheory::ScalePtr& scale,
                                  std::optional<int> octave)
{
    const auto canonical = getCanonicalChord(chord);

    // The empty list of tones tells applyGrouping to keep the held pitches.
    if (canonical == nullptr)
        return {};

    const auto tonic = scale != nullptr ? scale->getRoot()->getPitch() : 0;
    // Keeps all roots within the octave that starts at the tonic. With a tonic of 7, a root of 0
    // goes one octave up while a root of 9 stays in the default one.
    const auto octaveAboveTonic = MusicTheory::defaultOctave + (chord.getRoot()->getPitch() < tonic ? 1 : 0);
    canonical->setOctave(octave.value_or(octaveAboveTonic));

    VoicingContext context { .centre = MusicTheory::middleC + tonic, .bassPitchClass = getBassPitchClass(chord) };
    context.bassInterval = getBassInterval(chord, context.bassPitchClass);

    for (const auto pitch : canonical->getMidiPitches())
    {
        // The number of tones stored so far is the index of the current one, so the formula must
        // list its degrees in the order of the pitches.
        const auto& degree = canonical->getType()->getFormula()[static_cast<int>(context.canonical.size())];
        context.canonical.push_back({ pitch, degree.trimCharactersAtStart("b#").getIntValue() });
    }

    return context;
}

/** Sorts the pitches, and lowers each that lies more than an octave above the one before it, from an index on. */
void closeGaps(Pitches& pitches, std::size_t firstToLower)
{
    std::ranges::sort(pitches);

    // Each pitch is compared with its neighbour after that one was lowered: 48 67 71 from index 1
    // becomes 48 55 59. The first index must be at least 1, and no pitch drops by more than one
    // octave.
    for (auto index = firstToLower; index < pitches.size(); ++index)
        if (pitches[index] - pitches[index - 1] > oneOctave)
            pitches[index] -= oneOctave;
}

// For tones 60 64 67 around centre 60, the added bass is 36, and the fifth, 7 away where 6 is
// allowed, drops to 55. The result is 36 55 60 64. The octaves up are left out of the distance
// test, so the higher modes have the same shape.
Pitches voiceDynamic(const VoicingContext& context, int octavesUp)
{
    const auto offset = octavesUp * oneOctave;
    Pitches pitches { context.canonical.front().pitch + context.bassInterval.value_or(0) - 2 * oneOctave + offset };

    for (const auto& [pitch, degree] : context.canonical)
    {
        const auto isNearCentre = std::abs(pitch - context.centre) <= dynamicThresholds[degree];
        pitches.push_back(pitch + offset - (isNearCentre ? 0 : oneOctave));
    }

    // The bass keeps its distance from the rest.
    closeGaps(pitches, 2);
    return pitches;
}

struct PitchRange
{
    int low;
    int high;
};

/** The two octaves from a C. */
PitchRange getGroupingRange(int lowerOctave)
{
    // The upper end is inclusive, so the closing C is left out and each pitch class has exactly
    // two places.
    return { MusicTheory::midiPitchOfC(lowerOctave), MusicTheory::midiPitchOfC(lowerOctave + 2) - 1 };
}

/** The pitch itself if it is free and in the range, else the nearest octave of it above that is, else below. */
std::optional<int> findFreePlace(int pitch, PitchRange range, const Pitches& taken)
{
    // In a range of 36 to 59, pitch 64 fails here and finds 52 in the second loop. A third pitch
    // of one class finds no place, and voiceGrouped drops it.
    for (auto above = pitch; above <= range.high; above += oneOctave)
        if (above >= range.low && !contains(taken, above))
            return above;

    for (auto below = pitch; below >= range.low; below -= oneOctave)
        if (below <= range.high && !contains(taken, below))
            return below;

    return std::nullopt;
}

Pitches voiceGrouped(const MusicTheory::Chord& chord, PitchRange range)
{
    Pitches pitches;

    for (const auto pitch : chord.getMidiPitches())
        if (const auto place = findFreePlace(pitch, range, pitches))
            pitches.push_back(*place);

    std::ranges::sort(pitches);
    return pitches;
}

/** rootDoubling is the interval at which the root sounds once more; 0 for not at all. */
Pitches voiceOpen(const VoicingContext& context, int rootDoubling)
{
    Pitches pitches;

    for (const auto& tone : context.canonical)
    {
        const auto pitch = tone.pitch - oneOctave + openShifts[tone.degree];
        // A seventh on top loses the octave that openShifts gave it and fills the gap in the
        // middle: 60 64 67 71 becomes 48 55 59 64.
        const auto isTopSeventh = tone.degree == 7 && &tone == &context.canonical.back();

        if (isTransformedKey(pitch))
            pitches.push_back(isTopSeventh && isTransformedKey(pitch - oneOctave) ? pitch - oneOctave : pitch);
    }

    // This must come before the sort in closeGaps, while the front is still the first tone kept.
    if (rootDoubling != 0 && !pitches.empty() && isTransformedKey(pitches.front() + rootDoubling))
        pitches.push_back(pitches.front() + rootDoubling);

    closeGaps(pitches, 1);
    return pitches;
}

// Tones 60 64 67 become 48 55 60 64, where 60 is the root doubled for want of a sixth or seventh.
// With a ninth and a seventh, 60 64 67 70 74 becomes 48 52 58 62 67.
Pitches voiceGuitar(const VoicingContext& context)
{
    const auto has = [&context](int degree)
    { return std::ranges::count(context.canonical, degree, &ChordTone::degree) > 0; };
    const auto hasSixthOrSeventh = has(6) || has(7) || has(13);
    const auto& shifts = has(9) && hasSixthOrSeventh ? extendedGuitarShifts : guitarShifts;

    Pitches pitches;

    for (const auto& [pitch, degree] : context.canonical)
        pitches.push_back(pitch - oneOctave + shifts[degree]);

    if (!hasSixthOrSeventh)
        pitches.push_back(pitches.front() + oneOctave);

    std::ranges::sort(pitches);
    return pitches;
}

/** Voices count from 1 at the top. */
Pitches voiceDropped(const VoicingContext& context, std::initializer_list<std::size_t> voicesToDrop)
{
    Pitches pitches;

    for (const auto& tone : context.canonical)
        pitches.push_back(tone.pitch);

    // Positions refer to the order before any drop, so sorting has to wait. Dropping voice 2 of 60
    // 64 67 71 gives 55 60 64 71. A voice that the chord lacks is ignored, so drop4 leaves a triad
    // as it is.
    for (const auto voice : voicesToDrop)
        if (voice <= pitches.size())
            pitches[pitches.size() - voice] -= oneOctave;

    std::ranges::sort(pitches);
    return pitches;
}

/** Adds the pitch class in each of the octaves, moved by the carry. False if one of them was there already. */
bool addInOctaves(Pitches& pitches, int pitchClass, const std::vector<std::uint8_t>& octaves, int carry)
{
    auto allAreNew = true;

    for (const auto octave : octaves)
    {
        // Octaves are stored as unsigned bytes, and the cast brings back negative ones: 255 is
        // octave -1.
        const auto pitch = MusicTheory::midiPitchOfC(static_cast<std::int8_t>(octave) + carry) + pitchClass;

        if (contains(pitches, pitch))
            allAreNew = false;
        else
            pitches.push_back(pitch);
    }

    return allAreNew;
}

Pitches layOutAsTemplate(const MusicTheory::Chord& chord, const Data& extracted)
{
    // At equal distance the lower tone is tried first. The tritone is not listed, so a voice with
    // no chord tone within five semitones stays empty.
    constexpr std::array nearestFirst { 0, -1, 1, -2, 2, -3, 3, -4, 4, -5, 5 };

    MusicTheory::PitchClassSet inChord, covered;
    Pitches pitches;

    for (const auto pitch : chord.getMidiPitches())
        inChord.set(pitchClassIndex(pitch));

    // The chord needs a root here. Both callers check for one, applyGrouping through the canonical
    // chord.
    for (const auto& [voice, octaves] : extracted.transposeTo(chord.getRoot()->getPitch()))
    {
        for (const auto distance : nearestFirst)
        {
            const auto tone = voice + distance;

            if (!inChord[pitchClassIndex(tone)])
                continue;

            covered.set(pitchClassIndex(tone));

            // If one of the places was taken, the search goes on to the next nearest tone, and
            // pitches added so far stay. Tone -1 is class 11 with a carry of -1, which puts it
            // just below the C rather than nearly an octave above.
            if (addInOctaves(pitches, pitchClassOf(tone), octaves, MusicTheory::floorDivide(tone, oneOctave)))
                break;
        }
    }

    for (const auto pitch : chord.getMidiPitches())
    {
        if (!covered[pitchClassIndex(pitch)])
            pitches.push_back(pitch);

        // Marking the class at once means that only the first held pitch of an unvoiced class is
        // added.
        covered.set(pitchClassIndex(pitch));
    }

    return pitches;
}

Pitches voiceInMode(Mode mode, const VoicingContext& context, const MusicTheory::Chord& chord, const Data& extracted)
{
    // clang-format off
    switch (mode)
    {
        case Mode::dynamic:             return voiceDynamic(context, 0);
        case Mode::dynamicUpOneOctave:  return voiceDynamic(context, 1);
        case Mode::dynamicUpTwoOctaves: return voiceDynamic(context, 2);
        case Mode::groupingC1:          return voiceGrouped(chord, getGroupingRange(1));
        case Mode::groupingC2:          return voiceGrouped(chord, getGroupingRange(2));
        case Mode::groupingC3:          return voiceGrouped(chord, getGroupingRange(3));
        case Mode::open1:               return voiceOpen(context, 0);
        case Mode::open2:               return voiceOpen(context, oneOctave);
        case Mode::open3:               return voiceOpen(context, -oneOctave);
        case Mode::guitar:              return voiceGuitar(context);
        case Mode::drop2:               return voiceDropped(context, { 2 });
        case Mode::drop3:               return voiceDropped(context, { 3 });
        case Mode::drop4:               return voiceDropped(context, { 4 });
        case Mode::drop2And3:           return voiceDropped(context, { 2, 3 });
        case Mode::extracted:           return layOutAsTemplate(chord, extracted);
        // Falls through to a drop of no voices, which is the plain root position.
        case Mode::none:                break;
    }
    // clang-format on

    return voiceDropped(context, {});
}

void putInBass(Pitches& pitches, int bassPitchClass)
{
    std::ranges::sort(pitches);
    // Finds the nearest pitch of the bass class at or below the lowest one: with 48 lowest and
    // class 4, that is 40. If the lowest pitch already has that class, nothing is added. The list
    // must not be empty.
    const auto bass = pitches.front() - pitchClassOf(pitches.front() - bassPitchClass);

    if (bass != pitches.front() && isTransformedKey(bass))
        pitches.insert(pitches.begin(), bass);
}

} // namespace

std::vector<std::uint8_t> applyGrouping(const Chord& chord, const Data& extracted, const MusicTheory::ScalePtr& scale,
                                        Mode mode, std::optional<int> octave)
{
    const auto held = chord.getChord(/* allowWithoutScale */ true);

    if (held == nullptr)
        return {};

    const auto context = makeVoicingContext(*held, scale, octave);

    if (context.canonical.empty())
        return toBytes(held->getMidiPitches());

    auto pitches = voiceInMode(mode, context, *held, extracted);

    // An open voicing can come out empty when none of its tones passes isTransformedKey.
    if (context.bassPitchClass && !pitches.empty())
        putInBass(pitches, *context.bassPitchClass);

    return toBytes(pitches);
}

std::vector<std::uint8_t> voiceExtracted(const MusicTheory::Chord& chord, const Data& extracted)
{
    return toBytes(chord.getRoot() != nullptr ? layOutAsTemplate(chord, extracted) : chord.getMidiPitches());
}

} // namespace Orvanta::Core::Sequencer::Voicing
