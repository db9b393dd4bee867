#include "core/parameters/StateIds.h"
#include "plugin/host/PendingRestores.h"
#include "plugin/presets/StateBlock.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

namespace Orvanta::Plugin
{
namespace
{
juce::MemoryBlock stateNamed(const char* name)
{
    return { name, std::strlen(name) };
}

juce::String nameOf(const PendingRestores::Restore& restore)
{
    return restore.state.toString();
}

// A hosted load may run the message loop while a restore is applied, with the document half replaced: what waits for
// the restores must not run then, nor keep posting itself while a later restore is queued.
TEST(PendingRestores, WhatWaitsForThemRunsOnceTheLastHasBeenAppliedThroughLoopsRunInside)
{
    juce::StringArray events;
    std::unique_ptr<PendingRestores> restores;

    restores = std::make_unique<PendingRestores>(
        [&](const PendingRestores::Restore& restore)
        {
            events.add("apply " + nameOf(restore));

            if (nameOf(restore) == "first")
            {
                restores->callWhenApplied([&] { events.add("called"); });
                restores->add({ stateNamed("second") });
                Testing::pumpPendingMessages();
                events.add("loop ran");
            }
        });

    restores->add({ stateNamed("first") });
    Testing::pumpPendingMessages();
    EXPECT_EQ(events, juce::StringArray("apply first", "loop ran", "apply second", "called"));

    events.clear();
    restores->callWhenApplied([&] { events.add("at once"); });
    EXPECT_EQ(events, juce::StringArray("at once")) << "none waits";
}

/** A state that can be read, or one with the magic and a damaged tree. */
juce::MemoryBlock savedState(const char* name, bool isDamaged = false)
{
    if (!isDamaged)
        return StateBlock::write(juce::ValueTree(StateIds::root, { { "name", name } }));

    juce::MemoryBlock damaged(StateBlock::magic.data(), StateBlock::magic.size());
    damaged.append(name, std::strlen(name));
    return damaged;
}

juce::String nameOfSaved(const PendingRestores::Restore& restore)
{
    const auto tree = StateBlock::read(restore.state.getData(), restore.state.getSize());
    return tree.isValid() ? tree["name"].toString() : "damaged";
}

/** What a save holds when the state that has been applied is one named "applied". */
juce::String nameOfSave(const PendingRestores& restores)
{
    juce::MemoryBlock saved;
    restores.getStateToSave([]() -> PendingRestores::Writer
                            { return [](const auto&, juce::MemoryBlock& into) { into = savedState("applied"); }; },
                            saved);
    return StateBlock::read(saved.getData(), saved.getSize())["name"].toString();
}

// Each restore replaces all that those before it restored, so of several waiting only the newest that can be read
// is applied; one damaged after it is still applied, which reports it.
TEST(PendingRestores, OfSeveralWaitingTheNewestThatCanBeReadIsApplied)
{
    juce::StringArray applied;
    std::unique_ptr<PendingRestores> restores;

    restores = std::make_unique<PendingRestores>(
        [&](const PendingRestores::Restore& restore)
        {
            applied.add(nameOfSaved(restore));

            if (nameOfSaved(restore) == "fourth")
            {
                restores->add({ savedState("fifth") });
                restores->add({ savedState("sixth") });
                restores->add({ savedState("no tree", true) });
            }
        });

    for (const auto& [name, isDamaged] : { std::pair { "first", false },
                                           { "x", true },
                                           { "second", false },
                                           { "third", false },
                                           { "fourth", false },
                                           { "y", true } })
        restores->add({ savedState(name, isDamaged) });

    EXPECT_EQ(nameOfSave(*restores), "fourth");

    auto called = false;
    restores->callWhenApplied([&] { called = true; });
    Testing::pumpPendingMessages();

    EXPECT_EQ(applied.joinIntoString(", "), "fourth, sixth, damaged") << "those handed over while one was applied, too";
    EXPECT_TRUE(called);
    EXPECT_EQ(nameOfSave(*restores), "applied");
}

// A save holds the newest state that waits and can be read, else the one applied, with the values that the host
// parameters hold as it saves: those the host has set since the handover.
TEST(PendingRestores, ASaveHoldsTheNewestStateWaitingWithTheHostValuesOfTheMoment)
{
    std::vector<float> hostValues { 0.25f };
    PendingRestores restores([](const auto&) {},
                             { .take = [](const juce::ValueTree&) { return std::function<void()>(); },
                               .read = [&] { return hostValues; },
                               .store = [](juce::ValueTree& tree, const std::vector<float>& values)
                               { tree.setProperty("host", values.front(), nullptr); } });

    // Each save is written over the one before, as a caller that saves again and again hands back its last block.
    juce::MemoryBlock saved;
    const auto save = [&]
    {
        restores.getStateToSave(
            [&]() -> PendingRestores::Writer
            {
                return [](const std::vector<float>& values, juce::MemoryBlock& into) {
                    into = StateBlock::write({ StateIds::root, { { "name", "applied" }, { "host", values.front() } } });
                };
            },
            saved);
        const auto tree = StateBlock::read(saved.getData(), saved.getSize());
        return tree["name"].toString() + " " + tree["host"].toString();
    };

    EXPECT_EQ(save(), "applied 0.25");

    restores.add({ savedState("damaged", true) });
    EXPECT_EQ(save(), "applied 0.25");

    restores.add({ savedState("first") });
    restores.add({ savedState("second") });
    restores.add({ savedState("damaged", true) });
    hostValues = { 0.75f };
    EXPECT_EQ(save(), "second 0.75");

    Testing::pumpPendingMessages();
    EXPECT_EQ(save(), "applied 0.75");
}

// A host hands a song's state over on a thread of its own, and the song's text, tens of megabytes, is read where the
// state is applied: the handover copies the state and reads only its parameters.
TEST(PendingRestores, AStateHandedOverIsCopiedOnceAndItsSongsTextNotRead)
{
    juce::String nameTaken;
    PendingRestores restores([](const auto&) {}, { .take = [&](const juce::ValueTree& tree)
                                                   {
                                                       nameTaken = tree["name"].toString();
                                                       return std::function<void()>();
                                                   } });

    const auto song = juce::String::repeatedString("Am F C G ", 2 << 20);
    const auto state =
        StateBlock::write({ StateIds::root, { { "name", "long" } }, { { "Sequencer", { { "project", song } } } } });

    const auto before = Testing::heapBytesInUse();
    Testing::resetHeapPeak();
    restores.add({ state });
    const auto peak = Testing::heapPeakBytes() - before;

    EXPECT_EQ(nameTaken, "long");
    EXPECT_LT(peak, static_cast<std::int64_t>(state.getSize()) * 5 / 4)
        << "bytes of heap for a state of " << state.getSize();

    juce::MemoryBlock saved;
    restores.getStateToSave([]() -> PendingRestores::Writer { return {}; }, saved);
    EXPECT_EQ(saved, state) << "the state waiting is whole";
}

// The host parameters take the values of a state that another thread hands over as it is queued, and the host hears
// of them after: from then on they are meant for its song, and what waits for the restores must wait for that one
// too, or it would judge those values against the song about to be replaced.
TEST(PendingRestores, WhatWaitsForThemAlsoWaitsForAStateThatAnotherThreadIsHandingOver)
{
    constexpr int longestWaitMs = 30000;
    juce::WaitableEvent valuesTaken, queueingAllowed;
    juce::StringArray events;

    PendingRestores restores([&](const auto& restore) { events.add("apply " + nameOfSaved(restore)); },
                             { .take =
                                   [&](const juce::ValueTree&)
                               {
                                   return [&]
                                   {
                                       valuesTaken.signal();
                                       queueingAllowed.wait(longestWaitMs);
                                   };
                               },
                               .read = {},
                               .store = {} });

    std::thread host([&] { restores.add({ savedState("handed over") }); });
    ASSERT_TRUE(valuesTaken.wait(longestWaitMs));

    restores.callWhenApplied([&] { events.add("called"); });
    const auto calledWhileHandedOver = events.contains("called");
    queueingAllowed.signal();
    host.join();

    EXPECT_FALSE(calledWhileHandedOver);
    EXPECT_TRUE(Testing::pumpUntil([&] { return events.contains("called"); }));
    EXPECT_EQ(events, juce::StringArray("apply handed over", "called"));
}

TEST(PendingRestores, WhatWaitsIsDroppedWithThem)
{
    auto called = false;
    {
        PendingRestores restores([](const auto&) {});
        restores.add({ stateNamed("unapplied") });
        restores.callWhenApplied([&] { called = true; });
    }

    Testing::pumpPendingMessages();
    EXPECT_FALSE(called);
}
} // namespace
} // namespace Orvanta::Plugin
