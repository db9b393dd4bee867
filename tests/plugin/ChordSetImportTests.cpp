/*
 * Imports small chord set files from a test home folder and compares the resulting library folder
 * by relative path and content. The tests share that library, so they rely on it being empty when
 * each begins.
 */
#include "plugin/DataFolders.h"
#include "plugin/PluginAudioProcessor.h"
#include "support/TemporaryHome.h"

#include <gmock/gmock.h>

namespace Orvanta::Plugin
{
using ::testing::ElementsAre;

namespace
{
// An empty pair of braces as uuid creates a new random one, so such sets count as different from
// each other.
juce::File writeSet(const juce::String& path, const juce::Uuid& uuid, int key = 60)
{
    const auto file = Testing::testHome().getChildFile(path);
    file.create();
    file.replaceWithText("<CHORDSET version=\"2\" uuid=\"" + uuid.toDashedString() + "\"><CHORD><NOTE MIDI=\""
                         + juce::String(key) + "\"/></CHORD></CHORDSET>");
    return file;
}

// The set sorts the paths and the separators are unified, so the expected order holds on every
// platform.
std::set<std::string> importedFiles()
{
    std::set<std::string> paths;

    for (const auto& file : getChordSetsFolder().findChildFiles(juce::File::findFiles, true))
        paths.insert(file.getRelativePathFrom(getChordSetsFolder()).replaceCharacter('\\', '/').toStdString());

    return paths;
}
} // namespace

TEST(ChordSetImport, CopiesOnlyChordSetsAndOnlyIntoTheLibrary)
{
    const auto notASet = Testing::testHome().getChildFile("Other.xml");
    notASet.replaceWithText("<OTHER/>");

    EXPECT_FALSE(PluginAudioProcessor::importChordSetFile(notASet, {}));
    // The content is a valid set; the upper-case extension is what gets it refused.
    EXPECT_FALSE(PluginAudioProcessor::importChordSetFile(writeSet("Loud.XML", {}), {}));
    EXPECT_TRUE(PluginAudioProcessor::importChordSetFile(writeSet("A.xml", {}), {}));
    EXPECT_TRUE(PluginAudioProcessor::importChordSetFile(writeSet("B.xml", {}), "Mine"));
    // A folder name that would lead out of the library is replaced by the default one, as for an
    // empty name.
    EXPECT_TRUE(PluginAudioProcessor::importChordSetFile(writeSet("C.xml", {}), ".."));

    EXPECT_THAT(importedFiles(), ElementsAre("Imported/A.xml", "Imported/C.xml", "Mine/B.xml"));
}

TEST(ChordSetImport, ReplacesOnlyTheSameSet)
{
    const juce::Uuid second;
    const auto first = writeSet("Pack/One/Song.xml", {});
    const auto pack = Testing::testHome().getChildFile("Pack");

    writeSet("Pack/Two/Song.xml", second);
    EXPECT_TRUE(PluginAudioProcessor::importChordSetFolder(pack));

    // Same uuid, other note: the import has to find the earlier copy by its uuid, although that
    // was stored as Song 2.xml because the subfolders are dropped and the names collided.
    const auto changed = writeSet("Pack/Two/Song.xml", second, 62);
    EXPECT_TRUE(PluginAudioProcessor::importChordSetFolder(pack));

    EXPECT_THAT(importedFiles(), ElementsAre("Pack/Song 2.xml", "Pack/Song.xml"));
    EXPECT_TRUE(getChordSetsFolder().getChildFile("Pack/Song.xml").hasIdenticalContentTo(first));
    EXPECT_TRUE(getChordSetsFolder().getChildFile("Pack/Song 2.xml").hasIdenticalContentTo(changed));
    // A single file is not accepted as a folder.
    EXPECT_FALSE(PluginAudioProcessor::importChordSetFolder(first));
}
} // namespace Orvanta::Plugin
