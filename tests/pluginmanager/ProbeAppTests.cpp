/*
 * Runs the installed probe program as a separate process, once per table row, with a format and a
 * plug-in file as arguments. Each run is judged by its silent output, its exit code of zero and
 * the result file it leaves, which is read back through PluginFiles.
 */
#include "platform/PluginLocations.h"
#include "support/TemporaryHome.h"
#include "support/plugins/TestPlugins.h"

#include <gmock/gmock.h>

namespace pluginmanager
{
namespace
{
using namespace Orvanta::Testing;

/** Debian's plug-ins, from dpf-plugins-vst and amsynth. JUCE logs each VST that it loads. */
juce::String debianPlugin(const char* name)
{
    return juce::File("/usr/lib/vst").getChildFile(name).getFullPathName();
}

TEST(Tallowick, WritesOnlyItsResultAndExitsWithZeroWithoutADisplay)
{
    installProbe();
    const auto file = placePlugin(TestPlugin::instrument, testHome()).getFullPathName();
    const auto talkative = placePlugin(TestPlugin::talkative, testHome()).getFullPathName();
    const auto missing = testHome().getChildFile("missing.so").getFullPathName();

    // Finding nothing covers a format in the wrong case, a format that does not fit the file, too
    // few or too many arguments and a missing file.
    const struct
    {
        juce::StringArray arguments;
        std::vector<juce::String> found;
    } cases[] {
        { { "VST3", file }, { "Test Instrument" } },
        { { "vst3", file }, {} },
        { { "VST", file }, {} },
        { { "VST3" }, {} },
        { { "VST3", file, "more" }, {} },
        { { "VST", debianPlugin("Kars-vst.so") }, { "Kars-vst" } },
        { { "VST", debianPlugin("amsynth_vst.so") }, { "amsynth_vst" } },
        { { "VST", talkative }, { "Talkative" } },
        { { "VST", missing }, {} },
    };

    for (const auto& [arguments, found] : cases)
    {
        SCOPED_TRACE(arguments.joinIntoString(" "));
        // A leftover entry goes in before each run, so a row that expects nothing passes only if
        // the probe itself replaced the result.
        ASSERT_TRUE(PluginFiles::writeProbeResult({ describeMissingPlugin("Leftover", 1) }));

        juce::StringArray command { "env", "-u", "DISPLAY", "LSAN_OPTIONS=suppressions=" FOREIGN_LEAKS,
                                    Orvanta::Platform::probeProgram().getFullPathName() };
        command.addArray(arguments);
        juce::ChildProcess probe;
        ASSERT_TRUE(probe.start(command));

        // Reading until the output closes comes before the wait, since a child blocked on a full
        // pipe would never finish.
        EXPECT_EQ(probe.readAllProcessOutput(), "");
        ASSERT_TRUE(probe.waitForProcessToFinish(-1));
        EXPECT_EQ(probe.getExitCode(), 0u);
        EXPECT_NE(juce::parseXMLIfTagMatches(PluginFiles::probeResult(), "probe"), nullptr);
        EXPECT_EQ(namesOf(PluginFiles::readProbeResult()), found);
    }
}
} // namespace
} // namespace pluginmanager
