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
        const juce::MemoryBlock* handedOverBefore = nullptr;

        // Without queueLock: the host parameters take their locks as they are set, and a host's thread that holds one
        // of those may be saving.
        if (tree.isValid())
        {
            {
                const std::scoped_lock lock(queueLock);
                ++numHandedOver;
                handedOverBefore = std::exchange(beingHandedOver, &restore.state);
            }

            if (hostValues.take)
                hostValues.take(tree);
        }

        const std::scoped_lock lock(queueLock);
        const auto isReadable = tree.isValid();

        if (isReadable)
            beingHandedOver = handedOverBefore;

        queue.push_back({ std::move(restore), isReadable });
    }

    triggerAsyncUpdate();
}

void PendingRestores::callWhenApplied(std::function<void()> whenApplied)
{
    if (!isAnyWaiting())
        whenApplied();
    else
        callsWhenApplied.push_back(std::move(whenApplied));
}

std::optional<juce::MemoryBlock> PendingRestores::getFinalState() const
{
    std::uint64_t numHandedOverSoFar = 0;
    return getFinalState(numHandedOverSoFar);
}

juce::MemoryBlock PendingRestores::getStateToSave(const std::function<juce::MemoryBlock()>& serializeCurrent) const
{
    // The state that overtook a try normally still waits when the next begins: it stays in the queue until it has
    // been applied. One that has been applied meanwhile has brought its song, and the next try serializes that.
    constexpr int mostTries = 3;
    juce::MemoryBlock current;

    for (auto tries = 0; tries < mostTries; ++tries)
    {
        std::uint64_t numHandedOverBefore = 0;

        if (auto waiting = getFinalState(numHandedOverBefore))
            return std::move(*waiting);

        current = serializeCurrent();

        if (getNumHandedOver() == numHandedOverBefore)
            return current;
    }

    return getFinalState().value_or(std::move(current));
}

std::optional<juce::MemoryBlock> PendingRestores::getFinalState(std::uint64_t& numHandedOverSoFar) const
{
    // Held throughout, so that no handover begins to set the host parameters while their values are stored; storing
    // them only reads them.
    const std::scoped_lock lock(queueLock);
    numHandedOverSoFar = numHandedOver;

    // Its own values are those the host parameters will hold once it is through, and it is the newest.
    if (beingHandedOver != nullptr)
        return *beingHandedOver;

    const auto found = std::ranges::find_if(queue.rbegin(), queue.rend(), &Waiting::isReadable);

    if (found == queue.rend())
        return std::nullopt;

    const auto& state = found->restore.state;

    if (!hostValues.store)
        return state;

    auto tree = StateBlock::read(state.getData(), state.getSize());
    hostValues.store(tree);
    return StateBlock::write(tree);
}

std::uint64_t PendingRestores::getNumHandedOver() const
{
    const std::scoped_lock lock(queueLock);
    return numHandedOver;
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

/** One that another thread is handing over counts: the host parameters hold its values before it is queued. */
bool PendingRestores::isAnyWaiting() const
{
    const std::scoped_lock lock(queueLock);
    return !queue.empty() || beingHandedOver != nullptr;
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
