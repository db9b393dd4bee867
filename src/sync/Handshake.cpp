/*
 * Runs one side of a mutual proof as a small state machine that touches no socket: the caller
 * passes in each message received and sends whatever reply comes back. The follower starts with
 * open(); receive() then checks a message's exact size and type against the current stage before
 * it reads the rest. Proofs are made and checked over one text, built from both challenges and the
 * leader's port, which the two sides must produce alike byte for byte. A message that fails a
 * check leaves the stage as it was.
 */
#include "sync/Handshake.h"

#include "sync/MessageType.h"

#include <sodium.h>

namespace Orvanta::Sync
{
namespace
{
constexpr auto typeSize = sizeof(std::int32_t);
constexpr auto proofSize = crypto_auth_BYTES;

static_assert(typeSize + Handshake::challengeSize + proofSize <= Handshake::maxMessageSize);

/** Names the side, so that a leader's proof can never pass as a follower's. */
const char* labelOf(Handshake::Side prover)
{
    return prover == Handshake::Side::leader ? "orvanta live sync leader" : "orvanta live sync follower";
}

void writeType(juce::MemoryOutputStream& out, MessageType type)
{
    out.writeInt(static_cast<int>(type));
}

// The size is compared first, so that the four bytes read here exist and callers can index the
// rest. The leader's proof message, for one, must have 4 + 32 + 32 = 68 bytes. An unknown number
// passes through the cast and then matches no stage.
std::optional<MessageType> typeOf(const juce::MemoryBlock& message, size_t expectedSize)
{
    if (message.getSize() != expectedSize)
        return std::nullopt;

    return static_cast<MessageType>(juce::ByteOrder::littleEndianInt(message.getData()));
}

const unsigned char* bytesAt(const juce::MemoryBlock& message, size_t offset)
{
    return static_cast<const unsigned char*>(message.getData()) + offset;
}
} // namespace

Handshake::Handshake(Side ownSide, Secret secretToProve, int portOfLeader)
    : side(ownSide),
      secret(secretToProve),
      leaderPort(portOfLeader),
      stage(ownSide == Side::leader ? Stage::waitingForChallenge : Stage::waitingForLeaderProof)
{
    // Draws this side's challenge alone; receive() fills the other array from the peer's message.
    randombytes_buf(side == Side::leader ? leaderChallenge.data() : followerChallenge.data(), challengeSize);
}

juce::MemoryBlock Handshake::open()
{
    jassert(side == Side::follower);
    juce::MemoryOutputStream out;
    writeType(out, MessageType::challenge);
    out.write(followerChallenge.data(), challengeSize);
    return out.getMemoryBlock();
}

Handshake::Step Handshake::receive(const juce::MemoryBlock& message)
{
    const Step failure { .failed = true };

    switch (stage)
    {
        case Stage::waitingForChallenge:
        {
            // An empty optional differs from every type, so a wrong size fails here as well.
            if (typeOf(message, typeSize + challengeSize) != MessageType::challenge)
                return failure;

            std::memcpy(followerChallenge.data(), bytesAt(message, typeSize), challengeSize);
            stage = Stage::waitingForFollowerProof;

            juce::MemoryOutputStream out;
            writeType(out, MessageType::leaderProof);
            out.write(leaderChallenge.data(), challengeSize);
            // Must come after the copy above, as the proof covers both challenges.
            out << proofOf(Side::leader);
            return { .reply = out.getMemoryBlock() };
        }

        case Stage::waitingForLeaderProof:
        {
            if (typeOf(message, typeSize + challengeSize + proofSize) != MessageType::leaderProof)
                return failure;

            std::memcpy(leaderChallenge.data(), bytesAt(message, typeSize), challengeSize);

            if (!verify(Side::leader, bytesAt(message, typeSize + challengeSize)))
                return failure;

            stage = Stage::finished;
            juce::MemoryOutputStream out;
            writeType(out, MessageType::followerProof);
            out << proofOf(Side::follower);
            // Done and a reply at once: the leader can finish only if the caller still sends this.
            return { .done = true, .reply = out.getMemoryBlock() };
        }

        case Stage::waitingForFollowerProof:
        {
            if (typeOf(message, typeSize + proofSize) != MessageType::followerProof
                || !verify(Side::follower, bytesAt(message, typeSize)))
                return failure;

            stage = Stage::finished;
            return { .done = true };
        }

        case Stage::finished:
            break;
    }

    return failure;
}

// The follower's challenge comes first whichever side calls, since an order of "own, then other"
// would give the two sides different texts.
juce::MemoryBlock Handshake::signedTextOf(Side prover) const
{
    juce::MemoryOutputStream text;
    text.writeString(labelOf(prover));
    text.writeInt(leaderPort);
    text.write(followerChallenge.data(), challengeSize);
    text.write(leaderChallenge.data(), challengeSize);
    return text.getMemoryBlock();
}

juce::MemoryBlock Handshake::proofOf(Side prover) const
{
    const auto text = signedTextOf(prover);
    juce::MemoryBlock proof(proofSize);
    crypto_auth(static_cast<unsigned char*>(proof.getData()), static_cast<const unsigned char*>(text.getData()),
                text.getSize(), secret.data());
    return proof;
}

bool Handshake::verify(Side prover, const unsigned char* proof) const
{
    const auto text = signedTextOf(prover);

    // It compares in constant time, so that the time of a refusal tells nothing of the proof.
    return crypto_auth_verify(proof, static_cast<const unsigned char*>(text.getData()), text.getSize(), secret.data())
           == 0;
}
} // namespace Orvanta::Sync
