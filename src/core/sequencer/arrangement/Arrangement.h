#pragma once

#include "core/music_theory/Handles.h"
#include "core/sequencer/arrangement/PayloadCache.h"
#include "core/sequencer/arrangement/Scene.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/arrangement/UidCounter.h"

namespace Orvanta::Core::Sequencer
{

class Project;
class Transform;

/** One timeline of the document: its clips, the ordered tracks that place them and the scenes that divide it.

    Times are in ticks. A request that cannot be met records nothing and gives noUid or a null handle. An operation
    that takes several actions is still one undo step. Message thread only.
*/
class Arrangement final : public std::enable_shared_from_this<Arrangement>,
                          public UidOwner<Uid>,
                          public Undoable,
                          public Serializable,
                          public ISubject,
                          public Properties::Observer
{
public:
    class Observer : public IObserver
    {
    public:
        /** A copied clip is announced twice: when it is made, and when it has its content. Undo removes it twice. */
        virtual void onClipAdded(Arrangement&, Uid /*clipUid*/) {}
        virtual void onClipRemoved(Arrangement&, const std::shared_ptr<Clip>&) {}
        virtual void onTrackAdded(Arrangement&, Uid /*trackUid*/) {}
        virtual void onTrackDeleted(Arrangement&, const std::shared_ptr<Track>&) {}
        virtual void onTrackReordered(Arrangement&, Uid /*trackUid*/) {}
        virtual void onSceneAdded(Arrangement&, Uid /*sceneUid*/) {}
        virtual void onSceneRemoved(Arrangement&, Uid /*sceneUid*/) {}
        virtual void onSceneChanged(Arrangement&, Uid /*sceneUid*/) {}
        virtual void onBoundSceneChanged(Arrangement&, Uid /*sceneUid*/) {}

        /** All clips, tracks and scenes have been replaced. */
        virtual void onArrangementDeserialized(Arrangement&) {}
    };

    struct Keys
    {
        static constexpr auto name = "name";
        static constexpr auto identifier = "identifier";
        static constexpr auto serialize = "serialize";
        static constexpr auto applyMotionGlobalTransform = "applyMotionGlobalTransform";
        static constexpr auto applyVoiceGroupingGlobalTransform = "applyVoiceGroupingGlobalTransform";
        static constexpr auto nextSceneNumber = "nextSceneNumber";
        static constexpr auto boundScene = "boundScene";
    };

    struct Config
    {
        std::string name {};

        /** The role by which its users find the arrangement again after a restore. */
        std::string identifier {};

        bool serialize = true;
        bool applyMotionGlobalTransform = true;
        bool applyVoiceGroupingGlobalTransform = true;
    };

    /** What becomes of the clips under a scene that is deleted. */
    enum class SceneContent
    {
        keep,
        remove
    };

    /** Whether restored clips take on this project's global transforms, as clips from another instance must. */
    enum class GlobalTransforms
    {
        asSaved,
        attach
    };

    using TrackList = std::vector<std::shared_ptr<Track>>;
    using ClipMap = std::map<Uid, std::shared_ptr<Clip>>;
    using SceneMap = std::map<Uid, std::shared_ptr<Scene>>;

    /** Arrangements are made by their project, which holds them by shared pointer. */
    Arrangement(Project& owner, Uid uid, UndoManager& undoManager, const Config& config);

    Project& getProject() const { return project; }
    Properties& getProperties() { return properties; }
    const Properties& getProperties() const { return properties; }

    std::string getIdentifier() const;
    bool shouldSerialize() const;

    /** The motion flag stands for every global transform but the voicing. */
    bool shouldApplyGlobalMotionTransform() const;
    bool shouldApplyGlobalVoiceGroupingTransform() const;
    bool shouldApplyGlobalTransform(const Transform& transform) const;

    /** These two attach or detach the global transforms of the master track's clips, as one undo step. */
    void setShouldApplyGlobalMotionTransform(bool shouldApply);
    void setShouldApplyGlobalVoiceGroupingTransform(bool shouldApply);

    //==================================================================================================================
    /** From top to bottom. */
    const TrackList& getTracks() const { return tracks; }
    std::shared_ptr<Track> getTrack(Uid trackUid) const;
    std::shared_ptr<Track> getMasterTrack() const;
    TrackList getNonMasterTracks() const;

    /** The run from one of the two tracks to the other, both included, from top to bottom. */
    TrackList getTracksBetween(Uid uidA, Uid uidB) const;

    /** The first track that holds the clip. */
    Uid getTrackUidOfClip(Uid clipUid) const;
    Uid getPreviousTrackUid(Uid trackUid) const;

    /** These three refuse a second master track. An afterUid that names no track means the end of the list. */
    Uid createTrack(const Track::Config& config, const ActionContext& context);
    Uid createTrackAfter(const Track::Config& config, Uid afterUid, const ActionContext& context);
    Uid createTrackAtBegin(const Track::Config& config, const ActionContext& context);

    /** Deletes the track's clips too. */
    void deleteTrack(Uid trackUid, const ActionContext& context);

    /** The master track cannot be moved. */
    void reorderTrack(const std::shared_ptr<Track>& track, Uid afterUid, const ActionContext& context);

    //==================================================================================================================
    /** Every clip, whether or not a track holds it. */
    const ClipMap& getClips() const { return clips; }

    /** Counts the clips that came and went, announced or not. */
    std::uint64_t getNumClipMapChanges() const { return clipMembership.getNumChanges(); }

    std::shared_ptr<Clip> getClip(Uid clipUid) const;

    /** Null when there is no such clip or it has no content. */
    NoteSequence* getNoteSequence(Uid clipUid) const;

    /** The sequences of the master track's clips, in order of time. */
    std::vector<NoteSequence*> getMasterSequences() const;

    /** A new clip lies on no track until Track::attachClip() places it. */
    Uid createClip(const Clip::Config& clipConfig, const NoteSequence::Config& content, const ActionContext& context);
    Uid createClip(const std::string& name, bool isChord, const ActionContext& context);
    Uid createClip(const MusicTheory::ChordPtr& chord, const ActionContext& context);

    /** Makes an unplaced clip from one of any arrangement. The copy has the source's name and mute state, and:
        - of a chord, its notes and its own transforms;
        - of a detached clip, its notes;
        - of a clip that follows the master track, its own transforms.
    */
    Uid copyClip(const std::shared_ptr<Clip>& source, const ActionContext& context);

    /** Takes the clip off its tracks and deletes the transforms that only it uses. */
    void deleteClip(Uid clipUid, const ActionContext& context);

    /** Deletes the clips that nothing holds and, if there were any, the empty scenes. */
    void cleanupUnusedClips(const ActionContext& context);

    /** Runs the transform chain of every clip again, once each. */
    void refreshChords();

    /** True for a clip whose chain is complete but for a master transform. */
    bool needsMasterTransform(Uid clipUid) const;

    //==================================================================================================================
    const SceneMap& getScenes() const { return scenes; }
    std::shared_ptr<Scene> getScene(Uid sceneUid) const;
    double getSceneStart(Uid sceneUid) const;

    /** The scenes that overlap the interval once all times are snapped to the grid, sorted by start. */
    std::vector<Uid> getSceneUidsInInterval(double start, double length, double grid = Track::noGrid) const;

    /** The scene that holds the whole clip. */
    std::optional<Uid> getSceneUidOfClip(Uid clipUid) const;

    /** Makes no room: the scene may overlap others. */
    Uid createScene(double start, double length, const juce::String& name, const ActionContext& context);

    /** Other scenes give way. An empty name stands for the next of "Scene 1", "Scene 2" and so on. */
    Uid createSceneNamed(double start, double length, const juce::String& name, const ActionContext& context);

    /** Cuts the scene that lies across the time, and returns the right part, which has the same name. */
    Uid splitSceneAt(double time, const std::vector<Uid>& leaveAlone, const ActionContext& context);

    /** Splits the scenes at both ends of the interval and deletes those in it. */
    void clearInterval(double start, double length, SceneContent content, const std::vector<Uid>& leaveAlone,
                       double grid, const ActionContext& context);

    void deleteScene(Uid sceneUid, SceneContent content, const ActionContext& context);

    /** These two make no room and move no clips. */
    void setSceneStart(Uid sceneUid, double start, const ActionContext& context);
    void setSceneLength(Uid sceneUid, double length, const ActionContext& context);
    void setSceneName(Uid sceneUid, const juce::String& name, const ActionContext& context);

    /** The scenes and clips at the destination give way. */
    void moveSceneAndContent(Uid sceneUid, double newStart, const ActionContext& context);

    /** Copies the scene and its clips over whatever lies at the target, which by default is the scene's end. */
    Uid duplicateScene(Uid sceneUid, std::optional<double> target, const ActionContext& context);

    /** Copies the scene and its clips to the time, and moves everything from there on later. */
    Uid insertScene(Uid sceneUid, double time, const ActionContext& context);

    /** Adds a scene as long as the saved one, named as a copy of the given name. */
    Uid addSceneCopy(const SerializedData& scene, const juce::String& name, double start, const ActionContext& context);

    /** "Intro" gives "Intro Copy 1", and that "Intro Copy 2", or the next number that no scene has. */
    juce::String makeSceneCopyName(const juce::String& name) const;

    /** Deletes the scenes in which the master track has no clip. */
    void cleanupEmptyScenes(const ActionContext& context);

    /** While a scene is bound, keys are bound to its chords alone. A uid that names no scene unbinds. */
    void setBoundScene(Uid sceneUid, const ActionContext& context);
    std::shared_ptr<Scene> getBoundScene() const;

    //==================================================================================================================
    SerializedData serialize() const override;
    DeferredStep deserialize(const SerializedData& data) override;

    /** The same, from a map that is let go of a part at a time: each clip's part as soon as the clip is made from it,
        while both are in the cache. */
    DeferredStep deserialize(SerializedData&& data);

    /** The binary form of serialize(), made from the parts kept in the cache that have not changed since. */
    PropertyArchive::Payload serializeToPayload(PayloadCache& cache) const;

    /** Writes some clips into a map, and adds those of such a map. A uid that is taken keeps its clip. */
    void serializeClips(SerializedData& data, const std::vector<Uid>& clipUids) const;
    DeferredStep deserializeClips(const SerializedData& data, GlobalTransforms globalTransforms);

    /** Uids for objects that arrive from another instance. */
    Uid reserveClipUid() { return clipUidCounter.take(); }
    Uid reserveTrackUid() { return trackUidCounter.take(); }

private:
    friend class ArrangementAction;
    friend class ArrangementAddTrackAction;
    friend class ArrangementRemoveTrackAction;
    friend class ArrangementReorderTrackAction;
    friend struct ArrangementActionTypes;

    void addClip(const ActionContext&, const std::shared_ptr<Clip>&);
    void removeClip(const ActionContext&, const std::shared_ptr<Clip>&);
    void addTrackAfter(const ActionContext&, Uid afterUid, const std::shared_ptr<Track>&);
    void addTrackToBegin(const ActionContext&, const std::shared_ptr<Track>&);
    void removeTrack(const ActionContext&, const std::shared_ptr<Track>&);
    void addScene(const ActionContext&, const std::shared_ptr<Scene>&);
    void removeScene(const ActionContext&, const std::shared_ptr<Scene>&);
    void moveScene(const ActionContext&, Uid sceneUid, double start);
    void resizeScene(const ActionContext&, Uid sceneUid, double length);
    void renameScene(const ActionContext&, Uid sceneUid, const juce::String& name);

    TrackList::const_iterator findTrack(Uid trackUid) const;
    std::shared_ptr<Track> makeTrack(const Track::Config&);
    void insertTrack(const ActionContext&, TrackList::const_iterator position, const std::shared_ptr<Track>&);
    void bindMasterTransforms();
    void setGlobalTransformFlag(const char* key, bool shouldApply, const juce::String& transactionName);
    void detachFromAllTracks(Uid clipUid, const ActionContext&);
    void copyOwnTransforms(const NoteSequence& source, NoteSequence& copy, const ActionContext&) const;

    std::vector<std::shared_ptr<Scene>> getScenesSortedByStart() const;
    std::shared_ptr<Scene> getSceneAt(double time) const;
    juce::String takeDefaultSceneName();
    void trimSceneAround(const Scene& scene, double start, double end, const ActionContext&);

    template <typename Value>
    void changeScene(const ActionContext&, Uid sceneUid, Value Scene::*field, const Value& value);

    /** The clips' entries apart from the rest of the map: each is let go of as soon as its clip is made, unless they
        are const. */
    template <typename Entries>
    DeferredStep replaceContent(const SerializedData& data, Entries& clipEntries);

    template <typename Entries>
    DeferredStep restoreClips(Entries& entries, GlobalTransforms globalTransforms);

    DeferredStep deserializeTracks(const SerializedData& data);
    void deserializeScenes(const SerializedData& data);

    void onPropertyChanged(const Properties&, const std::string& key, const std::any& value,
                           const std::optional<std::any>& previous) override;

    Project& project;
    Properties properties;
    ScopedObserver<Arrangement, Properties> propertiesObserver { *this, properties };

    ClipMap clips;

    /** The clips again, sorted by uid in one block, for finding one: a long song's map has thousands of nodes spread
        over the heap, and a load asks for each clip some ten times. Kept in step with the map, which gives their
        order, and emptied before it, so that the map's holds are the last and its clips go as they did before. A
        clip taken out leaves its uid with no clip, until it comes back or the places left are many. */
    using IndexedClip = std::pair<Uid, std::shared_ptr<Clip>>;
    std::vector<IndexedClip> clipIndex;
    std::size_t numUnindexed = 0;

    void indexClip(const std::shared_ptr<Clip>& clip);
    void unindexClip(Uid clipUid);
    const std::shared_ptr<Clip>* findIndexed(Uid clipUid) const;

    /** Notes the clips that came and went, for those who keep something made of each. */
    PayloadCache::List::Membership clipMembership;
    TrackList tracks;
    SceneMap scenes;
    UidCounter clipUidCounter, trackUidCounter, sceneUidCounter;
};

} // namespace Orvanta::Core::Sequencer
