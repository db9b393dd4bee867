/*
 * Drives the plugin processor from several threads at once, as a host does, and checks heap use,
 * undo history and what the host hears. In the threaded stress tests a worker thread runs blocks
 * back to back, while the test's own thread acts as the message thread and pumps messages until a
 * condition on shared atomic counters holds. Results gathered on a worker are read only after that
 * worker is joined. The parameter tests work in steps instead: write or edit, let the processor
 * settle, then compare the parameter, the song, the undo count and the host's log.
 */
#include "core/parameters/controls/ParameterManagerAttachment.h"
#include "core/sequencer/base/UndoManager.h"
#include "core/sequencer/transforms/modifiers/HumanizeTransform.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "core/sequencer/transforms/motions/MotionTransform.h"
#include "core/sequencer/transforms/motions/library/MelodicTransform.h"
#include "core/sequencer/transforms/motions/library/PassagesTransform.h"
#include "playback/keyboard/KeyboardStateManager.h"
#include "playback/live/LivePlaybackEngine.h"
#include "state/bind/Zone.h"
#include "support/AutomatingHost.h"
#include "support/TestProcessor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace Orvanta::Plugin
{
using namespace Testing;
namespace Ids = ParameterIds;

namespace
{
/** A key that switches the bound zone, which is a host parameter, on the audio thread. */
constexpr int keyswitch = 38;

void armKeyswitch(TestProcessor& processor)
{
    // The first element spells out std::pair so that the list's type can be deduced; the braced
    // pairs after it take the same type.
    for (const auto& [id, value] :
         { std::pair { Ids::mainTabs, 1 }, { Ids::createMode, 1 }, { Ids::createModulationMode, 2 } })
        processor.set(id, value);

    processor->getKeyboardStateManager().setKey(keyswitch, KeyLayer::triggerKey, true);
}
} // namespace

// A host automates every parameter that it sees, one before each block, while another of its threads hands states
// over, each of which the message thread restores meanwhile. Now and then a block brings a keyswitch, with which the
// processor sets a host parameter itself.
TEST(HostAutomation, NoBlockAndNoWriteOfTheHostsOnTheAudioThreadAllocatesWhileStatesAreHandedOver)
{
    // With four states handed over in turn, each is restored 125 times.
    constexpr int handovers = 500;
    constexpr int blocksBetweenHandovers = 2;
    // Seven and ten share no factor, so within seventy blocks the keyswitch falls on each of the
    // ten phases of the chord cycle: struck, held, released and silent.
    constexpr int blocksBetweenKeyswitches = 7;
    constexpr int blocksBetweenChords = 10;
    constexpr int blocksAChordIsHeld = 4;

    // Played in through the global motion, while it is on: chords of one to twelve keys, each held over a few blocks.
    const std::vector<std::vector<int>> chords { { 60, 64, 67 },
                                                 { 62 },
                                                 { 57, 60, 64, 67, 71 },
                                                 { 48, 55, 60, 64, 67, 72, 76, 79 },
                                                 { 65, 69 },
                                                 { 48, 50, 52, 53, 55, 57, 59, 60, 62, 64, 65, 67 } };

    installDefaultSound();
    TestProcessor processor(RunBy::host);
    processor.addChords({ cMajor, gMajor });
    ASSERT_TRUE(processor.waitForSound(processor.master()));
    // Armed before the first save, so that whichever state is handed over later was taken with the
    // keyswitch set up.
    armKeyswitch(processor);

    // The four states build on each other: two chords; a third chord and the global motion on;
    // then a melodic transform; then a passage. Going from the fourth back to the first therefore
    // takes away at one stroke what the others added.
    const auto first = processor.save();
    processor.addChords({ aMinor });
    processor.set(Ids::globalMotionPower, 1);
    const auto second = processor.save();

    // And through a tune and a passage of the library, which hear what chord they are given.
    auto& project = processor->getProject();
    // A set of each kind is taken with front() below, so the library must hold at least one melody
    // set and one passage set.
    const auto& library = *project.getExpressions();
    project.createGlobalTransform<Core::Sequencer::Expression::MelodicTransform>(
        Core::Sequencer::ActionContext::silent(),
        library.getSetsOfType(Core::Data::ExpressionType::melody).front()->uuid);
    const auto third = processor.save();
    project.createGlobalTransform<Core::Sequencer::Passages::Transform>(Core::Sequencer::ActionContext::silent(),
                                                                        library.getPassageSets().front()->uuid);
    const auto fourth = processor.save();
    // Pointers to the blocks above, which stay unchanged and outlive the thread that reads them.
    const juce::MemoryBlock* states[] { &first, &second, &third, &fourth };

    processor->getTransport().setIsLooping(true);
    processor->startPlayback();
    processor.settle();

    AutomatingHost host(processor);
    // Both counters are shared: the audio thread counts blocks, which the handing thread waits on,
    // and the handing thread counts its calls, which the pumping loop waits on.
    std::atomic<int> numBlocks = 0, numHandedOver = 0;
    std::atomic<bool> isDone = false;
    // A plain int will do, as only the audio thread touches it before the join and the test reads
    // it afterwards.
    int numZoneChanges = 0;

    std::thread audio(
        [&]
        {
            auto zone = processor.get(Ids::bindZone);

            while (!isDone)
            {
                host.automate();
                // The buffer is used again for each block, so events of the block before would
                // otherwise be played twice.
                host.midi.clear();

                if (numBlocks % blocksBetweenKeyswitches == 0)
                {
                    // Press and release lie one sample apart in the same block, so the key is
                    // never left down when the next press comes seven blocks later.
                    host.midi.addEvent(juce::MidiMessage::noteOn(1, keyswitch, 1.0f), 0);
                    host.midi.addEvent(juce::MidiMessage::noteOff(1, keyswitch), 1);
                }

                // The chord stays the same for ten blocks, so the releases match the keys struck.
                // Block 20 strikes chord 2 (20 / 10 = 2), block 24 releases it, and blocks 25 to
                // 29 bring no chord events. After six chords, at block 60, the first comes again.
                const auto& chord = chords[static_cast<std::size_t>(numBlocks / blocksBetweenChords) % chords.size()];

                if (numBlocks % blocksBetweenChords == 0)
                    for (const auto key : chord)
                        host.midi.addEvent(juce::MidiMessage::noteOn(1, key, 0.8f), 8);
                else if (numBlocks % blocksBetweenChords == blocksAChordIsHeld)
                    for (const auto key : chord)
                        host.midi.addEvent(juce::MidiMessage::noteOff(1, key), 16);

                host.processBlock();

                numZoneChanges += std::exchange(zone, processor.get(Ids::bindZone)) != zone ? 1 : 0;
                ++numBlocks;

                // As a host's audio thread, which waits for the device between blocks.
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });

    std::thread handingOver(
        [&]
        {
            for (auto handover = 0; handover < handovers; ++handover)
            {
                // Waiting for two more finished blocks guarantees that one of them began after
                // this point. With 10 blocks finished, the eleventh may already be under way, but
                // the twelfth starts later, and the loop ends when it is done.
                const auto blocksBefore = numBlocks.load();

                while (numBlocks < blocksBefore + blocksBetweenHandovers)
                    std::this_thread::yield();

                const auto& state = *states[handover % std::size(states)];
                processor->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
                // Counted after the call returns, so the full count means that all the calls are
                // through, not that the message thread has finished the last restore.
                ++numHandedOver;
            }
        });

    // The user stops and starts the transport meanwhile.
    auto numPumps = 0;
    // The condition doubles as the user's hand: it runs on the message thread at each check, and
    // each fiftieth check toggles the transport.
    const auto isHandedOver = pumpUntil(
        [&]
        {
            if (++numPumps % 50 == 0)
            {
                if (processor->getTransport().isPlaying())
                    processor->getTransport().stop();
                else
                    processor->startPlayback();
            }

            return numHandedOver == handovers;
        });
    // This thread must end while the audio thread still runs: it waits for the block count to rise
    // and would spin forever if blocks stopped first.
    handingOver.join();
    // Delivers what the last handover left for the message thread, with blocks still running, so
    // that the last restore is measured too.
    pumpPendingMessages();
    isDone = true;
    audio.join();

    // Asserted only after both joins. A failed ASSERT returns at once, and destroying a
    // std::thread that is still joinable ends the whole program.
    ASSERT_TRUE(isHandedOver);
    // Guards against an empty success: the zero counts below mean little for the keyswitch if no
    // zone change was ever seen.
    EXPECT_GT(numZoneChanges, 0);
    EXPECT_EQ(host.allocatingWrites, 0) << "of " << numBlocks << " writes";
    EXPECT_EQ(host.allocatingBlocks, 0) << "of " << numBlocks << " blocks";
}
} // namespace Orvanta::Plugin

namespace Orvanta::Plugin
{
namespace
{
using namespace Core::Sequencer;

/** What the host hears of one parameter on the message thread. */
struct HostLog final : juce::AudioProcessorListener
{
    // Listens from construction to destruction, so the scope of a log decides which events it
    // holds. The processor must outlive it.
    HostLog(juce::AudioProcessor& processorToHear, int parameterIndex)
        : processor(processorToHear), index(parameterIndex)
    {
        processor.addListener(this);
    }

    ~HostLog() override { processor.removeListener(this); }

    void audioProcessorParameterChanged(juce::AudioProcessor*, int changed, float) override { log(changed, "value"); }
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int changed) override
    {
        log(changed, "begin");
    }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int changed) override { log(changed, "end"); }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    // Keeps only the events of the one parameter, as other parameters may move along with it. The
    // log tells the kind and order of events; the value itself is left to the tests to compare.
    void log(int changed, const char* event)
    {
        if (changed == index)
            events.emplace_back(event);
    }

    juce::AudioProcessor& processor;
    const int index;
    std::vector<std::string> events;
};

// A transform that the project does not have counts as off, the same as one that is bypassed.
template <typename T>
bool isGlobalOn(const TestProcessor& processor)
{
    const auto transform = processor->getProject().getGlobalTransform<T>().lock();
    return transform != nullptr && !transform->isBypassed();
}

/** The steps that the user can undo. */
int numUndoSteps(const TestProcessor& processor)
{
    return processor->getUndoManager().getUndoDescriptions().size();
}
} // namespace

// Each host parameter, set by the host from its audio thread and its message thread, and edited by the user with the
// controls that the editor binds to it. Only the user's edits of the two power switches are undo steps, as switching
// their transforms in the song is; undone or done again, the host hears of them inside a gesture, as of a user's edit.
TEST(HostAutomation, OnlyTheUsersOwnEditsOfAHostParameterAreUndoStepsAndTheirUndoReachesTheHostInAGesture)
{
    // A row with a function names a parameter that mirrors a transform of the song, and its edits
    // are expected to be undo steps. An empty function marks a parameter without such a
    // counterpart.
    const struct
    {
        const char* id;
        std::function<bool(const TestProcessor&)> isOnInTheSong;
    } table[] {
        { Ids::hostBypass, {} },
        { Ids::globalMotionPower, isGlobalOn<MotionTransform> },
        { Ids::globalMotionArpTiming, {} },
        { Ids::globalMotionExpressionTiming, {} },
        { Ids::globalHumanizePower, isGlobalOn<Humanize::Transform> },
        { Ids::globalHumanizeType, {} },
        { Ids::globalHumanizeTiming, {} },
        { Ids::globalHumanizeAmount, {} },
        { Ids::globalKeysLockPower, {} },
        { Ids::globalKeysLockType, {} },
        { Ids::globalVoiceGroupingPower, {} },
        { Ids::globalVoiceGroupingType, {} },
        { Ids::bindZone, {} },
    };

    TestProcessor processor(RunBy::host);
    processor.addChords({ cMajor, gMajor });
    processor.settle();

    auto& parameters = processor->getParameterManager();
    auto& undo = processor->getUndoManager();
    const auto& hostParameters = processor->getParameters();
    // A host parameter added without a row, or a row left behind, fails here before the loop
    // starts.
    ASSERT_EQ(hostParameters.size(), static_cast<int>(std::size(table))) << "every host parameter has a row";

    for (const auto& [id, isOnInTheSong] : table)
    {
        SCOPED_TRACE(id);
        auto& parameter = *parameters.getParameter(id);
        // An empty std::function converts to false, so the table needs no separate flag.
        const auto isUndoable = static_cast<bool>(isOnInTheSong);
        const auto before = parameter.getValue();
        // Goes to the far end of the normalised range, so the new value differs from the old by at
        // least a half: 0.25 becomes 1, and 0.5 becomes 0. A stepped parameter holds both ends
        // exactly, which lets the checks compare without a tolerance.
        const auto other = before < 0.5f ? 1.0f : 0.0f;
        // Each row counts from an empty history; otherwise the step left by the row before would
        // show up in the checks for zero.
        undo.clearUndoHistory();

        // The audio thread is the one that runs the blocks; the block after the write is the message thread's, so
        // that what the parameter's handler passes on to it arrives in order.
        std::thread(
            [&]
            {
                juce::AudioBuffer<float> buffer(2, TestProcessor::defaultBlockSize);
                juce::MidiBuffer midi;
                processor->processBlock(buffer, midi);
                writeAsTheHost(parameter, other);
            })
            .join();

        processor.settle();
        ASSERT_EQ(parameter.getValue(), other);

        if (isUndoable)
            EXPECT_EQ(isOnInTheSong(processor), other > 0.5f) << "the song follows the host";

        EXPECT_EQ(numUndoSteps(processor), 0) << "written from the audio thread";

        // As JUCE's wrappers pass on what the host sets on its message thread.
        writeAsTheHost(parameter, before);
        // Settling before each check lets changes that are passed on as messages arrive, so that a
        // late undo step would be counted here and not in a later check.
        processor.settle();
        ASSERT_EQ(parameter.getValue(), before);
        EXPECT_EQ(numUndoSteps(processor), 0) << "written from the message thread";

        Core::Parameters::ParameterManagerAttachment control(parameters, id);
        // The control takes a value in the parameter's own range, while the test works with
        // normalised values, hence the conversion.
        control.setValueAsCompleteGesture(parameter.convertFrom0to1(other));
        processor.settle();
        ASSERT_EQ(parameter.getValue(), other);
        EXPECT_EQ(numUndoSteps(processor), isUndoable ? 1 : 0) << "edited by the user";

        // What follows undoes and redoes the edit, which needs the step that only the rows of the
        // power switches leave.
        if (!isUndoable)
            continue;

        EXPECT_EQ(isOnInTheSong(processor), other > 0.5f);

        // The order matters, as there is something to redo only once the undo has run. The undo
        // brings back the value from before the edit, the redo the edited one.
        for (const auto& [step, expected] : { std::pair { "undo", before }, { "redo", other } })
        {
            SCOPED_TRACE(step);
            // A new log for each step, registered before the step runs, so it starts empty and
            // misses nothing. The matcher below asks for exactly three events, so a second value
            // or gesture would fail as well.
            HostLog host(*processor, parameter.getParameterIndex());
            // Comparing with a string_view compares the characters; two plain char pointers would
            // be compared by address.
            ASSERT_TRUE(step == std::string_view("undo") ? undo.undo() : undo.redo());
            processor.settle();

            EXPECT_EQ(parameter.getValue(), expected);
            EXPECT_EQ(isOnInTheSong(processor), expected > 0.5f);
            EXPECT_THAT(host.events, testing::ElementsAre("begin", "value", "end"));
        }

        EXPECT_EQ(numUndoSteps(processor), 1) << "the history as the user left it";
    }
}

// Switching a global transform in the song moves its power switch, which the host hears of as of the user's edit,
// inside a gesture; so does the undo of that switch. The switch itself is one step.
TEST(HostAutomation, TheUsersSwitchOfAGlobalTransformAndItsUndoReachTheHostInAGesture)
{
    TestProcessor processor(RunBy::host);
    processor.settle();
    auto& parameters = processor->getParameterManager();
    auto& undo = processor->getUndoManager();
    const auto& project = processor->getProject();

    const struct
    {
        const char* id;
        // The locked pointers keep the transforms alive through the loop, so the later checks look
        // at the same objects that were switched.
        std::shared_ptr<Transform> transform;
    } table[] {
        { Ids::globalMotionPower, project.getGlobalTransform<MotionTransform>().lock() },
        { Ids::globalHumanizePower, project.getGlobalTransform<Humanize::Transform>().lock() },
    };

    for (const auto& [id, transform] : table)
    {
        SCOPED_TRACE(id);
        ASSERT_NE(transform, nullptr);
        const auto wasOn = parameters.isOn(id);
        // The switch and the bypass are opposites and must agree at the start, since the edit
        // below is derived from the switch.
        ASSERT_EQ(transform->isBypassed(), !wasOn);
        undo.clearUndoHistory();

        {
            HostLog host(*processor, parameters.getParameter(id)->getParameterIndex());
            // Bypass takes the old state of the switch, which flips it: a transform that was on
            // gets bypass true and goes off, one that was off gets bypass false and comes on.
            transform->getProperties().set(Transform::Keys::bypass, wasOn, ActionContext::userEdit());
            processor.settle();
            EXPECT_EQ(parameters.isOn(id), !wasOn);
            EXPECT_THAT(host.events, testing::ElementsAre("begin", "value", "end"));
            EXPECT_EQ(numUndoSteps(processor), 1);
        }

        // The first log has left its scope by now, so this one hears the undo alone.
        HostLog host(*processor, parameters.getParameter(id)->getParameterIndex());
        ASSERT_TRUE(undo.undo());
        processor.settle();
        EXPECT_EQ(parameters.isOn(id), wasOn);
        EXPECT_EQ(transform->isBypassed(), !wasOn);
        EXPECT_THAT(host.events, testing::ElementsAre("begin", "value", "end"));
    }
}

// A host that plays no block, as a validator does, moves parameters on its own thread while the processor restores the
// song that it handed over: after the restore has given the song their values, before it is over. A save meanwhile
// holds the state that waits, with the values moved: they are meant for the restored song, which does what they say
// once the restore is over.
TEST(HostAutomation, TheSongFollowsWhatTheHostMovesWhileARestoreRunsThoughNoBlockBringsIt)
{
    // Static because an initialiser in the local struct below binds a reference to it, which a
    // local class may not do with an automatic variable. A float holds 0.25 exactly, so the depth
    // can be compared for equality at the end.
    static constexpr float humanizeAmount = 0.25f;

    struct MovingHost final : PluginAudioProcessor::Observer
    {
        // Joining inside the callback puts both writes between the start and the end of the
        // restore. The thread that calls back is blocked meanwhile, so the writes must not wait
        // for it.
        void onStateRestored() override
        {
            std::thread(
                [this]
                {
                    for (const auto& [id, normalised] : moves)
                        writeAsTheHost(*processor->getParameterManager().getParameter(id), normalised);
                })
                .join();
        }

        TestProcessor processor { RunBy::host };
        const std::pair<const char*, float> moves[2] { { Ids::globalMotionPower, 1.0f },
                                                       { Ids::globalHumanizeAmount, humanizeAmount } };
    } host;

    auto& processor = host.processor;
    // Looks the transform up at each call instead of keeping a pointer, since a restore may put
    // another object in its place.
    const auto humanize = [&] { return processor->getProject().getGlobalTransform<Humanize::Transform>().lock(); };
    // Both values must differ from the moves beforehand, or the final checks would pass even if
    // the moves were lost.
    ASSERT_FALSE(isGlobalOn<MotionTransform>(processor));
    ASSERT_NE(humanize()->getDepth(), humanizeAmount);

    // Saved before the moves, so the state contradicts them. Should the restored values win over
    // what the host wrote, both checks at the end would fail.
    const auto state = processor.save();
    // Declared after the host, so the registration is destroyed first, while the observer and its
    // processor still exist.
    const ScopedObserver registration(host, *processor);
    processor->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    // The test calls processBlock nowhere, so what the host wrote can reach the song only through
    // the restore and the pending messages.
    pumpPendingMessages();

    EXPECT_TRUE(isGlobalOn<MotionTransform>(processor));
    EXPECT_EQ(humanize()->getDepth(), humanizeAmount);
}
} // namespace Orvanta::Plugin

namespace Orvanta::Plugin
{
namespace
{
/** What a host's audio thread sets before one block: the MIDI that it brings, its play head, and the block's length and
    input. */
struct HostBlock
{
    // Counts on through all paths and also while the audio thread idles, so a path may start at
    // any remainder. Its blocks are numbered without gaps, though, so 150 of them cover whole
    // cycles of 10, 20, 25, 30 and 50.
    int index;
    juce::MidiBuffer& midi;
    // Like the other references, this is the object that the processor is given, so a change takes
    // effect in the very block about to run.
    juce::AudioPlayHead::PositionInfo& position;
    juce::AudioBuffer<float>& audio;
};
} // namespace

// One path of the audio thread after another, on one processor that the host plays while the user, on the message
// thread, changes what it plays: no block asks for heap memory or gives any back.
TEST(HostAutomation, NoBlockAllocatesOrFreesOnAnyPathThroughTheAudioThread)
{
    using namespace Core::Sequencer;
    constexpr int blocksPerPath = 150;

    installDefaultSound();
    TestProcessor processor(RunBy::host);
    const auto clips = processor.addChords({ cMajor, gMajor, aMinor, cMajor });
    auto& track = processor.addTrack();
    const auto follower = processor.addFollower(track, 0.0, 4 * bar);
    processor.attach<Arpeggio::Transform>(follower, Arpeggio::PatternType::up, Arpeggio::StepSize::eighth);
    ASSERT_TRUE(processor.waitForSound(processor.master()));
    processor.set(Ids::globalMotionPower, 1);
    processor->getTransport().setIsLooping(true);
    processor->startPlayback();

    auto& project = processor->getProject();
    const auto& library = *project.getExpressions();
    auto& parameters = processor->getParameterManager();
    // The ids are copied once, ahead of the threads, for the several paths that create these
    // transforms.
    const auto melody = library.getSetsOfType(Core::Data::ExpressionType::melody).front()->uuid;
    const auto passage = library.getPassageSets().front()->uuid;

    // Gathered by the type of each child in the parameters' state, for the path that sets hidden
    // parameters at random. That path draws an index from the list, so it must not come out empty.
    std::vector<juce::String> hiddenIds;

    for (const auto& child : parameters.getState())
        if (child.hasType("hidden_param"))
            hiddenIds.push_back(child["param_name"].toString());

    // One for each thread.
    juce::Random hostsRandom(49), usersRandom(7);
    // Accepts any arguments, so the one lambda fits all three function types in the table.
    const auto none = [](auto&&...) {};

    const struct
    {
        const char* what;
        // Runs once on the message thread before the path's blocks. What it sets stays set for the
        // paths after it, so the order of the table matters: a later path often has to switch off
        // what an earlier one switched on.
        std::function<void()> begin;
        // Runs on the message thread at each check of the pumping loop, alongside the blocks. The
        // pump number starts at zero for each path and has no fixed relation to the number of
        // blocks.
        std::function<void(int pump)> meanwhile;
        // Runs on the audio thread just before processBlock, outside the counted part, so what it
        // allocates itself is not held against the processor.
        std::function<void(HostBlock&)> host;
    } paths[] {
        { "the host's tempo moves", none, none,
          [&](HostBlock& block) { block.position.setBpm(60 + hostsRandom.nextInt(140)); } },
        { "the host's time signature moves", none, none,
          [&](HostBlock& block)
          {
              // Each tenth block draws 3 to 7 beats, over 8 on multiples of twenty and over 4
              // otherwise.
              if (block.index % 10 == 0)
                  block.position.setTimeSignature(
                      juce::AudioPlayHead::TimeSignature { 3 + hostsRandom.nextInt(5), block.index % 20 == 0 ? 8 : 4 });
          } },
        { "the host loops and stops", none, none,
          [&](HostBlock& block)
          {
              // The jump back comes every 20 blocks and play changes every 15, so the two meet in
              // different ways: block 20 jumps while playing, block 40 while stopped.
              if (block.index % 20 == 0)
                  block.position.setPpqPosition(0.0);

              block.position.setIsPlaying(block.index % 30 >= 15);
          } },
        { "blocks of any length", none, none,
          [&](HostBlock& block)
          { block.audio.setSize(2, 1 + hostsRandom.nextInt(block.audio.getNumSamples()), false, false, true); } },
        { "chords played into a track", [&] { processor->setLiveInputTrack(track.getUid()); }, none,
          [&](HostBlock& block) { strikeChords(block.midi, block.index); } },
        { "chords played through a tune while the tempo moves",
          [&]
          {
              processor->setLiveInputTrack(processor.master().getUid());
              project.createGlobalTransform<Expression::MelodicTransform>(ActionContext::silent(), melody);
          },
          none,
          [&](HostBlock& block)
          {
              strikeChords(block.midi, block.index);
              block.position.setBpm(60 + hostsRandom.nextInt(140));
          } },
        { "the motion changed under a held chord", none,
          [&](int pump)
          {
              if (pump % 20 != 0)
                  return;

              // The three kinds take turns every 20 pumps: the tune at 0, the arpeggio at 20, the
              // passage at 40, and the tune again at 60. Each replaces the motion while the audio
              // thread may be in the middle of a block.
              if (const auto kind = (pump / 20) % 3; kind == 0)
                  project.createGlobalTransform<Expression::MelodicTransform>(ActionContext::silent(), melody);
              else if (kind == 1)
                  project.createGlobalTransform<Arpeggio::Transform>(ActionContext::silent(), Arpeggio::PatternType::up,
                                                                     Arpeggio::StepSize::eighth);
              else
                  project.createGlobalTransform<Passages::Transform>(ActionContext::silent(), passage);
          },
          [&](HostBlock& block) { strikeChords(block.midi, block.index); } },
        { "bypass and power switched under held chords", none,
          [&](int pump)
          {
              // The two switches take turns, and the value changes after each pair: bypass on at
              // pump 0, power on at 7, bypass off at 14, power off at 21, bypass on again at 28.
              // So each combination of the two occurs.
              if (pump % 7 == 0)
                  parameters.setValue((pump / 7) % 2 == 0 ? Ids::hostBypass : Ids::power,
                                      (pump / 14) % 2 == 0 ? 1.0f : 0.0f);
          },
          [&](HostBlock& block) { strikeChords(block.midi, block.index); } },
        { "prepared again at another rate between blocks",
          [&]
          {
              // The path before can stop in any combination of bypass and power, so both are put
              // back; otherwise this path and those after it might run with the processor switched
              // off.
              parameters.setValue(Ids::hostBypass, 0.0f);
              parameters.setValue(Ids::power, 1.0f);
          },
          none,
          [&](HostBlock& block)
          {
              // The rate alternates: 44100 at blocks 0, 50 and 100, the default at 25, 75 and 125.
              // The call happens between blocks and is not counted; the blocks that follow it are.
              if (block.index % 25 == 0)
                  processor->prepareToPlay(block.index % 50 == 0 ? 44100.0 : TestProcessor::defaultSampleRate,
                                           TestProcessor::defaultBlockSize);

              strikeChords(block.midi, block.index);
          } },
        { "the program's own transport, started, stopped and its tempo set by the user",
          [&] { parameters.setValue(Ids::syncToDaw, 0.0f); },
          [&](int pump)
          {
              if (pump % 30 != 0)
                  return;

              if (processor->getTransport().isPlaying())
                  processor->getTransport().stop();
              else
                  processor->startPlayback();

              // Set at each toggle, so that the tempo moves together with start and stop: 60 at
              // pump 0, 90 at 30, 150 at 90, and 80 at 120.
              parameters.setValue(Ids::bpm, static_cast<float>(60 + pump % 100));
          },
          none },
        { "chords played through a passage",
          [&]
          {
              // Hands the timing back to the host, which the path before had taken away.
              parameters.setValue(Ids::syncToDaw, 1.0f);
              project.createGlobalTransform<Passages::Transform>(ActionContext::silent(), passage);
          },
          none, [&](HostBlock& block) { strikeChords(block.midi, block.index); } },
        { "latched and quantized chords, which follow",
          [&]
          {
              parameters.setValue(Ids::latch, 1.0f);
              parameters.setValue(Ids::playQuantize, 1.0f);
              parameters.setValue(Ids::retrigger, 0.0f);
          },
          none, [&](HostBlock& block) { strikeChords(block.midi, block.index); } },
        { "chords played into a bound zone",
          [&]
          {
              // Takes back the three settings of the path before, so that the zone is played
              // without latch or quantizing.
              parameters.setValue(Ids::latch, 0.0f);
              parameters.setValue(Ids::playQuantize, 0.0f);
              parameters.setValue(Ids::retrigger, 1.0f);
              parameters.setValue(Ids::bindZone, static_cast<float>(Bind::Zone::mainTrack));
          },
          none,
          [&](HostBlock& block)
          {
              {
                  static constexpr int bound[] { 24 }, boundTogether[] { 26, 28 };
                  strikeChords(block.midi, block.index, bound, boundTogether);
              }
          } },
        { "controllers, pitch bend and pressure in every sample", [&] { parameters.setValue(Ids::bindZone, 0.0f); },
          none,
          [&](HostBlock& block)
          {
              strikeChords(block.midi, block.index);

              for (int sample = 0; sample < block.audio.getNumSamples(); ++sample)
              {
                  // Controllers 1 to 100 stay below 120, where MIDI's channel mode messages begin,
                  // such as all notes off, which would cut the chords short.
                  block.midi.addEvent(juce::MidiMessage::controllerEvent(1, 1 + sample % 100, sample % 128), sample);
                  // A pitch wheel value lies between 0 and 16383, so the factor suits blocks of up
                  // to 547 samples: sample 546 gives 16380.
                  block.midi.addEvent(juce::MidiMessage::pitchWheel(1, sample * 30), sample);
                  block.midi.addEvent(juce::MidiMessage::channelPressureChange(1, sample % 128), sample);

                  // The sustain pedal goes down at samples 0, 100 and 200 and up at 50, 150 and
                  // 250, so it changes several times within a longer block.
                  if (sample % 50 == 0)
                      block.midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, sample % 100 < 50 ? 127 : 0),
                                          sample);
              }
          } },
        { "the metronome and the capture of MIDI",
          [&]
          {
              parameters.setValue(Ids::metronomeEnabled, 1.0f);
              parameters.setValue(Ids::captureMidi, 1.0f);
          },
          none, [&](HostBlock& block) { strikeChords(block.midi, block.index); } },
        { "all notes off asked for, a pad clicked and the keys on screen pressed", none,
          [&](int pump)
          {
              // The three actions interleave within ten pumps: notes off and a clip at 0, a key at
              // 3, notes off again at 5, the key released at 7. The next round takes the next clip
              // and a key one semitone higher.
              if (pump % 5 == 0)
                  processor->requestAllNotesOff();

              if (pump % 10 == 0)
                  processor->getLivePlaybackEngine().playClip(processor.arrangement().getUid(),
                                                              clips[static_cast<std::size_t>(pump / 10) % clips.size()],
                                                              false);

              if (pump % 10 == 3)
                  processor->getKeyboardState().noteOn(1, 60 + (pump / 10) % 12, 0.8f);
              else if (pump % 10 == 7)
                  processor->getKeyboardState().allNotesOff(1);
          },
          [&](HostBlock& block) { strikeChords(block.midi, block.index); } },
        { "the keys lock on chord notes, muting the chords",
          [&]
          {
              parameters.setValue(Ids::globalKeysLockPower, 1.0f);
              parameters.setValue(Ids::globalKeysLockType, 3.0f);
              parameters.setValue(Ids::keysLockChordMute, 1.0f);
          },
          none, [&](HostBlock& block) { strikeChords(block.midi, block.index); } },
        { "chords detected from MIDI",
          [&]
          {
              parameters.setValue(Ids::globalKeysLockPower, 0.0f);
              parameters.setValue(Ids::recordingModes, 0.0f);
              parameters.setValue(Ids::detectRecording, 1.0f);
          },
          none, [&](HostBlock& block) { strikeChords(block.midi, block.index); } },
        { "chords detected from audio",
          [&]
          {
              // Detection is switched off, the mode changed, and detection switched on again, so
              // that it starts afresh in the new mode.
              parameters.setValue(Ids::detectRecording, 0.0f);
              parameters.setValue(Ids::recordingModes, 1.0f);
              parameters.setValue(Ids::detectRecording, 1.0f);
          },
          none,
          [&](HostBlock& block)
          {
              // Noise between -0.25 and 0.25 in place of the silence that the other paths feed in,
              // so the detection has a signal to work on.
              for (int channel = 0; channel < block.audio.getNumChannels(); ++channel)
                  for (int sample = 0; sample < block.audio.getNumSamples(); ++sample)
                      block.audio.setSample(channel, sample, hostsRandom.nextFloat() * 0.5f - 0.25f);
          } },
        { "a take recorded and ended",
          [&]
          {
              parameters.setValue(Ids::detectRecording, 0.0f);
              processor->armRecorder(track.getUid());
          },
          [&](int pump)
          {
              if (pump == 100)
                  processor->stopRecording();
          },
          [&](HostBlock& block) { strikeChords(block.midi, block.index); } },
        { "every parameter that the host does not see, set by the user", none,
          [&](int)
          {
              // One hidden parameter at each pump, which leaves them at arbitrary values. That is
              // why this path stands near the end of the table, where few paths inherit them.
              const auto& id =
                  hiddenIds[static_cast<std::size_t>(usersRandom.nextInt(static_cast<int>(hiddenIds.size())))];
              // A random normalised value is mapped through the parameter's own range, so each
              // parameter gets a value that it can take.
              parameters.setValue(id, parameters.getParamData(id).range.convertFrom0to1(usersRandom.nextFloat()));
          },
          [&](HostBlock& block) { strikeChords(block.midi, block.index); } },
        { "a chord edited", [&] { processor->appendRestChordAndEdit(processor.master()); }, none,
          [&](HostBlock& block) { strikeChords(block.midi, block.index); } },
    };

    // A path of -1 keeps the audio thread idle until the first path has begun.
    std::atomic<int> path = -1, numBlocks = 0;
    std::atomic<bool> isDone = false;
    // Sized once, since atomics can be neither copied nor moved when a vector grows. Each element
    // starts at zero.
    std::vector<std::atomic<int>> allocating(std::size(paths)), freeing(std::size(paths));

    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, TestProcessor::defaultBlockSize);
            juce::MidiBuffer midi;
            // Room reserved ahead: the busiest path adds over three events for each sample, and a
            // buffer that had to grow during processBlock would count as an allocation.
            midi.ensureSize(65536);
            auto& position = processor.host.position;

            for (int index = 0; !isDone; ++index)
            {
                // The count first: once it starts again, the path is the next one.
                const auto isPathDone = numBlocks >= blocksPerPath;
                const auto current = path.load();

                if (current < 0 || isPathDone)
                {
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                    continue;
                }

                midi.clear();
                // A path may have shortened the buffer, so each block starts at full length again.
                // The last argument keeps the memory already held instead of allocating anew.
                buffer.setSize(2, TestProcessor::defaultBlockSize, false, false, true);
                // The buffer still holds the output of the block before, which would otherwise
                // come back as input.
                buffer.clear();
                // Only the playing flag is reset for each block. Tempo, time signature and
                // position carry over, also from one path to the next.
                position.setIsPlaying(true);
                HostBlock block { index, midi, position, buffer };
                paths[current].host(block);

                std::size_t numFrees = 0;
                // The frees are counted inside the counting of allocations, so a single block
                // yields both numbers; the inner count leaves the function through the captured
                // variable.
                const auto numAllocations =
                    countAllocations([&] { numFrees = countFrees([&] { processor->processBlock(buffer, midi); }); });
                // Counts blocks, not allocations: a block that allocates five times adds one.
                allocating[static_cast<std::size_t>(current)] += numAllocations > 0 ? 1 : 0;
                freeing[static_cast<std::size_t>(current)] += numFrees > 0 ? 1 : 0;

                // Moves the play head on by the block's length in quarter notes, unless the path
                // has stopped it. 480 samples at 48000 Hz and 120 bpm would be 0.01 s times 2
                // beats a second, 0.02. It reads the length from the buffer, as the path may have
                // shortened it.
                if (position.getIsPlaying())
                    position.setPpqPosition(*position.getPpqPosition()
                                            + buffer.getNumSamples() / TestProcessor::defaultSampleRate
                                                  * *position.getBpm() / 60.0);

                // Raised last, so that a message thread that sees the full count knows that the
                // block, its results and the play head are all done with.
                ++numBlocks;

                // As a host's audio thread, which waits for the device between blocks.
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });

    for (int index = 0; index < static_cast<int>(std::size(paths)); ++index)
    {
        const auto& [what, begin, meanwhile, host] = paths[index];
        // The audio thread idles here, before the first path because none is set and later because
        // the count is full, so the setup meets no running block.
        begin();
        // The path is stored before the count is reset. The other way round, the audio thread
        // could run blocks of the previous path and count them for this one.
        path = index;
        numBlocks = 0;
        auto pump = 0;
        // EXPECT rather than ASSERT: a path that runs out of time is reported, but returning here
        // would destroy a thread that is still joinable.
        EXPECT_TRUE(pumpUntil(
            [&]
            {
                meanwhile(pump++);
                return numBlocks >= blocksPerPath;
            }))
            << what;
    }

    isDone = true;
    // The per-path counts are final only once the audio thread has ended, so they are checked
    // after this.
    audio.join();

    for (std::size_t index = 0; index < std::size(paths); ++index)
    {
        SCOPED_TRACE(paths[index].what);
        EXPECT_EQ(allocating[index], 0) << "of " << blocksPerPath << " blocks";
        EXPECT_EQ(freeing[index], 0) << "of " << blocksPerPath << " blocks";
    }
}
} // namespace Orvanta::Plugin
