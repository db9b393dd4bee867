/*
 * Checks that a drain cut short by a throwing call loses nothing and repeats nothing: each pushed
 * index is handed out once, in the order of its first push.
 */
#include "core/parameters/IdQueue.h"

#include <gmock/gmock.h>

#include <stdexcept>

using Orvanta::Core::Parameters::IdQueue;

TEST(IdQueue, WhatACallThatThrowsLeftWaitsInTheOrderItFirstCame)
{
    IdQueue queue;
    queue.setNumParameters(4);

    for (const std::size_t index : { 2, 0, 1, 3 })
        queue.push(index);

    std::vector<std::size_t> called;
    const auto record = [&](std::size_t index) { called.push_back(index); };

    EXPECT_THROW(queue.drain(
                     [&](std::size_t index)
                     {
                         record(index);

                         // Pushed again, now after 3, while it still waits from before.
                         if (index == 0)
                         {
                             queue.push(1);
                             throw std::runtime_error("once");
                         }
                     }),
                 std::runtime_error);

    // Takes up 1 and 3, since 2 and 0 were handed out before the throw; the drain after it finds
    // nothing left.
    queue.drain(record);
    queue.drain(record);
    EXPECT_THAT(called, testing::ElementsAre(2, 0, 1, 3));
}
