#include "core/parameters/StateIds.h"
#include "core/sequencer/base/PropertyArchive.h"
#include "core/sequencer/transforms/modifiers/HumanizeTransform.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "core/sequencer/transforms/motions/library/LibraryMotion.h"
#include "core/sequencer/transforms/voicing/VoicingTransform.h"
#include "platform/Folders.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "plugin/presets/StateBlock.h"
#include "state/bind/Zone.h"
#include "support/Sanitizers.h"
#include "support/TestProcessor.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <thread>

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

juce::ValueTree getOwnTree(juce::AudioPluginInstance& plugin)
{
    const auto own = getOwnState(plugin);
    return Plugin::StateBlock::read(own.getData(), own.getSize());
}

/** The song without its transport, which the plug-in writes of its own once it has restored the song. Until then it
    hands the song back as it was given, but for the values that the host has set since. */
juce::MemoryBlock withoutTransport(const juce::MemoryBlock& song)
{
    auto tree = Plugin::StateBlock::read(song.getData(), song.getSize());
    tree.getChildWithName(StateIds::Host::sequencer).removeProperty(StateIds::Host::transport, nullptr);
    return Plugin::StateBlock::write(tree);
}

bool hasRestoredTheSong(juce::AudioPluginInstance& plugin)
{
    return getOwnTree(plugin).getChildWithName(StateIds::Host::sequencer).hasProperty(StateIds::Host::transport);
}

/** The state in which JUCE's VST3 host keeps the plug-in's own bytes. */
juce::MemoryBlock wrapOwnState(const juce::MemoryBlock& own)
{
    juce::XmlElement xml("VST3PluginState");
    xml.createNewChildElement(componentStateTag)->addTextElement(own.toBase64Encoding());

    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary(xml, wrapped);
    return wrapped;
}

void setOwnState(juce::AudioPluginInstance& plugin, const juce::MemoryBlock& own)
{
    const auto wrapped = wrapOwnState(own);
    plugin.setStateInformation(wrapped.getData(), static_cast<int>(wrapped.getSize()));
}

using Clock = std::chrono::steady_clock;

/** A stress test stops at whichever comes first: its rounds, or this much time. With sanitizers a round takes many
    times as long, and the plug-in applies a state far more slowly than it is handed one. */
constexpr std::chrono::seconds stressBudget { Testing::underSanitizer ? 8 : 25 };

/** The parameters a host can set; the others are how VST3 carries MIDI controllers. */
juce::Array<juce::AudioProcessorParameter*> hostParametersOf(juce::AudioPluginInstance& plugin)
{
    auto parameters = plugin.getParameters();
    parameters.removeIf([](const auto* parameter) { return parameter->getName(64).startsWith("MIDI CC"); });
    return parameters;
}

/** At least half the range away on the roomier side, so that a value left as it is cannot pass for it. */
float farFrom(float value, juce::Random& random)
{
    const auto distance = 0.5f + (std::max(value, 1.0f - value) - 0.5f) * random.nextFloat();
    return value < 0.5f ? value + distance : value - distance;
}

/** Where the song in a plug-in's own state does other than what the global parameters there read: each global
    transform's switch and settings, as the document stores them. Empty when they agree. */
juce::StringArray findGlobalTransformsAtOddsWithTheirParameters(const juce::ValueTree& state)
{
    using namespace Core::Sequencer;
    namespace Ids = ParameterIds;

    const auto data = PropertyArchive::fromText(
        state.getChildWithName(StateIds::Host::sequencer)[StateIds::Host::project].toString());

    if (data.getEntries().empty())
        return { "no song" };

    UndoManager history;
    Project song(history);
    song.deserialize(data)();

    const auto motion = song.getGlobalTransform<MotionTransform>().lock();
    const auto humanize = song.getGlobalTransform<Humanize::Transform>().lock();
    const auto voicing = song.getGlobalTransform<Voicing::Transform>().lock();

    if (motion == nullptr || humanize == nullptr || voicing == nullptr)
        return { "a global transform missing" };

    juce::StringArray odds;

    const auto compare = [&](const char* id, float does)
    {
        const auto reads = static_cast<float>(
            state.getChildWithProperty(StateIds::HostParameter::name, id)[StateIds::HostParameter::value]);
        const auto isSwitch = juce::String(id).endsWith("_power");

        if (isSwitch ? (reads >= 0.5f) != (does >= 0.5f) : std::abs(reads - does) > 1.0e-4f)
            odds.add(juce::String(id) + " reads " + juce::String(reads) + ", the song does " + juce::String(does));
    };

    const auto power = [](const Transform& transform) { return transform.isBypassed() ? 0.0f : 1.0f; };
    const auto number = [](auto value) { return static_cast<float>(value); };

    compare(Ids::globalMotionPower, power(*motion));

    if (const auto* arpeggio = dynamic_cast<const Arpeggio::Transform*>(motion.get()))
        compare(Ids::globalMotionArpTiming, number(arpeggio->getStepSize()));
    else if (dynamic_cast<const LibraryMotion*>(motion.get()) != nullptr)
        compare(Ids::globalMotionExpressionTiming,
                number(motion->getProperties().get(LibraryMotion::Keys::resolution, -1)));

    compare(Ids::globalHumanizePower, power(*humanize));
    compare(Ids::globalHumanizeType, number(humanize->getMode()));
    compare(Ids::globalHumanizeTiming, number(humanize->getGrid()));
    compare(Ids::globalHumanizeAmount, humanize->getDepth());
    compare(Ids::globalVoiceGroupingPower, power(*voicing));
    compare(Ids::globalVoiceGroupingType, number(voicing->getMode()));
    return odds;
}

/** Runs the call on the message thread, which must be running its loop meanwhile, and waits for it. */
template <typename Call>
void callOnMessageThread(Call&& call)
{
    juce::WaitableEvent done;
    juce::MessageManager::callAsync(
        [&]
        {
            call();
            done.signal();
        });
    done.wait();
}

/** Counts the values that the plug-in reports to the host as the user's edits. Those of a handover, when the host
    reads every value back, do not count. Message thread only. */
class ReportedEdits final : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ReportedEdits(const juce::Array<juce::AudioProcessorParameter*>& parametersToWatch)
        : parameters(parametersToWatch)
    {
        for (auto* parameter : parameters)
            parameter->addListener(this);
    }

    ~ReportedEdits() override
    {
        for (auto* parameter : parameters)
            parameter->removeListener(this);
    }

    void handOver(juce::AudioPluginInstance& plugin, const juce::MemoryBlock& hostsState)
    {
        const juce::ScopedValueSetter handingOver(isHandingOver, true);
        plugin.setStateInformation(hostsState.getData(), static_cast<int>(hostsState.getSize()));
    }

    int getCount() const { return count; }

private:
    void parameterValueChanged(int, float) override
    {
        if (!isHandingOver)
            ++count;
    }

    void parameterGestureChanged(int, bool) override {}

    const juce::Array<juce::AudioProcessorParameter*> parameters;
    bool isHandingOver = false;
    int count = 0;
};

/** A host's audio thread: it plays one block after another, and sets a parameter at a given moment, just before the
    block that takes the value to the plug-in. */
class HostAudioThread final
{
public:
    explicit HostAudioThread(juce::AudioPluginInstance& pluginToPlay)
        : plugin(pluginToPlay), thread([this](const std::stop_token& stop) { run(stop); })
    {
    }

    void setAt(juce::AudioProcessorParameter& parameter, float value, Clock::time_point moment)
    {
        const std::scoped_lock lock(requestLock);
        request = { &parameter, value, moment, ++numRequested };
    }

    /** True once the block that takes the latest value to the plug-in has been played. */
    bool hasSetIt() const { return numPlayed == numRequested; }

private:
    struct Request
    {
        juce::AudioProcessorParameter* parameter = nullptr;
        float value = 0.0f;
        Clock::time_point moment;
        int number = 0;
    };

    static constexpr std::chrono::milliseconds blockPeriod { 1 };

    void run(const std::stop_token& stop)
    {
        juce::AudioBuffer<float> audio(2, plugin.getBlockSize());
        auto nextBlock = Clock::now();

        while (!stop.stop_requested())
        {
            auto wakeUp = nextBlock += blockPeriod;

            // Of the request whose value this block takes to the plug-in.
            std::optional<int> setting;

            if (const std::scoped_lock lock(requestLock); request.parameter != nullptr)
            {
                if (request.moment <= Clock::now())
                {
                    request.parameter->setValue(request.value);
                    setting = std::exchange(request, {}).number;
                }
                else
                {
                    wakeUp = std::min(wakeUp, request.moment);
                }
            }

            juce::MidiBuffer midi;
            audio.clear();
            plugin.processBlock(audio, midi);

            if (setting)
                numPlayed = *setting;

            std::this_thread::sleep_until(wakeUp);
        }
    }

    juce::AudioPluginInstance& plugin;
    std::mutex requestLock;
    Request request;
    std::atomic<int> numRequested = 0, numPlayed = 0;
    std::jthread thread;
};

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

/** The tempo that the plug-in shows, as its state keeps it. */
float shownTempoOf(juce::AudioPluginInstance& plugin)
{
    const auto tempo = getOwnTree(plugin).getChildWithProperty(StateIds::HiddenParameter::name, ParameterIds::bpm);
    return tempo[StateIds::HiddenParameter::value];
}

TEST_P(Vst3Deliverables, ShowTheTempoTheyPlayByWhetherOrNotTheHostGivesOne)
{
    constexpr float usersTempo = 87.0f;
    constexpr float hostsTempo = 93.0f;
    constexpr int numBlocks = 20;

    enum class PlayHead
    {
        none,
        withoutTempo,
        withTempo
    };

    const struct
    {
        const char* label;
        PlayHead playHead;
        std::optional<float> savedTempo;
        float shown;
    } cases[] {
        { "no play head", PlayHead::none, {}, 120.0f },
        { "no play head, a song of the user's tempo", PlayHead::none, usersTempo, usersTempo },
        { "a play head without tempo", PlayHead::withoutTempo, {}, 120.0f },
        { "a play head without tempo, a song of the user's tempo", PlayHead::withoutTempo, usersTempo, usersTempo },
        { "a play head with a tempo", PlayHead::withTempo, usersTempo, hostsTempo },
    };

    for (const auto& [label, playHead, savedTempo, shown] : cases)
    {
        SCOPED_TRACE(label);
        const auto plugin = loadInHost(GetParam().fileName);
        ASSERT_NE(plugin, nullptr);
        plugin->prepareToPlay(48000.0, 128);

        Testing::TestProcessor::Host host;
        host.position = {};
        host.position.setTimeInSamples(0);

        if (playHead == PlayHead::withTempo)
            host.position.setBpm(hostsTempo);

        plugin->setPlayHead(playHead == PlayHead::none ? nullptr : &host);

        // Hosts may open the window before the first block, and hand over a song while it plays.
        const std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        editor->addToDesktop(0);
        editor->setVisible(true);

        juce::AudioBuffer<float> audio(2, plugin->getBlockSize());

        const auto play = [&]
        {
            for (int block = 0; block < numBlocks; ++block)
            {
                juce::MidiBuffer midi;
                audio.clear();
                plugin->processBlock(audio, midi);
                Testing::pumpPendingMessages();
            }
        };

        play();

        if (savedTempo)
        {
            Testing::TestProcessor song(Testing::RunBy::host);
            song.set(ParameterIds::bpm, *savedTempo);
            setOwnState(*plugin, withoutTransport(song.save()));
            ASSERT_TRUE(Testing::pumpUntil([&] { return hasRestoredTheSong(*plugin); }));
            play();
        }

        EXPECT_EQ(shownTempoOf(*plugin), shown);
        plugin->setPlayHead(nullptr);
    }
}

// What a strict validator asks of a plug-in before a user trusts it.
TEST_P(Vst3Deliverables, HoldTheStatesParameterValuesAsSoonAsTheStateIsHandedBack)
{
    const auto plugin = loadInHost(GetParam().fileName);
    ASSERT_NE(plugin, nullptr);

    juce::MemoryBlock state;
    plugin->getStateInformation(state);

    juce::Random random(29);
    std::vector<std::pair<juce::AudioProcessorParameter*, float>> saved;

    for (auto* parameter : hostParametersOf(*plugin))
    {
        const auto value = parameter->getValue();
        parameter->setValue(farFrom(value, random));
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
    const auto state = withoutTransport(original.save());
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

    ASSERT_TRUE(Testing::pumpUntil([&] { return hasRestoredTheSong(*plugin); }));

    const auto zone = getOwnTree(*plugin).getChildWithProperty(StateIds::HostParameter::name, ParameterIds::bindZone);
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

// The same, in a strict validator's own loop: one parameter after another and with no pause, from the validator's
// thread, while the message thread hands each state over and applies those handed over before. Once it is over, the
// song does what the parameters read. The host plays no blocks meanwhile: the moves that it queues for its next block
// reach the plug-in when that block runs, which on a busy machine can come after the state that undid them.
TEST_P(Vst3Deliverables, ReadEachMovedParameterBackAsSavedWhenTheStateIsHandedBackAfterEveryMove)
{
    constexpr int maxRounds = 100;
    constexpr float tolerance = 0.1f;

    const auto plugin = loadInHost(GetParam().fileName);
    ASSERT_NE(plugin, nullptr);
    const auto parameters = hostParametersOf(*plugin);
    ASSERT_EQ(parameters.size(), 13);

    std::vector<float> first;

    for (const auto* parameter : parameters)
        first.push_back(parameter->getValue());

    ReportedEdits edits(parameters);
    juce::StringArray faults;
    auto rounds = 0;
    std::atomic<bool> isDone = false;

    std::thread validator(
        [&]
        {
            juce::Random random(31);
            const auto end = Clock::now() + stressBudget;

            for (; rounds < maxRounds && Clock::now() < end; ++rounds)
            {
                for (auto index = 0; index < parameters.size(); ++index)
                {
                    auto* parameter = parameters[index];
                    const auto fault = [&](const char* what) {
                        faults.add(juce::String(what) + " in round " + juce::String(rounds) + ": "
                                   + parameter->getName(64));
                    };

                    juce::MemoryBlock state;
                    callOnMessageThread([&] { plugin->getStateInformation(state); });

                    // Every move is undone by the handover that follows it.
                    const auto saved = parameter->getValue();

                    if (std::abs(saved - first[static_cast<size_t>(index)]) > tolerance)
                        fault("a moved value saved");

                    parameter->setValue(farFrom(saved, random));
                    callOnMessageThread([&] { edits.handOver(*plugin, state); });

                    if (std::abs(parameter->getValue() - saved) > tolerance)
                        fault("a moved value read back");
                }
            }

            isDone = true;
        });

    const auto finished = Testing::pumpUntil([&] { return isDone.load(); }, std::chrono::minutes(10));
    validator.join();
    ASSERT_TRUE(finished);

    // What the restores still waiting may report.
    Testing::pumpPendingMessages();

    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " in " << rounds << " rounds, the first "
                                  << faults[0].toStdString();
    EXPECT_EQ(edits.getCount(), 0) << "values reported as edits in " << rounds << " rounds";
    const auto odds = findGlobalTransformsAtOddsWithTheirParameters(getOwnTree(*plugin));
    EXPECT_TRUE(odds.isEmpty()) << odds.joinIntoString("; ") << " after " << rounds << " rounds";

    // No block has run, so every move so far stopped at the parameters, and the song the loop ends with is the one it
    // began with. The validator's last moves come after its last handover, before the plug-in has applied it: the
    // song that this then gives the plug-in must do what they say. The plug-in applies it on a message thread of its
    // own, which may come first on a busy machine; no block then brings the moves to the song, and the round is made
    // again. The song is handed over without its transport, which the plug-in writes only once it has restored it.
    constexpr int mostTries = 20;
    juce::Random random(47);
    auto movedBeforeTheRestore = false;

    for (auto tries = 0; tries < mostTries && !movedBeforeTheRestore; ++tries)
    {
        edits.handOver(*plugin, wrapOwnState(withoutTransport(getOwnState(*plugin))));

        for (auto* parameter : parameters)
            parameter->setValue(farFrom(parameter->getValue(), random));

        movedBeforeTheRestore = !hasRestoredTheSong(*plugin);
        ASSERT_TRUE(Testing::pumpUntil([&] { return hasRestoredTheSong(*plugin); }));
    }

    ASSERT_TRUE(movedBeforeTheRestore) << "the plug-in applied each of " << mostTries
                                       << " handovers before the moves that came after it";

    juce::StringArray oddsAfterTheLastMoves;
    const auto songFollows = [&]
    {
        oddsAfterTheLastMoves = findGlobalTransformsAtOddsWithTheirParameters(getOwnTree(*plugin));
        return oddsAfterTheLastMoves.isEmpty();
    };

    EXPECT_TRUE(Testing::pumpUntil(songFollows)) << oddsAfterTheLastMoves.joinIntoString("; ");
}

// A host that sets a parameter a moment after it handed a song over, by its automation on the audio thread or from its
// own window, before, while and after the plug-in applies the rest of the song: the value stays, and the plug-in never
// reports another one, which a host that records automation would record.
TEST_P(Vst3Deliverables, KeepEveryValueTheHostSetsAtAnyMomentAfterTheStateIsHandedBack)
{
    constexpr int maxRounds = 400;
    constexpr auto maxDelayInMicroseconds = 8000;
    constexpr std::chrono::seconds restoreLimit { 2 };

    Testing::TestProcessor original(Testing::RunBy::host);
    original.addChords({ Testing::aMinor, Testing::cMajor, Testing::gMajor, Testing::aMinor });
    original.addPhrase(original.addTrack(), 0.0, Testing::bar, { { 0.0, 40, Testing::beat, 90 } });
    const auto song = withoutTransport(original.save());

    const auto plugin = loadInHost(GetParam().fileName);
    ASSERT_NE(plugin, nullptr);
    plugin->prepareToPlay(48000.0, 128);
    const auto parameters = hostParametersOf(*plugin);
    ASSERT_EQ(parameters.size(), 13);

    // The same parameters in a processor of our own, which knows their ids.
    std::vector<const juce::RangedAudioParameter*> ownParameters;

    for (const auto* parameter : parameters)
    {
        const auto& own = original->getParameters();
        const auto found = std::ranges::find(own, parameter->getName(64), [](auto* p) { return p->getName(64); });
        ASSERT_NE(found, own.end()) << parameter->getName(64);
        ownParameters.push_back(dynamic_cast<const juce::RangedAudioParameter*>(*found));
    }

    const auto handedOver = wrapOwnState(song);
    ReportedEdits edits(parameters);
    HostAudioThread audioThread(*plugin);
    juce::StringArray faults;
    auto numLostFromTheAudioThread = 0;
    juce::Random random(37);
    const auto end = Clock::now() + stressBudget;
    auto round = 0;

    for (; round < maxRounds && Clock::now() < end; ++round)
    {
        const auto index = round % parameters.size();
        auto& parameter = *parameters[index];
        const auto& own = *ownParameters[static_cast<size_t>(index)];
        const auto isFromTheAudioThread = round / parameters.size() % 2 == 0;

        // Some well after the restore has run.
        const auto delay = std::chrono::microseconds(round % 8 == 7 ? 10000 + random.nextInt(30000)
                                                                    : random.nextInt(maxDelayInMicroseconds + 1));

        const auto numEdits = edits.getCount();
        edits.handOver(*plugin, handedOver);
        const auto moment = Clock::now() + delay;
        const auto value = parameter.getValue() < 0.5f ? 1.0f : 0.0f;

        if (isFromTheAudioThread)
        {
            audioThread.setAt(parameter, value, moment);
            ASSERT_TRUE(Testing::pumpUntil([&] { return audioThread.hasSetIt(); }));
        }
        else
        {
            while (Clock::now() < moment)
                juce::MessageManager::getInstance()->runDispatchLoopUntil(1);

            parameter.setValue(value);
        }

        // Whatever the restore has done by now, and once it has run.
        const auto getKeptValue = [&]
        {
            const auto kept = getOwnTree(*plugin).getChildWithProperty(StateIds::HostParameter::name, own.paramID);
            return own.convertTo0to1(static_cast<float>(kept[StateIds::HostParameter::value]));
        };

        const auto keptAtOnce = getKeptValue();
        const auto isRestored = Testing::pumpUntil([&] { return hasRestoredTheSong(*plugin); }, restoreLimit);
        Testing::pumpPendingMessages();
        const auto keptValue = getKeptValue();

        juce::StringArray failed;
        const auto check = [&](bool holds, const juce::String& what)
        {
            if (!holds)
                failed.add(what);
        };

        const auto text = [](float normalised) { return juce::String(normalised, 4); };
        check(isRestored, "the song not restored within " + juce::String(restoreLimit.count()) + " s");
        check(parameter.getValue() == value, "the host reads " + text(parameter.getValue()));
        check(std::abs(keptAtOnce - value) <= 1.0e-4f, "the state kept " + text(keptAtOnce) + " at once");
        check(std::abs(keptValue - value) <= 1.0e-4f, "the state kept " + text(keptValue) + " once restored");
        check(edits.getCount() == numEdits,
              juce::String(edits.getCount() - numEdits) + " values reported to the host as edits");

        if (!failed.isEmpty())
        {
            faults.add(parameter.getName(64) + " set to " + text(value)
                       + (isFromTheAudioThread ? " from the audio thread " : " from the window ")
                       + juce::String(delay.count() / 1000.0, 1) + " ms after the handover in round "
                       + juce::String(round) + ": " + failed.joinIntoString(", "));
            numLostFromTheAudioThread += isFromTheAudioThread ? 1 : 0;
        }
    }

    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " of " << round << " values lost, " << numLostFromTheAudioThread
                                  << " of them set from the audio thread:\n"
                                  << faults.joinIntoString("\n").toStdString();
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

TEST(StandaloneProgram, KeepsItsSessionThroughAHardEnd)
{
    // Killed once the session file is whole, which the program writes on its own a few seconds after it starts.
    constexpr auto killOnceTheSessionIsThere = R"("$0" & timeout 60 xdotool search --sync --onlyvisible --pid $! \
        && timeout 60 sh -c 'until [ -s "$1" ]; do sleep 0.1; done' - "$1"; kill -9 $!; wait $!)";
    const auto session = Platform::dataFolder().getChildFile("Orvanta 3.session");
    session.deleteFile();

    juce::ChildProcess shell;
    ASSERT_TRUE(shell.start({ "sh", "-c", killOnceTheSessionIsThere, deliverable("Orvanta 3").getFullPathName(),
                              session.getFullPathName() }));
    const auto output = shell.readAllProcessOutput();
    ASSERT_TRUE(Testing::pumpUntil([&] { return !shell.isRunning(); }));

    juce::MemoryBlock kept;
    ASSERT_TRUE(session.loadFileAsData(kept)) << output;
    EXPECT_TRUE(Plugin::StateBlock::read(kept.getData(), kept.getSize()).isValid()) << output;
}

TEST(StandaloneProgram, StartsOnTheSessionItKeptAndGoesOnKeepingIt)
{
    // Ended hard a few seconds after its window shows, when it has written its session again at least once.
    constexpr auto killSecondsAfterTheWindowShows = R"("$0" & timeout 60 xdotool search --sync --onlyvisible --pid $! \
        && sleep 5; kill -9 $!; wait $!)";
    constexpr float keptTempo = 87.0f;
    const auto session = Platform::dataFolder().getChildFile("Orvanta 3.session");

    {
        Testing::TestProcessor song;
        song.set(ParameterIds::bpm, keptTempo);
        const auto state = song.save();
        ASSERT_TRUE(session.replaceWithData(state.getData(), state.getSize()));
    }

    juce::ChildProcess shell;
    ASSERT_TRUE(
        shell.start({ "sh", "-c", killSecondsAfterTheWindowShows, deliverable("Orvanta 3").getFullPathName() }));
    const auto output = shell.readAllProcessOutput();
    ASSERT_TRUE(Testing::pumpUntil([&] { return !shell.isRunning(); }));

    // A program that started on a new song would have written that over the one it was to go on with.
    juce::MemoryBlock kept;
    ASSERT_TRUE(session.loadFileAsData(kept)) << output;
    const auto state = Plugin::StateBlock::read(kept.getData(), kept.getSize());
    ASSERT_TRUE(state.isValid()) << output;
    EXPECT_EQ(static_cast<float>(state.getChildWithProperty(StateIds::HiddenParameter::name,
                                                            ParameterIds::bpm)[StateIds::HiddenParameter::value]),
              keptTempo)
        << output;
    EXPECT_FALSE(session.getSiblingFile("Orvanta 3 (unreadable).session").exists()) << output;
}
} // namespace Orvanta
