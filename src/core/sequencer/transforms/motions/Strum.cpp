/*
 * Turns a block chord into one strummed stroke. A single random number, seeded from the notes and
 * the previous stroke, settles both the speed and the direction where these are random. The lower
 * half of the chord is then softened, the notes are reversed for an up stroke, spread in time and
 * given a velocity ramp. That order matters, because the steps go by the position of a note in the
 * list. The stroke goes back to the caller, so that the next call can alternate with it.
 */
#include "core/sequencer/transforms/motions/Strum.h"

#include "core/sequencer/base/Ticks.h"
#include "core/sequencer/transforms/SmallFastRandom.h"
#include "core/sequencer/transforms/motions/PatternNotes.h"

#include <algorithm>
#include <array>
#include <span>

namespace Orvanta::Core::Sequencer::Strumming
{
namespace
{
struct Profile
{
    double firstDelayMs;

    /** Of each gap between two notes to the gap before. */
    double delayRatio;

    /** The gain of the first note, and what each further note adds to it. */
    double velocityBase;
    double velocityStep;
};

constexpr std::array profiles {
    Profile { .firstDelayMs = 96.0, .delayRatio = 0.92, .velocityBase = 0.9, .velocityStep = -0.04 },
    Profile { .firstDelayMs = 48.0, .delayRatio = 0.92, .velocityBase = 0.9, .velocityStep = -0.04 },
    Profile { .firstDelayMs = 24.0, .delayRatio = 1.06, .velocityBase = 1.0, .velocityStep = -0.04 },
    Profile { .firstDelayMs = 14.0, .delayRatio = 1.02, .velocityBase = 1.1, .velocityStep = 0.05 },
    Profile { .firstDelayMs = 10.0, .delayRatio = 0.8, .velocityBase = 1.1, .velocityStep = 0.2 },
};

constexpr double upStrokeDelayFactor = 0.8;
constexpr double millisecondsPerMinute = 60'000.0;
constexpr double lowestNoteGain = 0.92;
constexpr std::size_t largestEvenlyPlayedChord = 3;

SmallFastRandom seedRandom(const TransformedNotes& notes, Stroke previous)
{
    // Adding 2 maps up, none and down to 1, 2 and 3, so that no negative number is cast. The uids
    // are summed, so the order of the notes does not affect the seed.
    auto seed = static_cast<std::uint64_t>(static_cast<int>(previous) + 2);

    for (const auto& note : notes)
        seed += note.sourceUid;

    return SmallFastRandom(seed);
}

const Profile& chooseProfile(ProfileType type, std::int32_t chance)
{
    // The remainder keeps its sign, which reaches two rows to either side of the middle one.
    const auto row =
        type == ProfileType::randomSpeed ? static_cast<int>(ProfileType::medium) + chance % 3 : static_cast<int>(type);
    // A chance of -4 leaves a remainder of -1, which picks row 1, slow. A stored number outside
    // the table falls back to slow too.
    const auto isKnown = juce::isPositiveAndBelow(row, profiles.size());
    return profiles[static_cast<std::size_t>(isKnown ? row : static_cast<int>(ProfileType::slow))];
}

Stroke chooseStroke(Direction direction, Stroke previous, std::int32_t chance)
{
    // The remainder is compared with 0 and not with 1, since a negative odd chance leaves -1.
    // Without a previous stroke, alternate goes down.
    const auto isUp = direction == Direction::up || (direction == Direction::alternate && previous == Stroke::down)
                      || (direction == Direction::random && chance % 2 != 0);
    return isUp ? Stroke::up : Stroke::down;
}

void rampVelocities(std::span<TransformedNote> notes, double firstGain, double gainStep)
{
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        // From 0.9 in steps of -0.04, the third note gets a gain of 0.82, which takes velocity 100
        // to 82.
        const auto gain = static_cast<double>(i) * gainStep + firstGain;
        const auto level = gain * static_cast<double>(velocityToLevel(notes[i].velocity));
        notes[i].velocity = levelToVelocity(static_cast<float>(level));
    }
}

void softenLowHalf(TransformedNotes& notes)
{
    if (notes.size() <= largestEvenlyPlayedChord)
        return;

    // Of 5 notes, the lowest 2 get gains of 0.92 and 0.96, and the middle one is left alone with
    // the upper two.
    const auto half = notes.size() / 2;
    rampVelocities(std::span(notes).first(half), lowestNoteGain, (1.0 - lowestNoteGain) / static_cast<double>(half));
}

void spreadStrum(TransformedNotes& notes, const Profile& profile, Stroke stroke, double tempo)
{
    if (notes.empty())
        return;

    const auto ticksPerMillisecond = ticksPerQuarterNote * tempo / millisecondsPerMinute;
    // With 96 ms and a ratio of 0.92, a down stroke starts its notes at 0, 96 and 184.32 ms; the
    // first gap of an up stroke is 76.8 ms.
    auto gap = (stroke == Stroke::up ? upStrokeDelayFactor : 1.0) * profile.firstDelayMs * ticksPerMillisecond;
    auto start = notes.front().start;
    const auto end = notes.front().getEnd();

    for (auto& note : notes)
    {
        note.start = start;

        if (!note.isOpenEnded())
            note.length = std::max(0.0, end - start);

        start += gap;
        gap *= profile.delayRatio;
    }

    // A note whose start reached the common end was cut to length 0 above.
    std::erase_if(notes, [](const auto& note) { return note.length == 0.0; });
}
} // namespace

const juce::StringArray& getProfileNames()
{
    static const juce::StringArray names { "Slower", "Slow", "Medium", "Fast", "Faster", "Random" };
    return names;
}

const juce::StringArray& getDirectionNames()
{
    static const juce::StringArray names { "Alternate", "Down", "Up", "Random" };
    return names;
}

void strumChord(TransformedNotes& notes, Direction direction, ProfileType profileType, double tempo, Stroke& previous)
{
    const auto chance = static_cast<std::int32_t>(seedRandom(notes, previous).next32());
    const auto& profile = chooseProfile(profileType, chance);
    const auto stroke = chooseStroke(direction, previous, chance);

    // Takes the front of the list for the low notes, so it has to come before the reversal.
    softenLowHalf(notes);

    if (stroke == Stroke::up)
        std::ranges::reverse(notes);

    spreadStrum(notes, profile, stroke, tempo);
    // Follows the playing order and adds to the softening: in a chord of four at velocity 100, a
    // slow down stroke takes the lowest note to 92 and then to 83.
    rampVelocities(notes, profile.velocityBase, profile.velocityStep);
    // Replaced last, since the seed and the choice of stroke both read the old value.
    previous = stroke;
}
} // namespace Orvanta::Core::Sequencer::Strumming
