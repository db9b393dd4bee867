#include "core/sequencer/base/WhenEditEnds.h"

#include "core/sequencer/base/UndoManager.h"

#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <optional>

namespace Orvanta::Core::Sequencer
{
namespace
{
using Testing::pumpPendingMessages;

struct WorkWhenEditEnds : ::testing::Test
{
    UndoManager history;
    int runs = 0;
    std::optional<WhenEditEnds> work { std::in_place, [this] { ++runs; } };
};

TEST_F(WorkWhenEditEnds, WorkRunsAtOnceOutsideAnEditAndOnceForAWholeEdit)
{
    work->schedule(history);
    EXPECT_EQ(runs, 1);

    {
        const UndoManager::ScopedEdit edit(history);
        work->schedule(history);
        work->schedule(history);
        EXPECT_EQ(runs, 1);
    }

    EXPECT_EQ(runs, 2);
    pumpPendingMessages();
    EXPECT_EQ(runs, 2);
}

TEST_F(WorkWhenEditEnds, AnEditThatStaysOpenIsFollowedOnTheNextMessage)
{
    auto edit = std::make_optional<UndoManager::ScopedEdit>(history);
    work->schedule(history);
    pumpPendingMessages();
    EXPECT_EQ(runs, 1);

    // Asked again within the same edit: the next message follows it again, and the edit's end finds nothing due.
    work->schedule(history);
    pumpPendingMessages();
    EXPECT_EQ(runs, 2);

    work->schedule(history);
    edit.reset();
    EXPECT_EQ(runs, 3);
    pumpPendingMessages();
    EXPECT_EQ(runs, 3);
}

TEST_F(WorkWhenEditEnds, NothingRunsOnceCancelledOrGone)
{
    {
        const UndoManager::ScopedEdit edit(history);
        work->schedule(history);
        work->cancel();
    }

    pumpPendingMessages();
    EXPECT_EQ(runs, 0);

    {
        const UndoManager::ScopedEdit edit(history);
        work->schedule(history);
        work.reset();
    }

    pumpPendingMessages();
    EXPECT_EQ(runs, 0);
}

// A long song holds one for each of its clips, and most are never asked inside an edit.
TEST_F(WorkWhenEditEnds, MakingOneAndAskingOutsideAnEditTakesNothingFromTheHeap)
{
    const auto allocations = Testing::countAllocations(
        [this]
        {
            WhenEditEnds another { [this] { ++runs; } };
            another.schedule(history);
        });

    EXPECT_EQ(runs, 1);
    EXPECT_EQ(allocations, 0u);
}
} // namespace
} // namespace Orvanta::Core::Sequencer
