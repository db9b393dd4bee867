#pragma once

#include "core/sequencer/clips/NoteSequence.h"
#include "core/sequencer/transforms/Transform.h"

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

private:
    class TrackWatch;

    void onChordChanged(NoteSequence&) override;
    void onSourceChanged();
    void storePlacement(Uid arrangementUid, Uid trackUid, Uid clipUid);
    bool fill(TransformedNotes& notes);
    void leaveWatches();
    void fillFromMasterTrack(const Arrangement& arrangement, const Track& masterTrack, TransformedNotes& notes);
    bool dependsOn(const Track& masterTrack, Uid masterClipUid) const;
    Uid getStoredUid(const char* key) const;

    /** The master track's, and that of the clip's own track when it is another. */
    std::shared_ptr<TrackWatch> masterWatch;
    std::shared_ptr<TrackWatch> ownWatch;
    Uid ownClipUid = noUid;
    std::optional<ScopedObserver<MasterTransform, NoteSequence>> sequenceObserver;
    bool boundToMaster = false;
    bool refillIsPending = false;

    // What the last run depended on, so that changes elsewhere on the master track cost this clip nothing.
    juce::Range<double> filledSpan;
    std::vector<Uid> sourceClipUids;
    HeldChords sourceChords;
};
} // namespace Orvanta::Core::Sequencer
