#include "core/music_theory/tables/ScalesData.h"
#include "core/parameters/StateIds.h"
#include "core/sequencer/base/PropertyArchive.h"
#include "core/sequencer/transforms/modifiers/HumanizeTransform.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "core/sequencer/transforms/motions/MotionTransform.h"
#include "core/sequencer/transforms/motions/library/LibraryMotion.h"
#include "core/sequencer/transforms/voicing/VoicingTransform.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "playback/keys_lock/KeysLock.h"
#include "plugin/DataFolders.h"
#include "plugin/preferences/Preferences.h"
#include "plugin/presets/PresetManager.h"
#include "plugin/presets/StateBlock.h"
#include "state/bind/Model.h"
#include "state/bind/Zone.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace Orvanta::Plugin
{
using namespace Testing;
using namespace Core::Sequencer;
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

/** Lets a host thread wait until the processor, once armed, reports the first value that it has been given. */
class FirstReportedValue final : private juce::AudioProcessorListener
{
public:
    explicit FirstReportedValue(juce::AudioProcessor& processorToHear) : processor(processorToHear)
    {
        processor.addListener(this);
    }
    ~FirstReportedValue() override { processor.removeListener(this); }

    void arm()
    {
        isReported = false;
        isArmed = true;
    }

    void wait() const { isReported.wait(false); }

private:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override
    {
        if (!isArmed.exchange(false))
            return;

        isReported = true;
        isReported.notify_all();
    }

    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    std::atomic<bool> isArmed = false, isReported = false;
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
        { "damaged engines", withText(good, StateIds::Host::playback, "garbage"), cMajor, 5, false, 1 },
        { "no project", withText(good, StateIds::Host::project, {}), aMinor, 5, true, 0 },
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
    FirstReportedValue firstValue(*processor);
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
// another thread's handover overtakes must not keep the song it has read with the values of that state. Each save is
// overtaken by a handover that runs to its end as the save begins to write, once it has found no state waiting.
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

    const auto saveOnAHostsThread = [](const TestProcessor& processor)
    {
        juce::MemoryBlock saved;
        std::atomic<bool> isSaved = false;
        const std::jthread host(
            [&]
            {
                processor->getStateInformation(saved);
                isSaved = true;
            });
        EXPECT_TRUE(pumpUntil([&] { return isSaved.load(); })) << "the save never ended";
        return saved;
    };

    const struct
    {
        const char* thread;
        std::function<juce::MemoryBlock(const TestProcessor&)> save;
    } ways[] { { "the message thread", &TestProcessor::save }, { "a host's own thread", saveOnAHostsThread } };

    TestProcessor processor(RunBy::host);
    TestProcessor reader(RunBy::host);
    SaveBegins saveBegins(processor->getParameterManager().getState());

    for (const auto& [thread, save] : ways)
    {
        auto numMixed = 0;

        for (auto round = 0; round < roundsEachWay; ++round)
        {
            const auto& held = songs[round % 2];
            const auto& handedOver = songs[(round + 1) % 2];
            processor.restore(held.state);

            saveBegins.arm([&] { const std::jthread otherHost([&] { handOver(processor, handedOver.state); }); });
            reader.restore(save(processor));
            ASSERT_FALSE(saveBegins.isArmed()) << "the save wrote no onboarding flag";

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
// holds the host values and the song of one state: the one before the handover, with the edit, or the one handed
// over. A round that hangs ends the tests, since its threads can never be joined.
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

    const struct Song
    {
        std::map<juce::String, float> hostValues;
        Keys chord;
    } songs[] { { valuesBefore, firstChordOf(first) }, { hostValuesOf(second), firstChordOf(second) } };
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

    TestProcessor processor(RunBy::host);
    TestProcessor reader(RunBy::host);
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
                             "in round %d\n",
                             name, round);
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
            EXPECT_TRUE(areNear(hostValuesOf(processor), songs[1].hostValues)) << name << ", round " << round;
            EXPECT_EQ(firstChordOf(processor), songs[1].chord) << name << ", round " << round;
        }

        EXPECT_EQ(numUnsaved, 0) << name;
        EXPECT_EQ(numMixed, 0) << "saves in the callback of " << name << ", of " << roundsEachWay
                               << " that held the host values and the song of two states";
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
