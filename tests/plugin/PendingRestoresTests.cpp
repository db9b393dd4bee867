#include "plugin/host/PendingRestores.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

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
