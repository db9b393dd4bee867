#pragma once

#include "plugin/host/HostValuePlaces.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Orvanta::Plugin
{
/** The saved states that have been handed over but not applied yet. Any thread adds them; the message thread applies
    them in order, but passes over those waiting before a newer one that can be read, since that one replaces all they
    would restore. Those still waiting when this object dies are dropped.

    The host parameters take a state's values as it is handed over, long before the rest of it is applied: hosts read
    them back at once. That and the queueing are one step, under a lock that nothing holds while it waits: of states
    handed over at once on several threads, the one queued last is also the one whose values the host parameters hold,
    and a save sees the host parameters and the queue before or after a handover, never in between. The host is told
    of the values after that step, with the lock let go.

    Nothing here waits for a host's callback. JUCE tells a parameter's listeners, the host's own callbacks among them,
    while it holds the parameter's lock, and a host may save or hand a state over inside such a callback while another
    of its threads hands one over: had either waited for the other while it held that lock, both would wait for ever.
*/
class PendingRestores final : private juce::AsyncUpdater
{
public:
    /** How the host parameters follow a state. Any thread, under the lock. */
    struct HostValues
    {
        /** Sets them to a state's values without telling anyone who may wait, and returns how to tell the host. */
        std::function<std::function<void()>(const juce::ValueTree&)> take;

        /** The values they hold, and the same written into a state. */
        std::function<std::vector<float>()> read;
        std::function<void(juce::ValueTree&, const std::vector<float>&)> store;

        /** Their ids, in the order of the values. With them a save writes the values into a copy of a state waiting
            as it came, where the state holds each of them in its place (see HostValuePlaces). */
        std::function<std::vector<juce::String>()> ids;
    };

    enum class Origin
    {
        host,
        preset,

        /** "New Session" without a default-state file. */
        builtInDefault
    };

    struct Restore
    {
        juce::MemoryBlock state;
        Origin origin = Origin::host;
    };

    /** How to write the state that has been applied, with the host values of the moment, over what the block held. It
        may run on any thread. */
    using Writer = std::function<void(const std::vector<float>& hostValues, juce::MemoryBlock& into)>;

    explicit PendingRestores(std::function<void(const Restore&)> applyRestore, HostValues hostValuesToFollow = {});
    ~PendingRestores() override;

    /** Any thread, also inside the host's callback of a parameter. Gives the host parameters the state's values,
        unless it cannot be read, queues it, and then tells the host of the values. */
    void add(Restore restore);

    /** Calls `whenApplied` once every restore handed over, including those handed over meanwhile, has been applied,
        found damaged or passed over: at once when none waits or is being applied. Not called if this object dies
        first. Message thread only. */
    void callWhenApplied(std::function<void()> whenApplied);

    /** What a save holds: the newest state waiting that can be read, or else what `takeApplied` says of the state that
        has been applied; either way with the values that the host parameters hold, which are the host's own where it
        has set one since the handover. `takeApplied` is called under the lock and must only copy. Any thread, also
        inside the host's callback of a parameter; waits for nothing but the lock. It is written over what `into` held,
        in its own memory; `into` is left empty when there is no state. */
    void getStateToSave(const std::function<Writer()>& takeApplied, juce::MemoryBlock& into) const;

private:
    struct Waiting
    {
        Restore restore;
        bool isReadable = false;
        std::optional<HostValuePlaces> hostValuePlaces;
    };

    using WaitingPtr = std::shared_ptr<const Waiting>;

    void handleAsyncUpdate() override;
    bool isAnyWaiting() const;
    WaitingPtr passOverAllBeforeTheNewestReadable();

    static bool isReadable(const WaitingPtr& waiting) { return waiting->isReadable; }

    const std::function<void(const Restore&)> apply;
    const HostValues hostValues;
    bool isApplying = false;

    /** Guards the queue, and is held while a handover sets the host parameters. Whoever holds it waits for nothing
        else: not for a parameter's lock, a listener or the message thread. Recursive in case a listener that is called
        meanwhile hands a state over. */
    mutable std::recursive_mutex lock;

    /** A restore stays in the queue while it is being applied. A save shares the one it takes. */
    std::deque<WaitingPtr> queue;

    std::vector<std::function<void()>> callsWhenApplied;

    JUCE_DECLARE_NON_COPYABLE(PendingRestores)
};
} // namespace Orvanta::Plugin
