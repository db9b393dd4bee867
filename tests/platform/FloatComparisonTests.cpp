/*
 * Pins where two doubles stop counting as equal.
 */
#include "platform/FloatComparison.h"

#include <gtest/gtest.h>

namespace Orvanta::Platform
{
TEST(ApproximatelyEqual, ForgivesRoundingAndNothingMore)
{
    constexpr auto infinity = std::numeric_limits<double>::infinity();

    EXPECT_TRUE(approximatelyEqual(0.1 + 0.2, 0.3));
    EXPECT_TRUE(approximatelyEqual(-0.1 - 0.2, -0.3));
    // 1e-310 lies below the smallest normal double, about 2.2e-308, and counts as zero; 1e-20 is
    // far above it and does not.
    EXPECT_TRUE(approximatelyEqual(0.0, 1e-310));
    EXPECT_TRUE(approximatelyEqual(infinity, infinity));

    EXPECT_FALSE(approximatelyEqual(0.0, 1e-20));
    EXPECT_FALSE(approximatelyEqual(-3840.0, -3840.000001));
    EXPECT_FALSE(approximatelyEqual(infinity, 1e308));
    EXPECT_FALSE(approximatelyEqual(std::nan(""), std::nan("")));
}
} // namespace Orvanta::Platform
