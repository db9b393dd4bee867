#include "analysis/audio/DeliveryPace.h"

#include <gtest/gtest.h>

namespace Orvanta::Core
{
namespace
{
using namespace std::chrono_literals;

TEST(DeliveryPace, AFirstStepHandsOverAFewOrWhatHalfTheBudgetHoldsAndLaterStepsLearnWhatTheWholeHolds)
{
    const struct
    {
        const char* what;
        std::chrono::microseconds perChord;
        bool stopsInTime;
        std::size_t first, second;
    } cases[] {
        // The second step at most doubles the first, so that one quick step does not make the next a long one.
        { "quick chords", 50us, true, 16, 32 },
        { "slow chords", 1000us, true, 4, 8 },
        { "slow chords handed over whole", 1000us, false, 16, 8 },
    };

    for (const auto& [what, perChord, stopsInTime, first, second] : cases)
    {
        std::chrono::steady_clock::time_point now {};
        DeliveryPace pace([&] { return now; });
        std::size_t waiting = 100000;

        const auto step = [&]
        {
            std::size_t handedOver = 0;
            pace.deliver(waiting,
                         [&](std::size_t most, std::chrono::steady_clock::time_point until)
                         {
                             for (; handedOver < most && (!stopsInTime || now < until); ++handedOver)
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
            EXPECT_EQ(step(), first) << what;
            EXPECT_EQ(step(), second) << what;
            step();
        }
    }
}
} // namespace
} // namespace Orvanta::Core
