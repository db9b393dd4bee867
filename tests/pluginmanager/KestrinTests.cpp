/*
 * Scans a temporary folder of test plug-ins and checks both the plugins reported and the files
 * left behind: ignore list, log and probe result. Files are examined by a separate probe program,
 * so one that crashes or hangs costs the scan only that file. Tests that need the probe must
 * install it before scanning; some leave it out on purpose or put a script in its place.
 * ScanWatcher runs the scan and collects what it reports.
 */
#include "pluginmanager/Kestrin.h"

#include "platform/PluginLocations.h"
#include "support/TemporaryHome.h"
#include "support/plugins/ScanWatcher.h"
#include "support/plugins/TestPlugins.h"

#include <gmock/gmock.h>

#include <csignal>

namespace pluginmanager
{
namespace
{
using namespace Orvanta::Testing;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// The spaces, apostrophe and double quotes would break a command line that was put together
// without proper quoting.
juce::File pluginFolder()
{
    return testHome().getChildFile("Jo's \"best\" plug-ins");
}

// Builds an entry as the ignore list writes it: VST3. or VST. followed by the full path.
juce::String keyOf(const juce::File& file)
{
    return (file.hasFileExtension("vst3") ? "VST3." : "VST.") + file.getFullPathName();
}

/** Stands a shell script in for the probe. */
void installProbeScript(const juce::String& script)
{
    // Plain "\n" endings and no byte order mark matter here: the system must find #! in the first
    // two bytes, and a carriage return would become part of the interpreter's name.
    const auto probe = Orvanta::Platform::probeProgram();
    ASSERT_TRUE(probe.create().wasOk() && probe.replaceWithText("#!/bin/sh\n" + script, false, false, "\n")
                && probe.setExecutePermission(true));
}

TEST(Kestrin, ListsTheGoodPluginsAndIgnoresTheBadOnesWhateverTheirPaths)
{
    installProbe();
    placePlugin(TestPlugin::instrument, pluginFolder());
    placePlugin(TestPlugin::talkative, pluginFolder().getChildFile("deeper"));
    // Quotes, a space, a tab, a letter outside ASCII and a $1 that a shell would expand, all in
    // one file name.
    const auto oddName = juce::String::fromUTF8("12\" \t\"m\xc3\xafx $1");
    placePlugin(TestPlugin::effect, pluginFolder(), oddName);
    const auto crashing = placePlugin(TestPlugin::crashing, pluginFolder());
    const auto ourOwn = placePlugin(TestPlugin::effect, pluginFolder(), "ORVANTA 3 Audio");

    ScanWatcher watcher(pluginFolder());
    ASSERT_TRUE(watcher.scan());

    EXPECT_THAT(namesOf(watcher.found), UnorderedElementsAre("Test Instrument", oddName, "Talkative"));
    // Five files are placed, but the one named like our own plugin does not count towards the
    // progress. Four remain, giving steps of a quarter.
    EXPECT_THAT(watcher.progress, ElementsAre(0.25f, 0.5f, 0.75f));
    // Our own file is entered before the crashing one, and each entry ends in a carriage return
    // and line feed.
    EXPECT_EQ(PluginFiles::ignoreList().loadFileAsString(), keyOf(ourOwn) + "\r\n" + keyOf(crashing) + "\r\n");
    EXPECT_TRUE(PluginFiles::log().loadFileAsString().contains("Bad plugin: " + keyOf(crashing)));
    EXPECT_FALSE(PluginFiles::probeResult().exists());
}

TEST(Kestrin, GivesUpOnAPluginThatHangsOrThatTheProbeRefuses)
{
    installProbe();
    const auto hanging = placePlugin(TestPlugin::hanging, pluginFolder());
    const auto refused = placePlugin(TestPlugin::refused, pluginFolder());

    ScanWatcher watcher(pluginFolder());
    // Shortened so that the hanging plug-in holds up the test for about a second and a half.
    watcher.scanner.probeTimeoutMs = 1500;
    ASSERT_TRUE(watcher.scan());

    EXPECT_THAT(namesOf(watcher.found), IsEmpty());
    EXPECT_THAT(PluginFiles::readIgnoreList(), UnorderedElementsAre(keyOf(hanging), keyOf(refused)));
}

TEST(Kestrin, DoesNotCreditALeftoverResultToTheNextFile)
{
    installProbe();
    placePlugin(TestPlugin::crashing, pluginFolder());
    // The crashing plug-in writes no result of its own. If the old file were still read after the
    // crash, "Leftover" would appear as found.
    ASSERT_TRUE(PluginFiles::writeProbeResult({ describeMissingPlugin("Leftover", 1) }));

    ScanWatcher watcher(pluginFolder());
    ASSERT_TRUE(watcher.scan());
    EXPECT_THAT(namesOf(watcher.found), IsEmpty());
}

TEST(Kestrin, TakesOverEveryKnownPluginOfAFileThatStillExists)
{
    auto first = describeMissingPlugin("First", 1);
    auto second = describeMissingPlugin("Second", 2);
    // Both descriptions name one file, and it is the crashing plug-in, so they can only come from
    // the list handed in. "Uninstalled" has no existing file and is dropped.
    first.fileOrIdentifier = second.fileOrIdentifier =
        placePlugin(TestPlugin::crashing, pluginFolder()).getFullPathName();

    // No probe is installed, so the scan would fail if it needed one.
    ScanWatcher watcher(pluginFolder());
    ASSERT_TRUE(watcher.scan({ first, describeMissingPlugin("Uninstalled", 3), second }));
    EXPECT_THAT(namesOf(watcher.found), UnorderedElementsAre("First", "Second"));
}

TEST(Kestrin, ProbesIgnoredFilesAgainOnlyWhenTheListIsCleared)
{
    installProbe();
    const auto key = keyOf(placePlugin(TestPlugin::talkative, pluginFolder()));
    // Lists a good plug-in by hand, so that its absence from the first scan is due to the list
    // alone.
    ASSERT_TRUE(PluginFiles::writeIgnoreList({ key }));
    ScanWatcher watcher(pluginFolder());

    ASSERT_TRUE(watcher.scan({}, Kestrin::IgnoreFile::keep));
    EXPECT_THAT(namesOf(watcher.found), IsEmpty());
    EXPECT_THAT(PluginFiles::readIgnoreList(), ElementsAre(key));

    ASSERT_TRUE(watcher.scan({}, Kestrin::IgnoreFile::clear));
    EXPECT_THAT(namesOf(watcher.found), ElementsAre("Talkative"));
    EXPECT_THAT(PluginFiles::readIgnoreList(), IsEmpty());
}

TEST(Kestrin, IgnoresTheKindOfPluginThatIsNotSearchedFor)
{
    installProbe();
    const auto instrument = placePlugin(TestPlugin::instrument, pluginFolder());
    const auto effect = placePlugin(TestPlugin::talkative, pluginFolder());

    // Whatever is not searched for goes on the ignore list. The second round finds the instrument
    // that the first one ignored, so a scan without arguments has to start from an empty list.
    const struct
    {
        Kestrin::SearchType type;
        const char* found;
        juce::File ignored;
    } cases[] {
        { Kestrin::SearchType::effectsOnly, "Talkative", instrument },
        { Kestrin::SearchType::instrumentsOnly, "Test Instrument", effect },
    };

    for (const auto& [type, found, ignored] : cases)
    {
        ScanWatcher watcher(pluginFolder(), type);
        ASSERT_TRUE(watcher.scan());
        EXPECT_THAT(namesOf(watcher.found), ElementsAre(found));
        EXPECT_THAT(PluginFiles::readIgnoreList(), ElementsAre(keyOf(ignored)));
    }
}

TEST(Kestrin, ReportsAMissingProbeAndBlamesNoPlugin)
{
    placePlugin(TestPlugin::effect, pluginFolder());

    // With no probe installed the scan itself fails. The plug-in must stay off the ignore list, or
    // later scans that keep the list would skip it.
    EXPECT_FALSE(ScanWatcher(pluginFolder()).scan());
    EXPECT_THAT(PluginFiles::readIgnoreList(), IsEmpty());
    EXPECT_TRUE(PluginFiles::log().loadFileAsString().contains("Can't start the probe tool"));
}

TEST(Kestrin, CannotScanWithoutAnIgnoreFile)
{
    // A folder in the place of the ignore file makes it impossible to write.
    ASSERT_TRUE(PluginFiles::ignoreList().createDirectory().wasOk());
    EXPECT_FALSE(ScanWatcher(pluginFolder()).scan());
}

TEST(Kestrin, RefusesASecondScanAndEndsItsProbeWhenDestroyed)
{
    const auto pidFile = testHome().getChildFile("pid");
    // exec turns the shell into sleep under the same process id, so the id in the file is that of
    // the process the scanner has to end.
    installProbeScript(R"(echo $$ > "$ORVANTA_HOME/pid"; exec sleep 600)");
    placePlugin(TestPlugin::effect, pluginFolder());
    {
        ScanWatcher watcher(pluginFolder());
        ASSERT_TRUE(watcher.scanner.scan({}, Kestrin::IgnoreFile::clear));
        // Waits for contents and not just for the file, because the shell creates it empty before
        // echo writes the id.
        ASSERT_TRUE(pumpUntil([&] { return pidFile.getSize() > 0; }));
        EXPECT_FALSE(watcher.scanner.scan({}, Kestrin::IgnoreFile::clear));
    }
    pumpPendingMessages();

    // Signal 0 is not delivered and merely asks whether the process exists. An ended child that
    // nobody has waited for still counts as existing, so -1 means it was also reaped.
    EXPECT_EQ(kill(pidFile.loadFileAsString().getIntValue(), 0), -1);
    // A probe cut short by the scanner's end is no reason to ignore its plug-in.
    EXPECT_THAT(PluginFiles::readIgnoreList(), IsEmpty());
}
} // namespace
} // namespace pluginmanager
