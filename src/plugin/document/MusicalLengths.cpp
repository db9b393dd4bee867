#include "plugin/document/MusicalLengths.h"

namespace Orvanta::Plugin
{
namespace
{
constexpr double wholeNote = 4.0;

// The choices of the chord duration: first these, counted in beats, then those counted in bars.
constexpr std::array durationsInBeats { 0.5, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 16.0 };
constexpr std::array durationsInBars { 0.25, 0.5, 1.0, 2.0 };
} // namespace

double barLengthOf(juce::AudioPlayHead::TimeSignature signature)
{
    return wholeNote / std::max(signature.denominator, 1) * signature.numerator;
}

double gridLengthOf(int gridSize, double barLength)
{
    return gridSize == 0 ? barLength : std::ldexp(wholeNote, gridSize);
}

double chordDurationOf(int choice, double barLength)
{
    const auto index = static_cast<size_t>(std::max(choice, 0));

    if (index < durationsInBeats.size())
        return durationsInBeats[index];

    if (const auto barIndex = index - durationsInBeats.size(); barIndex < durationsInBars.size())
        return durationsInBars[barIndex] * barLength;

    return choice; // No such choice: taken as a number of beats.
}

double floorToGrid(double time, double grid)
{
    return grid > 0.0 ? std::floor(time / grid) * grid : time;
}

double ceilToGrid(double time, double grid)
{
    return -floorToGrid(-time, grid);
}
} // namespace Orvanta::Plugin
