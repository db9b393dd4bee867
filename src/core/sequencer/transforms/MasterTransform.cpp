#include "core/sequencer/transforms/MasterTransform.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/transforms/ScopedGlobalChangeFlag.h"

namespace Orvanta::Core::Sequencer
{
namespace
{
constexpr auto arrangementUidKey = "arrangementUid";
constexpr auto trackUidKey = "trackUid";
constexpr auto clipUidKey = "clipUid";

juce::Range<double> getSpan(const Track& track, Uid clipUid)
{
    const auto placement = track.getClipPlacement(clipUid);
    return { placement.start, placement.start + placement.length };
}

TransformedNotes getUntransformedNotes(const NoteSequence& sequence)
{
    TransformedNotes notes;
    for (const auto& note : sequence.getSortedNotes())
        notes.emplace_back(*note, sequence.isChord());

    return notes;
}
} // namespace

/** Asks for the chain to run again when the owner's clip, or a master clip above it, changes. */
class MasterTransform::TrackObserver final : public Track::Observer
{
public:
    TrackObserver(MasterTransform& transform, Track& track)
        : owner(transform),
          ownClipUid(transform.getStoredUid(clipUidKey)),
          watchesMaster(track.isMaster()),
          registration(*this, track)
    {
    }

    void onClipAttached(Track& track, Uid clipUid) override { onPlacementChanged(track, clipUid); }
    void onClipDetached(Track& track, Uid clipUid) override { onPlacementChanged(track, clipUid); }
    void onClipMoved(Track& track, Uid clipUid) override { onPlacementChanged(track, clipUid); }
    void onClipResized(Track& track, Uid clipUid) override { onPlacementChanged(track, clipUid); }

    void onClipChanged(Track& track, Uid clipUid) override
    {
        if (clipUid != ownClipUid && isSource(track, clipUid))
            owner.onSourceChanged();
    }

private:
    void onPlacementChanged(const Track& track, Uid clipUid)
    {
        if (clipUid == ownClipUid || isSource(track, clipUid))
            owner.requestReapply();
    }

    bool isSource(const Track& track, Uid clipUid) const { return watchesMaster && owner.dependsOn(track, clipUid); }

    MasterTransform& owner;
    const Uid ownClipUid;
    const bool watchesMaster;
    ScopedObserver<TrackObserver, Track> registration;
};

MasterTransform::MasterTransform(Uid uid, Project& owner, UndoManager& undoManager, bool serialize)
    : Transform(uid, owner, undoManager, serialize)
{
    storePlacement(noUid, noUid, noUid);
}

MasterTransform::~MasterTransform() = default;

bool MasterTransform::apply(TransformedNotes& notes)
{
    filledSpan = {};
    sourceClipUids.clear();

    if (!notes.empty() && !boundToMaster)
        return false;

    const auto arrangement = getProject().getArrangement(getStoredUid(arrangementUidKey));
    const auto trackUid = getStoredUid(trackUidKey);
    const auto clipUid = getStoredUid(clipUidKey);
    if (arrangement == nullptr || trackUid == noUid || clipUid == noUid)
        return false;

    const auto track = arrangement->getTrack(trackUid);
    const auto masterTrack = arrangement->getMasterTrack();
    if (track == nullptr || masterTrack == nullptr)
        return false;

    filledSpan = getSpan(*track, clipUid);
    fillFromMasterTrack(*arrangement, *masterTrack, notes);
    return true;
}

void MasterTransform::fillFromMasterTrack(const Arrangement& arrangement, const Track& masterTrack,
                                          TransformedNotes& notes)
{
    for (const auto sourceUid : masterTrack.getClipUidsInInterval(filledSpan.getStart(), filledSpan.getLength()))
    {
        const auto overlap = filledSpan.getIntersectionWith(getSpan(masterTrack, sourceUid));
        const auto* source = arrangement.getNoteSequence(sourceUid);
        if (overlap.isEmpty() || source == nullptr)
            continue;

        if (sourceClipUids.empty())
            notes.clear();

        sourceClipUids.push_back(sourceUid);

        for (auto note : boundToMaster ? getUntransformedNotes(*source) : source->getNotesToFollow())
        {
            note.start = overlap.getStart() - filledSpan.getStart();
            note.length = overlap.getLength();
            note.fromChord = boundToMaster;
            notes.push_back(std::move(note));
        }
    }
}

bool MasterTransform::dependsOn(const Track& masterTrack, Uid masterClipUid) const
{
    return std::ranges::find(sourceClipUids, masterClipUid) != sourceClipUids.end()
           || (!filledSpan.isEmpty() && filledSpan.intersects(getSpan(masterTrack, masterClipUid)));
}

void MasterTransform::bindTo(Uid arrangementUid, Uid trackUid, Uid clipUid)
{
    storePlacement(arrangementUid, trackUid, clipUid);
    bind();
}

void MasterTransform::bind()
{
    const auto arrangement = getProject().getArrangement(getStoredUid(arrangementUidKey));
    if (arrangement == nullptr)
        return;

    const auto track = arrangement->getTrack(getStoredUid(trackUidKey));
    const auto masterTrack = arrangement->getMasterTrack();
    if (track == nullptr || masterTrack == nullptr)
        return;

    boundToMaster = track == masterTrack;

    if (!boundToMaster)
        ownTrackObserver = std::make_unique<TrackObserver>(*this, *track);
    else if (auto* sequence = arrangement->getNoteSequence(getStoredUid(clipUidKey)))
        sequenceObserver.emplace(*this, *sequence);

    masterTrackObserver = std::make_unique<TrackObserver>(*this, *masterTrack);
}

void MasterTransform::unbind()
{
    storePlacement(noUid, noUid, noUid);
    ownTrackObserver.reset();
    masterTrackObserver.reset();
    sequenceObserver.reset();
    boundToMaster = false;
}

void MasterTransform::onChordChanged(NoteSequence&)
{
    requestReapply();
}

void MasterTransform::onSourceChanged()
{
    const auto registered = getProject().getTransform<MasterTransform>(getUid());

    if (registered.expired() || std::exchange(refillIsPending, true))
        return;

    // A global change touches the master clips one by one, and a long clip would play all its chords anew for each.
    runAtEndOfGlobalChange(
        [registered]
        {
            if (const auto transform = registered.lock())
            {
                transform->refillIsPending = false;
                transform->requestReapply();
            }
        });
}

void MasterTransform::storePlacement(Uid arrangementUid, Uid trackUid, Uid clipUid)
{
    getProperties().set(arrangementUidKey, arrangementUid, ActionContext::silent());
    getProperties().set(trackUidKey, trackUid, ActionContext::silent());
    getProperties().set(clipUidKey, clipUid, ActionContext::silent());
}

Uid MasterTransform::getStoredUid(const char* key) const
{
    return getProperties().get(key, noUid);
}
} // namespace Orvanta::Core::Sequencer
