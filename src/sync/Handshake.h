#pragma once

#include "sync/Secret.h"

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

namespace Orvanta::Sync
{
/** How two ends of a connection show each other that they belong to the same user before anything else passes: each
    proves that it knows the user's secret by a keyed hash (HMAC) of two fresh random challenges, one from each side,
    and of the leader's port, so that a third party can neither replay an answer nor pass one on between two other
    ports. The secret itself never travels.

    The follower opens with its challenge; the leader answers with its own challenge and its proof; the follower
    checks that and sends its proof; the leader checks it. Only then does either side read or send a state. A
    handshake is used by one thread at a time. */
class Handshake final
{
public:
    enum class Side
    {
        leader,
        follower
    };

    /** `leaderPort` is the port the leader listens on: its own, or the one the follower connected to. */
    Handshake(Side side, Secret secret, int leaderPort);

    /** The follower's first message. */
    juce::MemoryBlock open();

    struct Step
    {
        /** The other side did not prove itself, or sent something else: the connection ends. */
        bool failed = false;

        /** Both sides have proven themselves, as far as this one can tell. */
        bool done = false;

        std::optional<juce::MemoryBlock> reply;
    };

    Step receive(const juce::MemoryBlock& message);

    /** The largest message of a handshake. */
    static constexpr size_t maxMessageSize = 128;

    static constexpr size_t challengeSize = 32;

private:
    using Challenge = std::array<unsigned char, challengeSize>;

    juce::MemoryBlock signedTextOf(Side prover) const;
    juce::MemoryBlock proofOf(Side prover) const;
    bool verify(Side prover, const unsigned char* proof) const;

    const Side side;
    const Secret secret;
    const int leaderPort;
    Challenge followerChallenge {}, leaderChallenge {};

    enum class Stage
    {
        waitingForChallenge,
        waitingForLeaderProof,
        waitingForFollowerProof,
        finished
    };

    Stage stage;
};
} // namespace Orvanta::Sync
