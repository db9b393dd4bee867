#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace Orvanta::Standalone::StateFiles
{
/** The setting that keeps the state file saved or loaded last. JUCE's holder reads and writes it for its own dialogs.
 */
inline constexpr auto lastStateFileKey = "lastStateFile";

/** Where the dialog that saves the program's state opens: at the state file of the last save or load, else in the
    user's documents folder, or the home folder where there is none. JUCE's holder falls back to the documents folder
    even where it is missing, and a dialog opened there proposes "Documents" as the name of the file to write. */
juce::File proposedFile(const juce::PropertySet& settings);
} // namespace Orvanta::Standalone::StateFiles
