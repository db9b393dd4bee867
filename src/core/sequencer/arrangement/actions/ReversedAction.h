#pragma once

namespace Orvanta::Core::Sequencer
{

/** The mirror image of an action: a removal is the undo of an addition. */
template <typename Action>
class ReversedAction final : public Action
{
public:
    using Action::Action;

    bool perform() override { return Action::undo(); }
    bool undo() override { return Action::perform(); }
};

} // namespace Orvanta::Core::Sequencer
