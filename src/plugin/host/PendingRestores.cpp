#include "plugin/host/PendingRestores.h"

#include "plugin/presets/StateBlock.h"

namespace Orvanta::Plugin
{
PendingRestores::PendingRestores(std::function<void(const Restore&)> applyRestore) : apply(std::move(applyRestore)) {}

PendingRestores::~PendingRestores()
{
    cancelPendingUpdate();
}

void PendingRestores::add(Restore restore)
{
    {
        const std::scoped_lock lock(queueLock);
        queue.push_back(std::move(restore));
    }

    triggerAsyncUpdate();
}

void PendingRestores::callWhenApplied(std::function<void()> whenApplied)
{
    if (getOldest() == nullptr)
        whenApplied();
    else
        callsWhenApplied.push_back(std::move(whenApplied));
}

std::optional<juce::MemoryBlock> PendingRestores::getFinalState() const
{
    const auto isReadable = [](const Restore& restore)
    { return StateBlock::read(restore.state.getData(), restore.state.getSize()).isValid(); };

    const std::scoped_lock lock(queueLock);
    const auto found = std::ranges::find_if(queue.rbegin(), queue.rend(), isReadable);
    return found != queue.rend() ? std::optional(found->state) : std::nullopt;
}

void PendingRestores::handleAsyncUpdate()
{
    // A hosted plug-in may run the message loop while it loads.
    if (isApplying)
        return;

    {
        const juce::ScopedValueSetter applying(isApplying, true);

        while (const auto* restore = getOldest())
        {
            apply(*restore);

            const std::scoped_lock lock(queueLock);
            queue.pop_front();
        }
    }

    for (const auto& call : std::exchange(callsWhenApplied, {}))
        call();
}

const PendingRestores::Restore* PendingRestores::getOldest() const
{
    const std::scoped_lock lock(queueLock);
    return queue.empty() ? nullptr : &queue.front();
}
} // namespace Orvanta::Plugin
