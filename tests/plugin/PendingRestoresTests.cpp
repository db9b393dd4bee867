#include "core/parameters/StateIds.h"
#include "plugin/host/PendingRestores.h"
#include "plugin/presets/StateBlock.h"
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

    ASSERT_TRUE(restores->getFinalState().has_value());
    EXPECT_EQ(StateBlock::read(restores->getFinalState()->getData(), restores->getFinalState()->getSize())["name"],
              "fourth");

    auto called = false;
    restores->callWhenApplied([&] { called = true; });
    Testing::pumpPendingMessages();

    EXPECT_EQ(applied.joinIntoString(", "), "fourth, sixth, damaged") << "those handed over while one was applied, too";
    EXPECT_TRUE(called);
    EXPECT_FALSE(restores->getFinalState().has_value());
}

// A state that another thread hands over while a save serializes the song overtakes that save. It takes the state if
// that still waits, or serializes once more if it has been applied meanwhile; a host that never stops handing over
// gets the last of three tries.
TEST(PendingRestores, ASaveThatAHandoverOvertakesTakesTheStateWaitingOrSerializesAgain)
{
    enum class Meanwhile
    {
        nothing,
        damagedStateHandedOver,
        stateHandedOver,
        stateHandedOverAndApplied
    };

    using enum Meanwhile;
    const struct
    {
        std::vector<Meanwhile> duringTries;
        juce::String saved;
        int numTries;
    } cases[] {
        { { nothing }, "serialized 1", 1 },
        { { damagedStateHandedOver }, "serialized 1", 1 },
        { { stateHandedOver }, "handed over 1", 1 },
        { { stateHandedOverAndApplied, nothing }, "serialized 2", 2 },
        { { stateHandedOverAndApplied, stateHandedOverAndApplied, stateHandedOver }, "handed over 3", 3 },
        { { stateHandedOverAndApplied, stateHandedOverAndApplied, stateHandedOverAndApplied }, "serialized 3", 3 },
    };

    for (const auto& [duringTries, saved, numTries] : cases)
    {
        SCOPED_TRACE(saved);
        PendingRestores restores([](const auto&) {});
        auto tries = 0;

        const auto state = restores.getStateToSave(
            [&]
            {
                const auto meanwhile = duringTries.at(static_cast<std::size_t>(tries++));
                const auto name = juce::String(tries);

                if (meanwhile != nothing)
                    restores.add(
                        { savedState(("handed over " + name).toRawUTF8(), meanwhile == damagedStateHandedOver) });

                if (meanwhile == stateHandedOverAndApplied)
                    Testing::pumpPendingMessages();

                return savedState(("serialized " + name).toRawUTF8());
            });

        EXPECT_EQ(StateBlock::read(state.getData(), state.getSize())["name"].toString(), saved);
        EXPECT_EQ(tries, numTries);
        Testing::pumpPendingMessages();
    }
}

// The host parameters take the values of a state that another thread hands over before it is queued: from then on
// they are meant for its song, and what waits for the restores must wait for that one too, or it would judge those
// values against the song about to be replaced.
TEST(PendingRestores, WhatWaitsForThemAlsoWaitsForAStateThatAnotherThreadIsHandingOver)
{
    constexpr int longestWaitMs = 30000;
    juce::WaitableEvent valuesTaken, queueingAllowed;
    juce::StringArray events;

    PendingRestores restores([&](const auto& restore) { events.add("apply " + nameOfSaved(restore)); },
                             { .take =
                                   [&](const juce::ValueTree&)
                               {
                                   valuesTaken.signal();
                                   queueingAllowed.wait(longestWaitMs);
                               },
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
