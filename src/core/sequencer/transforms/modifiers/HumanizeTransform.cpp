/*
 * Changes the starts or velocities of notes according to a stored mode, with one function for each
 * mode that does something. Those that move starts go through moveNotes, which puts the list back
 * in order. The random offsets are seeded from a note's source uid, key and velocity, not from any
 * running state, so findSourceNote can work back from a played note to one that would be turned
 * into it. A change to a seed, a formula or the order of steps in apply therefore has to be
 * matched in findSourceNote.
 */
#include "core/sequencer/transforms/modifiers/HumanizeTransform.h"

#include "core/parameters/PropertyParameters.h"
#include "core/sequencer/transforms/NoteUtilities.h"
#include "core/sequencer/transforms/SmallFastRandom.h"
#include "core/sequencer/transforms/modifiers/ModifierUtilities.h"

namespace Orvanta::Core::Sequencer::Humanize
{

namespace
{

constexpr int defaultGrid = static_cast<int>(Arpeggio::StepSize::quarter);
constexpr float fullDepth = 1.0f;

// In ticks, like the note starts. It is also the length that a note must exceed to be moved at
// all.
constexpr double largestTimingOffset = 10.0;
constexpr float largestVelocityOffset = 32.75f;

/** In grid steps: full swing plays a pair of notes as the first and the last of a triplet. */
constexpr double fullSwingDelay = 1.0 - 2.0 / 3.0;

// Stored as a fraction but shown as a percentage: 0.5 reads as 50%.
Parameters::ParamData makeDepthParameter()
{
    auto depth = Parameters::makeFloatParameter(Transform::Keys::depth, "Depth", { 0.0f, 1.0f, 0.01f }, fullDepth);
    depth.label = "%";
    depth.valueToText = [](float value, int, const Parameters::ParamData& record)
    { return juce::String(static_cast<int>(value * 100.0f)) + record.label; };
    return depth;
}

/** From -1 up to but not including 1. */
float randomOffset(std::uint32_t seed)
{
    return 2.0f * SmallFastRandom(seed).nextFloat() - 1.0f;
}

/** Gives every note its new start, then restores the order and ends the overlaps that this has caused. */
void moveNotes(TransformedNotes& notes, const std::function<double(const TransformedNote&)>& newStartFor)
{
    // Each new start is worked out from the note alone, so the order of the list does not matter
    // until all have moved. Only then can it be sorted, and the overlaps are looked for in the
    // sorted list.
    for (auto& note : notes)
        note.start = newStartFor(note);

    sortNotes(notes);
    limitToNextSameKey(notes);
}

/** Zero for the notes too short to be moved. */
double timingOffset(Uid sourceUid, std::uint8_t key, std::uint8_t velocity, double length)
{
    if (length <= largestTimingOffset)
        return 0.0;

    // The start is not part of the seed, so the same offset can be found again from the moved note
    // and subtracted. A random value of 0.75 gives an offset of 0.5, which is 5 ticks.
    return static_cast<double>(randomOffset(sourceUid + key + velocity)) * largestTimingOffset;
}

// The key is subtracted in this seed but added in that of timingOffset, so that on any key but 0 a
// note's two offsets come from different seeds. An offset of 0.5 turns a velocity of 100 into
// 116.375, which is cut to 116.
std::uint8_t humanizedVelocity(Uid sourceUid, std::uint8_t key, std::uint8_t velocity)
{
    const auto offset = randomOffset(sourceUid - key + velocity) * largestVelocityOffset;
    return toAudibleVelocity(offset + velocity);
}

void humanizeTiming(TransformedNotes& notes)
{
    const auto loosened = [](const TransformedNote& note)
    {
        // Short notes leave before the max below, which would otherwise pull one that starts
        // before 0 up to 0.
        if (note.length <= largestTimingOffset)
            return note.start;

        return std::max(note.start + timingOffset(note.sourceUid, note.key, note.velocity, note.length), 0.0);
    };

    moveNotes(notes, loosened);
}

void humanizeVelocity(TransformedNotes& notes)
{
    for (auto& note : notes)
        note.velocity = humanizedVelocity(note.sourceUid, note.key, note.velocity);
}

// Reverses humanizeTiming. The velocity has to be the one from before any humanizing, because it
// is part of the seed. With an offset of 4, a note played at 3 would need a start of -1 and is
// refused.
bool findUnloosenedStart(NoteData& played, Uid uid)
{
    const auto start = played.start - timingOffset(uid, played.key, played.velocity, played.length);

    // Loosening never moves a note before the start of its clip; nor does it move one there from before it.
    if (start < 0.0)
        return false;

    played.start = start;
    return true;
}

// The offset depends on the velocity being sought, so it cannot simply be subtracted; the
// velocities are tried instead, starting from the played one.
bool findUnhumanizedVelocity(NoteData& played, Uid uid)
{
    const auto source =
        findVelocityTurnedInto(played.velocity, played.velocity,
                               [&](std::uint8_t velocity) { return humanizedVelocity(uid, played.key, velocity); });
    if (!source)
        return false;

    played.velocity = *source;
    return true;
}

// Solves the formula of quantize for the original start, taking the grid line nearest to the
// played note as the one it was pulled to. At depth 0.5, a note at 1.2 steps came from 1.4.
bool findUnquantizedStart(NoteData& played, Arpeggio::StepSize grid, float depth)
{
    const auto gridLength = static_cast<double>(Arpeggio::getStepLengthTicks(grid));
    const auto pull = static_cast<double>(depth);

    // Fully quantized notes lie on the grid and stay there.
    if (pull == 1.0 || gridLength <= 0.0)
        return true;

    const auto steps = played.start / gridLength;
    const auto nearest = std::round(steps);
    const auto source = (steps - pull * nearest) / (1.0 - pull);

    if (std::round(source) != nearest)
        return false;

    played.start = gridLength * source;
    return true;
}

// Puts each note on its nearest grid step whatever the depth; the depth only sets the delay of the
// second step in each group of two, or of three on a triplet grid. With steps of 240 ticks and
// full depth, a note at 250 goes to step 1 and then to 320.
void swing(TransformedNotes& notes, Arpeggio::StepSize grid, float depth)
{
    const auto gridLength = static_cast<double>(Arpeggio::getStepLengthTicks(grid));
    const auto stepsPerGroup = Arpeggio::isTriplet(grid) ? 3.0 : 2.0;

    const auto swung = [&](const TransformedNote& note)
    {
        const auto step = std::round(note.start / gridLength);
        const auto isSecondOfGroup = std::lround(std::fmod(step, stepsPerGroup)) == 1;
        return gridLength * (isSecondOfGroup ? step + static_cast<double>(depth) * fullSwingDelay : step);
    };

    moveNotes(notes, swung);
}

// Moves each start by the depth's share of its distance to the nearest grid line: at depth 0.5,
// 1.4 steps becomes 1.2. Depth 0 changes no start, and depth 1 puts it on the line.
void quantize(TransformedNotes& notes, Arpeggio::StepSize grid, float depth)
{
    const auto gridLength = static_cast<double>(Arpeggio::getStepLengthTicks(grid));

    const auto pulledToGrid = [&](const TransformedNote& note)
    {
        const auto steps = note.start / gridLength;
        return gridLength * ((std::round(steps) - steps) * static_cast<double>(depth) + steps);
    };

    moveNotes(notes, pulledToGrid);
}

} // namespace

const juce::StringArray& getModeNames()
{
    static const juce::StringArray names { "Off", "Velocity", "Timing", "Both", "Swing", "Quantize" };
    return names;
}

Transform::Transform(Uid uid, Project& owner, UndoManager& undoManager, bool serialize)
    : Sequencer::Transform(uid, owner, undoManager, serialize)
{
    // Being static, these can be used by the lambdas below without a capture, and are built once
    // for all instances.
    static const auto modes = Parameters::IdChoices::numbered(getModeNames());
    static const auto grids = Parameters::IdChoices::numbered(Arpeggio::getStepSizeNames());

    declareParameter(
        Keys::mode,
        [] { return Parameters::makeOptionParameter(Keys::mode, "Mode", modes, static_cast<int>(Mode::off)); });
    declareParameter(Keys::resolution, []
                     { return Parameters::makeOptionParameter(Keys::resolution, "Resolution", grids, defaultGrid); });
    declareParameter(Keys::depth, makeDepthParameter);
}

bool Transform::apply(TransformedNotes& notes)
{
    switch (getMode())
    {
        case Mode::off:
            return true;

        case Mode::velocity:
            humanizeVelocity(notes);
            return true;

        case Mode::timing:
            humanizeTiming(notes);
            return true;

        case Mode::both:
            // The timing goes first because its seed contains the velocity. In the other order,
            // findSourceNote could not undo the two as it does.
            humanizeTiming(notes);
            humanizeVelocity(notes);
            return true;

        case Mode::swing:
            swing(notes, getGrid(), getDepth());
            return true;

        case Mode::quantize:
            quantize(notes, getGrid(), getDepth());
            return true;
    }

    // Reached when the stored number matches no mode, since getMode casts it unchecked. The notes
    // are left alone.
    return false;
}

// Rewrites the played note in place into its source. In the mode that changes both, a false result
// can come after the velocity has already been replaced.
bool Transform::findSourceNote(NoteData& played, Uid uid) const
{
    switch (getMode())
    {
        case Mode::off:
            return true;

        case Mode::velocity:
            return findUnhumanizedVelocity(played, uid);

        case Mode::timing:
            return findUnloosenedStart(played, uid);

        case Mode::both:
            // Played in the other order: the timing is loosened before the velocity changes.
            return findUnhumanizedVelocity(played, uid) && findUnloosenedStart(played, uid);

        case Mode::swing:
            // Swing puts a swung note where it was, as long as it delays it by less than half a step.
            return std::abs(static_cast<double>(getDepth()) * fullSwingDelay) < 0.5;

        case Mode::quantize:
            return findUnquantizedStart(played, getGrid(), getDepth());
    }

    return true;
}

Mode Transform::getMode() const
{
    return static_cast<Mode>(getProperties().get(Keys::mode, static_cast<int>(Mode::off)));
}

Arpeggio::StepSize Transform::getGrid() const
{
    return static_cast<Arpeggio::StepSize>(getProperties().get(Keys::resolution, defaultGrid));
}

float Transform::getDepth() const
{
    const auto depth = getProperties().get(Keys::depth, fullDepth);
    // A NaN or infinite depth would spread into the starts and leave them without a usable order.
    // Finite values outside 0 to 1 are passed on unchanged.
    return std::isfinite(depth) ? depth : fullDepth;
}

} // namespace Orvanta::Core::Sequencer::Humanize
