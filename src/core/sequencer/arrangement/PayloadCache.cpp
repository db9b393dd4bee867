#include "core/sequencer/arrangement/PayloadCache.h"

#include <utility>

namespace Orvanta::Core::Sequencer
{

void PayloadCache::forgetUnused()
{
    // Most edits leave every object there: then there is nothing to look for.
    if (numUsed < kept.size())
        std::erase_if(kept, [this](const auto& entry) { return entry.second.lastUsed != generation; });

    ++generation;
    numUsed = 0;
}

} // namespace Orvanta::Core::Sequencer
