#pragma once

#include <cstdint>

namespace Orvanta::Core::Sequencer
{
inline constexpr int lowestVelocity = 1;
inline constexpr int highestVelocity = 127;

/** What a note is made from. Times are in ticks. */
struct NoteData
{
    std::uint8_t key = 0;
    std::uint8_t velocity = 0;
    double start = 0.0;
    double length = 0.0;
};

/** What is added to each note of a selection. */
struct NoteDelta
{
    std::int8_t key = 0;
    std::int8_t velocity = 0;
    double start = 0.0;
    double length = 0.0;
};
} // namespace Orvanta::Core::Sequencer
