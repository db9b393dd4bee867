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
    const auto isReadable = tree.isValid();
    std::function<void()> tellTheHost;

    {
        const std::scoped_lock handingOver(lock);

        if (isReadable && hostValues.take)
            tellTheHost = hostValues.take(tree);

        queue.push_back({ std::move(restore), isReadable });
    }

    // Waits for the lock of each parameter, which the host holds while its callbacks run.
    if (tellTheHost)
        tellTheHost();

    triggerAsyncUpdate();
}

void PendingRestores::callWhenApplied(std::function<void()> whenApplied)
{
    if (!isAnyWaiting())
        whenApplied();
    else
        callsWhenApplied.push_back(std::move(whenApplied));
}

juce::MemoryBlock PendingRestores::getStateToSave(const std::function<Writer()>& takeApplied) const
{
    std::optional<juce::MemoryBlock> waiting;
    Writer writeApplied;
    std::vector<float> values;

    {
        const std::scoped_lock saving(lock);

        if (const auto found = std::ranges::find_if(queue.rbegin(), queue.rend(), &Waiting::isReadable);
            found != queue.rend())
            waiting = found->restore.state;
        else
            writeApplied = takeApplied();

        if (hostValues.read)
            values = hostValues.read();
    }

    if (!waiting)
        return writeApplied != nullptr ? writeApplied(values) : juce::MemoryBlock();

    if (!hostValues.store)
        return std::move(*waiting);

    auto tree = StateBlock::read(waiting->getData(), waiting->getSize());
    hostValues.store(tree, values);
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

            const std::scoped_lock applied(lock);
            queue.pop_front();
        }
    }

    for (const auto& call : std::exchange(callsWhenApplied, {}))
        call();
}

bool PendingRestores::isAnyWaiting() const
{
    const std::scoped_lock looking(lock);
    return !queue.empty();
}

/** A host that hands states over faster than they can be applied, as a validator does, would otherwise wait for every
    one of them, and the last would come long after it was handed over. Those that cannot be read are still applied
    in turn, to report them, when no readable one follows. */
const PendingRestores::Restore* PendingRestores::passOverAllBeforeTheNewestReadable()
{
    const std::scoped_lock looking(lock);

    if (const auto newest = std::ranges::find_if(queue.rbegin(), queue.rend(), &Waiting::isReadable);
        newest != queue.rend())
        queue.erase(queue.begin(), std::prev(newest.base()));

    return queue.empty() ? nullptr : &queue.front().restore;
}
} // namespace Orvanta::Plugin
