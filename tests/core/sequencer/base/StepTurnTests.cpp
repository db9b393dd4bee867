#include "core/sequencer/base/PacedSteps.h"
#include "core/sequencer/base/StepTurn.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace Orvanta::Core
{
namespace
{
using namespace std::chrono_literals;

TEST(StepTurn, APieceThatStopsAskingHoldsTheLastTakerBackOnlyForAWhile)
{
    // Kept waiting by the other's step, and then gone, as a file's delivery that a load ended: the piece that took
    // the turn last would let it have the next one for good.
    const auto taker = 0, gone = 0;
    StepTurn::take(&taker, 1ms);
    ASSERT_FALSE(StepTurn::isFree(&gone));
    EXPECT_TRUE(Testing::pumpUntil([&] { return StepTurn::isFree(&taker); }, 5s));
}

TEST(StepTurn, AStepTakenAsTheMessageLoopEndsHoldsNoStepOfTheNextLoopBack)
{
    // As a host that closes its last window and later opens another with the library still loaded: the loop ends
    // with the notices of the last step unrun, and JUCE drops them with its queue.
    const auto piece = 0;
    StepTurn::take(&piece, 8ms);
    ASSERT_FALSE(StepTurn::isFree(&piece));
    juce::shutdownJuce_GUI();
    juce::initialiseJuce_GUI();

    auto ran = false;
    PacedSteps steps { 8ms, [&] { ran = true; } };
    steps.schedule();
    EXPECT_TRUE(Testing::pumpUntil([&] { return ran; }, 5s));
}
} // namespace
} // namespace Orvanta::Core
