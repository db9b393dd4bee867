#pragma once

#include "support/TestDocument.h"

namespace Orvanta::Testing
{
/** All that can be seen and heard of an arrangement, as lines of text that compare and print well. */
using Description = std::vector<std::string>;

Description describe(const Core::Sequencer::Arrangement& arrangement);

/** Keeps a description up to date the way views and playback do: by looking only at what it is told has changed. */
class DocumentMirror final : public Core::Sequencer::Arrangement::Observer, public Core::Sequencer::Track::Observer
{
public:
    using Arrangement = Core::Sequencer::Arrangement;
    using Track = Core::Sequencer::Track;
    using Uid = Core::Sequencer::Uid;

    /** The arrangement has no clips or scenes yet. */
    explicit DocumentMirror(Arrangement& arrangement);

    Description describe() const;

private:
    struct TrackView
    {
        std::optional<Core::Sequencer::ScopedObserver<DocumentMirror, Track>> observer;
        std::string name;
        std::map<Uid, Track::ClipPlacement> placements;
        PlayedNotes notes;
    };

    void onTrackAdded(Arrangement&, Uid) override;
    void onTrackDeleted(Arrangement&, const std::shared_ptr<Track>&) override;
    void onTrackReordered(Arrangement&, Uid) override;
    void onSceneAdded(Arrangement& arrangement, Uid uid) override { onSceneChanged(arrangement, uid); }
    void onSceneRemoved(Arrangement&, Uid uid) override { scenes.erase(uid); }
    void onSceneChanged(Arrangement&, Uid) override;
    void onBoundSceneChanged(Arrangement&, Uid uid) override { boundScene = uid; }

    void onClipAttached(Track&, Uid) override;
    void onClipDetached(Track&, Uid) override;
    void onClipMoved(Track&, Uid) override;
    void onClipResized(Track&, Uid) override;
    void onClipChanged(Track&, Uid) override;
    void onClipContentOffsetChanged(Track&, Uid) override;
    void onTrackPropertyChanged(Track&, const std::string&, const std::any&, const std::optional<std::any>&) override;

    /** Also takes what the track plays now. */
    TrackView& refresh(const Track& track);

    Core::Sequencer::ScopedObserver<DocumentMirror, Arrangement> arrangementObserver;
    std::vector<Uid> trackOrder;
    std::map<Uid, TrackView> tracks;
    std::map<Uid, std::string> scenes;
    Uid boundScene = Core::Sequencer::noUid;
};
} // namespace Orvanta::Testing
