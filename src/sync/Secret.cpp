#include "sync/Secret.h"

#include "platform/PrivateFiles.h"

#include <sodium.h>

namespace Orvanta::Sync
{
namespace
{
constexpr auto fileName = "live_sync.key";

/** Another process may make the file between this one's look and its try. */
constexpr int attempts = 3;

static_assert(Secret::size == crypto_auth_KEYBYTES);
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

    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        if (const auto contents = Platform::readPrivateFile(where, size); contents && contents->getSize() == size)
        {
            std::array<unsigned char, size> bytes {};
            contents->copyTo(bytes.data(), 0, size);
            return Secret(bytes);
        }

        // What others could read, or what is not a secret at all, is no secret of this user's; nor is a link, even
        // one that leads nowhere, which would stand in the way of a new file.
        if ((where.exists() || where.isSymbolicLink()) && !where.deleteFile())
            return std::nullopt;

        std::array<unsigned char, size> bytes {};
        crypto_auth_keygen(bytes.data());
        const Secret made(bytes);
        sodium_memzero(bytes.data(), bytes.size());

        if (Platform::createPrivateFile(where, juce::MemoryBlock(made.data(), size)))
            return made;
    }

    return std::nullopt;
}

Secret::~Secret()
{
    sodium_memzero(key.data(), key.size());
}
} // namespace Orvanta::Sync
