/*
 * Drives ParameterManager through TestRegistry, whose runBlock gives back the handler calls that
 * one block made, while Probe keeps what a listener heard and HostCallbackThatHolds what the host
 * heard. The threaded tests keep one party inside a callback and check by a timed wait that a
 * write from another thread returns meanwhile; whoever missed that write must then hear of it from
 * the next block or the message loop. The state tests save to a memory block, restore it, and feed
 * damaged bytes to the manager and the checked tree readers. Several tests run one block first,
 * because the first calls every handler.
 */
#include "TestRegistry.h"
#include "core/parameters/CheckedTree.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"

#include <gmock/gmock.h>

#include <barrier>
#include <latch>
#include <optional>
#include <stdexcept>

using namespace Orvanta;
using Testing::TestRegistry;
using Calls = TestRegistry::Calls;

namespace
{
// Notes each value before it calls onChange, so a callback can tell its first call by
// values.size() being 1. The tests use this to act once, although the manager may tell the same
// listener again in a later block. Nothing locks values, so read it only while no other thread can
// be telling the probe.
struct Probe final : ParameterManager::Listener
{
    void parameterChanged(const juce::String&, float value) override
    {
        values.push_back(value);
        juce::NullCheckedInvocation::invoke(onChange);
    }

    std::vector<float> values;
    std::function<void()> onChange;
};

juce::MemoryBlock save(ParameterManager& manager)
{
    juce::MemoryBlock block;
    manager.writeStateToMemoryBlock(block);
    return block;
}

juce::MemoryBlock bytesOf(const juce::ValueTree& tree)
{
    juce::MemoryOutputStream stream;
    tree.writeToStream(stream);
    return stream.getMemoryBlock();
}

bool restore(ParameterManager& manager, const juce::MemoryBlock& block)
{
    return manager.restoreState(block.getData(), block.getSize());
}

/** Runs a block on a thread that lives until this ends, so that no thread made meanwhile can have its id. */
class AudioThread final
{
public:
    // Returns only after the block has run, so from here on the manager has this thread as the one
    // of its last block. The thread then stays parked on the second latch.
    explicit AudioThread(ParameterManager& manager)
        : thread(
            [this, &manager]
            {
                manager.processAudioThreadQueue();
                blockRan.count_down();
                ended.wait();
            })
    {
        blockRan.wait();
    }

    ~AudioThread() { ended.count_down(); }

private:
    // Both latches stand before the thread: they exist when it starts and, as members are
    // destroyed in reverse order, are still there until it has been joined.
    std::latch blockRan { 1 };
    std::latch ended { 1 };
    std::jthread thread;
};

/** Where the last block ran, which decides how a write reaches the listeners. */
enum class LastBlock
{
    none,
    onAnotherThread,

    /** As where a host renders offline. */
    onTheMessageThread
};

/** A block on another thread runs on one that lives as long as the optional. */
void runTheLastBlock(ParameterManager& manager, LastBlock where, std::optional<AudioThread>& audioThread)
{
    if (where == LastBlock::onAnotherThread)
        audioThread.emplace(manager);
    else if (where == LastBlock::onTheMessageThread)
        manager.processAudioThreadQueue();
}

/** Only what a test that fails waits for: a write takes microseconds. */
constexpr int longerThanAnyWriteTakesMs = 10000;

/** How a host sets a parameter itself, straight through JUCE: from its generic editor, say, or its automation. */
enum class HostWrite
{
    notifying,
    setThenSend
};

void writeAsTheHost(ParameterManager& manager, const juce::String& id, float value,
                    HostWrite how = HostWrite::notifying)
{
    auto& parameter = *manager.getParameter(id);
    const auto normalised = parameter.convertTo0to1(value);

    if (how == HostWrite::notifying)
        return parameter.setValueNotifyingHost(normalised);

    parameter.setValue(normalised);
    parameter.sendValueChangedMessageToListeners(normalised);
}

/** A host's callback of one parameter. Armed, it keeps the next thread that calls it inside until released, holding
    JUCE's lock of the parameter. */
class HostCallbackThatHolds final : private juce::AudioProcessorParameter::Listener
{
public:
    explicit HostCallbackThatHolds(juce::RangedAudioParameter& parameterToWatch) : parameter(parameterToWatch)
    {
        parameter.addListener(this);
    }

    ~HostCallbackThatHolds() override
    {
        // A callback still held keeps JUCE's lock of the parameter, which removeListener needs, so
        // it has to be released first; otherwise this would stand until the callback's own wait
        // ran out.
        released.signal();
        parameter.removeListener(this);
    }

    void arm() { armed = true; }
    [[nodiscard]] bool waitUntilHeld() { return entered.wait(longerThanAnyWriteTakesMs); }
    void release() { released.signal(); }

    /** The plain values the host heard of, on the message thread. */
    std::vector<float> heardOnTheMessageThread;

    /** Called on the message thread as the host hears of a value there. */
    std::function<void()> onHeard;

    /** Called, once armed, in place of waiting to be released. */
    std::function<void()> onHeld;

private:
    void parameterValueChanged(int, float normalised) override
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
        {
            // Values heard on other threads are left out, which keeps this vector to one thread
            // and lets a test tell what the loop passed on from what a worker's own write caused.
            heardOnTheMessageThread.push_back(parameter.convertFrom0to1(normalised));
            juce::NullCheckedInvocation::invoke(onHeard);
        }

        // The exchange lets one callback through to the hold and disarms in the same step. That
        // matters for onHeld, which may set this same parameter: the write comes back into this
        // function on the same thread, finds armed false and passes instead of holding again.
        if (armed.exchange(false))
        {
            entered.signal();

            if (onHeld)
                onHeld();
            else
                released.wait(longerThanAnyWriteTakesMs);
        }
    }

    void parameterGestureChanged(int, bool) override {}

    juce::RangedAudioParameter& parameter;
    std::atomic<bool> armed = false;
    juce::WaitableEvent entered, released;
};
} // namespace

TEST(ParameterManager, RunsEveryHandlerOnceInTheFirstBlock)
{
    TestRegistry registry;
    // Set before any block, yet zoom still comes last and once: the first block calls all five
    // handlers whatever was set, and the write only changes the value that zoom's handler gets,
    // 0.25 in place of its default 0.5.
    registry.manager.setValue("zoom", 0.25f);

    EXPECT_EQ(
        registry.runBlock(),
        (Calls { { "mute", 0.0f }, { "mode", 1.0f }, { "cutoff", 520.0f }, { "page", 1.0f }, { "zoom", 0.25f } }));
    EXPECT_EQ(registry.runBlock(), Calls {});
}

TEST(ParameterManager, RunsHandlersInOrderOfFirstChangeWithTheLatestValueHoweverManyChangesWait)
{
    TestRegistry registry;
    registry.runBlock();

    // However many writes are made, zoom keeps one place, the first, and its handler gets 7, the
    // last value written. Page is set to the 1 it already holds, and its handler runs all the
    // same.
    for (auto step = 1; step <= 5000; ++step)
        registry.manager.setValue("zoom", step);

    registry.manager.setValue("mode", 3);
    registry.manager.setValue("page", 1);
    registry.manager.setValue("zoom", 7);

    EXPECT_EQ(registry.runBlock(), (Calls { { "zoom", 7.0f }, { "mode", 3.0f }, { "page", 1.0f } }));
}

TEST(ParameterManager, TellsListenersAtOnceAndAgainInTheNextBlock)
{
    TestRegistry registry;
    Probe probe;
    registry.manager.addListener("page", &probe);
    registry.manager.addListener("page", &probe);

    registry.manager.setValue("page", ParameterManager::ParamValue(2));
    // An IdValue does not fit page, which holds a number: nothing changes, the listener is not
    // told, and the next block reports 2 again.
    registry.manager.setValue("page", Core::Parameters::IdValue { 1 });
    EXPECT_THAT(probe.values, testing::ElementsAre(2.0f));

    registry.runBlock();
    registry.manager.removeListener("page", &probe);
    registry.manager.setValue("page", 0);
    EXPECT_THAT(probe.values, testing::ElementsAre(2.0f, 2.0f));
}

TEST(ParameterManager, ABlockDoesNotWaitForASlowListenerButTellsItLater)
{
    TestRegistry registry;
    registry.runBlock();
    registry.manager.setValue("page", 0);

    Probe probe;
    Calls whileListening;
    // Runs on this thread within setValue, so the whole block below takes place while the listener
    // is still busy. The size check stops the telling in the later block from starting a block
    // inside a block.
    probe.onChange = [&]
    {
        if (probe.values.size() == 1)
            whileListening = registry.runBlock();
    };
    registry.manager.addListener("page", &probe);
    registry.manager.setValue("page", 2);

    // The handler gets its call in that block, with the new 2 and not the 0 that was waiting; only
    // the listener is passed over.
    EXPECT_EQ(whileListening, (Calls { { "page", 2.0f } }));
    EXPECT_EQ(probe.values.size(), 1u);

    registry.runBlock();
    EXPECT_GT(probe.values.size(), 1u);
}

TEST(ParameterManager, AWriteOffTheMessageThreadNeverWaitsForABusyListenerWhoHearsOfItLater)
{
    const struct
    {
        const char* what;
        const char* id;
        bool byTheHost;
        LastBlock lastBlock;
        ParameterManager::NotifyHost listenedToWriteTellsHost = ParameterManager::NotifyHost::yes;
    } cases[] {
        { "a hidden value, while another thread runs the blocks", "page", false, LastBlock::onAnotherThread },
        { "the host's automation, while another thread runs the blocks", "mode", true, LastBlock::onAnotherThread },
        { "the host's automation, before the first block", "mode", true, LastBlock::none },
        { "the host's automation, after a block on the message thread", "mode", true, LastBlock::onTheMessageThread },
        // JUCE's float parameter tells its listeners as it is set, also when the host is not told.
        { "the host's automation of a float set here without telling the host", "cutoff", true,
          LastBlock::onAnotherThread, ParameterManager::NotifyHost::no },
    };

    for (const auto& [what, id, byTheHost, lastBlock, listenedToWriteTellsHost] : cases)
    {
        SCOPED_TRACE(what);
        TestRegistry registry;
        auto& manager = registry.manager;
        // The listened-to write goes to the start of the range and the writer's to its end, so the
        // two can be told apart in what the probe heard.
        const auto& range = manager.getParamData(id).range;
        std::optional<AudioThread> audioThread;
        runTheLastBlock(manager, lastBlock, audioThread);

        const auto write = [&, id = id, byTheHost = byTheHost](float value)
        {
            if (!byTheHost)
                return manager.setValue(id, value);

            auto& parameter = *manager.getParameter(id);
            parameter.setValueNotifyingHost(parameter.convertTo0to1(value));
        };

        juce::WaitableEvent writeReturned;
        auto returnedWhileTheListenerWaited = false;
        std::jthread writer;
        Probe probe;
        // The first telling starts the writer and stays in the listener until the write returns.
        // Were the write to need the listener to finish, each would wait for the other until the
        // time limit, and the flag would come out false. Tellings after the first return at once.
        probe.onChange = [&]
        {
            if (probe.values.size() != 1)
                return;

            writer = std::jthread(
                [&]
                {
                    write(range.end);
                    writeReturned.signal();
                });
            returnedWhileTheListenerWaited = writeReturned.wait(longerThanAnyWriteTakesMs);
        };
        manager.addListener(id, &probe);

        manager.setValue(id, range.start, listenedToWriteTellsHost);
        writer.join();
        EXPECT_TRUE(returnedWhileTheListenerWaited);
        EXPECT_EQ(manager.getValue(id), range.end);

        registry.runBlock();
        EXPECT_THAT(probe.values, testing::Contains(range.end));
        manager.removeListener(id, &probe);
    }
}

// A host's worker may be inside its own callback of a parameter, holding JUCE's lock of it, for as long as it takes to
// save a state there. A write of ours on the audio thread must not wait for it: the value is set at once, the host
// hears of it from the message loop, and the handler has it in the next block.
TEST(ParameterManager, AWriteOnTheAudioThreadDoesNotWaitForAHostsCallbackAndTheHostHearsOfItFromTheLoop)
{
    for (const auto* id : { "mute", "mode", "cutoff" })
    {
        SCOPED_TRACE(id);
        TestRegistry registry;
        auto& manager = registry.manager;
        auto& parameter = *manager.getParameter(id);
        const auto& range = manager.getParamData(id).range;
        registry.runBlock();

        HostCallbackThatHolds host(parameter);
        host.arm();
        std::jthread hostsWorker([&] { writeAsTheHost(manager, id, range.start); });
        ASSERT_TRUE(host.waitUntilHeld());

        juce::WaitableEvent returned;
        std::jthread audio(
            [&, id = id]
            {
                // Running a block first makes this thread the audio thread in the manager's eyes,
                // so the write after it counts as one made on the audio thread.
                manager.processAudioThreadQueue();
                manager.setValue(id, range.end);
                returned.signal();
            });
        // Measured before the release: afterwards the write would return in any case.
        const auto returnedWhileTheHostHeld = returned.wait(longerThanAnyWriteTakesMs);
        host.release();
        audio.join();
        hostsWorker.join();

        EXPECT_TRUE(returnedWhileTheHostHeld);
        EXPECT_EQ(manager.getValue(id), range.end);
        EXPECT_EQ(parameter.convertFrom0to1(parameter.getValue()), range.end);
        EXPECT_TRUE(Testing::pumpUntil([&] { return !host.heardOnTheMessageThread.empty(); }));
        // The worker's start value was heard on its own thread and so is not listed; the loop
        // passes on the end value, once.
        EXPECT_THAT(host.heardOnTheMessageThread, testing::ElementsAre(range.end));
        EXPECT_EQ(registry.runBlock(), (Calls { { id, range.end } }));
    }
}

// The message loop tells the host of a value that the audio thread set while a host's worker was inside its callback
// of the parameter, and waits there for JUCE's lock of it. The worker hands a state over in that callback, setting the
// parameter again: what the host hears last is what the parameter holds, not the value the loop read before it waited.
TEST(ParameterManager, TheHostHearsLastWhatTheParameterHoldsWhenItWasSetWhileTheLoopWaitedToTellIt)
{
    // What the loop has read when the worker sets 1000 is a matter of timing, so the round is
    // repeated to meet different interleavings.
    for (auto round = 0; round < 20; ++round)
    {
        SCOPED_TRACE(round);
        TestRegistry registry;
        auto& manager = registry.manager;
        auto& parameter = *manager.getParameter("cutoff");
        registry.runBlock();

        // Told first, of "mute", the loop goes on to tell of "cutoff" and waits for the worker.
        juce::WaitableEvent toldOfTheFirst;
        HostCallbackThatHolds first(*manager.getParameter("mute"));
        first.onHeard = [&] { toldOfTheFirst.signal(); };

        HostCallbackThatHolds host(parameter);
        // Still within the callback, the worker waits until the loop has told of "mute" and then
        // sets 1000, about when the loop asks for the lock of "cutoff" with 2020 to tell.
        host.onHeld = [&]
        {
            toldOfTheFirst.wait(longerThanAnyWriteTakesMs);
            writeAsTheHost(manager, "cutoff", 1000.0f);
        };
        host.arm();
        std::jthread hostsWorker([&] { writeAsTheHost(manager, "cutoff", 20.0f); });
        ASSERT_TRUE(host.waitUntilHeld());

        std::jthread(
            [&]
            {
                manager.processAudioThreadQueue();
                manager.setValue("mute", 1.0f);
                manager.setValue("cutoff", 2020.0f);
            })
            .join();

        ASSERT_TRUE(Testing::pumpUntil([&] { return !host.heardOnTheMessageThread.empty(); }));
        hostsWorker.join();
        // The wait above ends at the first value heard; a later one may still be in the queue.
        Testing::pumpPendingMessages();

        const auto held = parameter.convertFrom0to1(parameter.getValue());
        EXPECT_NEAR(held, 1000.0f, 0.01f);
        // Exact, as both sides come from the same normalised value through the same conversion,
        // whereas 1000 itself may shift a little on the way to 0..1 and back.
        EXPECT_EQ(host.heardOnTheMessageThread.back(), held);
    }
}

TEST(ParameterManager, AHostsEditOnTheMessageThreadLeavesItsOtherThreadsFreeToWriteWhileAListenerIsBusy)
{
    const struct
    {
        const char* id;
        HostWrite how;
        LastBlock lastBlock = LastBlock::onAnotherThread;
    } cases[] {
        { "mute", HostWrite::notifying },
        { "mode", HostWrite::setThenSend },
        { "cutoff", HostWrite::notifying },
        // JUCE's float parameter tells its listeners as it is set.
        { "cutoff", HostWrite::setThenSend },
        { "mode", HostWrite::notifying, LastBlock::onTheMessageThread },
        { "cutoff", HostWrite::setThenSend, LastBlock::onTheMessageThread },
    };

    for (const auto& [id, how, lastBlock] : cases)
    {
        SCOPED_TRACE(juce::String(id) + (how == HostWrite::notifying ? ", notifying" : ", set then sent")
                     + (lastBlock == LastBlock::onTheMessageThread ? ", after a block on the message thread" : ""));
        TestRegistry registry;
        auto& manager = registry.manager;
        const auto& range = manager.getParamData(id).range;
        std::optional<AudioThread> audioThread;
        runTheLastBlock(manager, lastBlock, audioThread);

        juce::WaitableEvent writeReturned;
        auto returnedWhileTheListenerWaited = false;
        std::jthread automation;
        Probe probe;
        probe.onChange = [&, id = id]
        {
            if (probe.values.size() != 1)
                return;

            automation = std::jthread(
                [&]
                {
                    writeAsTheHost(manager, id, range.start);
                    writeReturned.signal();
                });
            returnedWhileTheListenerWaited = writeReturned.wait(longerThanAnyWriteTakesMs);
        };
        manager.addListener(id, &probe);

        writeAsTheHost(manager, id, range.end, how);
        // The listener hears of a host's edit from the message loop, so the loop has to run before
        // there is an automation thread to join.
        ASSERT_TRUE(Testing::pumpUntil([&] { return !probe.values.empty(); }));
        automation.join();
        EXPECT_TRUE(returnedWhileTheListenerWaited);
        EXPECT_EQ(manager.getValue(id), range.start);

        registry.runBlock();
        EXPECT_EQ(probe.values.back(), range.start);
        manager.removeListener(id, &probe);
    }
}

TEST(ParameterManager, ListenersHearOfTheHostsEditsOnTheMessageThreadOnceWithTheLatestValueAndOfOursAtOnce)
{
    TestRegistry registry;
    auto& manager = registry.manager;
    registry.runBlock();

    Probe probe;
    manager.addListener("mode", &probe);

    for (const auto value : { 2.0f, 3.0f })
        writeAsTheHost(manager, "mode", value);

    Testing::pumpPendingMessages();
    EXPECT_THAT(probe.values, testing::ElementsAre(3.0f));
    EXPECT_EQ(registry.runBlock(), (Calls { { "mode", 3.0f } }));

    for (const auto notifyHost : { ParameterManager::NotifyHost::yes, ParameterManager::NotifyHost::no })
    {
        probe.values.clear();
        // The two passes set 0 and then 1, so each is a real change. The probe must have it as
        // setValue returns, and the loop must not bring it a second time.
        manager.setValue("mode", notifyHost == ParameterManager::NotifyHost::yes ? 0.0f : 1.0f, notifyHost);
        EXPECT_EQ(probe.values.size(), 1u);
        Testing::pumpPendingMessages();
        EXPECT_EQ(probe.values.size(), 1u);
    }

    // What is set before the loop comes round, as a handover sets it, is what they hear last.
    writeAsTheHost(manager, "mode", 2.0f);
    manager.setValue("mode", 0.0f);
    Testing::pumpPendingMessages();
    EXPECT_EQ(probe.values.back(), 0.0f);

    manager.removeListener("mode", &probe);
}

TEST(ParameterManager, TwoThreadsWritingAHostParameterAtOnceLeaveOneValueEverywhere)
{
    constexpr auto rounds = 20000;

    // Each survives the way to the host's 0..1 and back unchanged.
    const struct
    {
        const char* id;
        std::vector<float> values;
    } cases[] {
        { "mute", { 0.0f, 1.0f } },
        { "mode", { 0.0f, 1.0f, 2.0f, 3.0f } },
        { "cutoff", { 20.0f, 145.0f, 520.0f, 2020.0f } },
    };

    for (const auto& [id, values] : cases)
    {
        SCOPED_TRACE(id);
        TestRegistry registry;
        auto& manager = registry.manager;
        auto& parameter = *manager.getParameter(id);
        const auto heldByTheParameter = [&] { return parameter.convertFrom0to1(parameter.getValue()); };
        registry.runBlock();

        // Three parties: the two writers and this thread. After roundEnds the writers stop at the
        // next roundStarts until this thread arrives too, so the comparison below reads both sides
        // while nobody writes.
        std::barrier roundStarts(3), roundEnds(3);
        const auto writeInEachRound = [&, id = id, &values = values](std::size_t writer)
        {
            for (auto round = 0; round < rounds; ++round)
            {
                roundStarts.arrive_and_wait();
                // The writers are one place apart in the list, so they differ in each round: in
                // round 3 of "mode" the host writes values[3] = 3 and the other values[4 % 4] = 0.
                const auto value = values[(static_cast<std::size_t>(round) + writer) % values.size()];

                if (writer == 0)
                    writeAsTheHost(manager, id, value);
                else
                    manager.setValue(id, value, ParameterManager::NotifyHost::no);

                roundEnds.arrive_and_wait();
            }
        };

        auto disagreeing = 0;
        {
            const std::jthread host(writeInEachRound, 0u), ours(writeInEachRound, 1u);

            for (auto round = 0; round < rounds; ++round)
            {
                roundStarts.arrive_and_wait();
                roundEnds.arrive_and_wait();
                disagreeing += manager.getValue(id) != heldByTheParameter() ? 1 : 0;
            }
        }

        EXPECT_EQ(disagreeing, 0) << "of " << rounds << " rounds";
        EXPECT_EQ(registry.runBlock(), (Calls { { id, heldByTheParameter() } }));
    }
}

TEST(ParameterManager, WhatABlockLeftUndoneAsACallThrewWaitsForTheNext)
{
    const Calls changes { { "zoom", 0.25f }, { "mode", 3.0f }, { "mute", 1.0f } };
    const struct
    {
        const char* what;
        bool byTheListener;
        // A handler that throws has had its turn, so mode is missing and only zoom and mute are
        // listed. When a listener throws, mode's handler still gets its call, in one of the two
        // blocks.
        Calls handled;
    } cases[] {
        { "the handler", false, { changes[0], changes[2] } },
        { "a listener, as the block tells it again", true, changes },
    };

    for (const auto& [what, byTheListener, handled] : cases)
    {
        SCOPED_TRACE(what);
        TestRegistry registry;
        registry.runBlock();

        auto throwsLeft = 1;
        const auto throwOnce = [&]
        {
            if (std::exchange(throwsLeft, 0) > 0)
                throw std::runtime_error("once");
        };

        Probe probe;

        if (byTheListener)
        {
            probe.onChange = [&]
            {
                // The setValue calls below tell the listener at once on the message thread; only
                // the telling inside the block, which runs on another thread, is meant to throw.
                if (!juce::MessageManager::existsAndIsCurrentThread())
                    throwOnce();
            };
            registry.manager.addListener("mode", &probe);
        }
        else
        {
            registry.beforeHandling = [&](const juce::String& id)
            {
                if (id == "mode")
                    throwOnce();
            };
        }

        for (const auto& [id, value] : changes)
            registry.manager.setValue(id, value);

        EXPECT_THROW(registry.runBlock(), std::runtime_error);
        // The throw left no return value, so what the block got done is read from the registry,
        // and copied before the next block runs.
        auto inBothBlocks = registry.handled;
        const auto inTheNext = registry.runBlock();
        inBothBlocks.insert(inBothBlocks.end(), inTheNext.begin(), inTheNext.end());

        EXPECT_EQ(inBothBlocks, handled);
        EXPECT_EQ(registry.runBlock(), Calls {}) << "each ran once";
        registry.manager.removeListener("mode", &probe);
    }
}

TEST(ParameterManager, TheAudioThreadsWorkDoesNotAllocate)
{
    TestRegistry registry;
    auto& manager = registry.manager;
    manager.setValue("mode", 2);

    // First the waiting handlers run, all five of them as it is the first block; then page is
    // written from the value of mode, and the second call runs the handler that this queued. The
    // count thus covers reading, writing and handling.
    const auto block = [&]
    {
        manager.processAudioThreadQueue();
        manager.setValue("page", manager.getInt("mode"));
        manager.processAudioThreadQueue();
    };

    EXPECT_EQ(Testing::countAllocations(block), 0u);
    // Shows that the write got through to its handler, so a count of zero does not come from doing
    // nothing.
    EXPECT_EQ(registry.handled.back(), (Calls::value_type { "page", 2.0f }));
}

TEST(ParameterManager, AChangeKeptFromTheHostIsStillReadHandledAndSaved)
{
    TestRegistry registry, other;
    registry.runBlock();

    const Calls changes { { "mute", 1.0f }, { "mode", 3.0f }, { "cutoff", 2020.0f } };

    for (const auto& [id, value] : changes)
        registry.manager.setValue(id, value, ParameterManager::NotifyHost::no);

    EXPECT_TRUE(registry.hostHeard.isEmpty());
    EXPECT_EQ(registry.runBlock(), changes);
    ASSERT_TRUE(restore(other.manager, save(registry.manager)));

    for (const auto& [id, value] : changes)
        EXPECT_EQ(other.manager.getValue(id), value) << id;
}

TEST(ParameterManager, ToleratesUnknownIds)
{
    TestRegistry registry;
    Probe probe;
    // An unknown id is accepted and has no effect: reading gives 0, the data has an empty id, and
    // the write does not reach even the listener added under that name.
    registry.manager.addListener("nothing", &probe);
    registry.manager.beginGesture("nothing");
    registry.manager.setValue("nothing", 1);

    EXPECT_EQ(registry.manager.getValue("nothing"), 0.0f);
    EXPECT_TRUE(registry.manager.getParamData("nothing").id.isEmpty());
    EXPECT_TRUE(probe.values.empty());
}

TEST(ParameterManager, RestoresHostValuesHiddenValuesAndWhatOthersAdded)
{
    TestRegistry source, target;
    source.manager.setValue("mode", 2);
    source.manager.setValue("zoom", 12.5f);
    source.manager.getState().setProperty("extra", juce::Array<juce::var> { 1, "two", 3.0 }, nullptr);

    const auto saved = save(source.manager);
    ASSERT_TRUE(restore(target.manager, saved));

    EXPECT_EQ(target.manager.getValue("mode"), 2.0f);
    EXPECT_EQ(target.manager.getValue("zoom"), 12.5f);
    EXPECT_EQ(target.manager.getState().getNumChildren(), 5);
    EXPECT_EQ(save(target.manager), saved);
}

TEST(ParameterManager, AStoredValueThatIsMissingOrNoNumberBecomesTheDefault)
{
    TestRegistry registry;

    for (const auto* id : { "page", "zoom", "cutoff" })
        registry.manager.setValue(id, 2000);

    const auto nan = std::numeric_limits<double>::quiet_NaN();
    // A name that no parameter has, a value left out, and NaN for a hidden and for a host
    // parameter: the tree is still accepted, and the three known parameters fall back to 1, 0.5
    // and 520.
    const juce::ValueTree stored { StateIds::root,
                                   {},
                                   { { "hidden_param", { { "param_name", "retired" }, { "param_val", 1 } } },
                                     { "hidden_param", { { "param_name", "page" } } },
                                     { "hidden_param", { { "param_name", "zoom" }, { "param_val", nan } } },
                                     { "PARAM", { { "id", "cutoff" }, { "value", nan } } } } };
    ASSERT_TRUE(restore(registry.manager, bytesOf(stored)));

    EXPECT_EQ(registry.manager.getValue("page"), 1.0f);
    EXPECT_EQ(registry.manager.getValue("zoom"), 0.5f);
    EXPECT_EQ(registry.manager.getValue("cutoff"), 520.0f);
}

TEST(ParameterManager, RefusesAnythingButAWholeStateTree)
{
    TestRegistry registry;
    const auto good = save(registry.manager);
    // Moves the registry away from the good state, so if a cut-off copy of it were applied even in
    // part, the final comparison with before would fail.
    registry.manager.setValue("zoom", 3);
    const auto before = save(registry.manager);

    // Both break off right after a count, so a reader that relied on the count would run on past
    // the data.
    constexpr char endlessProperties[] = "orvanta3_state\0\x04\xff\xff\xff\x7f";
    constexpr char endlessChildren[] = "orvanta3_state\0\0\x04\xff\xff\xff\x7f";
    std::vector<juce::MemoryBlock> damaged { bytesOf(juce::ValueTree("other")),
                                             { endlessProperties, sizeof(endlessProperties) },
                                             { endlessChildren, sizeof(endlessChildren) } };

    // Each shorter start of the good state, from no bytes to one byte short. The full length is
    // left out, as that one has to be accepted.
    for (std::size_t size = 0; size < good.getSize(); ++size)
        damaged.emplace_back(good.getData(), size);

    constexpr char withOneChild[] = "orvanta3_state\0\0\x01\x01";
    juce::MemoryOutputStream bottomless;

    // Without the zero that ends the literal, each copy follows the last directly and opens one
    // more level. With 100000 of them, a reader that calls itself per level without a limit could
    // exhaust the stack.
    for (auto depth = 0; depth < 100000; ++depth)
        bottomless.write(withOneChild, sizeof(withOneChild) - 1);

    damaged.push_back(bottomless.getMemoryBlock());

    // The check that answers without building the tree gives the same verdict.
    EXPECT_TRUE(Core::Parameters::holdsCheckedTree(good.getData(), good.getSize(), StateIds::root));

    for (const auto& block : damaged)
    {
        EXPECT_FALSE(Core::Parameters::holdsCheckedTree(block.getData(), block.getSize(), StateIds::root))
            << block.getSize();
        EXPECT_FALSE(restore(registry.manager, block)) << block.getSize();
    }

    EXPECT_EQ(save(registry.manager), before);
}

TEST(CheckedTree, KeepsTextsOfUpToTheLongestKeptBytes)
{
    constexpr auto longest = static_cast<int>(Core::Parameters::longestKeptText);
    // The letter takes two bytes, hence half as many of them. With an even limit they fill it
    // exactly, and the added "a" is the byte too many, in a text of only about half as many
    // letters; a count of letters would keep it.
    const auto twoByteLetters = [](int numBytes)
    { return juce::String::repeatedString(juce::String(juce::CharPointer_UTF8("\xc3\xbc")), numBytes / 2); };

    // Counted in the bytes of UTF-8 that hold the text, without the zero that ends it where it is stored.
    const struct
    {
        juce::String text;
        bool isKept;
    } cases[] {
        { juce::String::repeatedString("a", longest - 1), true },
        { juce::String::repeatedString("a", longest), true },
        { juce::String::repeatedString("a", longest + 1), false },
        { twoByteLetters(longest), true },
        { twoByteLetters(longest) + "a", false },
    };

    for (const auto& [text, isKept] : cases)
    {
        const juce::ValueTree tree { StateIds::root, { { "text", text }, { "number", 3 } } };
        const auto bytes = bytesOf(tree);
        const auto read =
            Core::Parameters::readCheckedTreeWithoutLongTexts(bytes.getData(), bytes.getSize(), StateIds::root);

        const auto numBytes = text.getNumBytesAsUTF8();
        ASSERT_TRUE(read.isValid()) << numBytes;
        EXPECT_EQ(read.hasProperty("text"), isKept) << numBytes << " bytes";
        EXPECT_TRUE(!isKept || read["text"].toString() == text) << numBytes << " bytes";
        EXPECT_EQ(static_cast<int>(read["number"]), 3);
    }
}

TEST(CheckedTree, ReadsWhatJuceReadsAndCopiesALongTextOnce)
{
    using Tree = juce::ValueTree;
    juce::Array<juce::var> list { 1, "one", juce::var(juce::Array<juce::var> { 2.5, "deeper" }) };
    const Tree nested { "inner",
                        { { "text", juce::String(juce::CharPointer_UTF8("Gr\xc3\xbc\xc3\x9f \xe2\x99\xaf")) },
                          { "empty", "" } },
                        { { "leaf", {} } } };
    Tree tree { StateIds::root,
                { { "number", 3 },
                  { "big", juce::int64(1) << 40 },
                  { "on", true },
                  { "ratio", 0.25 },
                  { "list", list },
                  { "bytes", juce::var(juce::MemoryBlock("\0\1\2", 3)) } },
                { nested, { "second", { { "text", "b" } } } } };

    // A song's text, which the state holds as one property.
    const auto longText = juce::String::repeatedString("Am F C G ", 2 << 20);
    tree.getChild(1).setProperty("song", longText, nullptr);
    const auto bytes = bytesOf(tree);

    const auto textBytes = static_cast<std::int64_t>(longText.getNumBytesAsUTF8());
    const auto before = Testing::heapBytesInUse();
    // Reset after the bytes exist, so neither the tree nor its stream counts, only what reading
    // adds.
    Testing::resetHeapPeak();
    const auto read = Core::Parameters::readCheckedTree(bytes.getData(), bytes.getSize(), StateIds::root);
    const auto peak = Testing::heapPeakBytes() - before;

    EXPECT_TRUE(read.isEquivalentTo(juce::ValueTree::readFromData(bytes.getData(), bytes.getSize())));
    EXPECT_TRUE(read.isEquivalentTo(tree));
    EXPECT_EQ(read.getChild(1)["song"].toString(), longText);
    // Nine bytes repeated 2 << 20 times make 18 MiB. The bound of 3/2 allows 27 MiB: room for one
    // copy and some overhead, but not for two, which take 36 MiB.
    EXPECT_LT(peak, textBytes * 3 / 2) << "bytes of heap that reading a text of " << textBytes << " took";

    // For a reader of names and numbers: all but the song's text, of which it makes no copy.
    auto withoutSong = tree.createCopy();
    withoutSong.getChild(1).removeProperty("song", nullptr);
    const auto beforeWithout = Testing::heapBytesInUse();
    Testing::resetHeapPeak();
    const auto withoutLongTexts =
        Core::Parameters::readCheckedTreeWithoutLongTexts(bytes.getData(), bytes.getSize(), StateIds::root);
    // The text alone is 18 MiB, so staying below 1 MiB rules out even a passing copy.
    EXPECT_LT(Testing::heapPeakBytes() - beforeWithout, 1 << 20);
    EXPECT_TRUE(withoutLongTexts.isEquivalentTo(withoutSong));

    // A damaged state may name a property twice, of which JUCE keeps the later: a long text hides a short one.
    juce::MemoryOutputStream twice;
    // Written by hand, since a ValueTree holds one value per name: the type, the number of
    // properties, each name with its value, then the number of children.
    twice.writeString(StateIds::root.toString());
    twice.writeCompressedInt(2);

    // The long one comes second, so merely skipping it would let "short" stand as the value, which
    // is not what JUCE would read.
    for (const auto& value : { juce::var("short"), juce::var(longText) })
    {
        twice.writeString("name");
        value.writeToStream(twice);
    }

    twice.writeCompressedInt(0);
    const auto hidden =
        Core::Parameters::readCheckedTreeWithoutLongTexts(twice.getData(), twice.getDataSize(), StateIds::root);
    ASSERT_TRUE(hidden.isValid());
    EXPECT_FALSE(hidden.hasProperty("name")) << hidden["name"].toString();

    // One byte short of the end, and early on: bytes that break off give an invalid tree, not the
    // part read so far.
    for (const auto size : { bytes.getSize() - 1, std::size_t(40) })
        EXPECT_FALSE(Core::Parameters::readCheckedTreeWithoutLongTexts(bytes.getData(), size, StateIds::root).isValid())
            << "cut short at " << size;

    // A text within a tree that a stream holds among other data, as an engine's state is kept.
    juce::MemoryOutputStream stream;
    stream.writeInt(7);
    nested.writeToStream(stream);
    stream.writeInt(8);
    // The false means that the input reads the stream's own memory without a copy, so stream has
    // to outlive it.
    juce::MemoryInputStream input(stream.getData(), stream.getDataSize(), false);
    EXPECT_EQ(input.readInt(), 7);
    EXPECT_TRUE(Core::Parameters::readCheckedTree(input).isEquivalentTo(nested));
    // Reading 8 shows that the tree was consumed to its last byte and no further.
    EXPECT_EQ(input.readInt(), 8);
}

TEST(ParameterManager, AHostParameterNamedOutOfPlaceTakesTheValueOfItsOwnPlaceAtTheHandoverAndNoneLater)
{
    using Tree = juce::ValueTree;
    // Only a PARAM child is a host parameter's own place. The 2 stored there must win over the 3
    // found in each of the others, and of two PARAM children the first counts.
    const Tree own { "PARAM", { { "id", "mode" }, { "value", 2 } } };
    const Tree asHidden { "hidden_param", { { "param_name", "mode" }, { "param_val", 3 } } };
    const Tree ofAnotherType { "setting", { { "id", "mode" }, { "value", 3 } } };
    const Tree again { "PARAM", { { "id", "mode" }, { "value", 3 } } };

    const struct
    {
        const char* what;
        std::vector<Tree> children;
        float handedOver;
    } cases[] {
        { "as a hidden one", { own, asHidden }, 2.0f },
        { "in a child of another type", { own, ofAnotherType }, 2.0f },
        { "twice", { own, again }, 2.0f },
        { "only as a hidden one, which leaves it its default", { asHidden }, 1.0f },
    };

    for (const auto& [what, children, handedOver] : cases)
    {
        SCOPED_TRACE(what);
        TestRegistry registry;
        // 0 is neither stored nor expected in any case, so what is read after the handover came
        // from it.
        registry.manager.setValue("mode", 0);

        Tree stored { StateIds::root };

        for (const auto& child : children)
            stored.appendChild(child.createCopy(), nullptr);

        registry.manager.restoreHostValues(stored);
        EXPECT_EQ(registry.manager.getValue("mode"), handedOver);

        // The host moves it before the rest of the state is applied.
        auto& mode = *registry.manager.getParameter("mode");
        mode.setValueNotifyingHost(mode.convertTo0to1(0.0f));
        registry.hostHeard.clear();

        const auto bytes = bytesOf(stored);
        // With asTheyAre the stored value must not come back over the host's later 0, and the host
        // is not told of anything.
        ASSERT_TRUE(
            registry.manager.restoreState(bytes.getData(), bytes.getSize(), ParameterManager::HostValues::asTheyAre));
        EXPECT_EQ(registry.manager.getValue("mode"), 0.0f);
        EXPECT_TRUE(registry.hostHeard.isEmpty());

        ASSERT_TRUE(restore(registry.manager, bytes));
        EXPECT_EQ(registry.manager.getValue("mode"), handedOver) << "the same way each time";

        const auto saved = save(registry.manager);
        const auto tree = Tree::readFromData(saved.getData(), saved.getSize());
        auto numPlaces = 0;

        // Whether the input held one place for mode, two or none, the saved state has exactly one.
        for (const auto& child : tree)
            numPlaces += child.hasType("PARAM") && child["id"] == "mode" ? 1 : 0;

        EXPECT_EQ(numPlaces, 1);
    }
}
