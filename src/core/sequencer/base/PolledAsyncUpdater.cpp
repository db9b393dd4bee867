#include "core/sequencer/base/PolledAsyncUpdater.h"

#include <mutex>

namespace Orvanta::Core
{
namespace
{
/** Raised with any updater's flag, so that the courier wakes once for all that were raised meanwhile. */
std::atomic<bool> anyRaised { false };
} // namespace

/** The one thread of the process that carries the flags raised off the message thread over to it. It sleeps until a
    flag is raised, and lives until JUCE shuts down, which ends every instance first, so that no updater goes while it
    runs. Only it and the updaters' constructors and destructors take its lock: it for a walk over the list, they for
    an entry each; a trigger only takes the waking event's, for as long as it takes to set it. */
class PolledAsyncUpdater::Courier final : private juce::Thread, private juce::DeletedAtShutdown
{
public:
    Courier() : juce::Thread("Async Update Courier") { startThread(); }

    ~Courier() override
    {
        signalThreadShouldExit();
        raisedEvent.signal();
        stopThread(-1);

        // An updater that outlives JUCE has no place left to give up.
        for (auto* updater : updaters)
            updater->registration.reset();

        clearSingletonInstance();
    }

    Registration add(PolledAsyncUpdater& updater)
    {
        const std::scoped_lock lock(mutex);
        return updaters.insert(updaters.end(), &updater);
    }

    /** At once however many there are, so that a view of many cells goes in a time that follows their number. */
    void remove(Registration place)
    {
        const std::scoped_lock lock(mutex);
        updaters.erase(place);
    }

    /** Neither allocates nor waits for more than the event's own lock, which nobody holds for longer. */
    void wake() { raisedEvent.signal(); }

    JUCE_DECLARE_SINGLETON(Courier, false)

private:
    void run() override
    {
        while (!threadShouldExit())
        {
            raisedEvent.wait(-1.0);

            // Lowered before the walk, so that a flag raised during it wakes the courier again.
            if (threadShouldExit() || !anyRaised.exchange(false))
                continue;

            const std::scoped_lock lock(mutex);

            for (auto* updater : updaters)
                if (updater->raised.load())
                    updater->poster.triggerAsyncUpdate();
        }
    }

    juce::WaitableEvent raisedEvent;
    std::mutex mutex;
    std::list<PolledAsyncUpdater*> updaters;
};

JUCE_IMPLEMENT_SINGLETON(PolledAsyncUpdater::Courier)

PolledAsyncUpdater::PolledAsyncUpdater() : registration(Courier::getInstance()->add(*this)) {}

PolledAsyncUpdater::~PolledAsyncUpdater()
{
    if (auto* courier = Courier::getInstanceWithoutCreating(); courier != nullptr && registration)
        courier->remove(*registration);

    poster.cancelPendingUpdate();
}

void PolledAsyncUpdater::triggerAsyncUpdate()
{
    // The updater's flag first, so that the walk that the shared one starts finds it.
    const auto wasRaised = raised.exchange(true);

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        poster.triggerAsyncUpdate();
        return;
    }

    if (!wasRaised && !anyRaised.exchange(true))
        if (auto* courier = Courier::getInstanceWithoutCreating())
            courier->wake();
}

void PolledAsyncUpdater::cancelPendingUpdate() noexcept
{
    raised.store(false);
    poster.cancelPendingUpdate();
}

void PolledAsyncUpdater::handleUpdateNowIfNeeded()
{
    if (isUpdatePending())
    {
        cancelPendingUpdate();
        handleAsyncUpdate();
    }
}

bool PolledAsyncUpdater::isUpdatePending() const noexcept
{
    return raised.load() || poster.isUpdatePending();
}

void PolledAsyncUpdater::deliver()
{
    // Lowered before the call, so that a trigger during it is not lost. A message that the courier posted as the update
    // was cancelled finds it lowered.
    if (raised.exchange(false))
        handleAsyncUpdate();
}
} // namespace Orvanta::Core
