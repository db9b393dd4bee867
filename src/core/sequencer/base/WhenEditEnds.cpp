#include "core/sequencer/base/WhenEditEnds.h"

#include "core/sequencer/base/UndoManager.h"

#include <utility>

namespace Orvanta::Core::Sequencer
{
WhenEditEnds::WhenEditEnds(std::function<void()> workToDo) : work(std::move(workToDo)) {}

WhenEditEnds::~WhenEditEnds()
{
    cancelPendingUpdate();
}

void WhenEditEnds::schedule(UndoManager& undoManager)
{
    if (std::exchange(scheduled, true))
        return;

    if (!undoManager.isEditInProgress())
    {
        runIfScheduled();
        return;
    }

    undoManager.runWhenEditEnds(
        [self = juce::WeakReference<WhenEditEnds>(this)]
        {
            if (self != nullptr)
                self->runIfScheduled();
        });

    triggerAsyncUpdate();
}

void WhenEditEnds::cancel()
{
    scheduled = false;
    cancelPendingUpdate();
}

void WhenEditEnds::handleAsyncUpdate()
{
    runIfScheduled();
}

void WhenEditEnds::runIfScheduled()
{
    if (!std::exchange(scheduled, false))
        return;

    cancelPendingUpdate();
    work();
}
} // namespace Orvanta::Core::Sequencer
