#pragma once

#include <juce_core/juce_core.h>

/** The files and folders that all instances share. Any thread but the audio thread. */
namespace Orvanta::Plugin
{
// These folders are created when missing. Whoever writes there finds out whether that worked.
juce::File getPresetsFolder();
juce::File getUserPresetsFolder();
juce::File getChordSetsFolder();
juce::File getDefaultChordSetsFolder();
juce::File getImportedChordSetsFolder();
juce::File getDetectionFolder();

// These need not exist.
juce::File getPreferencesFile();
juce::File getDefaultStateFile();
juce::File getCacheFile();
juce::File getSoundsFolder();
} // namespace Orvanta::Plugin
