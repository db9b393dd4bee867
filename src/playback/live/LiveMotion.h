#pragma once

#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "playback/handover/Published.h"

#include <juce_events/juce_events.h>

namespace Orvanta::Playback
{
/** Keeps a copy of the project's global motion for the audio thread, which could not run the original while the user
    edits it. Message thread, except for read(). */
class LiveMotion final : public Core::Sequencer::Project::Observer,
                         public Core::Sequencer::Transform::Observer,
                         private Orvanta::Core::PolledAsyncUpdater
{
public:
    using Project = Core::Sequencer::Project;
    using Transform = Core::Sequencer::Transform;

    explicit LiveMotion(Project& projectToFollow);
    ~LiveMotion() override;

    /** Has the motion looked for anew, as after a restore. */
    void refresh() { triggerAsyncUpdate(); }

    /** Null while there is no motion or it is switched off. Valid until the next call. Audio thread. */
    Transform* read() { return copies.read().get(); }

private:
    void onTransformAdded(Project&, Core::Sequencer::Uid transformUid) override;
    void onTransformRemoved(Project&, const std::shared_ptr<Transform>& transform) override;
    void onTransformNeedsReapply(Transform&) override { refresh(); }
    void onTransformPropertyChanged(Transform&, const std::string&, const std::any&,
                                    const std::optional<std::any>&) override
    {
        refresh();
    }

    void handleAsyncUpdate() override;
    std::shared_ptr<Transform> makeCopy(const Transform& motion) const;

    Project& project;
    Published<std::shared_ptr<Transform>> copies;

    Core::Sequencer::ScopedObserver<LiveMotion, Project> projectObserver { *this, project };
    std::optional<Core::Sequencer::ScopedObserver<LiveMotion, Transform>> motionObserver;
};
} // namespace Orvanta::Playback
