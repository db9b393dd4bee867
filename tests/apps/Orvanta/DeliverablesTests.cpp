#include "core/parameters/StateIds.h"
#include "platform/Folders.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "plugin/presets/StateBlock.h"
#include "state/bind/Zone.h"
#include "support/TestProcessor.h"

#include <dlfcn.h>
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

/** The plug-in's code inside a deliverable: a VST3 bundle holds it in its architecture's folder. */
juce::File sharedObjectOf(const juce::File& binary)
{
    if (!binary.isDirectory())
        return binary;

    return binary.getChildFile("Contents/x86_64-linux").getChildFile(binary.getFileNameWithoutExtension() + ".so");
}

/** Keeps a plug-in's code mapped until the process exits, however often the host unloads it. The leak check at exit
    walks the thread-local storage of every module that was ever loaded, and one unloaded before can leave it a stale
    entry to read. */
bool keepLoadedUntilExit(const juce::File& binary)
{
    return dlopen(sharedObjectOf(binary).getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NODELETE) != nullptr;
}

std::unique_ptr<juce::AudioPluginInstance> loadInHost(const juce::String& fileName)
{
    if (!keepLoadedUntilExit(deliverable(fileName)))
        return nullptr;

    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();

    juce::OwnedArray<juce::PluginDescription> found;

    for (auto* format : formats.getFormats())
        if (const auto path = deliverable(fileName).getFullPathName(); format->fileMightContainThisPluginType(path))
            format->findAllTypesForFile(found, path);

    juce::String error;
    return found.size() == 1 ? formats.createPluginInstance(*found[0], 48000.0, 128, error) : nullptr;
}

/** JUCE's VST3 host keeps the plug-in's own bytes as text in this element of its state. */
constexpr auto componentStateTag = "IComponent";

juce::MemoryBlock getOwnState(juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock wrapped, own;
    plugin.getStateInformation(wrapped);

    if (const auto xml = juce::AudioProcessor::getXmlFromBinary(wrapped.getData(), static_cast<int>(wrapped.getSize())))
        own.fromBase64Encoding(xml->getChildElementAllSubText(componentStateTag, {}));

    return own;
}

void setOwnState(juce::AudioPluginInstance& plugin, const juce::MemoryBlock& own)
{
    juce::XmlElement xml("VST3PluginState");
    xml.createNewChildElement(componentStateTag)->addTextElement(own.toBase64Encoding());

    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary(xml, wrapped);
    plugin.setStateInformation(wrapped.getData(), static_cast<int>(wrapped.getSize()));
}

/** The (channel, key) pairs that start in the first block of a host that plays from the top. */
std::set<std::pair<int, int>> playFirstBlock(juce::AudioPluginInstance& plugin)
{
    Testing::TestProcessor::Host host;
    juce::AudioBuffer<float> audio(2, plugin.getBlockSize());
    std::set<std::pair<int, int>> notes;
    host.position.setTimeInSamples(0); // which JUCE's VST3 host must pass on
    plugin.setPlayHead(&host);

    for (const auto isPlaying : { false, true })
    {
        juce::MidiBuffer midi;
        audio.clear();
        host.position.setIsPlaying(isPlaying);
        plugin.processBlock(audio, midi);

        for (const auto event : midi)
            if (const auto message = event.getMessage(); message.isNoteOn())
                notes.emplace(message.getChannel(), message.getNoteNumber());
    }

    plugin.setPlayHead(nullptr);
    return notes;
}

Playback::PlaybackEngine& mainEngineOf(Testing::TestProcessor& processor)
{
    return *processor->getPlaybackEngineManager()->findEngineForTrack(processor.master().getUid());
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

using Vst3Deliverables = testing::TestWithParam<PluginBinary>;

// What a strict validator asks of a plug-in before a user trusts it.
TEST_P(Vst3Deliverables, HoldTheStatesParameterValuesAsSoonAsTheStateIsHandedBack)
{
    const auto plugin = loadInHost(GetParam().fileName);
    ASSERT_NE(plugin, nullptr);

    juce::MemoryBlock state;
    plugin->getStateInformation(state);

    juce::Random random(29);
    std::vector<std::pair<juce::AudioProcessorParameter*, float>> saved;

    for (auto* parameter : plugin->getParameters())
    {
        // How VST3 carries MIDI controllers, not ours.
        if (parameter->getName(64).startsWith("MIDI CC"))
            continue;

        // At least half the range away on the roomier side, so that a value left as it is cannot pass.
        const auto value = parameter->getValue();
        const auto distance = 0.5f + (std::max(value, 1.0f - value) - 0.5f) * random.nextFloat();
        parameter->setValue(value < 0.5f ? value + distance : value - distance);
        saved.emplace_back(parameter, value);
    }

    plugin->setStateInformation(state.getData(), static_cast<int>(state.getSize()));

    // Every parameter the host can set, automatable or not, from the bypass to "Bind Zone".
    ASSERT_EQ(saved.size(), 13u);

    for (const auto& [parameter, value] : saved)
        EXPECT_NEAR(parameter->getValue(), value, 0.1f) << parameter->getName(64);
}

TEST_P(Vst3Deliverables, KeepAParameterTheHostMovesJustAfterTheStateIsHandedBack)
{
    constexpr int firstBoundKey = 48;
    constexpr auto mainTrack = static_cast<float>(Bind::Zone::mainTrack);

    Testing::TestProcessor original(Testing::RunBy::host);
    original.addChords({ Testing::aMinor });
    const auto state = original.save();
    const auto& bindZone = *original->getParameterManager().getParameter(ParameterIds::bindZone);

    const auto plugin = loadInHost(GetParam().fileName);
    ASSERT_NE(plugin, nullptr);
    plugin->prepareToPlay(48000.0, 128);

    const auto& offered = plugin->getParameters();
    const auto hostsZone = std::ranges::find(offered, bindZone.getName(64), [](auto* p) { return p->getName(64); });
    ASSERT_NE(hostsZone, offered.end());

    // Automation that binds the keys to the main track from the start of the song.
    setOwnState(*plugin, state);
    (*hostsZone)->setValue(bindZone.convertTo0to1(mainTrack));

    // Until the restore has run, the plug-in hands back the state it was given.
    const auto handedBack = getOwnState(*plugin);
    ASSERT_TRUE(Testing::pumpUntil([&] { return getOwnState(*plugin) != handedBack; }));

    const auto saved = getOwnState(*plugin);
    const auto tree = Plugin::StateBlock::read(saved.getData(), saved.getSize());
    const auto zone = tree.getChildWithProperty(StateIds::HostParameter::name, ParameterIds::bindZone);
    EXPECT_EQ(static_cast<float>(zone[StateIds::HostParameter::value]), mainTrack);

    if (!GetParam().isInstrument)
        return;

    // A change the host makes after the restore reaches the keys a few blocks later.
    const auto playsTheChord = [&]
    {
        juce::AudioBuffer<float> audio(2, 128);
        Testing::Keys struck;

        for (const auto& message :
             { juce::MidiMessage::noteOff(1, firstBoundKey), juce::MidiMessage::noteOn(1, firstBoundKey, 1.0f) })
        {
            juce::MidiBuffer midi(message);
            plugin->processBlock(audio, midi);

            for (const auto event : midi)
                if (event.getMessage().isNoteOn())
                    struck.push_back(static_cast<std::uint8_t>(event.getMessage().getNoteNumber()));
        }

        return struck == Testing::aMinor;
    };

    EXPECT_TRUE(Testing::pumpUntil(playsTheChord));
}

INSTANTIATE_TEST_SUITE_P(Plugins, Vst3Deliverables,
                         testing::Values(PluginBinary { "InstrumentVst3", "Orvanta 3.vst3", "Orvanta 3", true },
                                         PluginBinary { "EffectVst3", "Orvanta 3 Audio.vst3", "Orvanta 3 Audio",
                                                        false }),
                         [](const auto& test) { return test.param.label; });

TEST(InstrumentVst3, ShowsTheHostThirteenParameters)
{
    const auto plugin = loadInHost("Orvanta 3.vst3");
    ASSERT_NE(plugin, nullptr);

    // The others are how VST3 carries MIDI controllers.
    auto offered = plugin->getParameters();
    offered.removeIf([](const auto* parameter) { return parameter->getName(64).startsWith("MIDI CC"); });

    const Testing::TestProcessor processor;
    ASSERT_EQ(offered.size(), 13);
    EXPECT_EQ(offered.getFirst(), plugin->getBypassParameter());
    EXPECT_EQ(offered.getLast()->getName(64), processor->getParameterManager().getParameter("bind_zone")->getName(64));

    const auto amount = std::ranges::find(offered, "Global Humanize Amount", [](auto* p) { return p->getName(64); });
    ASSERT_NE(amount, offered.end());
    EXPECT_EQ((*amount)->getLabel(), "%");
}

TEST(InstrumentVst3, CarriesASongThroughTheHostsState)
{
    constexpr auto pan = Playback::PlaybackEngine::ParamType::pan;
    Testing::TestProcessor original(Testing::RunBy::host);
    original.addChords({ Testing::aMinor });
    original.set(ParameterIds::syncToDaw, 1);
    original->getTransport().setLoopPointInQuarterNotes(4.0f, 12.0f);
    mainEngineOf(original).setInstrumentId("ORVANTA3-INTERNAL-3");
    mainEngineOf(original).setParameterValue(pan, 0.25f);
    auto state = original.save();

    for (const auto* instance : { "first", "second" })
    {
        const auto plugin = loadInHost("Orvanta 3.vst3");
        ASSERT_NE(plugin, nullptr);
        plugin->prepareToPlay(48000.0, 128);
        setOwnState(*plugin, state);

        const std::set<std::pair<int, int>> chord { { 1, 69 }, { 1, 72 }, { 1, 76 } };
        EXPECT_TRUE(Testing::pumpUntil([&] { return playFirstBlock(*plugin) == chord; })) << instance;
        state = getOwnState(*plugin);
    }

    ASSERT_GT(state.getSize(), 16u);
    EXPECT_EQ(juce::String(state.begin(), 16), "OVRT30000001.001");

    Testing::TestProcessor copy(Testing::RunBy::host);
    copy.restore(state);
    EXPECT_EQ(copy.renderAll().front(), original.renderAll().front());
    EXPECT_EQ(copy->getTransport().getLoopPointsInQuarterNotes(), (Playback::Transport::LoopRange { 4.0f, 12.0f }));
    EXPECT_EQ(mainEngineOf(copy).getInstrumentId(), "ORVANTA3-INTERNAL-3");
    EXPECT_EQ(mainEngineOf(copy).getParameter(Playback::PlaybackEngine::getParamId(pan))->getParamData().value, 0.25f);
}

TEST(InstrumentVst3, PlaysABoundKeysChordAsSoundAndMidiInTheSameBlock)
{
    constexpr int blockSize = 128;
    constexpr int eighthBoundKey = 60;

    Testing::installDefaultSound();
    Testing::TestProcessor original(Testing::RunBy::host);
    original.addChords({ 7, Testing::cMajor });
    original.addChords({ Testing::aMinor });
    original.set(ParameterIds::bindZone, static_cast<int>(Bind::Zone::mainTrack));

    const auto plugin = loadInHost("Orvanta 3.vst3");
    ASSERT_NE(plugin, nullptr);
    plugin->prepareToPlay(48000.0, blockSize);
    setOwnState(*plugin, original.save());

    juce::AudioBuffer<float> audio(2, blockSize);
    const auto isSilent = [&] { return audio.getMagnitude(0, blockSize) < 1.0e-6f; };

    const auto play = [&](juce::MidiBuffer midi)
    {
        Testing::Keys struck;
        audio.clear();
        plugin->processBlock(audio, midi);

        for (const auto event : midi)
            if (const auto message = event.getMessage(); message.isNoteOn())
                struck.push_back(static_cast<std::uint8_t>(message.getNoteNumber()));

        return struck;
    };

    // The state and the instrument load in the background, so the key is tried, each time out of silence.
    const auto soundsAtOnce = [&]
    {
        play(juce::MidiBuffer(juce::MidiMessage::noteOff(1, eighthBoundKey)));

        return isSilent()
               && play(juce::MidiBuffer(juce::MidiMessage::noteOn(1, eighthBoundKey, 1.0f))) == Testing::aMinor
               && !isSilent();
    };

    EXPECT_TRUE(Testing::pumpUntil(soundsAtOnce));
}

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
