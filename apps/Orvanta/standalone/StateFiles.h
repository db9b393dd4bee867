#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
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

/** The program's own settings in the file. One that exists but cannot be read is moved aside first, and `notice` then
    says so; one that cannot even be moved is left as it is, and the settings live in memory only. */
std::unique_ptr<juce::PropertiesFile> openSettings(const juce::File& file, juce::String& notice);

/** The file that keeps the program's session from one start to the next. */
juce::File sessionFile(const juce::String& applicationName);

/** Earlier versions kept the session in the settings, where JUCE's holder restores it at every start. This moves it
    into the session file, unless that holds a later one already, and out of the settings. */
void takeOverSessionFromSettings(juce::PropertySet& settings, const juce::File& session);

/** Hands the processor the state in the file as a host hands over one: its pages, which are read only as far as the
    processor reads them, so that a file larger than any state is refused as a damaged state is, without being read.
    False when the file cannot be opened. */
bool loadState(const juce::File& file, juce::AudioProcessor& processor);
} // namespace Orvanta::Standalone::StateFiles
