/*
 * Applies and reverts the registration of arrangements and transforms by handing the held object
 * to the project's add and remove operations.
 */
#include "core/sequencer/arrangement/actions/ProjectActions.h"

namespace Orvanta::Core::Sequencer
{

// The project is held by reference, unlike the objects added to it, so it must outlive the action.
ProjectAction::ProjectAction(Project& target, const ActionContext& actionContext)
    : SequencerAction(actionContext), project(target)
{
}

ProjectAddArrangementAction::ProjectAddArrangementAction(Project& target, std::shared_ptr<Arrangement> added,
                                                         const ActionContext& actionContext)
    : ProjectAction(target, actionContext), arrangement(std::move(added))
{
}

bool ProjectAddArrangementAction::perform()
{
    project.addArrangement(context, arrangement);
    return true;
}

bool ProjectAddArrangementAction::undo()
{
    project.removeArrangement(context, arrangement);
    return true;
}

ProjectAddTransformAction::ProjectAddTransformAction(Project& target, std::shared_ptr<Transform> added,
                                                     const ActionContext& actionContext)
    : ProjectAction(target, actionContext), transform(std::move(added))
{
}

bool ProjectAddTransformAction::perform()
{
    project.addTransform(context, transform);
    return true;
}

// Runs before any perform() of this class when ReversedAction turns the addition into a removal,
// so it must not rely on state stored there.
bool ProjectAddTransformAction::undo()
{
    project.removeTransform(context, transform);
    return true;
}

} // namespace Orvanta::Core::Sequencer
