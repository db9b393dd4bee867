#pragma once

#include "Take.h"

/** The two ways in which a sample ends: by dying away, or by going round its loop. */
namespace Orvanta::SoundBanks
{
/** Cuts the audio where it has become inaudible, and fades out whatever still sounds by then. */
void endByFading(Audio& audio);

/** Makes the audio run from the loop's end into its start without a click or a change of level, and cuts it there.
    The sound may start a little later for it: the slower its attack, the later. */
void endByLooping(Audio& audio, const Core::Sampler::SampleLoop& loop, double attackSeconds);
} // namespace Orvanta::SoundBanks
