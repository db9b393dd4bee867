#include "core/sequencer/base/PolledAsyncUpdater.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Orvanta::Core
{
namespace
{
/** Raised with any updater's flag, so that a tick with nothing raised looks at none of them. */
std::atomic<bool> anyRaised { false };
} // namespace

/** The one timer of the process that reads the flags raised off the message thread. It lives until JUCE shuts down,
    which ends every instance first, so that no updater goes while it runs. Only the message thread and the updaters'
    constructors and destructors take its lock, each for no longer than a walk over the list. */
class PolledAsyncUpdater::Poll final : private juce::Timer, private juce::DeletedAtShutdown
{
public:
    Poll() { startTimer(pollIntervalMs); }

    ~Poll() override
    {
        stopTimer();
        clearSingletonInstance();
    }

    void add(PolledAsyncUpdater& updater)
    {
        const std::scoped_lock lock(mutex);
        updaters.push_back(&updater);
    }

    void remove(PolledAsyncUpdater& updater)
    {
        const std::scoped_lock lock(mutex);
        std::erase(updaters, &updater);
    }

    JUCE_DECLARE_SINGLETON(Poll, false)

private:
    void timerCallback() override
    {
        if (!anyRaised.exchange(false))
            return;

        const std::scoped_lock lock(mutex);

        for (auto* updater : updaters)
            if (updater->raised.load())
                updater->poster.triggerAsyncUpdate();
    }

    std::mutex mutex;
    std::vector<PolledAsyncUpdater*> updaters;
};

JUCE_IMPLEMENT_SINGLETON(PolledAsyncUpdater::Poll)

PolledAsyncUpdater::PolledAsyncUpdater()
{
    Poll::getInstance()->add(*this);
}

PolledAsyncUpdater::~PolledAsyncUpdater()
{
    if (auto* poll = Poll::getInstanceWithoutCreating())
        poll->remove(*this);

    poster.cancelPendingUpdate();
}

void PolledAsyncUpdater::triggerAsyncUpdate()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        poster.triggerAsyncUpdate();
        return;
    }

    // The updater's flag first, so that the tick that takes the shared one finds it.
    if (!raised.exchange(true))
        anyRaised.store(true);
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
    // Lowered before the call, so that a trigger during it is not lost.
    raised.store(false);
    handleAsyncUpdate();
}
} // namespace Orvanta::Core
