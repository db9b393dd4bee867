#pragma once

#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/arrangement/actions/ReversedAction.h"

namespace Orvanta::Core::Sequencer
{

/** Base of the actions on the project's arrangements and transform registry. Each holds its object, so that undo and
    redo bring back the very same one under the same uid.
*/
class ProjectAction : public SequencerAction
{
protected:
    ProjectAction(Project& target, const ActionContext& actionContext);

    Project& project;
};

class ProjectAddArrangementAction final : public ProjectAction
{
public:
    ProjectAddArrangementAction(Project&, std::shared_ptr<Arrangement>, const ActionContext&);

    bool perform() override;
    bool undo() override;

private:
    const std::shared_ptr<Arrangement> arrangement;
};

class ProjectAddTransformAction : public ProjectAction
{
public:
    ProjectAddTransformAction(Project&, std::shared_ptr<Transform>, const ActionContext&);

    bool perform() override;
    bool undo() override;

private:
    const std::shared_ptr<Transform> transform;
};

using ProjectRemoveTransformAction = ReversedAction<ProjectAddTransformAction>;

} // namespace Orvanta::Core::Sequencer
