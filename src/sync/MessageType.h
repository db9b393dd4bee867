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
    stateRequest = 1,

    /** The handshake that opens every connection (Handshake.h): the follower's challenge, the leader's challenge with
        its proof, and the follower's proof. */
    challenge = 2,
    leaderProof = 3,
    followerProof = 4
};

/** Every message travels as this number, the payload's length and the payload, each number 32 bits little-endian. */
inline constexpr std::uint32_t messageHeader = 0xdeadbeef;

/** The largest payload. A chord of the main track takes some 5 kB, so that this holds some 12,000 chords, three times
    a main track of 4,096; a connection that announces more is closed before a byte of it is kept. Only a peer that
    has proven itself gets this far. */
inline constexpr std::uint32_t maxPayloadSize = 64 * 1024 * 1024;

inline constexpr auto localHost = "127.0.0.1";
} // namespace Orvanta::Sync
