#pragma once

#include "core/sequencer/clips/TransformedNote.h"

/** What the motions share for making the notes of a cycle. Any thread. */
namespace Orvanta::Core::Sequencer
{
/** Appends a copy of a chord's note with a new key, time and velocity, unless the key is off the MIDI keyboard. */
void addPatternNote(TransformedNotes& cycle, const TransformedNote& source, int key, const TimeInterval& time,
                    int velocity);

/** Makes the times of a sorted chord count from its start, as those of a cycle do. */
void moveToCycleStart(TransformedNotes& chord);

/** A velocity on the scale of 0 to 1, and back. Both clamp. */
float velocityToLevel(int velocity);
std::uint8_t levelToVelocity(float level);

/** Rounded down. There must be notes. */
int getAverageVelocity(const TransformedNotes& notes);

/** The mean of two velocities, scaled by the accent and kept clear of the extremes: 38 to 114. */
int blendVelocities(int chordVelocity, int patternVelocity, float accent = 1.0f);
} // namespace Orvanta::Core::Sequencer
