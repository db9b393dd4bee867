#pragma once

#include "playback/sampler/SoundBankData.h"

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

namespace Orvanta::Core::Sampler
{
/** Keeps the banks that have been read, up to a limit; a bank in use stays whatever the limit.
    Any thread but the audio thread. */
class SoundBankCache final
{
public:
    static constexpr std::int64_t defaultLimitInMiB = 300;

    explicit SoundBankCache(std::int64_t limitInMiB = defaultLimitInMiB);

    /** Null when the bank is not cached. A hit does not make the bank any younger. */
    std::shared_ptr<SoundBankData> find(int bankIndex) const;

    /** Adds a bank, unless its index is cached already, and makes room for it. */
    void add(int bankIndex, const std::shared_ptr<SoundBankData>& bank);

    /** Drops the oldest banks that nobody else holds until the cache is below its limit. */
    void trim();

private:
    struct Entry
    {
        int bankIndex;
        std::shared_ptr<SoundBankData> bank;
        std::int64_t sizeInMiB;
    };

    const std::int64_t cacheLimit;

    mutable std::mutex cacheLock;
    std::list<Entry> cacheEntries; ///< Oldest first.
    std::int64_t cacheUsed = 0;
};
} // namespace Orvanta::Core::Sampler
