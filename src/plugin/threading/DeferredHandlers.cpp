#include "plugin/threading/DeferredHandlers.h"

#include <map>

namespace Orvanta::Plugin
{
DeferredHandlers::~DeferredHandlers()
{
    cancelPendingUpdate();
}

DeferredHandlers::Handler DeferredHandlers::add(Handler onMessageThread)
{
    auto& slot = slots.emplace_back();
    slot.handler = std::move(onMessageThread);

    return [this, &slot](float value)
    {
        slot.value = value;
        slot.turn = ++lastTurn;
        triggerAsyncUpdate();
    };
}

void DeferredHandlers::handleAsyncUpdate()
{
    std::map<std::uint64_t, const Slot*> dueByTurn;

    for (auto& slot : slots)
        if (const auto turn = slot.turn.exchange(notDue); turn != notDue)
            dueByTurn.emplace(turn, &slot);

    for (const auto& [turn, slot] : dueByTurn)
        slot->handler(slot->value);
}
} // namespace Orvanta::Plugin
