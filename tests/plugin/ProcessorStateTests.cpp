#include "analysis/detection/DetectionTrack.h"
#include "core/data/chord_sets/ChordSets.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/parameters/StateIds.h"
#include "core/sequencer/base/PropertyArchive.h"
#include "core/sequencer/base/Sha256.h"
#include "core/sequencer/transforms/modifiers/HumanizeTransform.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "core/sequencer/transforms/motions/MotionTransform.h"
#include "core/sequencer/transforms/motions/library/LibraryMotion.h"
#include "core/sequencer/transforms/voicing/VoicingTransform.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "playback/keys_lock/KeysLock.h"
#include "playback/transport/Transport.h"
#include "plugin/DataFolders.h"
#include "plugin/preferences/Preferences.h"
#include "plugin/presets/PresetManager.h"
#include "plugin/presets/StateBlock.h"
#include "state/bind/Model.h"
#include "state/bind/Zone.h"
#include "state/create/Create.h"
#include "state/create/CreateArrangementManager.h"
#include "state/fretboard/FretboardModel.h"
#include "support/MessageLoop.h"
#include "support/Sanitizers.h"
#include "support/SavingHost.h"
#include "support/StoredSongs.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <latch>
#include <ranges>
#include <thread>

namespace Orvanta::Plugin
{
using namespace Testing;
using namespace Core::Sequencer;
using StoredSongs::projectTextOf;
namespace Ids = ParameterIds;

namespace
{
Keys firstChordOf(const TestProcessor& processor)
{
    return keysAt(render(*processor->getMainArrangement()->getMasterTrack()), 0.0);
}

Playback::PlaybackEngine& mainEngineOf(const TestProcessor& processor)
{
    return *processor->getPlaybackEngineManager()->findEngineForTrack(processor.master().getUid());
}

/** A state with a C major chord, a loop that is on and "chord_set_semis" at 5. */
juce::MemoryBlock makeState()
{
    TestProcessor processor;
    processor.addChords({ cMajor });
    processor->getTransport().setIsLooping(true);
    processor.set(Ids::chordSetSemitones, 5);
    return processor.save();
}

/** The first "Was_Leader" with its "e" in a two-byte form, which JUCE reads as an "e" and counts as one byte. */
juce::MemoryBlock withOverlongName(juce::MemoryBlock state)
{
    const std::string_view name = "Was_Leader";
    const auto at =
        static_cast<size_t>(std::search(state.begin(), state.end(), name.begin(), name.end()) - state.begin());
    state[at + 5] = static_cast<char>(0xc1);
    const char second = static_cast<char>(0xa5);
    state.insert(&second, 1, at + 6);
    return state;
}

juce::MemoryBlock withText(const juce::MemoryBlock& state, const juce::Identifier& key, const juce::var& text)
{
    const auto tree = StateBlock::read(state.getData(), state.getSize());
    tree.getChildWithName(StateIds::Host::sequencer).setProperty(key, text, nullptr);
    return StateBlock::write(tree);
}

/** The song's text cut short within its last list of maps, under a digest that matches what is left of it: sound as a
    text, and damaged only where its objects are. */
juce::MemoryBlock withSongCutUnderItsDigest(const juce::MemoryBlock& state)
{
    const auto tree = StateBlock::read(state.getData(), state.getSize());
    const auto song =
        PropertyArchive::fromText(tree.getChildWithName(StateIds::Host::sequencer)[StateIds::Host::project].toString());
    const auto binary = PropertyArchive::toBinary(song);
    const auto payload = binary.substr(Sha256::numHexDigits, (binary.size() - Sha256::numHexDigits) * 95 / 100);
    return withText(state, StateIds::Host::project, PropertyArchive::toBase64(Sha256::hexOf(payload) + payload));
}

/** A view that is busy the first time it hears of a change on the message thread. */
struct BusyView final : ParameterManager::Listener
{
    void parameterChanged(const juce::String&, float) override
    {
        if (juce::MessageManager::existsAndIsCurrentThread() && onChange != nullptr)
            std::exchange(onChange, nullptr)();
    }

    std::function<void()> onChange;
};

/** What a host reads: the normalised value of each parameter it sees, by id. */
std::map<juce::String, float> hostValuesOf(const TestProcessor& processor)
{
    std::map<juce::String, float> values;

    for (auto* parameter : processor->getParameters())
        if (const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter))
            values[withId->paramID] = parameter->getValue();

    return values;
}

bool areNear(const std::map<juce::String, float>& values, const std::map<juce::String, float>& expected)
{
    return std::ranges::equal(values, expected,
                              [](const auto& value, const auto& other) {
                                  return value.first == other.first && std::abs(value.second - other.second) < 1.0e-6f;
                              });
}

void expectHostValues(const TestProcessor& processor, const std::map<juce::String, float>& expected)
{
    const auto values = hostValuesOf(processor);
    ASSERT_EQ(values.size(), expected.size());

    for (const auto& [id, value] : expected)
        EXPECT_NEAR(values.at(id), value, 1.0e-6f) << id;
}

/** As a host sets a parameter, between its blocks. */
void setAsTheHost(const TestProcessor& processor, juce::StringRef id, float value)
{
    auto& parameter = *processor->getParameterManager().getParameter(id);
    parameter.setValueNotifyingHost(parameter.convertTo0to1(value));
}

void handOver(const TestProcessor& processor, const juce::MemoryBlock& state)
{
    processor->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
}

template <typename T>
T& globalOf(const TestProcessor& processor)
{
    return *processor.project.getGlobalTransform<T>().lock();
}

template <typename T>
juce::String powerOf(const TestProcessor& processor)
{
    return globalOf<T>(processor).isBypassed() ? "bypassed" : "on";
}

template <typename T>
juce::String propertyOf(const TestProcessor& processor, const char* key)
{
    return juce::String(globalOf<T>(processor).getProperties().get(key, -1));
}

juce::String keysText(const Keys& keys)
{
    juce::StringArray texts;

    for (const auto key : keys)
        texts.add(juce::String(key));

    return texts.joinIntoString(" ");
}

/** What the keys lock makes of a key of each pitch class, and the keys the bindings take. */
juce::String keysLockOf(const TestProcessor& processor)
{
    juce::MidiBuffer keys, locked;

    for (int key = 60; key < 72; ++key)
    {
        keys.addEvent(juce::MidiMessage::noteOn(1, key, 1.0f), 0);
        keys.addEvent(juce::MidiMessage::noteOff(1, key), 1);
    }

    processor->getKeysLock()->process(keys, locked, {}, { 0, 2 }, {});
    Keys played;

    for (const auto event : locked)
        if (event.getMessage().isNoteOn())
            played.push_back(static_cast<std::uint8_t>(event.getMessage().getNoteNumber()));

    return keysText(played) + ", bound " + keysText(processor->getBindModel().getBoundKeys());
}

void selectDMajor(TestProcessor& processor)
{
    processor->getBrowse().setSelectedScale(
        Core::MusicTheory::ScalesData::getInstance()->getScale("D Major scale")->getId());
    processor.settle();
}

/** Counts the values that the processor reports to the host. */
struct HostEars final : private juce::AudioProcessorListener
{
    explicit HostEars(juce::AudioProcessor& processorToHear) : processor(processorToHear)
    {
        processor.addListener(this);
    }
    ~HostEars() override { processor.removeListener(this); }

    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override { ++numChanges; }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    int numChanges = 0;
};

/** Lets a host thread wait until a handover on another thread, once armed, has begun to give the host parameters its
    values: the manager's listeners off the message thread hear of them as they are set. */
class FirstValueTaken final : private ParameterManager::Listener
{
public:
    explicit FirstValueTaken(const TestProcessor& processor) : manager(processor->getParameterManager())
    {
        for (auto* parameter : processor->getParameters())
            if (const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter))
                ids.add(withId->paramID);

        for (const auto& id : ids)
            manager.addListener(id, this);
    }

    ~FirstValueTaken() override
    {
        for (const auto& id : ids)
            manager.removeListener(id, this);
    }

    void arm()
    {
        isTaken = false;
        isArmed = true;
    }

    void wait() const { isTaken.wait(false); }

private:
    void parameterChanged(const juce::String&, float) override
    {
        if (juce::MessageManager::existsAndIsCurrentThread() || !isArmed.exchange(false))
            return;

        isTaken = true;
        isTaken.notify_all();
    }

    ParameterManager& manager;
    juce::StringArray ids;
    std::atomic<bool> isArmed = false, isTaken = false;
};

/** Runs a call once, on the thread that saves, as the save begins to write into the state it is armed on: after it has
    found no state waiting to be applied, and before it reads the song. The save writes the onboarding flag first,
    which arming takes out of the state so that the write is heard. */
class SaveBegins final : private juce::ValueTree::Listener
{
public:
    explicit SaveBegins(juce::ValueTree stateToHear) : state(std::move(stateToHear)) { state.addListener(this); }
    ~SaveBegins() override { state.removeListener(this); }

    void arm(std::function<void()> call)
    {
        state.removeProperty(StateIds::Host::onboardingShown, nullptr);
        whenHeard = std::move(call);
    }

    bool isArmed() const { return whenHeard != nullptr; }

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override
    {
        if (tree == state && property == StateIds::Host::onboardingShown)
            if (const auto call = std::exchange(whenHeard, {}))
                call();
    }

    juce::ValueTree state;
    std::function<void()> whenHeard;
};

/** Moves every parameter the host sees as far from its value in the state as it goes, as a host's automation may. */
void moveEveryHostParameterAwayFrom(const std::map<juce::String, float>& saved, const TestProcessor& processor)
{
    for (const auto& [id, value] : saved)
        processor->getParameterManager().getParameter(id)->setValueNotifyingHost(value < 0.5f ? 1.0f : 0.0f);
}

/** Two instances whose songs differ and whose host parameters each hold the other value: what one hands over to the
    other changes every parameter and the song. */
struct TwoInstances
{
    TwoInstances()
    {
        first.addChords({ cMajor });
        second.addChords({ gMajor });
        moveEveryHostParameterAwayFrom(hostValuesOf(first), second);
        second.settle();
    }

    TestProcessor first, second;
};

/** The threads of a host that saves inside its own callback of one parameter, on the thread that edits it, while
    another of its threads hands a state over. The callback runs while JUCE holds the parameter's lock, which the
    handover needs to give the parameter the state's value: the two meet there, in either order, and the save follows.
 */
class HostThatSavesInItsCallback final : private juce::AudioProcessorListener
{
public:
    /** The callback in which the host saves. */
    enum class Callback
    {
        edit,
        gestureEnd
    };

    /** Which of the two threads gets there first and waits for the other. */
    enum class First
    {
        edit,
        handover
    };

    HostThatSavesInItsCallback(PluginAudioProcessor& processorToHost, juce::StringRef parameterId)
        : processor(processorToHost), parameter(*processorToHost.getParameterManager().getParameter(parameterId))
    {
        processor.addListener(this);
    }

    ~HostThatSavesInItsCallback() override { processor.removeListener(this); }

    /** False when the two threads are still waiting for each other after a while longer than either takes. */
    [[nodiscard]] bool meet(Callback saveIn, First first, float editedValue, const juce::MemoryBlock& stateToHandOver)
    {
        constexpr auto longerThanAnyRoundTakes = std::chrono::seconds(30);

        callback = saveIn;
        order = first;
        saved.reset();
        editInside.reset();
        handoverBegun.reset();
        numReturned = 0;

        editor = std::thread(
            [this, editedValue]
            {
                role = Role::editor;

                if (order == First::handover)
                    handoverBegun.wait(longestWaitForTheOtherMs);

                if (callback == Callback::gestureEnd)
                    parameter.beginChangeGesture();

                parameter.setValueNotifyingHost(parameter.convertTo0to1(editedValue));

                if (callback == Callback::gestureEnd)
                    parameter.endChangeGesture();

                ++numReturned;
            });

        handingOver = std::thread(
            [this, stateToHandOver]
            {
                role = Role::handover;

                if (order == First::edit)
                    editInside.wait(longestWaitForTheOtherMs);

                processor.setStateInformation(stateToHandOver.getData(), static_cast<int>(stateToHandOver.getSize()));

                // Off the message thread the host may hear of the values from the message loop alone.
                handoverBegun.signal();
                ++numReturned;
            });

        if (!pumpUntil([this] { return numReturned == 2; }, longerThanAnyRoundTakes))
            return false;

        editor.join();
        handingOver.join();
        return true;
    }

    /** What the host saved in its callback. */
    std::optional<juce::MemoryBlock> saved;

private:
    enum class Role
    {
        other,
        editor,
        handover
    };

    static constexpr int longestWaitForTheOtherMs = 5000;
    static inline thread_local Role role = Role::other;

    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override
    {
        // The handover sets the parameters in turn, another before the edited one.
        if (role == Role::handover && index != parameter.getParameterIndex() && !handoverBegun.wait(0))
        {
            handoverBegun.signal();

            if (order == First::handover)
                editInside.wait(longestWaitForTheOtherMs);
        }

        if (role == Role::editor && callback == Callback::edit)
            saveOnceTheOtherIsThere();
    }

    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int) override
    {
        if (role == Role::editor && callback == Callback::gestureEnd)
            saveOnceTheOtherIsThere();
    }

    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    void saveOnceTheOtherIsThere()
    {
        editInside.signal();

        if (order == First::edit)
            handoverBegun.wait(longestWaitForTheOtherMs);

        juce::MemoryBlock state;
        processor.getStateInformation(state);
        saved = std::move(state);
    }

    juce::AudioProcessor& processor;
    juce::RangedAudioParameter& parameter;
    Callback callback = Callback::edit;
    First order = First::edit;
    juce::WaitableEvent editInside { true }, handoverBegun { true };
    std::atomic<int> numReturned = 0;
    std::thread editor, handingOver;
};
/** The song's binary form in a saved state, without the digest in front of it. */
std::string songBytesOf(const juce::MemoryBlock& state)
{
    juce::MemoryOutputStream bytes;
    juce::Base64::convertFromBase64(bytes, projectTextOf(state));
    return std::string(static_cast<const char*>(bytes.getData()), bytes.getDataSize()).substr(Sha256::numHexDigits);
}

std::vector<Uid> transformUidsIn(const juce::String& songText)
{
    const auto song = PropertyArchive::fromText(songText);
    std::vector<Uid> uids;

    for (const auto& transform : song.getChildren("transforms"))
        uids.push_back(transform.get<Uid>(SerializedKeys::uid));

    return uids;
}
} // namespace

TEST(ProcessorState, ANewInstancePlaysWhatWasSaved)
{
    TestProcessor original;
    original.addChords({ cMajor, gMajor });
    original.addPhrase(original.addTrack(), 0.0, bar, { { beat, 40, beat, 90 } });
    original.set(Ids::globalMotionPower, 1);
    original.set(Ids::bpm, 100);
    original->getTransport().setLoopPointInQuarterNotes(4.0f, 12.0f);
    original->takeOnboardingRequest();
    mainEngineOf(original).setInstrumentId("ORVANTA3-INTERNAL-3");

    const auto state = original.save();
    EXPECT_EQ(juce::String(state.begin(), 16), "OVRT30000001.001");

    TestProcessor copy(RunBy::standalone, TestProcessor::Start::unprepared);
    copy.restore(state);
    copy.prepare();
    copy.settle();

    const auto played = original.play(2 * bar);
    EXPECT_GT(played.size(), 7u);
    EXPECT_EQ(copy.play(2 * bar), played);
    EXPECT_EQ(copy.project.getTempo(), 100.0);
    EXPECT_EQ(copy->getTransport().getLoopPointsInQuarterNotes(), (Playback::Transport::LoopRange { 4.0f, 12.0f }));
    EXPECT_EQ(mainEngineOf(copy).getInstrumentId(), "ORVANTA3-INTERNAL-3");
    EXPECT_EQ(copy.project.getArrangements().size(), original.project.getArrangements().size());
    EXPECT_EQ(copy.project.getGlobalTransformUids().size(), 3u);
    EXPECT_EQ(copy->getPreviewArrangement()->getMasterTrack()->getName(), "Preview Track");
    EXPECT_EQ(copy->getChordSetListTab(), -1);
    EXPECT_FALSE(copy.undoManager.canUndo());
    EXPECT_TRUE(copy.warnings.isEmpty());
}

TEST(ProcessorState, ALoadRunsTheChainOfEachClipOnceAndPlaysWhatWasSaved)
{
    TestProcessor original;
    original.addChords({ cMajor, gMajor });
    original.set(Ids::globalMotionPower, 1);

    for (const auto pattern : { Arpeggio::PatternType::up, Arpeggio::PatternType::down })
    {
        auto& track = original.addTrack();
        original.attach<Arpeggio::Transform>(original.addFollower(track, bar, 3 * bar), pattern);
    }

    // Chords that the followers play but that were made after them.
    original.addChords({ aMinor, cMajor });
    original.attach<Humanize::Transform>(original.addPhrase(original.addTrack(), 0.0, bar, { { 0, 40, beat, 90 } }));
    original.settle();

    TestProcessor copy;
    copy.restore(original.save());

    // Each of them depends on the clips restored before and after it, and on their placements.
    for (const auto& [uid, clip] : copy->getMainArrangement()->getClips())
        EXPECT_EQ(clip->getNoteSequence()->getNumChainRuns(), 1u) << "clip " << uid;

    for (const auto& track : original->getMainArrangement()->getTracks())
        EXPECT_EQ(render(*copy->getMainArrangement()->getTrack(track->getUid())), render(*track));

    EXPECT_EQ(copy.play(4 * bar), original.play(4 * bar));
}

// The Browse page's rows are made from what is chosen, after every load and whenever the chord length is applied, as
// the first block does. A row that holds those chords already is left as it is: made of new clips each time, it gave a
// song that nobody had touched new uids, so that its save differed from what was loaded, and a host or the session's
// keeper took it for changed.
TEST(ProcessorState, ALoadedSongIsSavedAsItWasLoadedAlsoAfterTheFirstBlock)
{
    using Colour = State::ColourSettings;
    const auto dMajor = Core::MusicTheory::ScalesData::getInstance()->getScale("D Major scale")->getId();
    const auto chooseSet = [](TestProcessor& processor) {
        processor->getBrowse().setSelectedChordSet(
            processor->getChordSetLibrary().getCatalogue().getSets().front()->uuid);
    };
    const auto chooseScale = [dMajor](TestProcessor& processor) { processor->getBrowse().setSelectedScale(dMajor); };

    const struct
    {
        const char* name;
        std::function<void(TestProcessor&)> choose;
    } songs[] {
        { "nothing chosen", [](TestProcessor&) {} },
        { "a chord set", chooseSet },
        { "a scale, and chords on the Detect row",
          [&](TestProcessor& processor)
          {
              chooseScale(processor);

              for (const auto& keys : { cMajor, gMajor })
                  Core::Analysis::DetectionTrack::appendChord(
                      *processor->getAnalyseArrangement(),
                      Core::MusicTheory::ChordsData::getInstance()->identifyChord({ keys.begin(), keys.end() }),
                      Core::Analysis::DetectionTrack::toTicks(4.0));
          } },
        { "a scale in sevenths",
          [&](TestProcessor& processor)
          {
              chooseScale(processor);
              processor->getCreateArrangementManager()->applyColourSettings(
                  processor->getScaleChordSetArrangement()->getUid(),
                  { Colour::Category::Extension, Colour::ExtensionSubcategory::sevenths });
          } },
        { "a chord set carried into a scale",
          [&](TestProcessor& processor)
          {
              chooseSet(processor);
              chooseScale(processor);
              processor.set(Ids::chordSetLock, 1);
          } },
    };

    for (const auto& [name, choose] : songs)
    {
        SCOPED_TRACE(name);
        juce::MemoryBlock song;
        {
            TestProcessor original;
            original.addChords({ cMajor, gMajor });
            choose(original);
            original.settle();
            song = original.save();
        }

        TestProcessor loaded { RunBy::host, TestProcessor::Start::unprepared };
        loaded.restore(song);
        EXPECT_TRUE(loaded.save() == song) << "as loaded";

        loaded.prepare();
        loaded.settle();
        const auto saved = loaded.save();
        EXPECT_TRUE(saved == song) << "after the first block";

        TestProcessor next;
        next.restore(saved);
        EXPECT_TRUE(next.save() == song) << "loaded again";
    }

    // A row that is not what the choice gives, as a song from elsewhere may hold, is made again.
    TestProcessor original;
    chooseScale(original);
    auto& row = *original->getScaleChordSetArrangement();
    row.deleteClip(row.getMasterTrack()->getClipUidsSortedByStart().back(), ActionContext::unrecorded());

    TestProcessor loaded;
    loaded.restore(original.save());
    EXPECT_EQ(loaded->getScaleChordSetArrangement()->getMasterTrack()->getPlacedClips().size(), 7u);
}

// A save writes the global transforms, which follow the settings that a host automates, after every other transform.
// The program wrote the transforms in the order of their uids before, and the reader takes them in the order it finds
// them: a song written either way, or with its transforms backwards after its arrangements, loads as the same song.
TEST(ProcessorState, ASongLoadsAsTheSameSongWhateverTheOrderOfItsTransformsAndItsLists)
{
    TestProcessor original;
    original.addChords({ cMajor, gMajor, aMinor });
    auto& track = original.addTrack();
    original.attach<Arpeggio::Transform>(original.addFollower(track, 0.0, 2 * bar), Arpeggio::PatternType::down);
    original.attach<Humanize::Transform>(original.addPhrase(original.addTrack(), bar, bar, { { 0, 40, beat, 90 } }));
    original.set(Ids::globalMotionPower, 1);
    original.set(Ids::globalHumanizePower, 1);
    original.set(Ids::globalHumanizeAmount, 0.4);
    original.set(Ids::globalVoiceGroupingType, 2);
    const auto saved = original.save();

    const auto song = PropertyArchive::fromText(projectTextOf(saved));
    const auto backwards = [](std::vector<SerializedData>& transforms)
    {
        StoredSongs::sortByUid(transforms);
        std::ranges::reverse(transforms);
    };

    const std::pair<const char*, juce::String> texts[] {
        { "as saved", projectTextOf(saved) },
        { "as written before", projectTextOf(StoredSongs::withTransformsByUid(saved)) },
        { "backwards", StoredSongs::writtenWith(song, { "arrangements", "transforms" }, backwards) },
    };

    // Each is an order of its own.
    const auto globals = original.project.getGlobalTransformUids();
    const auto asSaved = transformUidsIn(texts[0].second);
    EXPECT_TRUE(std::ranges::all_of(asSaved | std::views::drop(asSaved.size() - globals.size()),
                                    [&](Uid uid) { return globals.contains(uid); }));
    EXPECT_TRUE(std::ranges::is_sorted(transformUidsIn(texts[1].second)));
    EXPECT_NE(transformUidsIn(texts[1].second), asSaved);
    EXPECT_TRUE(std::ranges::is_sorted(transformUidsIn(texts[2].second), std::greater {}));

    const auto played = original.play(3 * bar);
    std::optional<SerializedData> firstLoaded;

    for (const auto& [order, text] : texts)
    {
        SCOPED_TRACE(order);
        TestProcessor copy;
        copy.restore(withText(saved, StateIds::Host::project, text));

        EXPECT_TRUE(copy.warnings.isEmpty());
        EXPECT_EQ(copy.project.getGlobalTransformUids(), globals);
        EXPECT_EQ(propertyOf<Humanize::Transform>(copy, Humanize::Transform::Keys::depth),
                  propertyOf<Humanize::Transform>(original, Humanize::Transform::Keys::depth));
        EXPECT_EQ(copy.play(3 * bar), played);

        const auto loaded = copy.project.serialize();

        if (!firstLoaded)
            firstLoaded = loaded;

        EXPECT_TRUE(loaded == *firstLoaded);
    }
}

// A save takes the song's digest again from the first byte that changed. A host's change of a global setting reaches
// a global transform of the song, and the global transforms are written after all the others, which a big song has
// thousands of: only they and the arrangements after them are digested again.
TEST(ProcessorState, AHostsChangeOfAGlobalSettingLeavesTheSavedSongAsItWasUpToItsGlobalTransforms)
{
    TestProcessor processor;
    processor.addChords(std::vector<Keys>(32, cMajor));
    auto& track = processor.addTrack();

    for (int chord = 0; chord < 32; ++chord)
        processor.addPhrase(track, chord * bar, bar, { { 0.0, 48, bar }, { 0.0, 52, bar } });

    // Those that reach only the song's global transforms: the voice grouping's power also switches the chords' own
    // voicings, which are theirs.
    const std::pair<const char*, float> settings[] {
        { Ids::globalMotionPower, 1.0f },       { Ids::globalMotionExpressionTiming, 0.0f },
        { Ids::globalHumanizePower, 1.0f },     { Ids::globalHumanizeType, 1.0f },
        { Ids::globalHumanizeTiming, 3.0f },    { Ids::globalHumanizeAmount, 0.3f },
        { Ids::globalVoiceGroupingType, 2.0f },
    };

    auto before = processor.save();

    for (const auto& [id, value] : settings)
    {
        SCOPED_TRACE(id);
        ASSERT_NE(processor.get(id), value);
        setAsTheHost(processor, id, value);
        processor.settle();
        auto after = processor.save();

        // The list of arrangements begins with its key and its length.
        const auto song = PropertyArchive::fromText(projectTextOf(after));
        std::size_t bytesFromTheGlobalTransformsOn = sizeof(std::uint64_t) + std::string_view("arrangements").size()
                                                     + sizeof(std::int32_t) + sizeof(std::uint64_t);

        for (const auto& arrangement : song.getChildren("arrangements"))
            bytesFromTheGlobalTransformsOn += PropertyArchive::Payload::of(arrangement).getSize();

        for (const auto uid : processor.project.getGlobalTransformUids())
            bytesFromTheGlobalTransformsOn +=
                PropertyArchive::Payload::of(processor.project.getTransform(uid).lock()->serialize()).getSize();

        const auto bytesBefore = songBytesOf(before), bytesAfter = songBytesOf(after);
        const auto firstChanged =
            static_cast<std::size_t>(std::ranges::mismatch(bytesBefore, bytesAfter).in2 - bytesAfter.begin());
        EXPECT_LT(firstChanged, bytesAfter.size());
        EXPECT_LE(bytesAfter.size() - firstChanged, bytesFromTheGlobalTransformsOn)
            << "of " << bytesAfter.size() << " bytes";
        before = std::move(after);
    }
}

TEST(ProcessorState, ASongRemembersThatItsInstanceOfferedTheTutorialAndTheStandaloneSessionDoesNot)
{
    const struct
    {
        RunBy runBy;
        bool offeredAgain;
    } cases[] { { RunBy::host, false }, { RunBy::standalone, true } };

    for (const auto& [runBy, offeredAgain] : cases)
    {
        SCOPED_TRACE(runBy == RunBy::host ? "host" : "standalone");
        TestProcessor original(runBy);
        original->takeOnboardingRequest();

        TestProcessor copy(runBy);
        EXPECT_TRUE(copy->isOnboardingPending());
        copy.restore(original.save());
        EXPECT_EQ(copy->takeOnboardingRequest(), offeredAgain);
        EXPECT_FALSE(copy->takeOnboardingRequest()) << "once for each instance";
    }
}

TEST(ProcessorState, ASaveBeforeTheRestoreHasRunGivesTheNewState)
{
    const auto state = makeState();
    const auto cutShort = static_cast<int>(state.getSize()) / 2;

    TestProcessor processor;
    processor->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    processor->setStateInformation(state.getData(), cutShort);

    EXPECT_EQ(firstChordOf(processor), Keys {});
    EXPECT_TRUE(processor.save() == state);

    processor.settle();
    processor.addChord(gMajor, bar, bar);

    TestProcessor copy;
    copy.restore(processor.save());
    EXPECT_EQ(render(copy.master()), render(processor.master()));
    EXPECT_EQ(firstChordOf(copy), cMajor);
}

// A host's block that holds something keeps it, with the state after it; a save written over a block, as the
// standalone program keeps its session, leaves nothing of what the block held.
TEST(ProcessorState, ASaveAppendsToWhatTheHostsBlockHoldsAndOneWrittenOverABlockLeavesNothingOfIt)
{
    TestProcessor processor;
    processor.addChords({ cMajor, gMajor });
    processor.settle();
    const auto state = processor.save();
    const juce::MemoryBlock held("held by the host", 16);

    auto appended = held;
    processor->getStateInformation(appended);
    auto expected = held;
    expected.append(state.getData(), state.getSize());
    EXPECT_EQ(appended, expected);

    const struct
    {
        const char* label;
        juce::MemoryBlock before;
    } cases[] {
        { "empty", {} },
        { "a shorter block", held },
        { "a longer block", juce::MemoryBlock(state.getSize() * 2, true) },
    };

    for (const auto& [label, before] : cases)
    {
        auto over = before;
        processor->writeStateOver(over);
        EXPECT_EQ(over, state) << label;
    }
}

TEST(ProcessorState, DamageKeepsWhatItCannotReplaceAndIsReported)
{
    const auto good = makeState();
    auto otherMagic = good;
    otherMagic[8] = 'X';

    const struct
    {
        const char* what;
        juce::MemoryBlock state;
        Keys chord;
        float semitones;
        bool loops;
        int warnings;
    } cases[] {
        { "15 bytes", { good.getData(), 15 }, aMinor, 0, false, 0 },
        { "another magic", otherMagic, aMinor, 0, false, 0 },
        { "the magic alone", { good.getData(), 16 }, aMinor, 0, false, 0 },
        { "cut short", { good.getData(), good.getSize() / 2 }, aMinor, 0, false, 1 },
        { "damaged project", withText(good, StateIds::Host::project, "garbage"), aMinor, 5, false, 1 },
        { "a project damaged in its objects", withSongCutUnderItsDigest(good), aMinor, 5, false, 1 },
        { "damaged engines", withText(good, StateIds::Host::playback, "garbage"), cMajor, 5, false, 1 },
        { "no project", withText(good, StateIds::Host::project, {}), aMinor, 5, true, 0 },
        { "no engines", withText(good, StateIds::Host::playback, {}), cMajor, 5, true, 0 },
        { "a name in an overlong form", withOverlongName(good), aMinor, 0, false, 1 },
    };

    for (const auto& [what, state, chord, semitones, loops, warnings] : cases)
    {
        SCOPED_TRACE(what);
        TestProcessor processor;

        // What an earlier save has left in the state tree must not come back either.
        processor.save();
        processor.addChords({ aMinor });
        processor.restore(state);

        EXPECT_EQ(processor.get(Ids::chordSetSemitones), semitones);
        EXPECT_EQ(processor->getTransport().isLooping(), loops);
        EXPECT_EQ(processor.warnings.size(), warnings);
        EXPECT_EQ(keysAt(processor.play(beat), beat / 2), chord);

        const auto saved = processor.save();
        EXPECT_TRUE(StateBlock::read(saved.getData(), saved.getSize()).isValid());
    }
}

TEST(ProcessorState, TheParametersTheHostSeesHoldTheStatesValuesAsSoonAsItIsHandedOver)
{
    TestProcessor original;
    original.set(Ids::globalMotionPower, 1);
    original.set(Ids::globalHumanizeAmount, 0.25);
    original.set(Ids::globalKeysLockType, 3);
    original.set(Ids::bindZone, static_cast<int>(Bind::Zone::mainTrack));
    const auto good = original.save();
    const auto saved = hostValuesOf(original);

    const struct
    {
        const char* what;
        juce::MemoryBlock state;
        bool isAccepted;
    } cases[] {
        { "a whole state", good, true },
        { "a damaged project", withText(good, StateIds::Host::project, "garbage"), true },
        { "another magic",
          [&]
          {
              auto other = good;
              other[3] = 'X';
              return other;
          }(),
          false },
        { "cut short", { good.getData(), good.getSize() / 2 }, false },
    };

    for (const auto& [what, state, isAccepted] : cases)
    {
        SCOPED_TRACE(what);
        TestProcessor processor(RunBy::host);
        moveEveryHostParameterAwayFrom(saved, processor);
        processor.settle();
        const auto before = hostValuesOf(processor);

        processor->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        expectHostValues(processor, isAccepted ? saved : before);

        processor.settle();
        expectHostValues(processor, isAccepted ? saved : before);
    }
}

TEST(ProcessorState, AParameterTheHostMovesBeforeTheRestoreHasRunKeepsTheHostsValue)
{
    TestProcessor original;
    original.addChords({ cMajor });
    original.set(Ids::globalMotionPower, 1);
    original.set(Ids::globalHumanizeAmount, 0.25);
    const auto state = original.save();

    TestProcessor processor(RunBy::host);
    processor->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    processor->getParameterManager().getParameter(Ids::globalMotionPower)->setValueNotifyingHost(0.0f);
    processor.settle();

    EXPECT_EQ(firstChordOf(processor), cMajor);
    EXPECT_EQ(processor.get(Ids::globalMotionPower), 0.0f);
    EXPECT_EQ(processor.get(Ids::globalHumanizeAmount), 0.25f);
    EXPECT_TRUE(processor.project.getGlobalTransform<MotionTransform>().lock()->isBypassed());
}

// A host's write with a block before the handover leaves the handlers' message waiting ahead of the restore, so that
// a write after the handover reaches the song that is about to be replaced; the restored song brings its own settings.
TEST(ProcessorState, WhatTheSongDoesFollowsAHostValueSetBetweenTheHandoverAndTheRestore)
{
    const auto motionOn = [](TestProcessor& song) { song.set(Ids::globalMotionPower, 1); };

    const struct
    {
        const char* id;
        float saved, moved;
        std::function<juce::String(const TestProcessor&)> songSide;
        std::function<void(TestProcessor&)> arrange;
    } cases[] {
        { Ids::globalMotionPower, 1, 0, powerOf<MotionTransform>, {} },
        { Ids::globalMotionArpTiming, 5, 12,
          [](const auto& song) { return propertyOf<Arpeggio::Transform>(song, Arpeggio::Transform::Keys::stepSize); },
          [&](TestProcessor& song)
          {
              motionOn(song);
              song.project.createGlobalTransform<Arpeggio::Transform>({}, Arpeggio::PatternType::up);
          } },
        { Ids::globalMotionExpressionTiming, 4, 0,
          [](const auto& song) { return propertyOf<MotionTransform>(song, LibraryMotion::Keys::resolution); },
          motionOn },
        { Ids::globalHumanizePower, 1, 0, powerOf<Humanize::Transform>, {} },
        { Ids::globalHumanizeType,
          2,
          5,
          [](const auto& song)
          { return juce::String(static_cast<int>(globalOf<Humanize::Transform>(song).getMode())); },
          {} },
        { Ids::globalHumanizeTiming,
          12,
          3,
          [](const auto& song)
          { return juce::String(static_cast<int>(globalOf<Humanize::Transform>(song).getGrid())); },
          {} },
        { Ids::globalHumanizeAmount,
          0.25f,
          0.75f,
          [](const auto& song) { return juce::String(globalOf<Humanize::Transform>(song).getDepth()); },
          {} },
        { Ids::globalKeysLockPower, 1, 0, keysLockOf,
          [](TestProcessor& song)
          {
              selectDMajor(song);
              song.set(Ids::globalKeysLockType, 2);
          } },
        { Ids::globalKeysLockType, 2, 0, keysLockOf,
          [](TestProcessor& song)
          {
              selectDMajor(song);
              song.set(Ids::globalKeysLockPower, 1);
          } },
        { Ids::globalVoiceGroupingPower, 1, 0, powerOf<Voicing::Transform>, {} },
        { Ids::globalVoiceGroupingType,
          10,
          3,
          [](const auto& song) { return juce::String(static_cast<int>(globalOf<Voicing::Transform>(song).getMode())); },
          {} },
        { Ids::bindZone,
          static_cast<float>(Bind::Zone::mainTrack),
          static_cast<float>(Bind::Zone::none),
          [](const auto& song) { return keysText(song->getBindModel().getBoundKeys()); },
          {} },
    };

    for (const auto& [id, saved, moved, songSide, arrange] : cases)
    {
        SCOPED_TRACE(id);
        TestProcessor original;
        original.addChords({ cMajor, gMajor });

        if (arrange)
            arrange(original);

        original.set(id, saved);
        const auto state = original.save();
        const auto sideAsSaved = songSide(original);

        // What the song makes of the moved value when nothing else is going on.
        original.set(id, moved);
        const auto sideAsMoved = songSide(original);
        ASSERT_NE(sideAsMoved, sideAsSaved);

        TestProcessor processor(RunBy::host);
        setAsTheHost(processor, id, saved);
        processor.runBlock();
        handOver(processor, state);
        setAsTheHost(processor, id, moved);
        processor.runBlock();
        processor.settle();

        EXPECT_EQ(processor.get(id), moved);
        EXPECT_EQ(songSide(processor), sideAsMoved);
        EXPECT_EQ(render(processor.master()), render(original.master()));
    }
}

// The host parameters take a state's values on the thread that hands it over, and the rest of it follows on the
// message thread: of two handed over at once, the one that is applied must also be the one whose values they hold. The
// second host hands a state over that is quick to read as soon as the first has begun to set the values of one that is
// slow to read, so that the second, handed over later, could be queued first.
TEST(ProcessorState, OfTwoStatesHandedOverAtOnceOnTwoThreadsOneGivesBothTheHostValuesAndTheSong)
{
    constexpr int rounds = 20;
    constexpr std::size_t muchToRead = 4 << 20;

    TwoInstances instances;
    auto& first = instances.first;
    auto& second = instances.second;

    const auto slowToRead = [&]
    {
        const auto saved = first.save();
        auto tree = StateBlock::read(saved.getData(), saved.getSize());
        tree.setProperty("notes", juce::MemoryBlock(muchToRead, true), nullptr);
        return StateBlock::write(tree);
    }();

    const struct
    {
        juce::MemoryBlock state;
        std::map<juce::String, float> hostValues;
        Keys chord;
    } songs[] { { slowToRead, hostValuesOf(first), firstChordOf(first) },
                { second.save(), hostValuesOf(second), firstChordOf(second) } };
    ASSERT_NE(songs[0].chord, songs[1].chord);

    TestProcessor processor(RunBy::host);
    FirstValueTaken firstValue(processor);
    auto numMixed = 0;

    for (auto round = 0; round < rounds; ++round)
    {
        // Values of neither, so that each handover has all of them to set.
        for (const auto& [id, value] : songs[0].hostValues)
            processor->getParameterManager().getParameter(id)->setValueNotifyingHost(
                (value + songs[1].hostValues.at(id)) / 2.0f);

        firstValue.arm();
        {
            const std::jthread slow([&] { handOver(processor, songs[0].state); });
            const std::jthread quick(
                [&]
                {
                    firstValue.wait();
                    handOver(processor, songs[1].state);
                });
        }

        processor.settle();
        const auto held = hostValuesOf(processor);
        const auto chord = firstChordOf(processor);
        numMixed += std::ranges::none_of(songs, [&](const auto& song)
                                         { return areNear(held, song.hostValues) && chord == song.chord; })
                        ? 1
                        : 0;
    }

    EXPECT_EQ(numMixed, 0) << "rounds of " << rounds << " that ended with the host values and the song of two states";
}

// One handover holds off another until the host parameters have its values: a view that hears of them on the message
// thread must not keep a host's other thread waiting meanwhile.
TEST(ProcessorState, AHandoverOnAnotherThreadDoesNotWaitForAViewHearingOfOneOnTheMessageThread)
{
    constexpr int longerThanAnyHandoverTakesMs = 10000;

    TestProcessor source;
    source.set(Ids::globalMotionPower, 1.0f);
    const auto motionOn = source.save();
    source.set(Ids::globalMotionPower, 0.0f);
    const auto motionOff = source.save();

    TestProcessor processor(RunBy::host);
    auto& parameters = processor->getParameterManager();

    juce::WaitableEvent otherReturned;
    auto returnedWhileTheViewWaited = false;
    std::jthread other;
    BusyView view;
    view.onChange = [&]
    {
        other = std::jthread(
            [&]
            {
                handOver(processor, motionOff);
                otherReturned.signal();
            });
        returnedWhileTheViewWaited = otherReturned.wait(longerThanAnyHandoverTakesMs);
    };
    parameters.addListener(Ids::globalMotionPower, &view);

    handOver(processor, motionOn);
    EXPECT_TRUE(pumpUntil([&] { return other.joinable(); }));
    other.join();
    parameters.removeListener(Ids::globalMotionPower, &view);
    EXPECT_TRUE(returnedWhileTheViewWaited);

    processor.settle();
    EXPECT_EQ(processor.get(Ids::globalMotionPower), 0.0f);
    EXPECT_EQ(powerOf<MotionTransform>(processor), "bypassed");
}

// The host parameters take a state's values on the thread that hands it over, before its song is applied: a save that
// another thread's handover overtakes must not keep the song it has read with the values of that state. On the
// message thread each save is overtaken by a handover that runs to its end as the save begins to write; a host's own
// thread saves while another hands a state over at the same moment.
TEST(ProcessorState, ASaveThatAHandoverOnAnotherThreadOvertakesHoldsTheHostValuesAndTheSongOfOneState)
{
    constexpr int roundsEachWay = 10;

    TwoInstances instances;
    auto& first = instances.first;
    auto& second = instances.second;

    const struct Song
    {
        juce::MemoryBlock state;
        std::map<juce::String, float> hostValues;
        Keys chord;
    } songs[] { { first.save(), hostValuesOf(first), firstChordOf(first) },
                { second.save(), hostValuesOf(second), firstChordOf(second) } };
    ASSERT_NE(songs[0].chord, songs[1].chord);

    TestProcessor processor(RunBy::host);
    TestProcessor reader(RunBy::host);
    SaveBegins saveBegins(processor->getParameterManager().getState());

    const auto saveOnTheMessageThread = [&](const juce::MemoryBlock& handedOver)
    {
        saveBegins.arm([&] { const std::jthread otherHost([&] { handOver(processor, handedOver); }); });
        auto saved = processor.save();
        EXPECT_FALSE(saveBegins.isArmed()) << "the save wrote no onboarding flag";
        return saved;
    };

    const auto saveOnAHostsThread = [&](const juce::MemoryBlock& handedOver)
    {
        juce::MemoryBlock saved;
        std::atomic<int> numReturned = 0;
        std::latch start(2);
        const std::jthread host(
            [&]
            {
                start.arrive_and_wait();
                processor->getStateInformation(saved);
                ++numReturned;
            });
        const std::jthread otherHost(
            [&]
            {
                start.arrive_and_wait();
                handOver(processor, handedOver);
                ++numReturned;
            });
        EXPECT_TRUE(pumpUntil([&] { return numReturned == 2; })) << "the save or the handover never ended";
        return saved;
    };

    const struct
    {
        const char* thread;
        std::function<juce::MemoryBlock(const juce::MemoryBlock&)> saveWhileHandingOver;
    } ways[] { { "the message thread", saveOnTheMessageThread }, { "a host's own thread", saveOnAHostsThread } };

    for (const auto& [thread, saveWhileHandingOver] : ways)
    {
        auto numMixed = 0;

        for (auto round = 0; round < roundsEachWay; ++round)
        {
            const auto& held = songs[round % 2];
            const auto& handedOver = songs[(round + 1) % 2];
            processor.restore(held.state);
            reader.restore(saveWhileHandingOver(handedOver.state));

            const auto values = hostValuesOf(reader);
            const auto chord = firstChordOf(reader);
            numMixed += std::ranges::none_of(songs, [&](const Song& song)
                                             { return areNear(values, song.hostValues) && chord == song.chord; })
                            ? 1
                            : 0;
            processor.settle();
        }

        EXPECT_EQ(numMixed, 0) << "saves on " << thread << " of " << roundsEachWay
                               << " that held the host values and the song of two states";
    }
}

// JUCE tells the host of an edit and of a gesture's end while it holds the parameter's lock, and a host may save in
// that callback, for an undo snapshot, while another of its threads hands a state over, which needs that lock to give
// the parameter the state's value. Neither may wait for the other for ever, whichever gets there first, and each save
// holds the song of one state with the host values that the host last set: the one before the handover, with the
// edit, or the one handed over, with the edit when the host made it after the handover had set the parameter. A round
// that hangs ends the tests, since its threads can never be joined.
TEST(ProcessorState, AHostSavingInItsCallbackOfAParameterAndAHandoverOnAnotherThreadBothReturn)
{
    constexpr int roundsEachWay = 15;
    constexpr float editedType = 7.0f;
    const auto* const edited = Ids::globalVoiceGroupingType;

    TwoInstances instances;
    auto& first = instances.first;
    auto& second = instances.second;

    const auto before = first.save();
    auto valuesBefore = hostValuesOf(first);
    const auto& parameter = *first->getParameterManager().getParameter(edited);
    valuesBefore[parameter.getParameterID()] = parameter.convertTo0to1(editedType);

    auto valuesHandedOverAndEdited = hostValuesOf(second);
    valuesHandedOverAndEdited[parameter.getParameterID()] = parameter.convertTo0to1(editedType);

    const struct Song
    {
        std::map<juce::String, float> hostValues;
        Keys chord;
    } songs[] { { valuesBefore, firstChordOf(first) },
                { hostValuesOf(second), firstChordOf(second) },
                { valuesHandedOverAndEdited, firstChordOf(second) } };
    const auto handedOver = second.save();
    ASSERT_NE(songs[0].chord, songs[1].chord);
    ASSERT_NE(first.get(edited), editedType);
    ASSERT_NE(second.get(edited), editedType);

    using Host = HostThatSavesInItsCallback;

    const struct
    {
        Host::Callback callback;
        Host::First first;
        const char* name;
    } ways[] {
        { Host::Callback::edit, Host::First::edit, "an edit, there first" },
        { Host::Callback::edit, Host::First::handover, "an edit, the handover there first" },
        { Host::Callback::gestureEnd, Host::First::edit, "a gesture's end, there first" },
        { Host::Callback::gestureEnd, Host::First::handover, "a gesture's end, the handover there first" },
    };

    // The VST3 wrapper hears nothing of a handover on a host's thread; the others hear of its values from the loop.
    for (const auto runBy : { RunBy::host, RunBy::vst2Host })
    {
        const auto* const wrapper = runBy == RunBy::host ? "VST3" : "VST2";
        SCOPED_TRACE(wrapper);
        TestProcessor processor(runBy);
        TestProcessor reader(runBy);
        Host host(*processor, edited);

        for (const auto& [callback, firstThere, name] : ways)
        {
            auto numMixed = 0, numUnsaved = 0;

            for (auto round = 0; round < roundsEachWay; ++round)
            {
                processor.restore(before);

                if (!host.meet(callback, firstThere, editedType, handedOver))
                {
                    std::fprintf(stderr,
                                 "\nA save in the host's callback of %s and a handover still wait for each other "
                                 "in round %d, %s\n",
                                 name, round, wrapper);
                    std::fflush(stderr);
                    std::abort();
                }

                processor.settle();

                if (!host.saved.has_value())
                {
                    ++numUnsaved;
                    continue;
                }

                reader.restore(*host.saved);
                const auto values = hostValuesOf(reader);
                const auto chord = firstChordOf(reader);
                numMixed += std::ranges::none_of(songs, [&](const Song& song)
                                                 { return areNear(values, song.hostValues) && chord == song.chord; })
                                ? 1
                                : 0;
                const auto& afterBoth = firstThere == Host::First::edit ? songs[1] : songs[2];
                EXPECT_TRUE(areNear(hostValuesOf(processor), afterBoth.hostValues)) << name << ", round " << round;
                EXPECT_EQ(firstChordOf(processor), songs[1].chord) << name << ", round " << round;
            }

            EXPECT_EQ(numUnsaved, 0) << name;
            EXPECT_EQ(numMixed, 0) << "saves in the callback of " << name << ", of " << roundsEachWay
                                   << " that held the host values and the song of two states";
        }
    }
}

TEST(ProcessorState, OfTwoStatesHandedOverInQuickSuccessionTheSecondHolds)
{
    TestProcessor first;
    first.addChords({ cMajor });
    first.set(Ids::chordSetSemitones, 5);
    const auto firstState = first.save();

    TestProcessor second;
    second.addChords({ gMajor });
    second.set(Ids::chordSetSemitones, 3);
    second.set(Ids::globalHumanizeAmount, 0.25);
    ASSERT_TRUE(second->getPresetManager().savePreset(getUserPresetsFolder().getChildFile("Mine.o3p"),
                                                      PresetManager::MakeCurrent::yes));

    // It names "bind_zone" once more as a host parameter, and again where a hidden one would be. Its restore runs
    // after both handovers, and must take neither for the host's.
    const auto secondState = [&]
    {
        constexpr auto mainTrack = static_cast<int>(Bind::Zone::mainTrack);
        namespace Host = StateIds::HostParameter;
        namespace Hidden = StateIds::HiddenParameter;
        const auto saved = second.save();
        auto tree = StateBlock::read(saved.getData(), saved.getSize());
        tree.appendChild({ Host::root, { { Host::name, Ids::bindZone }, { Host::value, mainTrack } } }, nullptr);
        tree.appendChild({ Hidden::root, { { Hidden::name, Ids::bindZone }, { Hidden::value, mainTrack } } }, nullptr);
        return StateBlock::write(tree);
    }();

    TestProcessor processor(RunBy::host);

    for (const auto* state : { &firstState, &secondState })
        processor->setStateInformation(state->getData(), static_cast<int>(state->getSize()));

    const HostEars host(*processor);
    processor.settle();
    EXPECT_EQ(host.numChanges, 0) << "values reported to the host";
    EXPECT_EQ(firstChordOf(processor), gMajor);
    EXPECT_EQ(processor.get(Ids::chordSetSemitones), 3.0f);
    EXPECT_EQ(processor->getPresetManager().getCurrentPreset().name, "Mine");
    expectHostValues(processor, hostValuesOf(second));
}

TEST(ProcessorState, AFailedRestoreKeepsTheBindingsOfTheDocumentItKeptAndDropsThoseOfOneItReplaced)
{
    const struct
    {
        const char* what;
        juce::Identifier damagedText;
        bool staysBound;
    } cases[] {
        { "damaged project", StateIds::Host::project, true },
        { "damaged engines", StateIds::Host::playback, false },
    };

    for (const auto& [what, damagedText, staysBound] : cases)
    {
        SCOPED_TRACE(what);
        TestProcessor processor;
        processor.addChords({ aMinor, gMajor });
        processor.set(Ids::bindZone, static_cast<int>(Bind::Zone::mainTrack));
        auto& child = processor.addTrack();
        const auto childUid = child.getUid();
        processor.addFollower(child, 0.0, 2 * bar);

        // Saved before the binding, so that the replacing project has the child track, under its uid, unbound.
        const auto state = withText(processor.save(), damagedText, "garbage");
        processor->getBindModel().bindChildTrack(childUid);
        processor.restore(state);

        ASSERT_EQ(processor.warnings.size(), 1);
        ASSERT_NE(processor->getMainArrangement()->getTrack(childUid), nullptr);
        EXPECT_EQ(processor->getBindModel().isChildTrackBound(childUid), staysBound);

        const auto& snapshot = processor->getBindModel().getSnapshots().read();
        ASSERT_FALSE(snapshot.entries.empty());
        EXPECT_EQ(snapshot.getChildTrackSlices(0)->slices.contains(childUid), staysBound);
    }
}

TEST(ProcessorState, TakesTheLaterOfTwoMainArrangementsAndCompletesTheProject)
{
    UndoManager history;
    Project odd(history);
    odd.createArrangement({ .name = "Earlier", .identifier = "arrange" }, {});
    const auto laterUid = odd.createArrangement({ .name = "Later", .identifier = "arrange" }, {})->getUid();

    TestProcessor processor;
    processor.restore(
        withText(makeState(), StateIds::Host::project, juce::String(PropertyArchive::toJson(odd.serialize()))));

    EXPECT_EQ(processor->getMainArrangement()->getUid(), laterUid);
    EXPECT_NE(processor->getMainArrangement()->getMasterTrack(), nullptr);
    EXPECT_EQ(processor->getAnalyseArrangement()->getMasterTrack()->getName(), "Analyse Track");
    EXPECT_EQ(processor.project.getGlobalTransformUids().size(), 3u);
}

TEST(ProcessorState, InAHostTheHostsTempoAndSignatureOutrankTheSavedOnes)
{
    TestProcessor original;
    original.set(Ids::bpm, 90);
    const auto state = original.save();

    TestProcessor beforeAnyBlock(RunBy::host, TestProcessor::Start::unprepared);
    beforeAnyBlock.restore(state);
    EXPECT_EQ(beforeAnyBlock.get(Ids::bpm), 90.0f);

    TestProcessor hosted(RunBy::host);
    hosted.host.position.setBpm(140.0);
    hosted.host.position.setTimeSignature(juce::AudioPlayHead::TimeSignature { 6, 8 });
    hosted.settle();
    hosted.restore(state);

    EXPECT_EQ(hosted.get(Ids::bpm), 140.0f);
    EXPECT_EQ(hosted.get(Ids::timeSignatureNumerator), 6.0f);
    EXPECT_EQ(hosted.get(Ids::timeSignatureDenominator), 3.0f);
}

TEST(ProcessorState, APresetLeavesAutoSyncAloneAndClosesTheSuggestPanel)
{
    TestProcessor processor;
    auto& presets = processor->getPresetManager();
    const auto file = getUserPresetsFolder().getChildFile("Mine.o3p");

    processor.addChords({ gMajor });
    processor.set(Ids::suggestOpen, 1);
    ASSERT_TRUE(presets.savePreset(file, PresetManager::MakeCurrent::yes));

    TestProcessor other(RunBy::standalone, TestProcessor::Start::unprepared);
    other.set(Ids::autoSync, 0);
    ASSERT_TRUE(other->getPresetManager().loadPreset(presets.makePreset(file), PresetManager::Load::direct));
    other.settle();

    EXPECT_EQ(firstChordOf(other), gMajor);
    EXPECT_EQ(other.get(Ids::autoSync), 0.0f);
    EXPECT_EQ(other.get(Ids::suggestOpen), 0.0f);
    EXPECT_EQ(other->getPresetManager().getCurrentPreset().name, "Mine");
}

TEST(ProcessorState, ANewSessionIsEmptyAndFollowsThePreferences)
{
    installDefaultSound();
    TestProcessor processor;
    processor.addChords({ cMajor });
    processor->getTransport().start();
    processor.run(beat);
    processor->getPreferences().set(Ids::defaultVelocity, 64);

    for (const auto noSound : { true, false })
    {
        processor->getPreferences().set(Ids::defaultInstrumentNoSound, noSound);
        processor->resetToDefaultState();
        processor.settle();
        EXPECT_EQ(mainEngineOf(processor).getInstrumentId(), noSound ? "" : "ORVANTA3-INTERNAL-41");
    }

    EXPECT_EQ(firstChordOf(processor), Keys {});
    EXPECT_EQ(processor.get(Ids::defaultVelocity), 64.0f);
    EXPECT_FALSE(processor->getTransport().isPlaying());
    EXPECT_NEAR(processor->getTransport().getPositionInQuarterNotes(), 0.0, 0.001);

    // This one's built-in default state was taken without a sound.
    processor->getPreferences().set(Ids::defaultInstrumentNoSound, true);
    TestProcessor silent;
    EXPECT_EQ(mainEngineOf(silent).getInstrumentId(), "");
    silent->getPreferences().set(Ids::defaultInstrumentNoSound, false);
    silent->resetToDefaultState();
    silent.settle();
    EXPECT_EQ(mainEngineOf(silent).getInstrumentId(), "ORVANTA3-INTERNAL-41");
}

TEST(ProcessorState, TheUsersDefaultStateStartsEveryInstanceAndSessionUntilDeleted)
{
    TestProcessor author;
    author.addChords({ gMajor });
    ASSERT_TRUE(author->saveDefaultStatePreset());

    TestProcessor processor;
    EXPECT_EQ(firstChordOf(processor), gMajor);
    EXPECT_EQ(processor->getPresetManager().getCurrentPreset().name, "No Preset");

    processor.addChord(cMajor, bar, bar);
    processor->resetToDefaultState();
    processor.settle();
    EXPECT_EQ(render(processor.master()), render(author.master()));

    EXPECT_TRUE(processor->deleteDefaultStateFile());
    processor->resetToDefaultState();
    processor.settle();
    EXPECT_EQ(firstChordOf(processor), Keys {});
}
} // namespace Orvanta::Plugin

namespace Orvanta::Plugin
{
namespace
{
/** The threads of a host that hand states over, some of them inside the host's callback of an edit of a parameter, as
    a host that loads a program when a parameter moves does: JUCE holds that parameter's lock meanwhile. Each thread
    that is not first waits, inside the callback or the handover of the one before it, until that one is there. */
class HostThatHandsOverInItsCallbacks final : private juce::AudioProcessorListener
{
public:
    /** One thread: it edits the parameter and hands its state over inside its callback of the edit, or, without a
        parameter, hands it over plainly. */
    struct Role
    {
        const char* parameterId = nullptr;
        juce::MemoryBlock state;
    };

    explicit HostThatHandsOverInItsCallbacks(PluginAudioProcessor& processorToHost) : processor(processorToHost)
    {
        processor.addListener(this);
    }

    ~HostThatHandsOverInItsCallbacks() override { processor.removeListener(this); }

    /** Runs the roles on threads of their own, each after the one before it has got where it waits, and returns the
        host values that each read back once its own call had returned. False when they still wait for each other
        after a while longer than any round takes. */
    [[nodiscard]] bool run(const std::vector<Role>& rolesInOrder, std::vector<std::map<juce::String, float>>& readBack)
    {
        constexpr auto longerThanAnyRoundTakes = std::chrono::seconds(30);

        roles = rolesInOrder;
        readBack.assign(roles.size(), {});
        arrived = std::vector<std::unique_ptr<juce::WaitableEvent>>(roles.size());

        for (auto& event : arrived)
            event = std::make_unique<juce::WaitableEvent>(true);

        numReturned = 0;
        std::vector<std::thread> threads;
        const auto started = std::chrono::steady_clock::now();

        for (std::size_t index = 0; index < roles.size(); ++index)
            threads.emplace_back(
                [this, index, &readBack]
                {
                    ownIndex = static_cast<int>(index);

                    if (index > 0 && !arrived[index - 1]->wait(longestWaitForTheOtherMs))
                        ++numWaitsThatTimedOut;

                    if (const auto* id = roles[index].parameterId)
                    {
                        auto& parameter = *processor.getParameters()[indexOf(id)];
                        parameter.setValueNotifyingHost(parameter.getValue() < 0.5f ? 1.0f : 0.0f);
                    }
                    else
                    {
                        handOver(index);
                    }

                    // Read back before the next thread may begin to change them. A handover that tells the host
                    // nothing on its own thread has been where it waits once it returns.
                    readBack[index] = valuesOf(processor);
                    arrive(index);
                    ++numReturned;
                });

        const auto allReturned = pumpUntil([&] { return numReturned == roles.size(); }, longerThanAnyRoundTakes);
        longestRoundMs =
            std::max(longestRoundMs,
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());

        if (allReturned)
            for (auto& thread : threads)
                thread.join();
        else
            for (auto& thread : threads)
                thread.detach();

        return allReturned;
    }

    /** Waits for a thread that should have got there, which never happen where each gets where it waits. */
    std::atomic<int> numWaitsThatTimedOut = 0;

    /** From the first thread's start to the last one's return, of every round run so far. A handover that waits,
        even for a while only, shows here, long before the waits above give up. */
    double longestRoundMs = 0.0;

private:
    static constexpr int longestWaitForTheOtherMs = 5000;
    static inline thread_local int ownIndex = -1;

    static std::map<juce::String, float> valuesOf(const juce::AudioProcessor& processor)
    {
        std::map<juce::String, float> values;

        for (auto* parameter : processor.getParameters())
            if (const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter))
                values[withId->paramID] = parameter->getValue();

        return values;
    }

    int indexOf(const char* id) const
    {
        for (auto* parameter : processor.getParameters())
            if (const auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameter);
                withId != nullptr && withId->paramID == id)
                return parameter->getParameterIndex();

        return -1;
    }

    void handOver(std::size_t index)
    {
        const auto& state = roles[index].state;
        processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    }

    /** A thread is where it waits once it is inside its callback of its edit, about to hand over, once the handover
        it makes tells the host of a parameter that is no later thread's, holding that one's lock, or once it returns.
     */
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override
    {
        if (ownIndex < 0)
            return;

        const auto own = static_cast<std::size_t>(ownIndex);
        const auto& role = roles[own];

        if (role.parameterId != nullptr && index == indexOf(role.parameterId) && !isHandingOver)
        {
            const juce::ScopedValueSetter handing(isHandingOver, true);
            arriveAndWaitForTheNext(own);
            handOver(own);
            return;
        }

        if (isHandingOver || role.parameterId == nullptr)
            if (std::ranges::none_of(roles, [&](const Role& other)
                                     { return other.parameterId != nullptr && indexOf(other.parameterId) == index; }))
                arriveAndWaitForTheNext(own);
    }

    void arrive(std::size_t own) { arrived[own]->signal(); }

    void arriveAndWaitForTheNext(std::size_t own)
    {
        if (arrived[own]->wait(0))
            return;

        arrive(own);

        // The next thread needs this one to stay here until it is where it waits.
        if (own + 1 < roles.size() && !arrived[own + 1]->wait(longestWaitForTheOtherMs))
            ++numWaitsThatTimedOut;
    }

    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    std::vector<Role> roles;
    std::vector<std::unique_ptr<juce::WaitableEvent>> arrived;
    std::atomic<std::size_t> numReturned = 0;
    static inline thread_local bool isHandingOver = false;
};

/** Each round of handovers ends within a second, its threads all returned, however they meet. The thread sanitizer
    slows a round some tenfold. */
constexpr double mostMsARoundTakes = Testing::underThreadSanitizer ? 3000.0 : 1000.0;

struct HandedOverSong
{
    juce::MemoryBlock state;
    std::map<juce::String, float> hostValues;
    Keys chord;
};

HandedOverSong songOf(const TestProcessor& instance)
{
    return { instance.save(), hostValuesOf(instance), firstChordOf(instance) };
}

bool isOneOf(const std::vector<HandedOverSong>& songs, const std::map<juce::String, float>& values,
             std::optional<Keys> chord = {})
{
    return std::ranges::any_of(songs, [&](const HandedOverSong& song)
                               { return areNear(values, song.hostValues) && (!chord || *chord == song.chord); });
}

/** Values of none of the songs, so that each handover has all of them to set and tells the host of each. */
void setHostValuesBetween(TestProcessor& processor, const HandedOverSong& one, const HandedOverSong& other)
{
    for (const auto& [id, value] : one.hostValues)
        processor->getParameterManager().getParameter(id)->setValueNotifyingHost((value + other.hostValues.at(id))
                                                                                 / 2.0f);
    processor.settle();
}
} // namespace

// A host that hands a state over inside its callback of a parameter's edit holds that parameter's lock, which another
// thread's handover needs to tell the host of the parameter's new value. Whichever gets there first, both return, and
// what each reads back after its call, what the processor holds and what it plays are one state's, whole.
TEST(ProcessorState, HandoversOnTwoThreadsOneInsideTheHostsCallbackOfAParameterBothReturnWithOneStateWhole)
{
    // The thread sanitizer slows each round some tenfold and looks for races, which fewer rounds show as well; the
    // build without it looks for the waits.
    constexpr int roundsEachWay = Testing::underThreadSanitizer ? 10 : 50;

    TwoInstances instances;
    const std::vector songs { songOf(instances.first), songOf(instances.second) };
    ASSERT_NE(songs[0].chord, songs[1].chord);

    // The VST3 wrapper hears nothing of a handover on a host's thread; the others hear of its values from the loop.
    for (const auto runBy : { RunBy::host, RunBy::vst2Host })
    {
        const auto* const wrapper = runBy == RunBy::host ? "VST3" : "VST2";
        SCOPED_TRACE(wrapper);
        TestProcessor processor(runBy);
        HostThatHandsOverInItsCallbacks host(*processor);

        for (const auto* parameterId : { Ids::globalVoiceGroupingType, Ids::globalHumanizeAmount })
        {
            for (const auto insideTheCallbackFirst : { true, false })
            {
                const auto way = juce::String(parameterId)
                                 + (insideTheCallbackFirst ? ", the callback first" : ", the plain handover first");
                SCOPED_TRACE(way);
                auto numWhole = 0;

                for (auto round = 0; round < roundsEachWay; ++round)
                {
                    setHostValuesBetween(processor, songs[0], songs[1]);
                    const HostThatHandsOverInItsCallbacks::Role inside { parameterId, songs[0].state };
                    const HostThatHandsOverInItsCallbacks::Role plain { nullptr, songs[1].state };
                    std::vector<std::map<juce::String, float>> readBack;

                    if (!host.run(insideTheCallbackFirst ? std::vector { inside, plain }
                                                         : std::vector { plain, inside },
                                  readBack))
                    {
                        std::fprintf(stderr, "\nTwo handovers still wait for each other, %s, round %d, %s\n",
                                     way.toRawUTF8(), round, wrapper);
                        std::fflush(stderr);
                        std::abort();
                    }

                    processor.settle();
                    numWhole +=
                        std::ranges::all_of(readBack, [&](const auto& values) { return isOneOf(songs, values); })
                                && isOneOf(songs, hostValuesOf(processor), firstChordOf(processor))
                            ? 1
                            : 0;
                }

                EXPECT_EQ(numWhole, roundsEachWay) << "rounds that ended with one state whole";
            }
        }

        EXPECT_EQ(host.numWaitsThatTimedOut, 0) << "threads that never got where the next waited for them";
        EXPECT_LT(host.longestRoundMs, mostMsARoundTakes) << "the longest round";
    }
}

TEST(ProcessorState, HandoversOnThreeThreadsTwoInsideTheHostsCallbacksOfParametersAllReturnWithOneStateWhole)
{
    TwoInstances instances;
    TestProcessor third;
    third.addChords({ aMinor });
    third.set(Ids::globalHumanizeAmount, 0.75);
    const std::vector songs { songOf(instances.first), songOf(instances.second), songOf(third) };

    for (const auto runBy : { RunBy::host, RunBy::vst2Host })
    {
        const auto* const wrapper = runBy == RunBy::host ? "VST3" : "VST2";
        SCOPED_TRACE(wrapper);
        TestProcessor processor(runBy);
        setHostValuesBetween(processor, songs[0], songs[1]);
        HostThatHandsOverInItsCallbacks host(*processor);
        std::vector<std::map<juce::String, float>> readBack;

        ASSERT_TRUE(host.run({ { Ids::globalVoiceGroupingType, songs[0].state },
                               { nullptr, songs[1].state },
                               { Ids::globalHumanizeAmount, songs[2].state } },
                             readBack))
            << "three handovers still wait for each other";

        processor.settle();

        // What each thread reads back is one state's whole, but for the parameters that the host's other threads
        // edit themselves: the first and the last thread run at once, and the last edits the humanize amount before
        // it hands its state over, which the first may read back as the host's own write, no state's.
        const auto withoutTheEditsOfOthers = [](std::map<juce::String, float> values, const char* ownEdit)
        {
            for (const auto* id : { Ids::globalVoiceGroupingType, Ids::globalHumanizeAmount })
                if (ownEdit == nullptr || juce::String(id) != ownEdit)
                    values.erase(id);

            return values;
        };

        for (const auto& [values, ownEdit] : { std::pair { readBack[0], Ids::globalVoiceGroupingType },
                                               std::pair { readBack[1], static_cast<const char*>(nullptr) },
                                               std::pair { readBack[2], Ids::globalHumanizeAmount } })
            EXPECT_TRUE(std::ranges::any_of(songs,
                                            [&](const HandedOverSong& song) {
                                                return areNear(withoutTheEditsOfOthers(values, ownEdit),
                                                               withoutTheEditsOfOthers(song.hostValues, ownEdit));
                                            }));

        EXPECT_TRUE(isOneOf(songs, hostValuesOf(processor), firstChordOf(processor)));
        EXPECT_EQ(host.numWaitsThatTimedOut, 0);
        EXPECT_LT(host.longestRoundMs, mostMsARoundTakes);
    }
}
} // namespace Orvanta::Plugin

namespace Orvanta::Plugin
{
namespace
{
/** A host that, once a handover has told it of one parameter's value, sets that parameter to a value of its own,
    reads it back and saves, all inside that callback, before the handover has told it of the rest. */
class HostThatSetsAParameterDuringAHandover final : private juce::AudioProcessorListener
{
public:
    explicit HostThatSetsAParameterDuringAHandover(PluginAudioProcessor& processorToHost) : processor(processorToHost)
    {
        processor.addListener(this);
    }

    ~HostThatSetsAParameterDuringAHandover() override { processor.removeListener(this); }

    void arm(juce::AudioProcessorParameter& parameterToSet, float normalised)
    {
        parameter = &parameterToSet;
        ownValue = normalised;
        saved.reset();
    }

    std::optional<juce::MemoryBlock> saved;
    float readBack = -1.0f;

private:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override
    {
        if (parameter == nullptr || index != parameter->getParameterIndex())
            return;

        auto* const set = std::exchange(parameter, nullptr);
        set->setValueNotifyingHost(ownValue);
        readBack = set->getValue();

        juce::MemoryBlock state;
        processor.getStateInformation(state);
        saved = std::move(state);
    }

    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    juce::AudioProcessorParameter* parameter = nullptr;
    float ownValue = 0.0f;
};
} // namespace

// A handover gives the host parameters the state's values and then tells the host of each. A value that the host sets
// once the handover has given that parameter its own is the host's last word, and a save holds it; the rest of the
// save is the state being handed over.
TEST(ProcessorState, AHostValueSetDuringAHandoverAfterItGaveThatParameterItsValueIsSaved)
{
    constexpr int roundsEachParameter = 20;

    TwoInstances instances;
    const auto handedOver = songOf(instances.second);

    TestProcessor processor(RunBy::host);
    HostThatSetsAParameterDuringAHandover host(*processor);
    auto& parameters = processor->getParameterManager();

    const auto projectTextOf = [](const juce::MemoryBlock& state)
    {
        return StateBlock::read(state.getData(), state.getSize())
            .getChildWithName(StateIds::Host::sequencer)[StateIds::Host::project]
            .toString();
    };

    /** The normalised values of the host parameters that a saved state holds. */
    const auto hostValuesIn = [&](const juce::MemoryBlock& state)
    {
        namespace Host = StateIds::HostParameter;
        std::map<juce::String, float> values;

        for (const auto& child : StateBlock::read(state.getData(), state.getSize()))
            if (const auto* saved =
                    child.hasType(Host::root) ? parameters.getParameter(child[Host::name].toString()) : nullptr)
                values.try_emplace(child[Host::name].toString(),
                                   saved->convertTo0to1(static_cast<float>(child[Host::value])));

        return values;
    };

    for (const auto& [id, value] : handedOver.hostValues)
    {
        SCOPED_TRACE(id);
        auto& parameter = *parameters.getParameter(id);
        const auto hostsOwn = value < 0.5f ? 1.0f : 0.0f;
        auto expected = handedOver.hostValues;
        expected[id] = hostsOwn;
        auto numHeld = 0;

        for (auto round = 0; round < roundsEachParameter; ++round)
        {
            moveEveryHostParameterAwayFrom(handedOver.hostValues, processor);
            host.arm(parameter, hostsOwn);
            handOver(processor, handedOver.state);
            ASSERT_TRUE(host.saved.has_value()) << "the handover never told the host of the parameter";
            EXPECT_EQ(host.readBack, hostsOwn);
            numHeld += areNear(hostValuesIn(*host.saved), expected)
                               && projectTextOf(*host.saved) == projectTextOf(handedOver.state)
                           ? 1
                           : 0;
        }

        EXPECT_EQ(numHeld, roundsEachParameter) << "saves that held the host's value and the rest of the state";

        processor.settle();
        EXPECT_NEAR(parameter.getValue(), hostsOwn, 1.0e-6f) << "the host's value holds after the restore";
    }
}
} // namespace Orvanta::Plugin

namespace Orvanta::Plugin
{
namespace
{
/** Longer than a save off the message thread takes by far, and shorter than any wait for the message thread that gives
    up: a thread that the message thread waits for while a save runs must be back by then. */
constexpr int longestWaitForTheSaveMs = 2000;

/** A chord on the main track and a phrase on another, which a change moves together, in one step, a beat later or
    back: a save holds both where they were or both where they went. */
class TwoClipsThatMoveTogether
{
public:
    explicit TwoClipsThatMoveTogether(TestProcessor& processorToChange)
        : processor(processorToChange),
          chord(processor.addChords({ cMajor }).front()),
          other(processor.addTrack()),
          phrase(processor.addPhrase(other, 0.0, bar, { { 0.0, 48, bar } }))
    {
        processor.settle();
    }

    /** Moves the chord, runs `meanwhile`, then moves the phrase. */
    void change(const std::function<void()>& meanwhile = {})
    {
        const auto to = processor.master().getClipStart(chord) == 0.0 ? beat : 0.0;
        const UndoManager::ScopedTransaction step(processor->getUndoManager(), "Move both");
        processor.master().setClipStart(chord, to, {});

        if (meanwhile)
            meanwhile();

        other.setClipStart(phrase, to, {});
    }

private:
    TestProcessor& processor;
    const Uid chord;
    Track& other;
    const Uid phrase;
};

/** Saves on a thread of the host's, which this one waits for as long as the save takes. */
juce::MemoryBlock saveOnAHostsThread(const TestProcessor& processor)
{
    juce::MemoryBlock saved;
    std::thread([&] { processor->getStateInformation(saved); }).join();
    return saved;
}
} // namespace

// A host saves inside its callback of an edit on a thread of its own while the message thread is busy, and its audio
// thread delivers automation of the same parameter as JUCE's wrappers do, which takes the parameter's lock. The
// message thread stays busy until that block has returned: a save that waited for it would keep the block waiting.
TEST(ProcessorState, AHostsSaveInItsCallbackOfAnEditKeepsNoAudioBlockWaitingWhileTheMessageThreadIsBusy)
{
    constexpr int rounds = 5;

    TestProcessor processor(RunBy::host);
    processor.addChords({ cMajor });
    processor.settle();
    HostThatSavesInItsCallbackOfAnEdit host(*processor);
    auto& parameter = *processor->getParameterManager().getParameter(Ids::globalHumanizeAmount);

    for (auto round = 0; round < rounds; ++round)
    {
        juce::WaitableEvent blockReturned;

        {
            const auto threads = saveInACallbackBesideABlock(processor, host, parameter, round, longestWaitForTheSaveMs,
                                                             [&](double) { blockReturned.signal(); });
            EXPECT_TRUE(blockReturned.wait(longestWaitForTheSaveMs))
                << "the audio block waited for the save, which waited for the message thread, round " << round;
        }

        processor.settle();
    }
}

// A host's worker saves while it holds a lock of the host's that the host's message thread, which is also ours, wants
// before it runs its loop again: the message thread gets it once the save is done, without running its loop.
TEST(ProcessorState, AHostsWorkerThatSavesHoldingALockOfTheHostsKeepsTheMessageThreadWaitingOnlyForTheSave)
{
    constexpr int rounds = 5;

    TestProcessor processor(RunBy::host);
    processor.addChords({ cMajor });
    processor.settle();

    for (auto round = 0; round < rounds; ++round)
    {
        std::mutex hostsLock;
        juce::WaitableEvent holding;
        juce::MemoryBlock saved;

        std::thread worker(
            [&]
            {
                const std::scoped_lock held(hostsLock);
                holding.signal();
                processor->getStateInformation(saved);
            });

        ASSERT_TRUE(holding.wait(longestWaitForTheSaveMs * 5));
        // As the host's message thread takes it, trying until it is free: no timed wait, which the thread sanitizer
        // cannot follow.
        const auto isGot = [&]
        {
            for (const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(longestWaitForTheSaveMs);
                 std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(std::chrono::milliseconds(1)))
                if (hostsLock.try_lock())
                    return true;

            return false;
        }();
        EXPECT_TRUE(isGot) << "the host's message thread waited for the save, which waited for it, round " << round;

        if (isGot)
            hostsLock.unlock();

        worker.join();
        EXPECT_EQ(firstChordOf(processor), cMajor);
        EXPECT_FALSE(projectTextOf(saved).isEmpty());
    }
}

// The message thread is held in the middle of a change, between its two halves, until a save on a host's thread has
// returned: the save holds the song before the change, whole. Once the change has returned, a save there holds the
// song after it, also before the message loop runs again.
TEST(ProcessorState, ASaveOnAHostsThreadHoldsTheSongBeforeOrAfterAChangeNeverAMix)
{
    constexpr int rounds = 5;

    TestProcessor processor(RunBy::host);
    TwoClipsThatMoveTogether song(processor);

    for (auto round = 0; round < rounds; ++round)
    {
        const auto before = projectTextOf(processor.save());
        juce::MemoryBlock meanwhile;
        song.change([&] { meanwhile = saveOnAHostsThread(processor); });
        const auto afterwards = saveOnAHostsThread(processor);
        const auto after = projectTextOf(processor.save());
        ASSERT_NE(before, after);

        const auto songOf = [&](const juce::MemoryBlock& saved)
        {
            const auto text = projectTextOf(saved);
            return text == before ? "before" : text == after ? "after" : "a mix";
        };

        EXPECT_STREQ(songOf(meanwhile), "before") << "saved during the change, round " << round;
        EXPECT_STREQ(songOf(afterwards), "after") << "saved once it had returned, round " << round;
        processor.settle();
    }
}

// What changes outside of the song on the message thread, a view's parameter, a choice of the workspace or the
// transport, is held by a save on a host's thread that begins once the change has been told, before the message loop
// runs again: not only once a second.
TEST(ProcessorState, ASaveOnAHostsThreadHoldsAViewsParameterAndTheWorkspaceAsTheyWereChangedLast)
{
    const auto dMajor = Core::MusicTheory::ScalesData::getInstance()->getScale("D Major scale");
    const auto rowsWithChords = [&](TestProcessor& p) -> State::CreateArrangementManager&
    {
        // As the Create page is shown.
        auto& rows = *p->getCreateArrangementManager();
        p->getBrowse().setSelectedScale(dMajor->getId());
        rows.applyPendingBrowseScale();
        p.settle();
        return rows;
    };
    int octave = 0;
    State::ColourSettings option;

    const struct
    {
        const char* change;
        std::function<void(TestProcessor&)> make;
        std::function<bool(TestProcessor&)> isHeld;
    } changes[] {
        { "a view's parameter", [](auto& p) { p->getParameterManager().setValue(Ids::suggestLive, 1.0f); },
          [](auto& p) { return p.get(Ids::suggestLive) > 0.5f; } },
        { "the fretboard's hand", [](auto& p) { p->getFretboardModel().setLeftHanded(true); },
          [](auto& p) { return p->getFretboardModel().isLeftHanded(); } },
        { "the chosen scale", [&](auto& p) { p->getBrowse().setSelectedScale(dMajor->getId()); },
          [&](auto& p) { return p->getBrowse().getSelectedScale() == dMajor; } },
        { "the Create page's scale", [&](auto& p) { p->getCreate().setSelectedScale(dMajor->getId()); },
          [&](auto& p) { return p->getCreate().getSelectedScale() == dMajor; } },
        { "a track bound to the keys",
          [](auto& p)
          {
              const auto uid = p.addTrack().getUid();
              p.settle();
              p->getBindModel().bindChildTrack(uid);
          },
          [](auto& p)
          {
              return std::ranges::any_of(p.arrangement().getTracks(), [&](const auto& track)
                                         { return p->getBindModel().isChildTrackBound(track->getUid()); });
          } },
        // The Create page's rows and the Browse page's scale row keep these beside the document: each is stored after
        // the edit of the row's chords has ended, or without one.
        { "a colour row's octave",
          [&](auto& p)
          {
              auto& rows = rowsWithChords(p);
              const auto uid = rows.getColoursTrack(0).lock()->getUid();
              octave = rows.getTrackOctave(uid) + 1;
              rows.setTrackOctave(uid, octave);
          },
          [&](auto& p) { return p->getCreate().getColoursRowOctave(0) == octave; } },
        { "a colour row's option",
          [&](auto& p)
          {
              auto& rows = rowsWithChords(p);
              option = p->getCreate().getColourSettings(0).next();
              rows.applyColourSettings(rows.getColoursTrack(0).lock()->getUid(), option);
          },
          [&](auto& p) { return p->getCreate().getColourSettings(0) == option; } },
        { "the Browse scale row's octave",
          [&](auto& p)
          {
              auto& rows = rowsWithChords(p);
              const auto uid = p->getScaleChordSetArrangement()->getUid();
              octave = rows.getTrackOctave(uid) + 1;
              rows.setTrackOctave(uid, octave);
          },
          [&](auto& p) { return p->getBrowse().getOctave() == octave; } },
        { "the explore row's scale lock", [&](auto& p) { rowsWithChords(p).buildExploreTrack(true); },
          [](auto& p) { return p->getCreate().getExploreScaleLock(); } },
        // The transport tells of its changes on the next turn of the loop.
        { "the transport's loop",
          [](auto& p)
          {
              p->getTransport().setIsLooping(true);
              pumpPendingMessages();
          },
          [](auto& p) { return p->getTransport().isLooping(); } },
    };

    for (const auto& [change, make, isHeld] : changes)
    {
        TestProcessor processor(RunBy::host);
        processor.settle();
        ASSERT_FALSE(isHeld(processor)) << change;

        make(processor);
        ASSERT_TRUE(isHeld(processor)) << change << " made";
        const auto saved = saveOnAHostsThread(processor);

        TestProcessor reader(RunBy::host);
        reader.restore(saved);
        EXPECT_TRUE(isHeld(reader)) << change << " saved on a host's thread once it had returned";
    }
}

// For five seconds the message thread changes the song and never runs its loop, while a host's thread saves again and
// again: every save returns meanwhile, reads nothing that the message thread is changing (the build with the thread
// sanitizer checks that), and holds the song before or after a change, never a mix.
TEST(ProcessorState, SavesOnAHostsThreadWhileTheMessageThreadChangesTheSongForSecondsHoldOneSongEachTime)
{
    constexpr auto changingFor = std::chrono::seconds(5);

    TestProcessor processor(RunBy::host);
    TwoClipsThatMoveTogether song(processor);
    const auto atStart = projectTextOf(processor.save());
    song.change();
    const auto moved = projectTextOf(processor.save());
    song.change();
    ASSERT_EQ(projectTextOf(processor.save()), atStart);

    std::atomic<bool> isChanging = true;
    std::atomic<int> numSaves = 0, numMixed = 0;

    std::thread host(
        [&]
        {
            while (isChanging)
            {
                juce::MemoryBlock saved;
                processor->getStateInformation(saved);
                const auto text = projectTextOf(saved);
                numMixed += text == atStart || text == moved ? 0 : 1;
                ++numSaves;
            }
        });

    for (const auto end = std::chrono::steady_clock::now() + changingFor; std::chrono::steady_clock::now() < end;)
        song.change();

    isChanging = false;
    host.join();

    EXPECT_GT(numSaves, 0);
    EXPECT_EQ(numMixed, 0) << "of " << numSaves << " saves";
}
} // namespace Orvanta::Plugin
