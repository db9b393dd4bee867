/*
 * Holds a fixed table of bubbles and derives from it the order in which they lie from left to
 * right. The table's index is the chord's number, so the order is a list of indices into the
 * chords, and moving a bubble sideways can change which key its chord gets.
 */
#pragma once

#include <algorithm>
#include <array>
#include <numeric>

namespace Orvanta::Bind
{
struct DiscoverBubble
{
    int x = 0;
    int y = 0;
    int diameter = 0;
};

/** Where the Discover lane shows its first, second, third chord and so on. */
inline constexpr auto discoverBubbles = std::to_array<DiscoverBubble>({ { 342, 17, 132 },
                                                                        { 416, 129, 132 },
                                                                        { 214, 59, 132 },
                                                                        { 288, 172, 132 },
                                                                        { 476, 0, 132 },
                                                                        { 548, 122, 100 },
                                                                        { 111, 70, 100 },
                                                                        { 610, 38, 100 },
                                                                        { 150, 165, 100 },
                                                                        { 653, 132, 100 },
                                                                        { 175, 10, 72 },
                                                                        { 714, 71, 72 },
                                                                        { 36, 94, 72 },
                                                                        { 756, 134, 72 },
                                                                        { 74, 160, 72 },
                                                                        { 0, 160, 72 } });

/** The numbers of the bubbles from left to right, which is how they lie under the keys. */
constexpr auto getDiscoverOrder()
{
    // Starts as 0 to 15 and is then sorted by each bubble's x. The smallest are 0, 36, 74 and 111,
    // at indices 15, 12, 14 and 6, so the result begins 15, 12, 14, 6. The sort is not stable, but
    // no two bubbles share an x, so the order is unambiguous.
    std::array<std::size_t, discoverBubbles.size()> order {};
    std::iota(order.begin(), order.end(), std::size_t { 0 });
    std::ranges::sort(order, {}, [](std::size_t bubble) { return discoverBubbles[bubble].x; });
    return order;
}
} // namespace Orvanta::Bind
