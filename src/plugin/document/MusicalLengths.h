#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The lengths that the choices of the parameters stand for, in quarter notes. Any thread. */
namespace Orvanta::Plugin
{
/** A denominator below 1 counts as 1. */
double barLengthOf(juce::AudioPlayHead::TimeSignature signature);

/** A "grid_size" of 0 is the bar; every step below halves a whole note, whatever the bar is. */
double gridLengthOf(int gridSize, double barLength);

/** For an index into the choices of the chord duration. */
double chordDurationOf(int choice, double barLength);

/** These two leave the time as it is unless the grid is positive. */
double floorToGrid(double time, double grid);
double ceilToGrid(double time, double grid);
} // namespace Orvanta::Plugin
