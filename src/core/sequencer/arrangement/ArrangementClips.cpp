/*
 * Creates, copies, finds, refreshes and deletes an arrangement's clips. The operations meant for
 * callers build or look up a clip and hand the change to an undoable action, while addClip and
 * removeClip alter the stored state itself and tell the observers. That state is held twice: a map
 * ordered by uid, which the walks over the clips use, and a sorted vector, which answers lookups
 * by bisection. Both have to change together, along with the membership record that saving reads.
 */
#include "core/music_theory/Chord.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/arrangement/actions/ArrangementActions.h"
#include "core/sequencer/transforms/MasterTransform.h"

namespace Orvanta::Core::Sequencer
{

namespace
{

void copyChordNotes(const NoteSequence& source, NoteSequence& copy, const ActionContext& context)
{
    const auto sourceNotes = source.getSortedNotes();

    std::vector<std::uint8_t> keys;
    std::ranges::transform(sourceNotes, std::back_inserter(keys), &Note::key);
    copy.setChord(keys, context);

    for (const auto& note : copy.getSortedNotes())
    {
        // Matched by key and not by position; if the source holds a key twice, the first in its
        // sorted order gives the velocity.
        const auto original = std::ranges::find(sourceNotes, note->key, &Note::key);

        if ((*original)->velocity != note->velocity)
            copy.setVelocity({ note }, (*original)->velocity, context);
    }
}

// An attached sequence that is no chord gets no notes here: copyClip gives it the source's own
// transforms instead.
void copyNotes(const NoteSequence& source, NoteSequence& copy, const ActionContext& context)
{
    // A detached chord holds what it was playing, which may be a whole pattern.
    if (source.isDetached())
        copy.copySelection(source.isChord() ? source.getNotes() : source.getNotesOf(source.getTransformedNotes()),
                           context);
    else if (source.isChord())
        copyChordNotes(source, copy, context);
}

/** Where the uid is, or would go, in an arrangement's index of clips. */
template <typename Index>
auto placeInIndex(Index& index, Uid clipUid)
{
    // Needs the index sorted by uid, emptied entries included. With uids 2, 5 and 9, asking for 5
    // finds its own entry, and asking for 6 finds that of 9, where 6 would be inserted. Callers
    // must therefore compare the uid they find.
    return std::ranges::lower_bound(index, clipUid, {}, &std::ranges::range_value_t<Index>::first);
}
} // namespace

std::shared_ptr<Clip> Arrangement::getClip(Uid clipUid) const
{
    const auto* found = findIndexed(clipUid);
    return found != nullptr ? *found : nullptr;
}

NoteSequence* Arrangement::getNoteSequence(Uid clipUid) const
{
    const auto* found = findIndexed(clipUid);
    return found != nullptr ? (*found)->getNoteSequence() : nullptr;
}

// Gives null both for a uid that is not there and for an entry that unindexClip has emptied. The
// pointer leads into the vector, so it holds only until the next insertion or compaction.
const std::shared_ptr<Clip>* Arrangement::findIndexed(Uid clipUid) const
{
    const auto found = placeInIndex(clipIndex, clipUid);
    return found != clipIndex.end() && found->first == clipUid && found->second != nullptr ? &found->second : nullptr;
}

void Arrangement::indexClip(const std::shared_ptr<Clip>& clip)
{
    const auto uid = clip->getUid();

    // A load and a new clip come in the order of their uids.
    if (clipIndex.empty() || clipIndex.back().first < uid)
    {
        clipIndex.emplace_back(uid, clip);
        return;
    }

    // One that comes back, as an undone deletion brings it, takes the place it left.
    const auto at = placeInIndex(clipIndex, uid);

    if (at != clipIndex.end() && at->first == uid)
    {
        if (at->second == nullptr)
            --numUnindexed;

        at->second = clip;
    }
    else
        clipIndex.emplace(at, uid, clip);
}

void Arrangement::unindexClip(Uid clipUid)
{
    const auto at = placeInIndex(clipIndex, clipUid);

    // Without the last test a second removal of the same uid would be counted twice.
    if (at == clipIndex.end() || at->first != clipUid || at->second == nullptr)
        return;

    // Its place is kept, so that deleting a track's thousands of clips one by one moves none of the others.
    at->second = nullptr;

    // An index of 1000 entries is compacted when the 565th is emptied, as 1000 / 2 + 64 is 564.
    // The 64 leaves small ones be: below 129 entries the limit cannot be passed.
    if (++numUnindexed > clipIndex.size() / 2 + 64)
    {
        std::erase_if(clipIndex, [](const IndexedClip& indexed) { return indexed.second == nullptr; });
        numUnindexed = 0;
    }
}

std::vector<NoteSequence*> Arrangement::getMasterSequences() const
{
    std::vector<NoteSequence*> sequences;

    if (const auto master = getMasterTrack())
        for (const auto& placed : master->getPlacedClips())
            if (auto* sequence = getNoteSequence(placed.clipUid))
                sequences.push_back(sequence);

    return sequences;
}

Uid Arrangement::createClip(const Clip::Config& clipConfig, const NoteSequence::Config& content,
                            const ActionContext& context)
{
    const auto clip = std::make_shared<Clip>(clipUidCounter.take(), *this, getUndoManager(), clipConfig);
    clip->setNoteSequence(getUndoManager(), content);

    perform(std::make_unique<ArrangementAddClipAction>(*this, clip, context), "Arrangement::createClip");
    return clip->getUid();
}

Uid Arrangement::createClip(const std::string& name, bool isChord, const ActionContext& context)
{
    return createClip({ Clip::ContentType::noteSequence, name }, { .detached = false, .isChord = isChord }, context);
}

Uid Arrangement::createClip(const MusicTheory::ChordPtr& chord, const ActionContext& context)
{
    if (chord == nullptr)
        return noUid;

    const auto uid =
        createClip({ Clip::ContentType::noteSequence, chord->getName().toStdString() }, { .isChord = true }, context);

    // The chord's notes join the transaction that created the clip, so one undo takes back both.
    if (auto* sequence = getNoteSequence(uid))
        sequence->setChordFromPitches(chord, context.withoutNewTransaction());

    return uid;
}

// Creates an empty clip of the same kind, then fills in notes, transforms and mute state under a
// context that opens no new transaction. A null source, or one without a sequence, gives noUid
// before anything is created. The copy is put on no track here.
Uid Arrangement::copyClip(const std::shared_ptr<Clip>& source, const ActionContext& context)
{
    const auto* original = source != nullptr ? source->getNoteSequence() : nullptr;

    if (original == nullptr)
        return noUid;

    const auto uid = createClip({ source->getContentType(), source->getName() },
                                { .detached = original->isDetached(), .isChord = original->isChord() }, context);
    const auto clip = getClip(uid);

    if (clip == nullptr)
        return noUid;

    const auto inner = context.withoutNewTransaction();
    auto& copy = *clip->getNoteSequence();
    copyNotes(*original, copy, inner);

    // A detached sequence that is no chord already got the notes its transforms made, so it alone
    // goes without them.
    if (original->isChord() || !original->isDetached())
        copyOwnTransforms(*original, copy, inner);

    // A copy of this copy is made from what it plays.
    if (!context.reapplyTransforms)
        copy.reapplyTransforms();

    clip->getProperties().set(Clip::Keys::mute, source->isMuted(), inner);
    perform(std::make_unique<ArrangementAddClipAction>(*this, clip, inner), "Arrangement::copyClip");
    return uid;
}

// Master and global transforms are left behind; the others are duplicated, so that editing the
// copy's leaves the source's as they were.
void Arrangement::copyOwnTransforms(const NoteSequence& source, NoteSequence& copy, const ActionContext& context) const
{
    for (const auto& transform : source.getAttachedTransformList())
        if (transform->getTypeIndex() != TransformType::master && !transform->isGlobal())
            copy.attachTransform(transform->duplicate(shouldSerialize(), context), context);
}

void Arrangement::deleteClip(Uid clipUid, const ActionContext& context)
{
    constexpr auto transactionName = "Arrangement::deleteClip";
    constexpr auto silently = true;
    const auto clip = getClip(clipUid);

    if (clip == nullptr)
        return;

    // One transaction holds the three steps. The clip goes last, so an undo, which runs backwards,
    // has it back before its transforms and placements return.
    const UndoManager::ScopedTransaction transaction(getUndoManager(), transactionName, context);
    detachFromAllTracks(clipUid, context);

    if (auto* sequence = clip->getNoteSequence())
        sequence->removeTransforms(context, silently);

    perform(std::make_unique<ArrangementRemoveClipAction>(*this, clip, context), transactionName);
}

void Arrangement::detachFromAllTracks(Uid clipUid, const ActionContext& context)
{
    // Walks a copy of the list, so a change to tracks during a detach cannot upset the loop.
    for (const auto& track : TrackList(tracks))
        if (track->hasClip(clipUid))
            track->detachClip(clipUid, context);
}

void Arrangement::cleanupUnusedClips(const ActionContext& context)
{
    const UndoManager::ScopedTransaction transaction(getUndoManager(), "Arrangement::cleanupUnusedClips");
    std::vector<Uid> unused;

    // A clip on no track of this arrangement may still be in use elsewhere in the project, so both
    // are asked.
    for (const auto& [uid, clip] : clips)
        if (getTrackUidOfClip(uid) == noUid && !project.isClipInUse(getUid(), uid))
            unused.push_back(uid);

    // Deleting waits for the walk to end, since erasing from the map would invalidate the iterator
    // standing on the entry.
    for (const auto uid : unused)
        deleteClip(uid, context);

    if (!unused.empty())
        cleanupEmptyScenes(context);
}

/** The master track's clips first: the clips below take their chords from them, and find them played already. */
void Arrangement::refreshChords()
{
    const auto masterTrack = getMasterTrack();
    const auto refresh = [](Clip& clip)
    {
        if (auto* sequence = clip.getNoteSequence())
        {
            // In this order, so that updateChord reads the notes the transforms have just made.
            sequence->reapplyTransforms();
            sequence->updateChord();
        }
    };
    // Held, since a refresh may change the arrangement's clips; in one block, where a copy of the map took a node for
    // each of a long song's thousands of clips.
    const std::vector<std::pair<Uid, std::shared_ptr<Clip>>> all(clips.begin(), clips.end());

    if (masterTrack != nullptr)
        for (const auto& [uid, clip] : all)
            if (masterTrack->hasClip(uid))
                refresh(*clip);

    // A long song's motion tracks each lie under the whole master track: those that cover the same span of it read
    // its chords once.
    MasterTransform::SharedFills shared(*this, masterTrack);

    for (const auto& [uid, clip] : all)
        if (masterTrack == nullptr || !masterTrack->hasClip(uid))
        {
            shared.setRefreshing(uid, clip->getNoteSequence());
            refresh(*clip);
        }
}

bool Arrangement::needsMasterTransform(Uid clipUid) const
{
    const auto* sequence = getNoteSequence(clipUid);

    if (sequence == nullptr)
        return false;

    // True for a sequence with no transforms, as all_of holds for an empty list. A uid whose
    // transform no longer exists makes it false, just as a master transform does.
    return std::ranges::all_of(sequence->getAttachedTransformUids(),
                               [this](Uid uid)
                               {
                                   const auto transform = project.getTransform(uid).lock();
                                   return transform != nullptr && transform->getTypeIndex() != TransformType::master;
                               });
}

void Arrangement::addClip(const ActionContext& context, const std::shared_ptr<Clip>& clip)
{
    const auto [added, isNew] = clips.try_emplace(clip->getUid(), clip);

    // A clip that lands last in uid order is an append, and any other place is a general change:
    // with 3 and 7 stored, 9 appends and 5 does not.
    if (isNew && std::next(added) == clips.end())
        clipMembership.noteAppend();
    else
        clipMembership.noteChange();

    if (isNew)
        indexClip(clip);

    if (context.notify)
        notifyObservers(&Observer::onClipAdded, *this, clip->getUid());
}

void Arrangement::removeClip(const ActionContext& context, const std::shared_ptr<Clip>& clip)
{
    // A placement that was never recorded is still there when the clip's creation is undone.
    detachFromAllTracks(clip->getUid(), context.withoutUndo());
    unindexClip(clip->getUid());

    if (const auto found = clips.find(clip->getUid()); found != clips.end())
    {
        // Has to come before the erase, which makes the iterator invalid.
        clipMembership.noteRemoval(found, clips.end());
        clips.erase(found);
    }
    else
        clipMembership.noteChange();

    // Observers get the clip itself here, since its uid no longer finds it.
    if (context.notify)
        notifyObservers(&Observer::onClipRemoved, *this, clip);
}

} // namespace Orvanta::Core::Sequencer
