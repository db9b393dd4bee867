#pragma once

#include <juce_core/juce_core.h>

/** Where the product keeps things on this operating system.

    When the environment variable ORVANTA_HOME names a folder, everything here lies under that folder instead, so that
    tests and trial runs neither see nor disturb the user's own data. Nothing here creates a folder. Any thread. */
namespace Orvanta::Platform
{
inline constexpr auto homeVariable = "ORVANTA_HOME";

/** The product's folder for settings, presets, chord sets and the plug-in list. */
juce::File dataFolder();

/** The product's folder for bulky data that can be made again: sounds and caches. */
juce::File documentsFolder();

/** The user's application-data folder, where running instances find one another. */
juce::File userDataFolder();

/** A folder for files that only live until another program has taken them. Other users cannot write to it. */
juce::File temporaryFolder();
} // namespace Orvanta::Platform
