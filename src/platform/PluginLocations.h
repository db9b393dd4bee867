#pragma once

#include <juce_core/juce_core.h>

/* Where other makers' plug-ins are installed, and where the two programs are that look for them. Any thread. */
namespace Orvanta::Platform
{
/** The usual folders of the system. On Linux the variables VST_PATH and VST3_PATH replace them, as in other hosts. */
juce::FileSearchPath defaultVstFolders();
juce::FileSearchPath defaultVst3Folders();

/** Beside the running binary when it is there, else in the data folder, where it is installed. The file may be
    missing. */
juce::File scannerProgram();
juce::File probeProgram();
} // namespace Orvanta::Platform
