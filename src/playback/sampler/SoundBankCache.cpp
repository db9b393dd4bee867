/*
 * Shares banks by index under one mutex, adding at the young end of a list and dropping from the
 * old end by a running size total.
 */
#include "playback/sampler/SoundBankCache.h"

#include <algorithm>

namespace Orvanta::Core::Sampler
{
SoundBankCache::SoundBankCache(std::int64_t limitInMiB) : cacheLimit(limitInMiB) {}

std::shared_ptr<SoundBankData> SoundBankCache::find(int bankIndex) const
{
    const std::scoped_lock guard(cacheLock);
    const auto found = std::ranges::find(cacheEntries, bankIndex, &Entry::bankIndex);
    return found != cacheEntries.end() ? found->bank : nullptr;
}

void SoundBankCache::add(int bankIndex, const std::shared_ptr<SoundBankData>& bank)
{
    {
        const std::scoped_lock guard(cacheLock);

        if (std::ranges::find(cacheEntries, bankIndex, &Entry::bankIndex) != cacheEntries.end())
            return;

        cacheEntries.push_back({ .bankIndex = bankIndex, .bank = bank, .sizeInMiB = bank->getSizeInMiB() });
        cacheUsed += cacheEntries.back().sizeInMiB;
    }

    // The lock above is released first, as trim() takes the same non-recursive mutex.
    trim();
}

void SoundBankCache::trim()
{
    const std::scoped_lock guard(cacheLock);

    for (auto entry = cacheEntries.begin(); entry != cacheEntries.end() && cacheUsed >= cacheLimit;)
    {
        // The list's own reference counts as one. find() copies under this lock, so a count of one
        // cannot rise through it before the erase.
        if (entry->bank.use_count() > 1)
        {
            ++entry;
            continue;
        }

        cacheUsed -= entry->sizeInMiB;
        entry = cacheEntries.erase(entry);
    }
}
} // namespace Orvanta::Core::Sampler
