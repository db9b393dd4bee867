#pragma once

#include "core/sequencer/base/ScopedObserver.h"
#include "ui/utility/ClipSelection.h"

namespace Orvanta::Testing
{
/** Counts the gestures of a clip selection that finish while it lives. */
class FinishedGestures final : public UI::Utility::ClipSelection::Observer
{
public:
    explicit FinishedGestures(UI::Utility::ClipSelection& selection) : watch(*this, selection) {}

    int count() const { return finished; }

private:
    void onSelectedItemsChanged(const std::shared_ptr<Core::Sequencer::Clip>&, bool) override {}
    void selectionGestureFinished() override { ++finished; }

    int finished = 0;
    Core::Sequencer::ScopedObserver<FinishedGestures, UI::Utility::ClipSelection> watch;
};
} // namespace Orvanta::Testing
