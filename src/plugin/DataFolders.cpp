/*
 * Builds the paths of the shared data under two roots, the platform's data folder and its
 * documents folder. Nothing is cached, so a getter that creates its folder brings it back if it
 * was deleted since the last call.
 */
#include "plugin/DataFolders.h"

#include "core/AppConstants.h"
#include "platform/Folders.h"

namespace Orvanta::Plugin
{
namespace
{
namespace Names = AppConstants::FileNames;

// Makes missing parent folders too and leaves an existing folder alone; the result is dropped, so
// the path comes back even when creation failed.
juce::File created(const juce::File& folder)
{
    folder.createDirectory();
    return folder;
}
} // namespace

juce::File getPresetsFolder()
{
    return created(Platform::dataFolder().getChildFile(Names::presetsFolder));
}

juce::File getUserPresetsFolder()
{
    return created(getPresetsFolder().getChildFile(Names::userPresetsFolder));
}

juce::File getChordSetsFolder()
{
    return created(Platform::dataFolder().getChildFile(Names::chordSetsFolder));
}

juce::File getDefaultChordSetsFolder()
{
    return created(getChordSetsFolder().getChildFile(Names::defaultChordSetsFolder));
}

juce::File getImportedChordSetsFolder()
{
    return created(getChordSetsFolder().getChildFile(Names::importedChordSetsFolder));
}

juce::File getDetectionFolder()
{
    return created(Platform::dataFolder().getChildFile(Names::detectionFolder));
}

juce::File getPreferencesFile()
{
    return Platform::dataFolder().getChildFile(Names::preferences);
}

juce::File getDefaultStateFile()
{
    // Path only: the defaults folder is not created here.
    return Platform::dataFolder()
        .getChildFile(Names::defaultsFolder)
        .getChildFile(Names::defaultState)
        .withFileExtension(Names::presetExtension);
}

juce::File getCacheFile()
{
    return Platform::documentsFolder().getChildFile("Cache");
}

juce::File getSoundsFolder()
{
    return Platform::documentsFolder().getChildFile("Sounds");
}
} // namespace Orvanta::Plugin
