/*
 * Changes to the project's global motion, whether it is replaced or edited, only trigger an update
 * here. The update finds the motion, observes it and publishes a copy, which read() hands to the
 * audio thread.
 */
#include "playback/live/LiveMotion.h"

#include "core/sequencer/transforms/TransformMakers.h"
#include "core/sequencer/transforms/motions/MotionTransform.h"
#include "playback/live/LiveChord.h"

namespace Orvanta::Playback
{
using namespace Core::Sequencer;

LiveMotion::LiveMotion(Project& projectToFollow) : project(projectToFollow)
{
    refresh();
}

LiveMotion::~LiveMotion()
{
    cancelPendingUpdate();
}

void LiveMotion::onTransformAdded(Project&, Uid transformUid)
{
    if (const auto transform = project.getTransform(transformUid).lock(); transform != nullptr && transform->isGlobal())
        refresh();
}

void LiveMotion::onTransformRemoved(Project&, const std::shared_ptr<Transform>& transform)
{
    if (transform->isGlobal())
        refresh();
}

void LiveMotion::handleAsyncUpdate()
{
    const auto motion = project.getGlobalTransform<MotionTransform>().lock();
    motionObserver.reset();

    if (motion != nullptr)
        motionObserver.emplace(*this, *motion);

    // A motion that is switched off publishes null but stays observed, so switching it on again
    // brings a new copy.
    copies.publish(motion != nullptr && motion->shouldApply() ? makeCopy(*motion) : nullptr);
}

std::shared_ptr<Transform> LiveMotion::makeCopy(const Transform& motion) const
{
    constexpr auto serialize = false;

    // Holds until the function returns, so making and filling the copy adds nothing to the user's
    // undo history.
    const UndoManager::ScopedSuspend unrecorded(project.getUndoManager());
    const auto pattern = motion.getProperties().get(Transform::Keys::pattern, juce::Uuid::null());
    auto copy = createTransformOfType(project, project.getUndoManager(), motion.getTypeIndex(), motion.getUid(),
                                      pattern, serialize);

    motion.getProperties().copyTo(copy->getProperties(), ActionContext::silent());
    // Comes after the properties are copied, so that it starts from the original's settings.
    copy->initialise();

    // The audio thread plays it, which may not allocate.
    if (auto* moving = dynamic_cast<MotionTransform*>(copy.get()))
        moving->reserveWorkspace(MidiEvents::numKeys, LiveChord::mostCycleNotes);

    return copy;
}
} // namespace Orvanta::Playback
