#pragma once

#include <juce_core/juce_core.h>

/** The note values that arpeggios step by, and that swing and quantising take as their grid. */
namespace Orvanta::Core::Sequencer::Arpeggio
{

/** Stored by number. */
enum class StepSize
{
    whole,
    wholeDotted,
    wholeTriplet,
    half,
    halfDotted,
    halfTriplet,
    quarter,
    quarterDotted,
    quarterTriplet,
    eighth,
    eighthDotted,
    eighthTriplet,
    sixteenth,
    sixteenthDotted,
    sixteenthTriplet,
    thirtySecond,
    thirtySecondDotted,
    thirtySecondTriplet
};

/** In the order of StepSize. */
const juce::StringArray& getStepSizeNames();

/** Positive for any value, also one from damaged state that is no enumerator. */
float getStepLengthTicks(StepSize size);

bool isTriplet(StepSize size);

} // namespace Orvanta::Core::Sequencer::Arpeggio
