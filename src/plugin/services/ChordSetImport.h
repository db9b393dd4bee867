#pragma once

#include <juce_core/juce_core.h>

/** Copies chord-set files into the user's chord-set folder. A file that is there already is replaced only by one with
    the same uuid; any other of that name gets a number. The caller reloads the library. */
namespace Orvanta::Plugin::ChordSetImport
{
/** Into the sub-folder of that name, or into "Imported" when there is no name or the folder cannot be made. */
bool importFile(const juce::File& file, const juce::String& folderName);

/** All sets anywhere below the folder, into one sub-folder named after it. True when any was copied. */
bool importFolder(const juce::File& folder);
} // namespace Orvanta::Plugin::ChordSetImport
