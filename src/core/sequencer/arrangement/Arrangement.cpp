/*
 * Keeps an arrangement's settings and its ordered list of tracks. Public track requests check
 * their arguments and hand an action to perform(), while the private functions towards the end
 * change the list itself and notify observers if the context asks for it. Inserting a master track
 * also binds the master transforms of the placed clips again. Settings live in the properties, and
 * a change of the bound scene is passed on from there to the arrangement's observers.
 */
#include "core/sequencer/arrangement/Arrangement.h"

#include "core/sequencer/arrangement/actions/ArrangementActions.h"
#include "core/sequencer/transforms/MasterTransform.h"

namespace Orvanta::Core::Sequencer
{

namespace
{

// Does nothing for a sequence that has no live master transform. Binding comes before the
// transforms run again, so that they work with the newly bound state.
void bindMasterTransformOf(NoteSequence& sequence)
{
    const auto transform = sequence.getTransformOfType(TransformType::master).lock();

    if (const auto master = std::dynamic_pointer_cast<MasterTransform>(transform))
    {
        master->bind();
        sequence.reapplyTransforms();
    }
}

} // namespace

Arrangement::Arrangement(Project& owner, Uid uid, UndoManager& undoManager, const Config& config)
    : UidOwner(uid), Undoable(undoManager), project(owner), properties(undoManager)
{
    constexpr auto silent = ActionContext::silent();

    properties.set(Keys::name, config.name, silent);
    properties.set(Keys::identifier, config.identifier, silent);
    properties.set(Keys::serialize, config.serialize, silent);
    properties.set(Keys::applyMotionGlobalTransform, config.applyMotionGlobalTransform, silent);
    properties.set(Keys::applyVoiceGroupingGlobalTransform, config.applyVoiceGroupingGlobalTransform, silent);
    properties.set(Keys::nextSceneNumber, 1, silent);
    properties.set(Keys::boundScene, noUid, silent);
}

std::string Arrangement::getIdentifier() const
{
    return properties.get<std::string>(Keys::identifier);
}

bool Arrangement::shouldSerialize() const
{
    // Without the key, the arrangement counts as one to be saved.
    return properties.get(Keys::serialize, true);
}

void Arrangement::onPropertyChanged(const Properties&, const std::string& key, const std::any&,
                                    const std::optional<std::any>&)
{
    // Changes to other keys are not passed on. The uid is read back from the properties, with
    // noUid standing in if the key is gone.
    if (key == Keys::boundScene)
        notifyObservers(&Observer::onBoundSceneChanged, *this, properties.get(Keys::boundScene, noUid));
}

//======================================================================================================================
bool Arrangement::shouldApplyGlobalMotionTransform() const
{
    return properties.get(Keys::applyMotionGlobalTransform, true);
}

bool Arrangement::shouldApplyGlobalVoiceGroupingTransform() const
{
    return properties.get(Keys::applyVoiceGroupingGlobalTransform, true);
}

bool Arrangement::shouldApplyGlobalTransform(const Transform& transform) const
{
    return transform.getTypeIndex() == TransformType::voicing ? shouldApplyGlobalVoiceGroupingTransform()
                                                              : shouldApplyGlobalMotionTransform();
}

void Arrangement::setShouldApplyGlobalMotionTransform(bool shouldApply)
{
    setGlobalTransformFlag(Keys::applyMotionGlobalTransform, shouldApply,
                           "Arrangement::setShouldApplyGlobalMotionTransform");
}

void Arrangement::setShouldApplyGlobalVoiceGroupingTransform(bool shouldApply)
{
    setGlobalTransformFlag(Keys::applyVoiceGroupingGlobalTransform, shouldApply,
                           "Arrangement::setShouldApplyGlobalVoiceGroupingTransform");
}

void Arrangement::setGlobalTransformFlag(const char* key, bool shouldApply, const juce::String& transactionName)
{
    constexpr auto context = ActionContext::userEdit();

    // A missing key counts as true here, as it does in the getters. An unchanged flag returns
    // before a transaction is opened.
    if (properties.get(key, true) == shouldApply)
        return;

    const UndoManager::ScopedTransaction transaction(getUndoManager(), transactionName);
    properties.setAny(key, shouldApply, context);

    // Runs after the flag is stored, so whatever reads it while transforms are detached and
    // attached sees the new setting. The transaction joins all of this into one step.
    for (auto* sequence : getMasterSequences())
    {
        sequence->detachGlobalTransforms(context);
        sequence->attachGlobalTransforms(context);
    }
}

//======================================================================================================================
Arrangement::TrackList::const_iterator Arrangement::findTrack(Uid trackUid) const
{
    // Gives the end of the list for an unknown uid, so callers must compare before they
    // dereference.
    return std::ranges::find(tracks, trackUid, &Track::getUid);
}

std::shared_ptr<Track> Arrangement::getTrack(Uid trackUid) const
{
    const auto found = findTrack(trackUid);
    return found != tracks.end() ? *found : nullptr;
}

std::shared_ptr<Track> Arrangement::getMasterTrack() const
{
    const auto found = std::ranges::find_if(tracks, &Track::isMaster);
    return found != tracks.end() ? *found : nullptr;
}

Arrangement::TrackList Arrangement::getNonMasterTracks() const
{
    // Works on a copy, which keeps the order from top to bottom and leaves the arrangement's own
    // list alone.
    auto others = tracks;
    std::erase_if(others, std::mem_fn(&Track::isMaster));
    return others;
}

Arrangement::TrackList Arrangement::getTracksBetween(Uid uidA, Uid uidB) const
{
    // The uids may come in either order: in a list A, B, C, D, the pair C and A gives A, B, C. An
    // unknown uid is found at the end, which is greater than the place of any track, so it becomes
    // the lower one and the result is empty.
    const auto [upper, lower] = std::minmax({ findTrack(uidA), findTrack(uidB) });
    return lower != tracks.end() ? TrackList(upper, std::next(lower)) : TrackList();
}

Uid Arrangement::getTrackUidOfClip(Uid clipUid) const
{
    for (const auto& track : tracks)
        if (track->hasClip(clipUid))
            return track->getUid();

    return noUid;
}

Uid Arrangement::getPreviousTrackUid(Uid trackUid) const
{
    const auto found = findTrack(trackUid);
    // The first track and an unknown one both give noUid.
    return found != tracks.end() && found != tracks.begin() ? (*std::prev(found))->getUid() : noUid;
}

std::shared_ptr<Track> Arrangement::makeTrack(const Track::Config& config)
{
    // Checked before a uid is taken, so a refused request uses none up. The track that is made is
    // not in the list yet; the caller's action has to put it there.
    if (config.isMaster && getMasterTrack() != nullptr)
        return nullptr;

    return std::make_shared<Track>(trackUidCounter.take(), *this, getUndoManager(), config);
}

Uid Arrangement::createTrack(const Track::Config& config, const ActionContext& context)
{
    return createTrackAfter(config, noUid, context);
}

Uid Arrangement::createTrackAfter(const Track::Config& config, Uid afterUid, const ActionContext& context)
{
    const auto track = makeTrack(config);

    if (track == nullptr)
        return noUid;

    perform(std::make_unique<ArrangementAddTrackAction>(*this, track, afterUid, context),
            "Arrangement::createTrackAfter");
    return track->getUid();
}

Uid Arrangement::createTrackAtBegin(const Track::Config& config, const ActionContext& context)
{
    const auto track = makeTrack(config);

    if (track == nullptr)
        return noUid;

    perform(std::make_unique<ArrangementAddTrackAtBeginAction>(*this, track, context),
            "Arrangement::createTrackAtBegin");
    return track->getUid();
}

void Arrangement::deleteTrack(Uid trackUid, const ActionContext& context)
{
    constexpr auto transactionName = "Arrangement::deleteTrack";
    const auto track = getTrack(trackUid);

    if (track == nullptr)
        return;

    const UndoManager::ScopedTransaction transaction(getUndoManager(), transactionName);

    // The clips go while the track is still in the list, so a lookup of a clip's track in the
    // meantime can still find it.
    for (const auto clipUid : track->getClipUidsSortedByStart())
        deleteClip(clipUid, context);

    perform(std::make_unique<ArrangementRemoveTrackAction>(*this, track, context), transactionName);
}

void Arrangement::reorderTrack(const std::shared_ptr<Track>& track, Uid afterUid, const ActionContext& context)
{
    // Comparing the pointers refuses a track that was removed or belongs to another arrangement,
    // even when its uid matches one here.
    if (track == nullptr || track->isMaster() || getTrack(track->getUid()) != track)
        return;

    // These requests would change nothing: in a list A, B, C, placing B after A or after itself.
    // For the first track the previous uid is noUid, so noUid is turned down there as well.
    if (afterUid == track->getUid() || afterUid == getPreviousTrackUid(track->getUid()))
        return;

    perform(std::make_unique<ArrangementReorderTrackAction>(*this, track, afterUid, context),
            "Arrangement::reorderTrack");
}

void Arrangement::addTrackAfter(const ActionContext& context, Uid afterUid, const std::shared_ptr<Track>& track)
{
    const auto after = findTrack(afterUid);
    // An unknown uid appends the track; the end itself must not be advanced.
    insertTrack(context, after != tracks.end() ? std::next(after) : after, track);
}

void Arrangement::addTrackToBegin(const ActionContext& context, const std::shared_ptr<Track>& track)
{
    insertTrack(context, tracks.begin(), track);
}

// The position must have been taken from the list as it stands now, because inserting or erasing
// invalidates a vector's iterators.
void Arrangement::insertTrack(const ActionContext& context, TrackList::const_iterator position,
                              const std::shared_ptr<Track>& track)
{
    // A track that is already present is neither moved nor announced again.
    if (std::ranges::find(tracks, track) != tracks.end())
        return;

    tracks.insert(position, track);

    // Clips that were placed before this master track came are watching another, or none.
    if (track->isMaster())
        bindMasterTransforms();

    // Comes after the binding, so observers find the clips already bound. The binding itself takes
    // place even when the context is silent.
    if (context.notify)
        notifyObservers(&Observer::onTrackAdded, *this, track->getUid());
}

/** Has every placed clip watch the present tracks and take its chords from them, the master track's clips first. */
void Arrangement::bindMasterTransforms()
{
    // Reorders a copy, so the tracks stay where they are on the timeline: A, Master, B is visited
    // as Master, A, B.
    auto masterFirst = tracks;
    std::ranges::stable_partition(masterFirst, &Track::isMaster);

    for (const auto& track : masterFirst)
        for (const auto clipUid : track->getClipUidsSortedByStart())
            if (auto* sequence = getNoteSequence(clipUid))
                bindMasterTransformOf(*sequence);
}

void Arrangement::removeTrack(const ActionContext& context, const std::shared_ptr<Track>& track)
{
    // A track that was not in the list is not announced. Observers get the track itself rather
    // than its uid, since getTrack() no longer finds it.
    if (std::erase(tracks, track) > 0 && context.notify)
        notifyObservers(&Observer::onTrackDeleted, *this, track);
}

} // namespace Orvanta::Core::Sequencer
