#pragma once

#include "Settings.h"
#include "Take.h"

/** The synthetic sources. resources/sounds/README.md lists their settings. */
namespace Orvanta::SoundBanks
{
Audio playSaw(Take& take, Settings& settings);
Audio playPulse(Take& take, Settings& settings);
Audio playTriangle(Take& take, Settings& settings);
Audio playSine(Take& take, Settings& settings);
Audio playFm(Take& take, Settings& settings);
Audio playNoise(Take& take, Settings& settings);
} // namespace Orvanta::SoundBanks
