#include "plugin/host/PendingRestores.h"

#include "plugin/presets/StateBlock.h"

namespace Orvanta::Plugin
{
PendingRestores::PendingRestores(std::function<void(const Restore&)> applyRestore, HostValues hostValuesToFollow)
    : apply(std::move(applyRestore)), hostValues(std::move(hostValuesToFollow))
{
}

PendingRestores::~PendingRestores()
{
    cancelPendingUpdate();
}

void PendingRestores::add(Restore restore)
{
    const auto tree = StateBlock::read(restore.state.getData(), restore.state.getSize());

    {
        const std::scoped_lock handingOver(handoverLock);

        if (tree.isValid() && hostValues.take)
            hostValues.take(tree);

        const std::scoped_lock lock(queueLock);
        queue.push_back({ std::move(restore), tree.isValid() });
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
    const std::scoped_lock handingOver(handoverLock);
    juce::MemoryBlock state;

    {
        const std::scoped_lock lock(queueLock);
        const auto found = std::ranges::find_if(queue.rbegin(), queue.rend(), &Waiting::isReadable);

        if (found == queue.rend())
            return std::nullopt;

        state = found->restore.state;
    }

    if (!hostValues.store)
        return state;

    auto tree = StateBlock::read(state.getData(), state.getSize());
    hostValues.store(tree);
    return StateBlock::write(tree);
}

void PendingRestores::handleAsyncUpdate()
{
    // A hosted plug-in may run the message loop while it loads.
    if (isApplying)
        return;

    {
        const juce::ScopedValueSetter applying(isApplying, true);

        while (const auto* restore = passOverAllBeforeTheNewestReadable())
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
    return queue.empty() ? nullptr : &queue.front().restore;
}

/** A host that hands states over faster than they can be applied, as a validator does, would otherwise wait for every
    one of them, and the last would come long after it was handed over. Those that cannot be read are still applied
    in turn, to report them, when no readable one follows. */
const PendingRestores::Restore* PendingRestores::passOverAllBeforeTheNewestReadable()
{
    const std::scoped_lock lock(queueLock);

    if (const auto newest = std::ranges::find_if(queue.rbegin(), queue.rend(), &Waiting::isReadable);
        newest != queue.rend())
        queue.erase(queue.begin(), std::prev(newest.base()));

    return queue.empty() ? nullptr : &queue.front().restore;
}
} // namespace Orvanta::Plugin
