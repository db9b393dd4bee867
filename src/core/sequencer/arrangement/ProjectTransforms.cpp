/*
 * Keeps a project's registry of transforms: creates them, finds them by uid and removes them
 * again, detaching them from the clips that use them. The createTransform() overloads here end in
 * registerNewTransform(), which like deleteTransform() performs an action, while addTransform()
 * and removeTransform() alter the registry itself. Three structures have to agree: the map from
 * uid to transform, the uid-sorted order with its count of emptied places, and the set of global
 * uids. Changes to the order are also noted in registryMembership. Master transforms are attached
 * and removed here too, outside the undo history.
 */
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/arrangement/actions/ProjectActions.h"
#include "core/sequencer/transforms/MasterTransform.h"
#include "core/sequencer/transforms/ScopedGlobalChangeFlag.h"
#include "core/sequencer/transforms/TransformFactory.h"

#include <algorithm>

namespace Orvanta::Core::Sequencer
{

// An unknown uid gives an empty pointer, so callers lock the result and test it. Holding it does
// not keep a removed transform alive.
std::weak_ptr<Transform> Project::getTransform(Uid transformUid) const
{
    const auto found = transforms.find(transformUid);
    return found != transforms.end() ? found->second : std::weak_ptr<Transform>();
}

Uid Project::createTransform(TransformType type, bool serialize, const ActionContext& context)
{
    return registerNewTransform(
        createTransformOfType(*this, getUndoManager(), type, reserveTransformUid(), juce::Uuid::null(), serialize),
        context);
}

Uid Project::createTransform(const TransformFactory& factory, bool serialize, const ActionContext& context)
{
    return registerNewTransform(factory.create(reserveTransformUid(), serialize), context);
}

// Makes a new transform of the source's type, with its pattern and its serialize flag; no other
// property is carried over here. The source is checked first, so that an unknown one uses up no
// uid.
Uid Project::createTransform(Uid sourceUid, const ActionContext& context)
{
    const auto source = getTransform(sourceUid).lock();

    if (source == nullptr)
        return noUid;

    const auto pattern = source->getProperties().get(Transform::Keys::pattern, juce::Uuid::null());
    return registerNewTransform(createTransformOfType(*this, getUndoManager(), source->getTypeIndex(),
                                                      reserveTransformUid(), pattern, source->shouldSerialize()),
                                context);
}

Uid Project::registerNewTransform(const std::shared_ptr<Transform>& transform, const ActionContext& context)
{
    if (transform == nullptr)
        return noUid;

    perform(std::make_unique<ProjectAddTransformAction>(*this, transform, context), "Project::createTransform");
    return transform->getUid();
}

Uid Project::registerGlobalTransform(const std::shared_ptr<Transform>& transform, const ActionContext& context)
{
    // The transform must not be null, as its properties are set before registerNewTransform()
    // would test it.
    constexpr auto inner = ActionContext::partOfEdit();

    const ScopedGlobalChangeFlag globalChange(true);
    // A copy from before the registration: the new uid is not in it, so the loop below cannot
    // delete the new transform, and the deletions do not disturb the loop.
    const auto earlierUids = globalTransformUids;

    // Set before registering, because enterInRegistry() reads isGlobal() to decide whether the uid
    // joins globalTransformUids.
    transform->getProperties().set(Transform::Keys::global, true, ActionContext::silent());
    const auto uid = registerNewTransform(transform, inner);

    if (!transforms.contains(uid))
        return noUid;

    for (const auto earlierUid : earlierUids)
        if (const auto earlier = getTransform(earlierUid).lock();
            earlier != nullptr && transform->isSameKindAs(*earlier))
            deleteTransform(earlierUid, inner);

    for (const auto& [arrangementUid, arrangement] : ArrangementMap(arrangements))
        if (arrangement->shouldApplyGlobalTransform(*transform))
            for (auto* sequence : arrangement->getMasterSequences())
                sequence->attachTransform(uid, inner);

    if (context.notify)
        notifyObservers(&Observer::onGlobalTransformCreated, *this, uid);

    return uid;
}

void Project::deleteTransform(Uid transformUid, const ActionContext& context)
{
    constexpr auto transactionName = "Project::deleteTransform";
    const auto transform = getTransform(transformUid).lock();

    if (transform == nullptr)
        return;

    // Groups the detaching and the removal under one transaction name. Detaching comes first,
    // while the uid can still be found in the registry.
    const UndoManager::ScopedTransaction transaction(getUndoManager(), transactionName, context);
    detachEverywhere(*transform, context);
    perform(std::make_unique<ProjectRemoveTransformAction>(*this, transform, context), transactionName);
}

void Project::detachEverywhere(const Transform& transform, const ActionContext& context)
{
    // The usual case, and what keeps deleting a clip from visiting every other clip once for each of its transforms.
    if (transform.getAttachCount() == 0)
        return;

    // Both loops run over copies of the maps, so that whatever a detach sets off can change the
    // originals without breaking the iteration.
    for (const auto& [arrangementUid, arrangement] : ArrangementMap(arrangements))
        for (const auto& [clipUid, clip] : Arrangement::ClipMap(arrangement->getClips()))
            if (auto* sequence = clip->getNoteSequence())
                sequence->detachTransform(transform.getUid(), context);
}

void Project::enterInRegistry(const std::shared_ptr<Transform>& transform)
{
    const auto uid = transform->getUid();

    // The first transform under a uid stays; a second one changes nothing, neither the order nor
    // the global set.
    if (!transforms.try_emplace(uid, transform).second)
        return;

    if (transform->isGlobal())
        globalTransformUids.insert(uid);

    // New ones have the highest uid but for those that arrive from elsewhere.
    const RegisteredTransform entry { uid, transform.get() };

    if (transformsInOrder.empty() || transformsInOrder.back().uid < uid)
    {
        transformsInOrder.push_back(entry);
        registryMembership.noteAppend();
        return;
    }

    // The map had no such uid, so a place found here was left by a removed transform and is filled
    // again. With places 3, 5 (left) and 9, adding 5 refills the middle one, while adding 7
    // inserts before 9.
    if (const auto found = std::ranges::lower_bound(transformsInOrder, uid, {}, &RegisteredTransform::uid);
        found != transformsInOrder.end() && found->uid == uid)
    {
        *found = entry;
        --numLeftInOrder;
    }
    else
        transformsInOrder.insert(found, entry);

    registryMembership.noteChange();
}

// Empties a place instead of erasing it, which would shift all that follow at each removal. The
// last place is never an empty one, so enterInRegistry() can compare a new uid with the back
// alone.
void Project::leaveOrder(std::vector<RegisteredTransform>::iterator entry)
{
    // The last one goes with the places left before it.
    if (std::next(entry) == transformsInOrder.end())
    {
        transformsInOrder.pop_back();

        for (; !transformsInOrder.empty() && transformsInOrder.back().transform == nullptr; --numLeftInOrder)
            transformsInOrder.pop_back();

        return;
    }

    entry->transform = nullptr;

    // Emptied places are swept out once they are more than half: with 5 places, 2 left ones stay
    // (4 > 5 fails) and a third sweeps them (6 > 5).
    if (++numLeftInOrder * 2 > transformsInOrder.size())
    {
        std::erase_if(transformsInOrder, [](const RegisteredTransform& left) { return left.transform == nullptr; });
        numLeftInOrder = 0;
    }
}

void Project::addTransform(const ActionContext& context, const std::shared_ptr<Transform>& transform)
{
    enterInRegistry(transform);
    // Initialised once it is registered and before observers hear of it, so that they can look it
    // up by its uid.
    transform->initialise();

    if (context.notify)
        notifyObservers(&Observer::onTransformAdded, *this, transform->getUid());
}

void Project::removeTransform(const ActionContext& context, const std::shared_ptr<Transform>& transform)
{
    // Clips that were placed while recording was suspended still have it when its creation is undone.
    detachEverywhere(*transform, context.withoutUndo());

    if (transforms.erase(transform->getUid()) > 0)
    {
        // The order holds bare pointers, so the place must be cleared as soon as the map gives up
        // its ownership.
        const auto found =
            std::ranges::lower_bound(transformsInOrder, transform->getUid(), {}, &RegisteredTransform::uid);

        if (found != transformsInOrder.end() && found->uid == transform->getUid() && found->transform != nullptr)
        {
            // Counted over the places left after it too: it is no nearer the end than among those written.
            registryMembership.noteRemoval(found, transformsInOrder.end());
            leaveOrder(found);
        }
        else
            registryMembership.noteChange();
    }

    globalTransformUids.erase(transform->getUid());

    // Observers get the transform itself, as its uid no longer leads to it.
    if (context.notify)
        notifyObservers(&Observer::onTransformRemoved, *this, transform);
}

//======================================================================================================================
NoteSequence* Project::findNoteSequence(Uid arrangementUid, Uid clipUid) const
{
    const auto clip = getClip(arrangementUid, clipUid);
    // A bare pointer that does not keep the clip alive, and null both for an unknown clip and for
    // one without a sequence.
    return clip != nullptr ? clip->getNoteSequence() : nullptr;
}

void Project::attachMasterTransform(Uid arrangementUid, Uid trackUid, Uid clipUid)
{
    constexpr auto context = ActionContext::unrecorded();
    auto* sequence = findNoteSequence(arrangementUid, clipUid);

    if (sequence == nullptr)
        return;

    // Unrecorded, since Track::addClip() and Track::removeClip() make and remove master transforms
    // along with the placement.
    const auto uid = createTransform<MasterTransform>(sequence->getArrangement().shouldSerialize(), context);

    if (const auto master = getTransform<MasterTransform>(uid).lock())
    {
        // Bound before it is attached, so that it already knows its track and clip when it joins
        // the front of the chain.
        master->bindTo(arrangementUid, trackUid, clipUid);
        sequence->attachTransformToBegin(uid, context);
    }
}

void Project::removeMasterTransforms(Uid arrangementUid, Uid clipUid)
{
    constexpr auto context = ActionContext::unrecorded();
    auto* sequence = findNoteSequence(arrangementUid, clipUid);

    if (sequence == nullptr)
        return;

    for (const auto& transform : sequence->getAttachedTransformList())
    {
        if (const auto master = std::dynamic_pointer_cast<MasterTransform>(transform))
        {
            master->unbind();
            sequence->detachTransform(master->getUid(), context);
            // Already detached from this sequence, so deleteTransform() need not search the clips
            // unless it is attached elsewhere.
            deleteTransform(master->getUid(), context);
        }
    }
}

} // namespace Orvanta::Core::Sequencer
