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

constexpr double largestTimingOffset = 10.0;
constexpr float largestVelocityOffset = 32.75f;

/** In grid steps: full swing plays a pair of notes as the first and the last of a triplet. */
constexpr double fullSwingDelay = 1.0 - 2.0 / 3.0;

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
    for (auto& note : notes)
        note.start = newStartFor(note);

    sortNotes(notes);
    limitToNextSameKey(notes);
}

void humanizeTiming(TransformedNotes& notes)
{
    const auto loosened = [](const TransformedNote& note)
    {
        if (note.length <= largestTimingOffset)
            return note.start;

        const auto offset = static_cast<double>(randomOffset(note.sourceUid + note.key + note.velocity));
        return std::max(note.start + offset * largestTimingOffset, 0.0);
    };

    moveNotes(notes, loosened);
}

void humanizeVelocity(TransformedNotes& notes)
{
    for (auto& note : notes)
    {
        const auto offset = randomOffset(note.sourceUid - note.key + note.velocity) * largestVelocityOffset;
        note.velocity = toAudibleVelocity(offset + note.velocity);
    }
}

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
    static const auto modes = Parameters::IdChoices::numbered(getModeNames());
    static const auto grids = Parameters::IdChoices::numbered(Arpeggio::getStepSizeNames());

    createAttachment(Parameters::makeOptionParameter(Keys::mode, "Mode", modes, static_cast<int>(Mode::off)));
    createAttachment(Parameters::makeOptionParameter(Keys::resolution, "Resolution", grids, defaultGrid));
    createAttachment(makeDepthParameter());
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

    return false;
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
    return std::isfinite(depth) ? depth : fullDepth;
}

} // namespace Orvanta::Core::Sequencer::Humanize
