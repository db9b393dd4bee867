#pragma once

#include "core/sequencer/base/WhenEditEnds.h"
#include "core/sequencer/clips/NoteSequence.h"
#include "core/sequencer/transforms/Transform.h"

#include <map>
#include <memory>
#include <vector>

namespace Orvanta::Core::Sequencer
{
class Track;

/** The first transform of every placed clip, which ties the clip to the chords of the master track.

    On the master track it turns the clip's notes into one block that lasts as long as the clip. On any other track it
    fills a clip that has no notes with the chords that lie above it. Message thread only. */
class MasterTransform final : public Transform, public NoteSequence::Observer
{
public:
    MasterTransform(Uid uid, Project& project, UndoManager& undoManager, bool serialize);
    ~MasterTransform() override;

    TransformType getTypeIndex() const override { return TransformType::master; }
    bool apply(TransformedNotes& notes) override;

    /** Stores, unrecorded, which placement the transform belongs to, and binds to it. */
    void bindTo(Uid arrangementUid, Uid trackUid, Uid clipUid);

    /** Starts watching the stored placement and the master track. Changes nothing unless both tracks exist. */
    void bind();

    /** Stops watching and forgets the placement. */
    void unbind();

    /** The chords that the notes of the last fill point to, which the sequence's result holds from then on. */
    void handOverSourceChords(HeldChords& holder);

    class SharedFills;

private:
    class TrackWatch;

    void onChordChanged(NoteSequence&) override;
    void onSourceChanged();
    void onPlacementAboveChanged();
    void storePlacement(Uid arrangementUid, Uid trackUid, Uid clipUid);
    bool fill(TransformedNotes& notes);
    void leaveWatches();
    void fillFromMasterTrack(const Arrangement& arrangement, const Track& masterTrack, TransformedNotes& notes);
    Uid getStoredUid(const char* key) const;

    /** The master track's, and that of the clip's own track when it is another. */
    std::shared_ptr<TrackWatch> masterWatch;
    std::shared_ptr<TrackWatch> ownWatch;
    Uid ownClipUid = noUid;
    std::optional<ScopedObserver<MasterTransform, NoteSequence>> sequenceObserver;
    bool boundToMaster = false;
    bool refillIsPending = false;
    WhenEditEnds placementRefill { [this] { requestReapply(); } };

    // What the last run depended on, so that changes elsewhere on the master track cost this clip nothing.
    juce::Range<double> filledSpan;
    std::vector<Uid> sourceClipUids;
    HeldChords sourceChords;
};

/** While one lasts, a fill of a clip below the master track over a span that an earlier fill covered takes that
    fill's notes, instead of walking the master track again: each of a long song's motion tracks lies under all of its
    thousands of chords, whose objects no longer stay in the cache from one walk to the next.

    A fill reads the arrangement's clips, the master track's placements and what its clips play. The fills kept are
    let go of once any of these may have changed, before any is taken again (a change that is only counted is found
    at the next take or keep), and none is kept or taken while the chain runs are held or once another track is the
    master. A scope that begins inside another shares nothing, and the outer one lets go of
    its fills. Message thread only. */
class MasterTransform::SharedFills final
{
public:
    /** Shares nothing when there is no master track. */
    SharedFills(const Arrangement& arrangement, std::shared_ptr<Track> masterTrack);
    ~SharedFills();

    SharedFills(const SharedFills&) = delete;
    SharedFills& operator=(const SharedFills&) = delete;

    /** The clip whose chain is run next. While it lies off the master track, no fill reads what it plays, and its own
        runs keep the fills. */
    void setRefreshing(Uid clipUid, const NoteSequence* sequence);

    /** What the sequence plays is about to change, or to be played again when it is next read. */
    static void outputChanging(const NoteSequence& sequence);

private:
    friend class MasterTransform;

    struct Fill
    {
        TransformedNotes notes;
        std::vector<Uid> sourceClipUids;
        HeldChords sourceChords;
    };

    static SharedFills*& current();

    /** Counts every change that let fills go, in any scope, and the start and end of every scope. */
    static std::uint64_t& numChanges();

    /** The scope in which a fill of the arrangement's master track may be kept or taken, if there is one. */
    static SharedFills* find(const Arrangement& arrangement, const Track& masterTrack);

    /** Gives the transform the fill of its span, if one was kept. */
    static bool take(const Arrangement& arrangement, const Track& masterTrack, MasterTransform& transform,
                     TransformedNotes& notes);

    /** Keeps the transform's fill, unless anything changed since it began. */
    static void keep(std::uint64_t changesBefore, const Arrangement& arrangement, const Track& masterTrack,
                     const MasterTransform& transform, const TransformedNotes& notes);

    /** False while the chain runs are held. Lets go of the fills if the arrangement's clips or the master track's
        placements changed since they were made, announced or not. */
    bool mayShare();
    void forget();
    void close();

    const Arrangement& arrangement;
    const std::shared_ptr<Track> masterTrack;
    SharedFills* const outer;
    bool isOpen;

    // What the fills read, as it was when they were made.
    std::uint64_t clipMapChanges = 0;
    std::uint64_t placementChanges = 0;

    std::map<std::pair<std::uint64_t, std::uint64_t>, Fill> fills;
    Uid refreshingUid = noUid;
    const NoteSequence* refreshing = nullptr;
};
} // namespace Orvanta::Core::Sequencer
