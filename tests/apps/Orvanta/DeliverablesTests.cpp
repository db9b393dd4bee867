#include "platform/Folders.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace Orvanta
{
namespace
{
juce::File deliverable(const juce::String& name)
{
    return juce::File(ORVANTA_DIST_DIR).getChildFile(name);
}

std::unique_ptr<juce::AudioPluginInstance> loadInHost(const juce::String& fileName)
{
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();

    juce::OwnedArray<juce::PluginDescription> found;

    for (auto* format : formats.getFormats())
        if (const auto path = deliverable(fileName).getFullPathName(); format->fileMightContainThisPluginType(path))
            format->findAllTypesForFile(found, path);

    juce::String error;
    return found.size() == 1 ? formats.createPluginInstance(*found[0], 48000.0, 128, error) : nullptr;
}

struct PluginBinary
{
    const char* label;
    const char* fileName;
    const char* name;
    bool isInstrument;
};

using Deliverables = testing::TestWithParam<PluginBinary>;
} // namespace

TEST_P(Deliverables, LoadInAHostAsTheirVariant)
{
    const auto& binary = GetParam();
    const auto plugin = loadInHost(binary.fileName);
    ASSERT_NE(plugin, nullptr);

    EXPECT_EQ(plugin->getName(), binary.name);
    EXPECT_EQ(plugin->getPluginDescription().isInstrument, binary.isInstrument);
    EXPECT_TRUE(plugin->acceptsMidi());
    EXPECT_EQ(plugin->producesMidi(), binary.isInstrument);

    for (const auto isInput : { true, false })
    {
        ASSERT_EQ(plugin->getBusCount(isInput), 1);
        EXPECT_EQ(plugin->getBus(isInput, 0)->getDefaultLayout().size(), 2);

        // VST2 has no names for buses.
        if (plugin->getPluginDescription().pluginFormatName == "VST3")
            EXPECT_EQ(plugin->getBus(isInput, 0)->getName(), isInput ? "Sidechain" : "Output");
    }
}

INSTANTIATE_TEST_SUITE_P(Plugins, Deliverables,
                         testing::Values(PluginBinary { "InstrumentVst3", "Orvanta 3.vst3", "Orvanta 3", true },
                                         PluginBinary { "EffectVst3", "Orvanta 3 Audio.vst3", "Orvanta 3 Audio",
                                                        false },
                                         PluginBinary { "EffectVst2", "Orvanta 3 Audio.so", "Orvanta 3 Audio", false }),
                         [](const auto& test) { return test.param.label; });

TEST(StandaloneProgram, OpensItsWindowAndSavesItsSettingsWhenItQuits)
{
    constexpr auto interruptOnceTheWindowShows =
        R"("$0" & timeout 60 xdotool search --sync --onlyvisible --pid $! || kill $!; kill -INT $!; wait $!)";

    juce::ChildProcess shell;
    ASSERT_TRUE(shell.start({ "sh", "-c", interruptOnceTheWindowShows, deliverable("Orvanta 3").getFullPathName() }));
    const auto output = shell.readAllProcessOutput();
    ASSERT_TRUE(Testing::pumpUntil([&] { return !shell.isRunning(); }));

    EXPECT_EQ(shell.getExitCode(), 0u) << output;
    EXPECT_TRUE(Platform::dataFolder().getChildFile("Orvanta 3.settings").loadFileAsString().contains("windowX"));
}
} // namespace Orvanta
