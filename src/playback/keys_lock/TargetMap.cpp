/*
 * Keeps a list of placed chords with their targets for the master track of each arrangement, and
 * finds a target by tick or by clip. The change callbacks merely record what is out of date and
 * trigger an async update. rebuild() works through those records: a new scale renews the
 * extensions, a general change collects everything again, and otherwise just the arrangements
 * named in `changes` are updated. Chords with equal pitches and root share one target through
 * targetsByChord.
 */
#include "playback/keys_lock/TargetMap.h"

#include "core/music_theory/Chord.h"

#include <unordered_map>

namespace Orvanta::Playback
{
using Core::MusicTheory::ChordPtr;
using Core::Sequencer::NoteSequence;

namespace
{
template <typename Condition>
SharedTarget findFirst(const ChordTargets& targets, ChordTargets::Uid arrangementUid, Condition matches)
{
    const auto list = targets.byArrangement.find(arrangementUid);

    if (list == targets.byArrangement.end())
        return nullptr;

    // The first match in list order wins where placements overlap.
    const auto found = std::ranges::find_if(list->second, matches);
    return found != list->second.end() ? found->target : nullptr;
}

/** Null unless the sequence is a chord with at least one pitch. */
ChordPtr findSoundingChord(const NoteSequence* sequence)
{
    if (sequence == nullptr || !sequence->isChord() || sequence->getTransformedChord() == nullptr)
        return nullptr;

    auto chord = sequence->getTransformedChord()->getChord(/*allowWithoutScale=*/true);
    // A chord without pitches is turned away, so the targets made from the result have chord notes
    // to play.
    return chord != nullptr && !chord->getMidiPitches().empty() ? chord : nullptr;
}
} // namespace

SharedTarget ChordTargets::findAt(double tick, Uid arrangementUid) const
{
    // The end is exclusive: with chords from 0 to 960 and from 960 to 1920, tick 959.9 finds the
    // first and 960 the second.
    return findFirst(*this, arrangementUid,
                     [tick](const Placed& placed) { return placed.startTick <= tick && tick < placed.endTick; });
}

SharedTarget ChordTargets::findByClip(Uid clipUid, Uid arrangementUid) const
{
    return findFirst(*this, arrangementUid, [clipUid](const Placed& placed) { return placed.clipUid == clipUid; });
}

SharedTarget ChordTargets::first(Uid arrangementUid) const
{
    return findFirst(*this, arrangementUid, [](const Placed&) { return true; });
}

TargetMap::TargetMap(std::function<void()> onRebuilt) : announceRebuild(std::move(onRebuilt)) {}

TargetMap::~TargetMap()
{
    // A pending update must not reach an object that is being destroyed.
    cancelPendingUpdate();
}

void TargetMap::setProject(Project& newProject)
{
    project = &newProject;
    projectObservation.emplace(*this, newProject);
    // Raised before the direct call, so that rebuild() takes the full path and drops changes
    // recorded for an earlier project.
    everythingChangedSinceRebuild = true;
    rebuild();
}

void TargetMap::setScale(Core::MusicTheory::ScalePtr newScale)
{
    if (newScale == scale)
        return;

    scale = std::move(newScale);
    scaleChangedSinceRebuild = true;
    triggerAsyncUpdate();
}

void TargetMap::placementChanged(const Track& track)
{
    // The subscript alone creates the entry. Its empty set of clips means that no chord has
    // changed, so updateTargets() keeps the known targets and reads the positions anew.
    changes[track.getArrangement().getUid()];
    triggerAsyncUpdate();
}

void TargetMap::chordChanged(const Track& track, Uid clipUid)
{
    changes[track.getArrangement().getUid()].clips.insert(clipUid);
    triggerAsyncUpdate();
}

void TargetMap::everythingChanged()
{
    everythingChangedSinceRebuild = true;
    triggerAsyncUpdate();
}

void TargetMap::rebuild()
{
    // A direct call does the work of a pending update, which would otherwise run a second time.
    cancelPendingUpdate();

    // Leaves before any flag or change is cleared, so they remain for a later rebuild.
    if (!projectObservation || !projectObservation->isActive())
        return;

    // The scale comes first because rebuildAll() reuses the entries of targetsByChord, which would
    // otherwise carry the extensions of the old scale into the new lists.
    if (std::exchange(scaleChangedSinceRebuild, false))
        rebuildInScale();

    if (std::exchange(everythingChangedSinceRebuild, false))
    {
        rebuildAll();
        return;
    }

    for (const auto& [uid, changed] : std::exchange(changes, {}))
    {
        const auto arrangement = project->getArrangement(uid);
        const auto master = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

        if (master != nullptr)
            targets.byArrangement[uid] = updateTargets(*master, targets.byArrangement[uid], changed);
    }

    announceRebuild();
    // Comes after the announcement, since the snapshot published before it still refers to the
    // targets that were replaced.
    releasePool.releaseUnused();
}

void TargetMap::rebuildAll()
{
    changes.clear();

    // Finding a chord's scale is the slow part, so the chords that are still there keep their targets.
    const auto reusable = std::exchange(targetsByChord, {});
    targets = {};
    trackObservations.clear();

    for (const auto& [uid, arrangement] : project->getArrangements())
    {
        if (const auto master = arrangement->getMasterTrack())
        {
            trackObservations.emplace_back(*this, *master);
            targets.byArrangement[uid] = collectTargets(*master, reusable);
        }
    }

    announceRebuild();
    releasePool.releaseUnused();
}

void TargetMap::rebuildInScale()
{
    // Maps each old target to its successor, so that clips which shared a target share the new
    // one. Positions and chords stay as they are, and no sequence is read.
    std::unordered_map<const ChordTarget*, SharedTarget> renewed;
    renewed.reserve(targetsByChord.size());

    for (auto& [key, shared] : targetsByChord)
    {
        auto target = releasePool.share(Playback::rebuildInScale(*shared.target, shared.chord, scale));
        renewed.emplace(shared.target.get(), target);
        shared.target = std::move(target);
    }

    for (auto& [uid, list] : targets.byArrangement)
        for (auto& placed : list)
            if (const auto found = renewed.find(placed.target.get()); found != renewed.end())
                placed.target = found->second;
}

std::vector<ChordTargets::Placed> TargetMap::collectTargets(const Track& master, const TargetsByChord& reusable)
{
    std::vector<ChordTargets::Placed> list;

    // A clip without a sounding chord gets no entry. findAt() then returns null over it, and the
    // lock keeps its previous chord.
    for (const auto& clip : master.getPlacedClips())
        if (const auto chord = findSoundingChord(master.getArrangement().getNoteSequence(clip.clipUid)))
            list.push_back({ clip.clipUid, clip.start, clip.getEnd(), getTarget(chord, reusable) });

    return list;
}

std::vector<ChordTargets::Placed>
TargetMap::updateTargets(const Track& master, const std::vector<ChordTargets::Placed>& before, const Changes& changed)
{
    std::unordered_map<Uid, SharedTarget> unchanged;
    unchanged.reserve(before.size());

    for (const auto& placed : before)
        if (!changed.clips.contains(placed.clipUid))
            unchanged.emplace(placed.clipUid, placed.target);

    std::vector<ChordTargets::Placed> list;
    list.reserve(master.getPlacedClips().size());

    for (const auto& clip : master.getPlacedClips())
    {
        // With targets for clips 1 and 2 before, clip 2 changed and clips 1, 2 and 3 placed now,
        // clip 1 keeps its target while 2 and 3 are looked up. A clip that had no target is looked
        // up even if it is not among the changes.
        if (const auto kept = unchanged.find(clip.clipUid); kept != unchanged.end())
            list.push_back({ clip.clipUid, clip.start, clip.getEnd(), kept->second });
        else if (const auto chord = findSoundingChord(master.getArrangement().getNoteSequence(clip.clipUid)))
            list.push_back({ clip.clipUid, clip.start, clip.getEnd(), getTarget(chord, {}) });
    }

    return list;
}

SharedTarget TargetMap::getTarget(const ChordPtr& chord, const TargetsByChord& reusable)
{
    // The root is part of the key because the extensions are stacked from it: equal pitches over
    // another root need a target of their own.
    const TargetsByChord::key_type key { chord->getMidiPitches(), chord->getRoot() };
    auto& shared = targetsByChord[key];

    // The subscript has inserted an empty entry for a new chord, and the null target shows that it
    // is still to be filled. An earlier target is preferred; the search for a mode runs if there
    // is none.
    if (shared.target == nullptr)
    {
        const auto earlier = reusable.find(key);
        shared = earlier != reusable.end()
                     ? earlier->second
                     : ChordAndTarget { chord, releasePool.share(buildTargetNotes(chord, scale)) };
    }

    return shared.target;
}
} // namespace Orvanta::Playback
