#include "sync/Secret.h"

#include "platform/PrivateFiles.h"
#include "platform/UserLock.h"

#include <sodium.h>

namespace Orvanta::Sync
{
namespace
{
constexpr auto fileName = "live_sync.key";
constexpr auto lockName = "orvanta3_live_sync_key";

/** The longest one waits while another makes the secret, which takes a write of a few bytes and its flush; as long
    as the other end of a handshake waits for a proof. */
constexpr int makingWaitMs = 3000;

static_assert(Secret::size == crypto_auth_KEYBYTES);

std::optional<Secret> readFrom(const juce::File& where)
{
    const auto contents = Platform::readPrivateFile(where, Secret::size);

    if (!contents || contents->getSize() != Secret::size)
        return std::nullopt;

    std::array<unsigned char, Secret::size> bytes {};
    contents->copyTo(bytes.data(), 0, Secret::size);
    const Secret kept(bytes);
    sodium_memzero(bytes.data(), bytes.size());
    return kept;
}
} // namespace

juce::File Secret::file()
{
    const auto folder = Platform::privateFolder();
    return folder ? folder->getChildFile(fileName) : juce::File();
}

std::optional<Secret> Secret::ofThisUser()
{
    if (sodium_init() < 0)
        return std::nullopt;

    const auto where = file();

    if (where == juce::File())
        return std::nullopt;

    if (auto kept = readFrom(where))
        return kept;

    // Of the instances that find none, or a spoilt one, one at a time makes it, each reading again first: one that
    // replaced the secret another had just made would hold a different one from it, and neither could prove itself.
    Platform::UserLock lock(lockName);
    const Platform::UserLock::Scoped making(lock, makingWaitMs);

    // Given up waiting: the one that holds the lock may have made it by now.
    if (!making.isLocked())
        return readFrom(where);

    if (auto kept = readFrom(where))
        return kept;

    // What others could read, or what is not a secret at all, is no secret of this user's; nor is a link, even one
    // that leads nowhere, which would stand in the way of a new file.
    if ((where.exists() || where.isSymbolicLink()) && !where.deleteFile())
        return std::nullopt;

    std::array<unsigned char, size> bytes {};
    crypto_auth_keygen(bytes.data());
    const Secret made(bytes);
    sodium_memzero(bytes.data(), bytes.size());

    if (Platform::createPrivateFile(where, juce::MemoryBlock(made.data(), size)))
        return made;

    // Made meanwhile by a process that does not take the lock.
    return readFrom(where);
}

Secret::~Secret()
{
    sodium_memzero(key.data(), key.size());
}
} // namespace Orvanta::Sync
