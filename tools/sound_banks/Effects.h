#pragma once

#include "Settings.h"
#include "Take.h"

namespace Orvanta::SoundBanks
{
/** Runs the effect of that name over the audio. resources/sounds/README.md lists the effects and their settings. */
void applyEffect(const juce::String& name, Audio& audio, Take& take, Settings& settings);

/** A two-pole high-pass filter. */
void removeBelow(Audio& audio, double hz);
} // namespace Orvanta::SoundBanks
