#pragma once

#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "playback/handover/ReleasePool.h"
#include "playback/keys_lock/ChordTarget.h"

#include <juce_events/juce_events.h>

#include <deque>
#include <set>

namespace Orvanta::Playback
{
using SharedTarget = std::shared_ptr<const ChordTarget>;

/** The chords on the master track of every arrangement, at one moment. A plain value, whose queries do not allocate
    and answer null when there is no such chord. */
struct ChordTargets
{
    using Uid = Core::Sequencer::Uid;

    struct Placed
    {
        Uid clipUid = Core::Sequencer::noUid;
        double startTick = 0.0;
        double endTick = 0.0;
        SharedTarget target {};
    };

    SharedTarget findAt(double tick, Uid arrangementUid) const;
    SharedTarget findByClip(Uid clipUid, Uid arrangementUid) const;
    SharedTarget first(Uid arrangementUid) const;

    /** Each list is sorted by start. */
    std::map<Uid, std::vector<Placed>> byArrangement {};
};

/** Keeps the ChordTargets of a project up to date, with one rebuild for any number of edits. A rebuild looks again only
    at the clips that changed, so that a row that grows a few chords at a time, as a long detection does, costs little
    however long it is; a new scale costs a walk of the targets, and the slow part once for each distinct chord. Clips
   with the same chord share a target, which is never freed by another thread that holds it. Message thread only. */
class TargetMap final : public Core::Sequencer::Project::Observer,
                        public Core::Sequencer::Track::Observer,
                        private Orvanta::Core::PolledAsyncUpdater
{
public:
    using Project = Core::Sequencer::Project;
    using Track = Core::Sequencer::Track;
    using Uid = Core::Sequencer::Uid;

    explicit TargetMap(std::function<void()> onRebuilt);
    ~TargetMap() override;

    /** Rebuilds at once. */
    void setProject(Project& newProject);

    /** The scale that extensions are taken from and spelled in. */
    void setScale(Core::MusicTheory::ScalePtr newScale);

    const ChordTargets& getTargets() const { return targets; }

private:
    /** A chord's pitches and root decide all that is derived from it. */
    struct ChordAndTarget
    {
        Core::MusicTheory::ChordPtr chord;
        SharedTarget target;
    };

    using TargetsByChord = std::map<std::pair<std::vector<int>, Core::MusicTheory::NotePtr>, ChordAndTarget>;

    /** The clips of one arrangement's master track whose chords may have changed since the last rebuild. */
    struct Changes
    {
        std::set<Uid> clips;
    };

    void rebuild();
    void rebuildAll();
    void rebuildInScale();
    std::vector<ChordTargets::Placed> collectTargets(const Track& master, const TargetsByChord& reusable);
    std::vector<ChordTargets::Placed>
    updateTargets(const Track& master, const std::vector<ChordTargets::Placed>& before, const Changes& changes);
    SharedTarget getTarget(const Core::MusicTheory::ChordPtr& chord, const TargetsByChord& reusable);

    void placementChanged(const Track& track);
    void chordChanged(const Track& track, Uid clipUid);
    void everythingChanged();

    void handleAsyncUpdate() override { rebuild(); }
    void onArrangementAdded(Project&, Uid) override { everythingChanged(); }
    void onArrangementRemoved(Project&, const std::shared_ptr<Core::Sequencer::Arrangement>&) override
    {
        everythingChanged();
    }
    void onClipAttached(Track& track, Uid clipUid) override { chordChanged(track, clipUid); }
    void onClipChanged(Track& track, Uid clipUid) override { chordChanged(track, clipUid); }
    void onClipDetached(Track& track, Uid) override { placementChanged(track); }
    void onClipMoved(Track& track, Uid) override { placementChanged(track); }
    void onClipResized(Track& track, Uid) override { placementChanged(track); }

    const std::function<void()> announceRebuild;
    Project* project = nullptr;
    Core::MusicTheory::ScalePtr scale;

    ReleasePool releasePool;
    TargetsByChord targetsByChord;
    ChordTargets targets;

    /** By arrangement uid; until the next rebuild. */
    std::map<Uid, Changes> changes;
    bool everythingChangedSinceRebuild = true;
    bool scaleChangedSinceRebuild = false;

    std::optional<Core::Sequencer::ScopedObserver<TargetMap, Project>> projectObservation;
    std::deque<Core::Sequencer::ScopedObserver<TargetMap, Track>> trackObservations;
};
} // namespace Orvanta::Playback
