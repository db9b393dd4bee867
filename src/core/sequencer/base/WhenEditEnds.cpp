/*
 * Gives one request two routes to the work, the end of the edit and the next message. Whichever
 * comes first takes the scheduled flag and runs the work, and the other then finds the flag
 * cleared.
 */
#include "core/sequencer/base/WhenEditEnds.h"

#include "core/sequencer/base/UndoManager.h"

#include <juce_events/juce_events.h>

#include <utility>

namespace Orvanta::Core::Sequencer
{
/** Runs the owner's work on the next turn of the message loop, while an edit stays open. */
class WhenEditEnds::NextMessage final : public juce::AsyncUpdater
{
public:
    explicit NextMessage(WhenEditEnds& ownerToRun) : owner(ownerToRun) {}
    ~NextMessage() override { cancelPendingUpdate(); }

private:
    void handleAsyncUpdate() override { owner.runIfScheduled(); }

    WhenEditEnds& owner;
};

WhenEditEnds::WhenEditEnds(std::function<void()> workToDo) : work(std::move(workToDo)) {}

WhenEditEnds::~WhenEditEnds() = default;

void WhenEditEnds::schedule(UndoManager& undoManager)
{
    if (std::exchange(scheduled, true))
        return;

    if (!undoManager.isEditInProgress())
    {
        runIfScheduled();
        return;
    }

    // The undo manager may hold this job beyond the owner's life, hence the weak reference.
    undoManager.runWhenEditEnds(
        [self = juce::WeakReference<WhenEditEnds>(this)]
        {
            if (self != nullptr)
                self->runIfScheduled();
        });

    if (nextMessage == nullptr)
        nextMessage = std::make_unique<NextMessage>(*this);

    nextMessage->triggerAsyncUpdate();
}

void WhenEditEnds::cancel()
{
    scheduled = false;
    cancelNextMessage();
}

void WhenEditEnds::runIfScheduled()
{
    // The flag is cleared before the work runs, so a request made by the work itself counts as new
    // instead of being dropped in schedule().
    if (!std::exchange(scheduled, false))
        return;

    cancelNextMessage();
    work();
}

void WhenEditEnds::cancelNextMessage()
{
    if (nextMessage != nullptr)
        nextMessage->cancelPendingUpdate();
}
} // namespace Orvanta::Core::Sequencer
