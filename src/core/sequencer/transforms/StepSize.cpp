/*
 * Derives the length of a step from its number: a third of it, rounded down, counts the halvings
 * of a whole note, and the remainder picks the feel.
 */
#include "core/sequencer/transforms/StepSize.h"

#include "core/sequencer/base/Ticks.h"

namespace Orvanta::Core::Sequencer::Arpeggio
{

namespace
{

/** Each note value comes straight, dotted and as a triplet, in that order. */
enum Feel
{
    straight,
    dotted,
    triplet,
    numFeels
};

constexpr std::array<double, numFeels> lengthFactors { 1.0, 1.5, 2.0 / 3.0 };

int feelOf(StepSize size)
{
    // Without the max, a negative number could leave a negative remainder, which is no index into
    // the factors.
    return std::max(0, static_cast<int>(size)) % numFeels;
}

} // namespace

const juce::StringArray& getStepSizeNames()
{
    static const juce::StringArray names { "1/1", "1/1d", "1/1t", "1/2",  "1/2d",  "1/2t",  "1/4",  "1/4d",  "1/4t",
                                           "1/8", "1/8d", "1/8t", "1/16", "1/16d", "1/16t", "1/32", "1/32d", "1/32t" };
    return names;
}

float getStepLengthTicks(StepSize size)
{
    // quarterTriplet is 8: two halvings and the factor 2/3 make a sixth of a whole note.
    const auto halvings = static_cast<int>(std::clamp(size, StepSize::whole, StepSize::thirtySecond)) / numFeels;
    const auto factor = lengthFactors[static_cast<std::size_t>(feelOf(size))];
    return static_cast<float>(std::ldexp(ticksPerWholeNote, -halvings) * factor);
}

bool isTriplet(StepSize size)
{
    return feelOf(size) == triplet;
}

} // namespace Orvanta::Core::Sequencer::Arpeggio
