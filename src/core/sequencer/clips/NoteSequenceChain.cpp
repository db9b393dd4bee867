/*
 * Keeps the ordered chain of transforms attached to a note sequence, stored as uids that are
 * looked up in the project when needed. Requests to attach or detach a transform, or to switch the
 * clip's detached state, become actions handed to perform, while addTransform, replaceTransforms,
 * detach, reattach and restoreSnapshot carry out the change. Those five end in finishChainChange,
 * which reruns the chain and tells observers as far as the context allows. The uid list, the
 * attach counts and transformObservers describe the same attachments, so they have to change
 * together.
 */
#include "core/sequencer/clips/NoteSequence.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/clips/actions/ChainActions.h"
#include "core/sequencer/transforms/TransformOrder.h"

namespace Orvanta::Core::Sequencer
{
namespace
{
bool isMasterTransform(const std::shared_ptr<Transform>& transform)
{
    return transform != nullptr && transform->getTypeIndex() == TransformType::master;
}

bool isMarkedDetached(const Transform& transform)
{
    // A transform that was never marked has no such property and reads as not detached.
    return transform.getProperties().get(Transform::Keys::detachedClip, false);
}

void markDetached(Transform& transform, bool detached)
{
    // Global transforms never take the mark, and an unchanged value is not written again.
    if (!transform.isGlobal() && isMarkedDetached(transform) != detached)
        transform.getProperties().set(Transform::Keys::detachedClip, detached, ActionContext::silent());
}
} // namespace

std::shared_ptr<Transform> NoteSequence::resolve(Uid uid) const
{
    // Null when the project has no live transform for the uid, so callers test the result before
    // using it.
    return getProject().getTransform(uid).lock();
}

bool NoteSequence::isAttached(Uid uid) const
{
    return std::ranges::find(attachedTransformUids, uid) != attachedTransformUids.end();
}

TransformList NoteSequence::getAttachedTransformList() const
{
    TransformList transforms;
    transforms.reserve(attachedTransformUids.size());

    // Uids that no longer resolve are skipped, so the list can be shorter than
    // attachedTransformUids. It holds its own shared pointers, which lets callers change the chain
    // while looping over it.
    for (const auto uid : attachedTransformUids)
        if (auto transform = resolve(uid))
            transforms.push_back(std::move(transform));

    return transforms;
}

std::shared_ptr<Transform> NoteSequence::findTransform(const std::function<bool(TransformType)>& matches,
                                                       TransformScope scope) const
{
    // Looked up one by one, up to the one found: most are asked for the master transform, which comes first.
    for (const auto uid : attachedTransformUids)
        if (auto transform = resolve(uid); transform != nullptr && matches(transform->getTypeIndex())
                                           && (scope == TransformScope::any || !transform->isGlobal()))
            return transform;

    return nullptr;
}

std::weak_ptr<Transform> NoteSequence::getTransformOfType(TransformType type, TransformScope scope) const
{
    return findTransform([type](TransformType candidate) { return candidate == type; }, scope);
}

bool NoteSequence::hasTransformOfType(TransformType type, TransformScope scope) const
{
    // The project's ownership keeps a found transform alive once the temporary pointer is gone, so
    // an expired result means that nothing matched.
    return !getTransformOfType(type, scope).expired();
}

std::weak_ptr<Transform> NoteSequence::getMotionTransform(TransformScope scope) const
{
    return findTransform(isMotionType, scope);
}

bool NoteSequence::isPatternMotionActive(Uid uid) const
{
    const auto transform = resolve(uid);
    return transform != nullptr && isActivePatternMotion(*transform);
}

bool NoteSequence::isActivePatternMotion(const Transform& transform)
{
    return isMotionType(transform.getTypeIndex()) && !transform.isNonPatternMotion() && transform.shouldApply();
}

bool NoteSequence::hasNoActiveTransforms() const
{
    // Only pattern motions count here: a chain whose applied transforms are all of other types
    // still gives true.
    return std::ranges::none_of(attachedTransformUids, [this](Uid uid) { return isPatternMotionActive(uid); });
}

double NoteSequence::getMaxTransformResolution() const
{
    // This is also the result when no attached transform applies.
    auto resolution = Transform::noResolution;
    for (const auto& transform : getAttachedTransformList())
        if (transform->shouldApply())
            resolution = std::max(resolution, transform->getResolution());

    return resolution;
}

void NoteSequence::attachTransform(Uid uid, const ActionContext& context)
{
    if (const auto transform = resolve(uid))
        perform(std::make_unique<TransformAddAction>(*this, transform, ChainEnd::back, context),
                "NoteSequence::attachTransform");
}

void NoteSequence::attachTransformToBegin(Uid uid, const ActionContext& context)
{
    // A transform already in the chain is left where it is, not moved to the front.
    if (const auto transform = resolve(uid); transform != nullptr && !isAttached(uid))
        perform(std::make_unique<TransformAddAction>(*this, transform, ChainEnd::front, context),
                "NoteSequence::attachTransformToBegin");
}

void NoteSequence::detachTransform(Uid uid, const ActionContext& context)
{
    // A uid that is not in this chain, or no longer resolves, makes this a no-op with no action
    // performed.
    if (const auto transform = isAttached(uid) ? resolve(uid) : nullptr)
        perform(std::make_unique<TransformRemoveAction>(*this, transform, context), "NoteSequence::detachTransform");
}

Uid NoteSequence::createAndAttachTransform(TransformType type, const ActionContext& context)
{
    // The transform must exist in the project first, because attachTransform looks it up by uid.
    // Attaching without a new transaction keeps both steps in one undo step.
    const auto uid = getProject().createTransform(type, arrangement.shouldSerialize(), context);
    attachTransform(uid, context.withoutNewTransaction());
    return uid;
}

std::vector<Uid> NoteSequence::createDefaultModifiers(const ActionContext& context)
{
    std::vector<Uid> created;
    // Types already present are skipped, so a second call adds nothing. The first transform
    // created uses the caller's context and later ones join its transaction.
    for (const auto type : getDefaultModifierTypes())
        if (!hasTransformOfType(type))
            created.push_back(
                createAndAttachTransform(type, created.empty() ? context : context.withoutNewTransaction()));

    return created;
}

void NoteSequence::removeTransforms(const ActionContext& context, bool silent)
{
    const UndoManager::ScopedTransaction transaction(getUndoManager(), "NoteSequence::removeTransforms", context);

    for (const auto& transform : getAttachedTransformList())
    {
        // Silent drops the notification from the detaching only; the deletion below still gets the
        // caller's context.
        detachTransform(transform->getUid(), silent ? context.withoutNotify() : context);

        // The count is read after detaching. A transform still attached to another sequence has a
        // count above zero and stays in the project, as does a global one.
        if (transform->getAttachCount() == 0 && !transform->isGlobal())
            getProject().deleteTransform(transform->getUid(), context);
    }
}

void NoteSequence::attachGlobalTransforms(const ActionContext& context)
{
    auto nextContext = context;

    for (const auto uid : getProject().getGlobalTransformUids())
        if (const auto global = resolve(uid))
            if (arrangement.shouldApplyGlobalTransform(*global) && !isAttached(uid))
                attachTransform(uid, std::exchange(nextContext, context.withoutNewTransaction()));
}

void NoteSequence::detachGlobalTransforms(const ActionContext& context)
{
    auto nextContext = context;

    for (const auto& transform : getAttachedTransformList())
        if (transform->isGlobal() && !arrangement.shouldApplyGlobalTransform(*transform))
            detachTransform(transform->getUid(), std::exchange(nextContext, context.withoutNewTransaction()));
}

void NoteSequence::detachClip(bool shouldDetach, const ActionContext& context)
{
    if (shouldDetach)
        perform(std::make_unique<NoteSequenceDetachAction>(*this, context), "NoteSequence::detachClip");
    else
        perform(std::make_unique<NoteSequenceReattachAction>(*this, context), "NoteSequence::reattachClip");
}

void NoteSequence::adoptTransform(Transform& transform)
{
    // The count lets removeTransforms see whether any sequence still uses the transform, so it
    // must rise exactly once for each chain entry.
    ++transform.attachCount;
    transformObservers.emplace_back(*this, transform);
}

void NoteSequence::addTransform(const ActionContext& context, const std::shared_ptr<Transform>& transform, ChainEnd end)
{
    // Adding a transform twice would count and observe it twice, so a duplicate is ignored before
    // anything changes.
    if (transform == nullptr || isAttached(transform->getUid()))
        return;

    adoptTransform(*transform);

    auto& uids = attachedTransformUids;
    // The end chosen here is only the starting position: the sort that follows arranges the whole
    // chain, by a different order for chords than for notes.
    uids.insert(end == ChainEnd::front ? uids.begin() : uids.end(), transform->getUid());
    sortTransformUids(uids,
                      compareTransforms(getProject(), isChord() ? getChordTransformOrder() : getNoteTransformOrder()));

    finishChainChange(context);
}

void NoteSequence::replaceTransforms(const ActionContext& context, TransformList transforms)
{
    // Old attachments are released before new ones are counted, so a transform in both lists goes
    // from 1 to 0 and back to 1. This must precede the clearing, since the old list is read from
    // the uids.
    for (const auto& transform : getAttachedTransformList())
        --transform->attachCount;

    attachedTransformUids.clear();
    transformObservers.clear();
    // Pruning comes before the loop so that a dropped transform is neither counted nor observed.
    // The remaining order is kept as given, without the sorting done by addTransform.
    pruneUnregistered(transforms, getProject());
    attachedTransformUids.reserve(transforms.size());
    transformObservers.reserve(transforms.size());

    for (const auto& transform : transforms)
    {
        attachedTransformUids.push_back(transform->getUid());
        adoptTransform(*transform);
    }

    finishChainChange(context);
}

TransformList NoteSequence::withCurrentMasterTransform(TransformList saved) const
{
    // The master transform attached now outlives a restore: saved [A, B, C] with master A and
    // current master X becomes [X, B, C]. With no current master the saved list is returned
    // unchanged.
    if (auto current = getTransformOfType(TransformType::master).lock())
    {
        std::erase_if(saved, isMasterTransform);
        saved.insert(saved.begin(), std::move(current));
    }

    return saved;
}

void NoteSequence::setDetached(bool detached, const ActionContext& context)
{
    properties.set(Keys::detached, detached, context.withoutUndo());
}

void NoteSequence::detach(const ActionContext& context)
{
    setDetached(true, context);

    for (const auto& transform : getAttachedTransformList())
    {
        // Global transforms leave a detached clip, while the clip's own transforms stay and are
        // marked.
        if (transform->isGlobal())
            detachTransform(transform->getUid(), ActionContext::silent());
        else
            markDetached(*transform, true);
    }

    // Runs after the loop, so the modifiers created here do not get the detached mark from it.
    createDefaultModifiers(ActionContext::silent());
    finishChainChange(context);
}

void NoteSequence::reattach(const ActionContext& context)
{
    setDetached(false, context);
    // Reattaching discards the clip's own notes; a snapshot taken beforehand is what can bring
    // them back.
    notes.clear();

    for (const auto& transform : getAttachedTransformList())
        markDetached(*transform, false);

    finishChainChange(context);
}

NoteSequence::Snapshot NoteSequence::takeSnapshot() const
{
    // Notes and transforms are held by shared pointer, not copied, so later changes made inside
    // those objects show in the snapshot too.
    Snapshot snapshot { .notes = getNotes(), .transforms = getAttachedTransformList(), .detached = isDetached() };

    // The marks live on the transforms and may change after the snapshot, so their state is
    // recorded separately by uid.
    for (const auto& transform : snapshot.transforms)
        if (isMarkedDetached(*transform))
            snapshot.detachedTransformUids.push_back(transform->getUid());

    return snapshot;
}

void NoteSequence::restoreSnapshot(const ActionContext& context, const Snapshot& snapshot)
{
    replaceNotes(ActionContext::silent(), snapshot.notes);
    replaceTransforms(ActionContext::silent(), withCurrentMasterTransform(snapshot.transforms));

    // Marks are both set and cleared: a transform marked since the snapshot but absent from its
    // uid list loses the mark.
    for (const auto& transform : snapshot.transforms)
        markDetached(*transform, std::ranges::count(snapshot.detachedTransformUids, transform->getUid()) > 0);

    setDetached(snapshot.detached, context);
    // The replacements above ran with silent contexts, so the caller's wish to reapply and notify
    // is met here, once everything is back in place.
    finishChainChange(context);
}

void NoteSequence::finishChainChange(const ActionContext& context)
{
    // The chain is rerun before observers are called, so they are told after the new chain has
    // been applied.
    if (context.reapplyTransforms)
        reapplyTransforms();

    if (context.notify)
    {
        notifyObservers(&Observer::onTransformListChanged, *this);
        notifyObservers(&Observer::onNoteSequenceChanged, *this);
    }
}
} // namespace Orvanta::Core::Sequencer
