#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace Orvanta::Plugin
{
/** The saved states that have been handed over but not applied yet. Any thread adds them; the message thread applies
    them in order, but passes over those waiting before a newer one that can be read, since that one replaces all they
    would restore. Those still waiting when this object dies are dropped.

    The host parameters take a state's values as it is handed over, long before the rest of it is applied: hosts read
    them back at once. That and the queueing are one step, so that of states handed over at once on several threads
    the one queued last is also the one whose values the host parameters hold.

    A save never waits for a handover. JUCE tells a parameter's listeners, the host's own callbacks among them, while
    it holds the parameter's lock, and a host may save inside such a callback, for an undo snapshot say, while another
    of its threads hands a state over: that handover waits for the lock to give the parameter its value, and a save
    that waited for the handover would wait for ever. A save that meets a handover on its way takes the state being
    handed over, whose values are those it is giving the host parameters.
*/
class PendingRestores final : private juce::AsyncUpdater
{
public:
    /** How the host parameters take the values of a state that can be read, and how a state gets those they hold. Any
        thread; neither is called for two states at once. */
    struct HostValues
    {
        std::function<void(const juce::ValueTree&)> take;
        std::function<void(juce::ValueTree&)> store;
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

    explicit PendingRestores(std::function<void(const Restore&)> applyRestore, HostValues hostValuesToFollow = {});
    ~PendingRestores() override;

    /** Any thread. Gives the host parameters the state's values, unless it cannot be read, and queues it. */
    void add(Restore restore);

    /** Calls `whenApplied` once every restore handed over, including one that another thread is handing over and
        those handed over meanwhile, has been applied, found damaged or passed over: at once when none waits or is
        being applied. Not called if this object dies first. Message thread only. */
    void callWhenApplied(std::function<void()> whenApplied);

    /** The state that will hold once all have been applied, with the values that the host parameters hold now: the
        restores leave them as they are, so they keep what the host has set since the handover. Those that cannot be
        read change nothing. While a state is being handed over, that state as it was handed over. Any thread; waits
        for no handover. */
    std::optional<juce::MemoryBlock> getFinalState() const;

    /** What a save holds: the final state when one waits, else what `serializeCurrent` makes of the song and the host
        values as they are. A state handed over on another thread while that runs gives the host parameters its values
        before its song is applied, and the save would hold the song before it with the values of that state, so it
        then takes the final state after all, or serializes once more if that state has been applied meanwhile. Of a
        host that keeps handing over states meanwhile it takes, after a few tries, the state then waiting, or the last
        try's if none waits. Any thread, also inside the host's callback of a parameter, holding the parameter's lock;
        waits for no handover. `serializeCurrent` runs on it with no lock of this object held, and may wait for the
        message thread. */
    juce::MemoryBlock getStateToSave(const std::function<juce::MemoryBlock()>& serializeCurrent) const;

private:
    struct Waiting
    {
        Restore restore;
        bool isReadable = false;
    };

    std::optional<juce::MemoryBlock> getFinalState(std::uint64_t& numHandedOverSoFar) const;
    std::uint64_t getNumHandedOver() const;
    void handleAsyncUpdate() override;
    bool isAnyWaiting() const;
    const Restore* passOverAllBeforeTheNewestReadable();

    const std::function<void(const Restore&)> apply;
    const HostValues hostValues;
    bool isApplying = false;

    /** Held while a state is handed over, so that one handover sets the host parameters at a time; a save never takes
        it. A host that is told of a value may call back on the same thread, and hand another state over there. */
    std::recursive_mutex handoverLock;

    /** Guards what follows, and is never held while a parameter is set: a save takes it whatever locks it holds. */
    mutable std::mutex queueLock;

    /** How many states that can be read have been handed over: only those change the host parameters. Counted as a
        handover begins. */
    std::uint64_t numHandedOver = 0;

    /** The state whose values the host parameters are taking, from the moment the handover counts it until it is
        queued. */
    const juce::MemoryBlock* beingHandedOver = nullptr;

    /** A restore stays in the queue while it is being applied. */
    std::deque<Waiting> queue;

    std::vector<std::function<void()>> callsWhenApplied;

    JUCE_DECLARE_NON_COPYABLE(PendingRestores)
};
} // namespace Orvanta::Plugin
