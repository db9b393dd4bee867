#pragma once

#include <cstdint>

namespace Orvanta::Sync
{
/** The first four bytes of every message, little-endian. */
enum class MessageType : std::int32_t
{
    /** From the leader: its main track, the clips and transforms on it, and its scale. */
    fullState = 0,

    /** From a follower, which wants a full state. */
    stateRequest = 1
};

/** Of the framing that juce::InterprocessConnection adds. */
inline constexpr std::uint32_t messageHeader = 0xdeadbeef;

inline constexpr auto localHost = "127.0.0.1";
} // namespace Orvanta::Sync
