#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace Orvanta::Platform
{
/** Opens a device that plays nothing but asks for blocks in real time, unless a device is open already. Parameters and
    the transport only move inside the audio callback, so without one the controls would be dead.
    The stand-in is not recorded as the user's choice. Message thread only. */
void openSilentDeviceIfNoneIsOpen(juce::AudioDeviceManager& manager);
} // namespace Orvanta::Platform
