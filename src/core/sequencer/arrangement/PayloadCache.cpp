#include "core/sequencer/arrangement/PayloadCache.h"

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

        std::erase_if(sources, [&remaining](const auto& entry) { return !remaining.contains(entry.second.list); });
    }

    ++generation;
    numUsed = 0;
}

} // namespace Orvanta::Core::Sequencer
