#include "core/sequencer/arrangement/PayloadCache.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <unordered_set>
#include <utility>

namespace Orvanta::Core::Sequencer
{

void PayloadCache::forgetUnused()
{
    // Most edits leave every object there: then there is nothing to look for.
    if (numUsed < kept.size())
        std::erase_if(kept, [this](const auto& entry) { return entry.second.lastUsed != generation; });

    if (std::erase_if(lists, [this](const auto& entry) { return entry.second.lastUsed != generation; }) > 0)
    {
        std::unordered_set<const List*> remaining;

        for (const auto& [owner, keptList] : lists)
            remaining.insert(&keptList.list);

        sources.eraseWatchesOf([&remaining](const List* list) { return !remaining.contains(list); });
    }

    ++generation;
    numUsed = 0;
}

std::size_t PayloadCache::Watches::homeOf(const Revision* revision) const
{
    // Fibonacci hashing: the addresses' low bits, alike for objects of one size, are spread over the high ones.
    constexpr std::uint64_t golden = 0x9e3779b97f4a7c15;
    const auto hash = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(revision)) * golden;
    return static_cast<std::size_t>(hash >> (64 - std::countr_zero(slots.size())));
}

std::size_t PayloadCache::Watches::slotOf(const Revision* revision) const
{
    auto index = homeOf(revision);

    while (slots[index].revision != nullptr && slots[index].revision != revision)
        index = next(index);

    return index;
}

void PayloadCache::Watches::set(const Revision* revision, const Source& source)
{
    // At most three quarters full, so that a search ends soon.
    if ((count + 1) * 4 > slots.size() * 3)
    {
        constexpr std::size_t fewestSlots = 64;
        auto old = std::exchange(slots, std::vector<Slot>(std::max(fewestSlots, slots.size() * 2)));
        count = 0;

        for (const auto& slot : old)
            if (slot.revision != nullptr)
                place(slot);
    }

    auto& slot = slots[slotOf(revision)];

    if (slot.revision == nullptr)
        ++count;

    slot = { revision, source };
}

const PayloadCache::Source* PayloadCache::Watches::find(const Revision* revision) const
{
    if (slots.empty())
        return nullptr;

    const auto& slot = slots[slotOf(revision)];
    return slot.revision != nullptr ? &slot.source : nullptr;
}

void PayloadCache::Watches::erase(const Revision* revision, const List* list)
{
    if (slots.empty())
        return;

    auto hole = slotOf(revision);

    if (slots[hole].revision == nullptr || slots[hole].source.list != list)
        return;

    // Each that follows moves back into the hole if the hole lies on its way from its home, as far from it as it is.
    const auto mask = slots.size() - 1;

    for (auto index = next(hole); slots[index].revision != nullptr; index = next(index))
    {
        const auto distanceFromHome = (index - homeOf(slots[index].revision)) & mask;

        if (distanceFromHome >= ((index - hole) & mask))
        {
            slots[hole] = slots[index];
            hole = index;
        }
    }

    slots[hole] = {};
    --count;
}

} // namespace Orvanta::Core::Sequencer
