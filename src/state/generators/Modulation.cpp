/*
 * Finds progressions between two keys by counting the triads they share and picking one of three
 * ways from that count. With none or all shared, tables of degree steps are turned into chords by
 * PathwayBuilder; with a few shared, those serve as pivots in every order before a closing chord.
 * The triads of both keys are laid out once, the destination in the octave nearest the source, and
 * are copied into the rows, so changing a chord in one row leaves the others alone.
 */
#include "state/generators/Modulation.h"

#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/ChordsData.h"

#include <numeric>

namespace Orvanta::State::Utils
{
using namespace Core::MusicTheory;

namespace
{
// Compared as text with the name of the scale type, so the spelling must match. A scale of another
// type fits no table row.
constexpr auto major = "Major scale";
constexpr auto minor = "Minor scale";

constexpr std::size_t fewestPivotChords = 2;
// The number of rows is the factorial of the number of pivots: 2, 6 and 24 for two, three and
// four. Five would already give 120.
constexpr std::size_t mostPivotChords = 4;

/** A major key and the minor key on the same root lie this many fifths apart. */
constexpr int fifthsBetweenParallelKeys = 3;

enum class Key
{
    source,
    destination
};

/** One chord of a progression: a triad of either key or, with a type, a borrowed chord on that triad's root. */
struct Step
{
    Key key;
    std::size_t position;
    const char* borrowedType;
};

/** Degrees count from 1, as musicians do. */
constexpr Step from(std::size_t degree, const char* borrowedType = nullptr)
{
    // Degree 1 becomes position 0. Degree 0 must not be passed, as the unsigned subtraction would
    // wrap round.
    return { Key::source, degree - 1, borrowedType };
}

constexpr Step to(std::size_t degree, const char* borrowedType = nullptr)
{
    return { Key::destination, degree - 1, borrowedType };
}

using Progression = std::array<Step, 4>;

// One table row, chosen when both type names and the distance match exactly. The distance is
// counted as in getKeyDistance(), and several rows may share one key pair, each giving its own
// progression.
struct DistantPathway
{
    const char* sourceType;
    const char* destinationType;
    int keyDistance;
    Progression steps;
};

/** For keys that have no triad in common. */
constexpr auto distantPathways = std::to_array<DistantPathway>({
    { major, major, 3, { from(3), to(1), to(4), to(5, "7") } },
    { major, major, 3, { from(3), to(1), to(2, "maj"), to(5, "7") } },
    { major, major, 4, { from(4), from(1), to(4), to(5) } },
    { major, major, 4, { from(1), to(1), to(4), to(5) } },
    { major, major, 5, { from(6), from(2, "maj"), to(4), to(5) } },
    { major, major, 6, { from(2, "maj"), to(4), to(2), to(5, "7") } },

    { major, minor, 3, { from(6), to(6), to(7), to(5) } },
    { major, minor, 3, { to(6), to(3), to(4), to(5, "min7") } },
    { major, minor, 4, { from(6), to(6), to(7), to(5) } },
    { major, minor, 4, { from(6), to(3), to(6), to(7) } },
    { major, minor, 5, { from(2, "maj"), to(6), to(4), to(7) } },
    { major, minor, 5, { from(2, "maj"), to(6), to(4, "min7"), to(5, "min7") } },
    { major, minor, 6, { from(2, "maj"), to(6), to(3), to(7) } },

    { minor, major, 3, { from(6), from(3), to(4), to(5) } },
    { minor, major, 3, { from(6), from(4), to(4), to(5) } },
    { minor, major, 3, { from(6), to(4), to(2, "maj"), to(5) } },
    { minor, major, 4, { from(4), to(1), to(4), to(5) } },
    { minor, major, 5, { from(4), from(5), to(4), to(5) } },
    { minor, major, 6, { from(4, "maj"), to(4), to(2), to(5) } },

    { minor, minor, 3, { from(4), to(3), to(4), to(5) } },
    { minor, minor, 4, { from(4, "maj"), to(3), to(6), to(7) } },
    { minor, minor, 5, { from(4), to(6), to(4), to(7) } },
    { minor, minor, 6, { from(5), to(6), to(3), to(7) } },
});

// Names no source type, since a key that shares all its triads with the destination needs nothing
// more to be told apart.
struct RelativePathway
{
    const char* destinationType;
    Progression steps;
};

/** For keys that have all their triads in common, so that only a cadence tells them apart. */
constexpr auto relativePathways = std::to_array<RelativePathway>({
    { major, { to(4), to(3), to(4), to(5) } },
    { major, { to(6), to(1), to(2), to(5) } },

    { minor, { to(1), to(4), to(2), to(5) } },
    { minor, { to(1), to(6), to(4), to(5) } },
    { minor, { to(1), to(2), to(4), to(7) } },
    { minor, { to(1), to(4), to(6), to(7) } },
    { minor, { to(1), to(4), to(5), to(4) } },
    { minor, { to(1), to(6), to(7), to(4) } },
});

int rootPitchOf(const Scale& scale)
{
    return scale.getRoot()->getPitch();
}

bool isOfType(const Scale& scale, const char* typeName)
{
    return scale.getScaleType()->getName() == typeName;
}

/** The octave that puts the destination's root within a tritone of the source's. */
int getNearestOctave(const Scale& source, const Scale& destination, int sourceOctave)
{
    const auto difference = rootPitchOf(destination) - rootPitchOf(source);

    // An exact tritone always ends up above the source: -6 is raised an octave, while +6 stays.
    // From C to G the difference is 7, so G goes an octave down, five semitones below C.
    if (difference <= -Interval::tritone)
        return sourceOctave + 1;

    return difference > Interval::tritone ? sourceOctave - 1 : sourceOctave;
}

/** 0 to 6 steps on the circle of fifths. */
int getKeyDistance(const Scale& source, const Scale& destination)
{
    const auto shorterWayRound = [](int steps) { return std::min(steps, semitonesPerOctave - steps); };
    // Multiplying by a fifth turns semitones into steps on the circle. From C to F, 5 * 7 = 35 has
    // pitch class 11, and the shorter way round is 1.
    const auto fifths =
        shorterWayRound(pitchClassOf((rootPitchOf(destination) - rootPitchOf(source)) * Interval::fifth));

    if (source.getScaleType() == destination.getScaleType())
        return fifths;

    // C major to F minor has 1 step between the roots, and 3 more for the change of type make 4.
    return shorterWayRound(fifths + fifthsBetweenParallelKeys);
}

/** Placed by their identified roots, which in an exotic scale need not be the degrees they were stacked on. */
ChordList getRisingTriads(const Scale& scale, int octave)
{
    auto triads = scale.getTriads(octave);

    // In G major the triad on C has root 0, below 7, so it goes up an octave and sits above the
    // tonic. The chords are altered in place, and each must have a root.
    for (const auto& triad : triads)
        triad->setOctave(triad->getRoot()->getPitch() < rootPitchOf(scale) ? octave + 1 : octave);

    return triads;
}

/** Builds the pathways between two keys. */
class PathwayBuilder final
{
public:
    // The scales are held by reference and must outlive the builder. The members are initialised
    // in the order of their declaration, so the two references have to stay declared ahead of the
    // triads that are built from them.
    PathwayBuilder(const Scale& sourceScale, const Scale& destinationScale, int octave)
        : source(sourceScale),
          destination(destinationScale),
          sourceTriads(getRisingTriads(source, octave)),
          destinationTriads(getRisingTriads(destination, getNearestOctave(source, destination, octave)))
    {
    }

    ChordRows betweenDistantKeys() const
    {
        const auto keyDistance = getKeyDistance(source, destination);
        ChordRows rows;

        // C major to A major lies 3 fifths apart, and the first row that fits yields E minor, A, D
        // and E7.
        for (const auto& pathway : distantPathways)
            if (isOfType(source, pathway.sourceType) && isOfType(destination, pathway.destinationType)
                && pathway.keyDistance == keyDistance)
                rows.push_back(realise(pathway.steps));

        return rows;
    }

    // Two identical keys also come here, as they share all their triads.
    ChordRows betweenRelativeKeys() const
    {
        ChordRows rows;

        for (const auto& pathway : relativePathways)
            if (isOfType(destination, pathway.destinationType))
                rows.push_back(realise(pathway.steps));

        return rows;
    }

    /** Ends on the destination's dominant or, when that is among the pivots, on its subdominant. */
    ChordRows throughPivotChords(const ChordList& pivots) const
    {
        const auto isDominant = [this](const ChordPtr& chord)
        { return destination.getRomanNumeral(chord->getRoot()->getPitch()) == "V"; };
        // Keeps the dominant from being heard twice. From C to F major, C is both a pivot and the
        // V of F, so the rows end on B flat; from C to G major, D is no pivot and closes the rows.
        const auto cadence = std::ranges::any_of(pivots, isDominant) ? to(4) : to(5);

        // Indices are permuted instead of chords. They must start in rising order, because the
        // loop ends when next_permutation() wraps back to that order.
        std::vector<std::size_t> order(pivots.size());
        std::iota(order.begin(), order.end(), std::size_t {});
        ChordRows rows;

        do
        {
            auto& row = rows.emplace_back();

            // Read backwards, so the first row starts with the pivot of the highest degree. Each
            // row gets its own copies.
            for (auto position = order.rbegin(); position != order.rend(); ++position)
                row.push_back(std::make_shared<Chord>(*pivots[*position]));

            append(row, cadence);
        } while (std::ranges::next_permutation(order).found);

        return rows;
    }

private:
    ChordList realise(const Progression& steps) const
    {
        ChordList row;

        for (const auto& step : steps)
            append(row, step);

        return row;
    }

    void append(ChordList& row, const Step& step) const
    {
        const auto& triads = step.key == Key::source ? sourceTriads : destinationTriads;

        // A scale with fewer triads than the step asks for just yields a shorter row.
        if (step.position >= triads.size())
            return;

        const auto& triad = *triads[step.position];

        if (step.borrowedType == nullptr)
        {
            // A copy, because one progression may use the same triad twice and the stored triads
            // serve all rows.
            row.push_back(std::make_shared<Chord>(triad));
        }
        else if (auto borrowed = ChordsData::getInstance()->getChord(triad.getRoot()->getName(), step.borrowedType))
        {
            // The looked-up chord takes over the octave of the triad it replaces. If the table has
            // no such chord, the step is left out.
            borrowed->setOctave(triad.getOctave());
            row.push_back(std::move(borrowed));
        }
    }

    const Scale& source;
    const Scale& destination;
    const ChordList sourceTriads, destinationTriads;
};
} // namespace

ChordRows getModulationPathway(const ScalePtr& source, const ScalePtr& destination, int octave)
{
    if (source == nullptr || destination == nullptr)
        return {};

    const auto common = getCommonChords(source, destination, octave);
    const PathwayBuilder builder(*source, *destination, octave);

    // The counts are tested from the special cases inwards. What falls through, a single shared
    // triad for instance, ends with an empty result.
    if (common.empty())
        return builder.betweenDistantKeys();

    if (common.size() == numDegrees)
        return builder.betweenRelativeKeys();

    if (common.size() >= fewestPivotChords && common.size() <= mostPivotChords)
        return builder.throughPivotChords(common);

    return {};
}

ChordList getCommonChords(const ScalePtr& a, const ScalePtr& b, int octave)
{
    if (a == nullptr || b == nullptr)
        return {};

    auto triads = getRisingTriads(*a, octave);
    // The triads are those of the first scale, in its octave, so swapping the arguments can change
    // the octaves and the order of the result.
    std::erase_if(triads, [&b](const ChordPtr& triad) { return !b->containsChord(triad); });
    return triads;
}

ChordList getDestinationScaleChords(const ScalePtr& source, const ScalePtr& destination, int noteCount, int octave)
{
    if (source == nullptr || destination == nullptr)
        return {};

    // Uses the same octave rule as the pathways, so these chords line up with the destination
    // chords found there.
    return destination->getChords(noteCount, Scale::LowRoots::raise, getNearestOctave(*source, *destination, octave));
}
} // namespace Orvanta::State::Utils
