#pragma once

#include "core/sequencer/arrangement/PayloadCache.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/clips/NoteSequence.h"
#include "core/sequencer/clips/TimeInterval.h"

#include <map>
#include <set>

namespace Orvanta::Core::Sequencer
{

class Arrangement;
class TransformFactory;

/** One lane of an arrangement. It says where some of the arrangement's clips lie in time, and renders them to MIDI.

    Times are in ticks. Clips may overlap, touch or leave gaps, and nothing is clamped or snapped unless an operation
    says so. An operation on a clip that is not placed here does nothing. One that takes several actions is still one
    undo step. Message thread only.
*/
class Track final : public std::enable_shared_from_this<Track>,
                    public UidOwner<Uid>,
                    public Undoable,
                    public Serializable,
                    public ISubject,
                    public Clip::Observer,
                    public Properties::Observer
{
public:
    class Observer : public IObserver
    {
    public:
        /** Also sent for every clip when a restore completes. */
        virtual void onClipAttached(Track&, Uid /*clipUid*/) {}
        virtual void onClipDetached(Track&, Uid /*clipUid*/) {}
        virtual void onClipMoved(Track&, Uid /*clipUid*/) {}
        virtual void onClipResized(Track&, Uid /*clipUid*/) {}

        /** What the clip plays has changed. */
        virtual void onClipChanged(Track&, Uid /*clipUid*/) {}
        virtual void onClipContentOffsetChanged(Track&, Uid /*clipUid*/) {}

        virtual void onTrackPropertyChanged(Track&, const std::string& /*key*/, const std::any& /*value*/,
                                            const std::optional<std::any>& /*previous*/)
        {
        }
    };

    struct Keys
    {
        static constexpr auto isMaster = "isMaster";
        static constexpr auto name = "name";
        static constexpr auto detached = "detached";
    };

    struct Config
    {
        /** The master track holds the chords that the other tracks follow. */
        bool isMaster = false;
        std::string name {};

        /** Clips placed on the track keep what they play as notes of their own. */
        bool detached = false;
    };

    struct ClipPlacement
    {
        double start = 0.0;
        double length = 0.0;

        /** How far into the clip's content the placement begins. */
        double contentOffset = 0.0;
    };

    struct PlacedClip
    {
        Uid clipUid = noUid;
        double start = 0.0;
        double length = 0.0;
        double contentOffset = 0.0;

        double getEnd() const { return start + length; }
    };

    /** A placement as the track stores and saves it. */
    struct ClipMeta final : Serializable
    {
        SerializedData serialize() const override;
        DeferredStep deserialize(const SerializedData& data) override;

        TimeInterval timeInterval;
        double contentOffset = 0.0;
    };

    struct IntervalMove
    {
        double length = 0.0;
        double from = 0.0;
        double to = 0.0;
        double grid = 0.0;
        bool clearDestination = false;
    };

    enum class GroupLayout
    {
        endToEnd,
        keepRelativePositions
    };

    /** What becomes of a clip that another replaces. */
    enum class ReplacedClip
    {
        keepInArrangement,
        deleteFromArrangement
    };

    /** A grid step that snaps nothing. */
    static constexpr double noGrid = 0.0;

    /** As arguments of renderToMidiSequence(). */
    static constexpr float ownVelocities = -1.0f;
    static constexpr double toTheEnd = -1.0;

    /** Tracks are made by their arrangement, which holds them by shared pointer. */
    Track(Uid uid, Arrangement& owner, UndoManager& undoManager, const Config& config);
    ~Track() override;

    Arrangement& getArrangement() const { return arrangement; }
    Properties& getProperties() { return properties; }
    const Properties& getProperties() const { return properties; }

    std::string getName() const;
    bool isMaster() const;
    bool isDetached() const;

    /** What views attach to the clips they create on this track. May be null. */
    TransformFactory* getDefaultTransformFactory() const { return defaultTransformFactory.get(); }

    /** Neither recorded nor announced. */
    void setDefaultTransformFactory(std::unique_ptr<TransformFactory> factory);

    //==================================================================================================================
    bool hasClip(Uid clipUid) const;

    /** These four give zeros for a clip that is not placed. */
    ClipPlacement getClipPlacement(Uid clipUid) const;
    double getClipStart(Uid clipUid) const;
    double getClipLength(Uid clipUid) const;
    double getClipContentOffset(Uid clipUid) const;

    /** Sorted by start, then by uid. The list is only good until a placement changes. */
    const std::vector<PlacedClip>& getPlacedClips() const;

    /** Counts every change of the placements, announced or not: a view that counts the announcements it had knows
        whether it missed one. */
    std::uint64_t getNumPlacementChanges() const { return placementMembership.getNumChanges(); }

    /** The first clip that covers the time, which a clip's end does not; noUid when there is none. */
    Uid getClipUidAt(double time) const;

    std::vector<Uid> getClipUidsSortedByStart() const;

    /** The clips that overlap the interval once all times are snapped to the grid, sorted by start. */
    std::vector<Uid> getClipUidsInInterval(double start, double length, double grid = noGrid) const;

    /** The end of the last clip, 0 on an empty track. Kept from one call to the next while the placements stay. */
    double getEndTime() const;

    //==================================================================================================================
    /** Places a clip of the arrangement and gives it the transforms that clips on this kind of track have. */
    void attachClip(Uid clipUid, const ClipPlacement& placement, const ActionContext& context);
    void attachClip(Uid clipUid, double start, double length, const ActionContext& context);

    /** Takes the clip off the track. It stays in the arrangement. */
    void detachClip(Uid clipUid, const ActionContext& context);

    void setClipStart(Uid clipUid, double start, const ActionContext& context);

    /** A length of 0 or less detaches the clip. */
    void setClipLength(Uid clipUid, double length, const ActionContext& context);

    /** Moves the clip's left edge and leaves its end. The notes of a detached clip keep their places in time. */
    void setClipContentOffset(Uid clipUid, double newStart, const ActionContext& context);

    /** Changes the octave modifier of every clip, outside the undo history. */
    void shiftOctaves(int delta);

    //==================================================================================================================
    /** Inserts enough time for a group of clips and places them in it, in the order of their starts. */
    void attachClip(const std::map<Uid, ClipPlacement>& group, double time, GroupLayout layout,
                    const ActionContext& context);

    /** The new clip takes the old one's start and length. */
    void replaceClip(Uid oldUid, Uid newUid, ReplacedClip fate, const ActionContext& context);

    /** Cuts the clip that lies across the time. Returns the right part, which is a new clip, or noUid. */
    Uid splitClipAt(double time, const ActionContext& context);

    /** Splits at both ends of the interval and returns the clips in it. */
    std::vector<Uid> splitAtIntervalBounds(double start, double length, double grid, const ActionContext& context);

    /** Splits at both ends of the interval and deletes the clips in it from the arrangement. */
    void clearInterval(double start, double length, const std::vector<Uid>& clipsToKeep, double grid,
                       const ActionContext& context);

    /** Makes unplaced copies of the clips in the interval, cut to it, with starts counted from its start. */
    std::vector<PlacedClip> copyClipsInInterval(double start, double length, double grid, const ActionContext& context);

    /** Clears the interval that begins at the time and places the clips, whose starts are counted from there. */
    std::vector<Uid> pasteClipsAtTime(const std::vector<PlacedClip>& clips, double time, double length, double grid,
                                      const ActionContext& context);

    /** Pastes a copy of the interval at the time. */
    std::vector<Uid> copyClipsInIntervalsAtTime(double start, double length, double time, double grid,
                                                const ActionContext& context);

    void moveClipsInInterval(const IntervalMove& move, const ActionContext& context);

    /** Splits at the time and moves everything from there on later. */
    void insertTime(double time, double amount, const ActionContext& context);

    //==================================================================================================================
    /** Adds what the unmuted clips play in a range, with times in ticks counted from the range's start.

        @param velocity  from 0 to 1 for all notes, or ownVelocities
    */
    void renderToMidiSequence(juce::MidiMessageSequence& target, float velocity = ownVelocities, double from = 0.0,
                              double length = toTheEnd) const;

    /** The same events, without a message of their own for each. To a target that holds events already, they are
        added and the pairs matched over them all. */
    void renderNoteEvents(NoteEvents& target, float velocity = ownVelocities, double from = 0.0,
                          double length = toTheEnd) const;

    SerializedData serialize() const override;
    DeferredStep deserialize(const SerializedData& data) override;

    /** The binary form of serialize(), from the parts kept in the cache that did not change: each placement's, and the
        rest of the track's while `signature` stays as it is. */
    PropertyArchive::Payload serializeToPayload(PayloadCache& cache, const PayloadCache::Signature& signature) const;

private:
    friend class TrackAddClipAction;
    friend struct TrackActionTypes;

    struct Slot
    {
        ClipMeta meta;
        std::optional<ScopedObserver<Track, Clip>> clipObserver;
    };

    /** Runs once a newly placed clip has its master transform, before anyone hears of the placement. */
    using PrepareSequence = std::function<void(NoteSequence&)>;

    void addClip(const ActionContext&, Uid clipUid, const ClipPlacement&, const PrepareSequence& prepare);
    void removeClip(const ActionContext&, Uid clipUid);
    void moveClip(const ActionContext&, Uid clipUid, double start);
    void resizeClip(const ActionContext&, Uid clipUid, double length);
    void setContentOffset(const ActionContext&, Uid clipUid, double contentOffset);

    /** False when the clip is not placed. Keeps the sorted list in order. */
    bool changePlacement(Uid clipUid, const std::function<void(ClipMeta&)>& change);
    void unlistPlacement(Uid clipUid);
    void listPlacement(Uid clipUid, const ClipMeta& meta);

    void giveMasterTransform(Uid clipUid);
    bool observeClip(Uid clipUid);
    void announce(const ActionContext&, void (Observer::*operation)(Track&, Uid), Uid clipUid);
    bool isClipDetached(Uid clipUid) const;
    Uid splitClip(Uid clipUid, double time, const ActionContext&);
    std::vector<Uid> attachClipsAt(const std::vector<PlacedClip>& clips, double time, const ActionContext&);

    DeferredStep deserializeDefaultTransformFactory(const SerializedData& data);
    bool deserializePlacements(const SerializedData& data);

    void onClipContentChanged(Clip& clip) override;
    void onPropertyChanged(const Properties&, const std::string& key, const std::any& value,
                           const std::optional<std::any>& previous) override;

    Arrangement& arrangement;
    Properties properties;
    ScopedObserver<Track, Properties> propertiesObserver { *this, properties };
    std::unique_ptr<TransformFactory> defaultTransformFactory;

    std::map<Uid, Slot> placements;
    mutable std::optional<std::vector<PlacedClip>> sortedPlacements;
    mutable double longestPlacement = 0.0;

    /** Found when asked, and kept until the clip that ends last changes or leaves, or the track is restored: views ask
        for it on every layout. */
    mutable std::optional<double> endTime;

    /** Notes every change of the placements: a placement has no revision of its own. */
    PayloadCache::List::Membership placementMembership;

    /** Clips follow each other, so announcing a change can lead back to the clip it began with. */
    std::set<Uid> clipsBeingAnnounced;
};

} // namespace Orvanta::Core::Sequencer
