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
    // Only whether it can be read and its host values are needed here, as the host hands it over: the song's text,
    // tens of megabytes, is read once the state is applied.
    const auto tree = StateBlock::readWithoutLongTexts(restore.state.getData(), restore.state.getSize());
    auto waiting = std::make_shared<Waiting>();
    waiting->isReadable = tree.isValid();

    if (waiting->isReadable && hostValues.ids)
        waiting->hostValuePlaces = HostValuePlaces::find(restore.state, hostValues.ids());

    waiting->restore = std::move(restore);
    std::function<void()> tellTheHost;

    {
        const std::scoped_lock handingOver(lock);

        if (waiting->isReadable && hostValues.take)
            tellTheHost = hostValues.take(tree);

        queue.push_back(std::move(waiting));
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

void PendingRestores::getStateToSave(const std::function<Writer()>& takeApplied, juce::MemoryBlock& into) const
{
    WaitingPtr waiting;
    Writer writeApplied;
    std::vector<float> values;

    {
        const std::scoped_lock saving(lock);

        if (const auto found = std::ranges::find_if(queue.rbegin(), queue.rend(), isReadable); found != queue.rend())
            waiting = *found;
        else
            writeApplied = takeApplied();

        if (hostValues.read)
            values = hostValues.read();
    }

    if (!waiting)
    {
        if (writeApplied != nullptr)
            writeApplied(values, into);
        else
            into.reset();

        return;
    }

    const auto& state = waiting->restore.state;

    if (!hostValues.store)
    {
        into = state;
        return;
    }

    // The state as it came, but for the values; one that holds them elsewhere is read and written again.
    auto written = [&]
    {
        if (waiting->hostValuePlaces)
            return waiting->hostValuePlaces->writeInto(state, values);

        auto tree = StateBlock::read(state.getData(), state.getSize());
        hostValues.store(tree, values);
        return StateBlock::write(tree);
    }();

    into.swapWith(written);
}

void PendingRestores::handleAsyncUpdate()
{
    // A hosted plug-in may run the message loop while it loads.
    if (isApplying)
        return;

    {
        const juce::ScopedValueSetter applying(isApplying, true);

        while (const auto waiting = passOverAllBeforeTheNewestReadable())
        {
            apply(waiting->restore);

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
PendingRestores::WaitingPtr PendingRestores::passOverAllBeforeTheNewestReadable()
{
    const std::scoped_lock looking(lock);

    if (const auto newest = std::ranges::find_if(queue.rbegin(), queue.rend(), isReadable); newest != queue.rend())
        queue.erase(queue.begin(), std::prev(newest.base()));

    return queue.empty() ? nullptr : queue.front();
}
} // namespace Orvanta::Plugin
