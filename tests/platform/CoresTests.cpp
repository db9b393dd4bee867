/*
 * Checks that the number of usable cores follows the calling thread: within onCores it is the
 * wanted number, and afterwards the earlier count is back.
 */
#include "platform/Cores.h"

#include "support/NarrowedAffinity.h"

#include <gtest/gtest.h>

namespace Orvanta::Platform
{
namespace
{
using namespace Testing;

TEST(Cores, CountOnlyThoseThatTheThreadMayRunOn)
{
    const auto available = coresOfThisThread();
    EXPECT_EQ(numUsableCores(), available);

    for (const auto wanted : { 1, 2, 3 })
        if (wanted <= available)
            EXPECT_EQ(onCores(wanted, [] { return numUsableCores(); }), wanted) << wanted << " cores";

    EXPECT_EQ(numUsableCores(), available);
}
} // namespace
} // namespace Orvanta::Platform
