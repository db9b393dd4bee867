#pragma once

#include "Take.h"

namespace Orvanta::SoundBanks
{
/** The RMS level of the audio's loudest moment, with the treble weighted up as the ear weights it. */
double measureLoudness(const Audio& audio);

/** How many cents the recording lies above the take's note. Finds errors up to about half a semitone. */
double measureDetuning(const Audio& audio, const Take& take);
} // namespace Orvanta::SoundBanks
