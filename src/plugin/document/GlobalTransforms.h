#pragma once

#include "core/sequencer/arrangement/Project.h"

class ParameterManager;

namespace Orvanta::Plugin
{
struct DefaultArrangements;

/** Keeps the project's global motion, humanize and voicing in step with the global parameters. The two power switches
    also follow their transforms, which an undo or a view may switch. Message thread only. */
class GlobalTransforms final : public Core::Sequencer::Transform::Observer, public Core::Sequencer::Project::Observer
{
public:
    GlobalTransforms(Core::Sequencer::Project& projectToSteer, ParameterManager& parametersToFollow,
                     const DefaultArrangements& defaultArrangements);

    /** Creates the transforms that are missing, the motion as a performance; a motion that exists keeps its kind. For
        start-up and the end of a restore, before the parameters' values are given to them. */
    void createMissing();

    // Each takes its parameter's value, and does nothing when no global transform is of a kind that has the setting.
    // None is an undo step: the host's automation is not the user's edit, and the user's edit of a parameter is an
    // undo step of the parameter's own.

    void setMotionPower(float value);
    void setHumanizePower(float value);

    void setArpeggioTiming(float value);
    void setExpressionTiming(float value);
    void setHumanizeType(float value);
    void setHumanizeTiming(float value);
    void setHumanizeAmount(float value);
    void setVoiceGroupingType(float value);

    /** Switching it on bypasses the voicings of the main track's own clips, and switching it off brings them back. */
    void setVoiceGroupingPower(float value);

private:
    using Transform = Core::Sequencer::Transform;
    using TransformObserver = Core::Sequencer::ScopedObserver<GlobalTransforms, Transform>;

    void onTransformAdded(Core::Sequencer::Project&, Core::Sequencer::Uid transformUid) override;
    void onTransformPropertyChanged(Transform&, const std::string& key, const std::any& value,
                                    const std::optional<std::any>& previous) override;

    Core::Sequencer::Project& project;
    ParameterManager& parameters;
    const DefaultArrangements& arrangements;

    Core::Sequencer::ScopedObserver<GlobalTransforms, Core::Sequencer::Project> projectObserver { *this, project };
    std::optional<TransformObserver> motionObserver, humanizeObserver;

    /** Keeps a power switch from being set back to a value that it may have left since. */
    bool isApplyingPower = false;
};
} // namespace Orvanta::Plugin
