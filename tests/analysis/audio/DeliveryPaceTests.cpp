#include "analysis/audio/DeliveryPace.h"

#include <gtest/gtest.h>

namespace Orvanta::Core
{
namespace
{
using namespace std::chrono_literals;

TEST(DeliveryPace, AFirstStepThatCanStopInTimeHandsOverWhatHalfTheBudgetHoldsAndLaterStepsWhatTheWholeHolds)
{
    const struct
    {
        const char* what;
        std::chrono::microseconds perChord;
    } cases[] {
        { "quick chords", 50us },
        { "slow chords", 1000us },
    };

    for (const auto& [what, perChord] : cases)
    {
        std::chrono::steady_clock::time_point now {};
        DeliveryPace pace(DeliveryPace::FirstStep::untilHalfTheBudget, [&] { return now; });
        std::size_t waiting = 100000;

        const auto step = [&]
        {
            std::size_t handedOver = 0;
            pace.deliver(waiting,
                         [&](std::size_t most, std::chrono::steady_clock::time_point until)
                         {
                             for (; handedOver < most && now < until; ++handedOver)
                                 now += perChord;

                             waiting -= handedOver;
                             return handedOver;
                         });
            return handedOver;
        };

        for (auto run = 0; run < 2; ++run)
        {
            // Another run learns afresh, whatever the last one's steps handed over.
            pace.restart();
            EXPECT_EQ(step(), static_cast<std::size_t>(DeliveryPace::budget / 2 / perChord)) << what;
            EXPECT_EQ(step(), static_cast<std::size_t>(DeliveryPace::budget / perChord)) << what;
            step();
        }
    }
}
} // namespace
} // namespace Orvanta::Core
