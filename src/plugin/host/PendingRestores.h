#pragma once

#include <juce_events/juce_events.h>

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace Orvanta::Plugin
{
/** The saved states that have been handed over but not applied yet. Any thread adds them; the message thread applies
    them in order, but passes over those waiting before a newer one that can be read, since that one replaces all they
    would restore. Those still waiting when this object dies are dropped. */
class PendingRestores final : private juce::AsyncUpdater
{
public:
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

    explicit PendingRestores(std::function<void(const Restore&)> applyRestore);
    ~PendingRestores() override;

    void add(Restore restore);

    /** Calls `whenApplied` once every restore handed over, including those handed over meanwhile, has been applied,
        found damaged or passed over: at once when none waits or is being applied. Not called if this object dies
        first. Message thread only. */
    void callWhenApplied(std::function<void()> whenApplied);

    /** The state that will hold once all have been applied; those that cannot be read change nothing. */
    std::optional<juce::MemoryBlock> getFinalState() const;

private:
    struct Waiting
    {
        Restore restore;
        bool isReadable = false;
    };

    void handleAsyncUpdate() override;
    const Restore* getOldest() const;
    const Restore* passOverAllBeforeTheNewestReadable();

    const std::function<void(const Restore&)> apply;
    bool isApplying = false;

    /** A restore stays in the queue while it is being applied. */
    std::deque<Waiting> queue;
    mutable std::mutex queueLock;

    std::vector<std::function<void()>> callsWhenApplied;

    JUCE_DECLARE_NON_COPYABLE(PendingRestores)
};
} // namespace Orvanta::Plugin
