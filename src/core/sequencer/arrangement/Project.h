#pragma once

#include "core/music_theory/ScaleId.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/ClipClipboard.h"
#include "core/sequencer/arrangement/PayloadCache.h"
#include "core/sequencer/base/PacedSteps.h"
#include "core/sequencer/base/PropertyArchive.h"
#include "core/sequencer/clips/ClipEditor.h"
#include "core/sequencer/transforms/Transform.h"

#include <atomic>
#include <chrono>
#include <memory_resource>
#include <optional>
#include <unordered_map>
#include <utility>

namespace Orvanta::Core::Data
{
class ExpressionSets;
}

namespace Orvanta::Core::Sequencer
{

class TransformFactory;

namespace Voicing
{
class Data;
}

/** The root of the document: the arrangements, the registry of all transforms, and what those read while they run.

    Message thread only, except for the tempo, the time signature and the default velocity, which any thread may use.
*/
class Project final : public Serializable, public Undoable, public ISubject, public Properties::Observer
{
public:
    class Observer : public IObserver
    {
    public:
        virtual void onTransformAdded(Project&, Uid /*transformUid*/) {}
        virtual void onTransformRemoved(Project&, const std::shared_ptr<Transform>&) {}
        virtual void onGlobalTransformCreated(Project&, Uid /*transformUid*/) {}
        virtual void onArrangementAdded(Project&, Uid /*arrangementUid*/) {}
        virtual void onArrangementRemoved(Project&, const std::shared_ptr<Arrangement>&) {}

        /** The id is null when the choice of the first scale has been undone. */
        virtual void onScaleChanged(Project&, const MusicTheory::ScaleId&) {}
    };

    /** The note sequences that follow the project's scale. They are as many as the clips, so they are told apart
        from the observers above, which hear of every transform that is made or removed.

        A change reaches the first `followersPerPiece` of them at once, and those of a long song after them in pieces as
        large, `pieceInterval` apart so that the program's other work has its turn between them; each hears of the
        scale that the project has then, and a change meanwhile starts over. */
    class ScaleFollowers final : public ISubject
    {
    public:
        class Observer : public IObserver
        {
        public:
            virtual void onScaleChanged(Project&, const MusicTheory::ScaleId&) = 0;
        };

        static constexpr std::size_t followersPerPiece = 256;
        static constexpr std::chrono::milliseconds pieceInterval { 4 };

        explicit ScaleFollowers(Project& owner) : project(owner) {}

        void announce();

        /** Whether some followers have yet to hear of the last change. */
        bool isAnnouncing() const { return nextFollower.has_value(); }

    private:
        void announcePiece();
        void announceLaterPiece();

        Project& project;
        std::optional<RegistrationId> nextFollower;
        PacedSteps laterPieces { pieceInterval, [this] { announceLaterPiece(); } };
    };

    struct Keys
    {
        static constexpr auto scaleId = "scaleId";
    };

    struct TimeSignature
    {
        int numerator = 4;
        int denominator = 4;
    };

    using ArrangementMap = std::map<Uid, std::shared_ptr<Arrangement>>;

    /** The undo manager and the expression library must outlive the project. */
    explicit Project(UndoManager& undoManager, const Data::ExpressionSets* expressionLibrary = nullptr);
    ~Project() override;

    Properties& getProperties() { return properties; }
    const Properties& getProperties() const { return properties; }
    ClipClipboard& getClipboard() { return clipboard; }
    ClipEditor& getClipEditor() { return clipEditor; }

    /** Null for a project that plays no patterns. */
    const Data::ExpressionSets* getExpressions() const { return expressions; }

    /** Null until a scale has been chosen. */
    MusicTheory::ScaleId getScaleId() const;
    void setScaleId(const MusicTheory::ScaleId& scaleId);
    ScaleFollowers& getScaleFollowers() { return scaleFollowers; }

    /** The shape that the "Extracted" voicing lays over chords. Setting it is neither recorded nor announced. */
    const Voicing::Data& getExtractedVoicing() const { return *extractedVoicing; }
    void setExtractedVoicing(const Voicing::Data& voicing);

    /** In beats per minute. */
    double getTempo() const { return tempo; }
    void setTempo(double beatsPerMinute) { tempo = beatsPerMinute; }

    TimeSignature getTimeSignature() const { return timeSignature; }
    void setTimeSignature(TimeSignature signature) { timeSignature = signature; }

    /** The velocity of new notes, from 0 to 1. */
    float getDefaultVelocity() const { return defaultVelocity; }
    void setDefaultVelocity(float velocity);

    //==================================================================================================================
    const ArrangementMap& getArrangements() const { return arrangements; }
    std::shared_ptr<Arrangement> getArrangement(Uid arrangementUid) const;
    std::shared_ptr<Arrangement> createArrangement(const Arrangement::Config& config, const ActionContext& context);

    std::shared_ptr<Clip> getClip(Uid arrangementUid, Uid clipUid) const;

    /** True for a clip that the clipboard or the clip editor needs, although no track may hold it. */
    bool isClipInUse(Uid arrangementUid, Uid clipUid) const;

    //==================================================================================================================
    /** Empty when the uid is not registered. */
    std::weak_ptr<Transform> getTransform(Uid transformUid) const;

    /** Empty also when the transform is of another class. */
    template <typename T>
    std::weak_ptr<T> getTransform(Uid transformUid) const
    {
        return std::dynamic_pointer_cast<T>(getTransform(transformUid).lock());
    }

    /** The oldest global transform of a class. */
    template <typename T>
    std::weak_ptr<T> getGlobalTransform() const
    {
        for (const auto uid : globalTransformUids)
            if (auto transform = getTransform<T>(uid); !transform.expired())
                return transform;

        return {};
    }

    std::set<Uid> getGlobalTransformUids() const { return globalTransformUids; }

    /** Makes and registers a transform. The arguments are those that T's constructor takes beyond the usual four. */
    template <typename T, typename... Arguments>
    Uid createTransform(bool serialize, const ActionContext& context, Arguments&&... arguments)
    {
        return registerNewTransform(makeTransform<T>(serialize, std::forward<Arguments>(arguments)...), context);
    }

    /** These three give noUid when there is nothing to make the transform from. */
    Uid createTransform(TransformType type, bool serialize, const ActionContext& context);
    Uid createTransform(const TransformFactory& factory, bool serialize, const ActionContext& context);

    /** Makes one of the same class as the source. Transform::duplicate() copies the settings too. */
    Uid createTransform(Uid sourceUid, const ActionContext& context);

    /** Makes a transform that replaces the global ones of its kind and plays on the master tracks that accept it.
        The changes are recorded, and join the current undo step; the context only decides about the last notification.
    */
    template <typename T, typename... Arguments>
    Uid createGlobalTransform(const ActionContext& context, Arguments&&... arguments)
    {
        return registerGlobalTransform(makeTransform<T>(true, std::forward<Arguments>(arguments)...), context);
    }

    /** Detaches the transform from every clip and takes it out of the registry. */
    void deleteTransform(Uid transformUid, const ActionContext& context);

    /** A clip has a master transform while it is placed. Tracks call these two, outside the undo history. */
    void attachMasterTransform(Uid arrangementUid, Uid trackUid, Uid clipUid);
    void removeMasterTransforms(Uid arrangementUid, Uid clipUid);

    //==================================================================================================================
    /** Leaves out the arrangements and transforms that are not to be saved. The transforms are listed in the order of
        their uids, the global ones after all the others. */
    SerializedData serialize() const override;

    /** The binary form of serialize(), made from the parts kept in the cache that have not changed since. The global
        transforms come after all the others: see the definition. */
    PropertyArchive::Payload serializeToPayload(PayloadCache& cache) const;

    /** Replaces all arrangements and transforms. The caller clears the undo history, which refers to the old ones. */
    DeferredStep deserialize(const SerializedData& data) override;

    /** The same, from a map that is let go of a part at a time: the part of each transform and of each clip as soon as
        it is made from it. A long song's map is larger than the processor's cache, and let go of only at the end, all
        of it would be read back in once more. */
    DeferredStep deserialize(SerializedData&& data);

    /** Reads a song's text as PropertyArchive::fromText() does, but leaves its transforms and arrangements to be read
        one by one as they are restored: a long song's tree of them, read all at once, would no longer be in the
        processor's cache when it is. An empty map if the text is damaged. */
    static PropertyArchive::MapWithDeferredLists readText(std::string_view utf8);

    /** The same as deserialize(), from what readText() read, which it lets go of before it returns. */
    DeferredStep deserialize(PropertyArchive::MapWithDeferredLists read);

    /** Writes some transforms into a map, and adds those of such a map. A uid that is taken keeps its transform. */
    void serializeTransforms(SerializedData& data, const std::set<Uid>& transformUids) const;
    DeferredStep deserializeTransforms(const SerializedData& data);

    /** A uid for a transform that arrives from another instance. */
    Uid reserveTransformUid() { return transformUidCounter.take(); }

    /** While one lasts, a note sequence asked to run its chain only marks what it plays as out of date, and runs the
        chain when that is next read or asked for again once no hold is left. A restore holds the runs until every
        clip is in place and bound to the master track, so that each chain runs once, however many of the restored
        parts it depends on. */
    class ChainRunHold final
    {
    public:
        explicit ChainRunHold(Project& projectToHold) : project(&projectToHold) { ++project->chainRunHolds; }
        ChainRunHold(const ChainRunHold&) = delete;
        ChainRunHold& operator=(const ChainRunHold&) = delete;
        ~ChainRunHold() { release(); }

        /** Ends the hold before its end of life; once is enough. */
        void release()
        {
            if (project != nullptr)
                --std::exchange(project, nullptr)->chainRunHolds;
        }

    private:
        Project* project;
    };

    bool areChainRunsHeld() const { return chainRunHolds > 0; }

private:
    friend class ProjectAddArrangementAction;
    friend class ProjectAddTransformAction;

    void addArrangement(const ActionContext&, const std::shared_ptr<Arrangement>&);
    void removeArrangement(const ActionContext&, const std::shared_ptr<Arrangement>&);
    void addTransform(const ActionContext&, const std::shared_ptr<Transform>&);
    void removeTransform(const ActionContext&, const std::shared_ptr<Transform>&);

    template <typename T, typename... Arguments>
    std::shared_ptr<Transform> makeTransform(bool serialize, Arguments&&... arguments)
    {
        return std::make_shared<T>(reserveTransformUid(), *this, getUndoManager(), serialize,
                                   std::forward<Arguments>(arguments)...);
    }

    Uid registerNewTransform(const std::shared_ptr<Transform>&, const ActionContext&);
    Uid registerGlobalTransform(const std::shared_ptr<Transform>&, const ActionContext&);
    NoteSequence* findNoteSequence(Uid arrangementUid, Uid clipUid) const;
    void enterInRegistry(const std::shared_ptr<Transform>&);
    void detachEverywhere(const Transform&, const ActionContext&);
    /** The entries of the transforms and the arrangements apart from the rest of the map: each part is let go of as
        soon as what it holds is made, unless they are const. */
    template <typename Entries>
    DeferredStep replaceDocument(const SerializedData& data, Entries& transformEntries, Entries& arrangementEntries);

    /** Adds the transforms that it registers to `restored`, where one is given. */
    template <typename Entries>
    void restoreTransforms(Entries& entries, TransformList* restored);

    /** The transform made and registered, or none. */
    std::shared_ptr<Transform> restoreTransform(const SerializedData& entry);
    std::vector<Uid> getTransformUidsInWrittenOrder() const;

    template <typename Uids>
    std::vector<SerializedData> serializeTransformsInOrder(const Uids& transformUids) const;
    template <typename Entries>
    DeferredStep restoreArrangements(Entries& entries);

    void onPropertyChanged(const Properties&, const std::string& key, const std::any& value,
                           const std::optional<std::any>& previous) override;

    ScaleFollowers scaleFollowers { *this };
    Properties properties;
    ScopedObserver<Project, Properties> propertiesObserver { *this, properties };

    UidCounter arrangementUidCounter;
    ArrangementMap arrangements;
    ClipClipboard clipboard { *this };
    ClipEditor clipEditor { *this };

    UidCounter transformUidCounter;
    // A song registers tens of thousands of transforms: their entries come from blocks of many.
    std::pmr::unsynchronized_pool_resource registryEntries;
    std::pmr::unordered_map<Uid, std::shared_ptr<Transform>> transforms { &registryEntries };

    /** The registry in the order of the uids, in which the document writes it, and a count of its changes. An entry
        without a transform is one that has left, which the list keeps until they are half of it: a drop of thousands of
        chords takes the master transform of each out, and each taken out of the list would move all those after it. */
    struct RegisteredTransform
    {
        Uid uid = noUid;
        const Transform* transform = nullptr;
    };

    std::vector<RegisteredTransform> transformsInOrder;
    std::size_t numLeftInOrder = 0;
    void leaveOrder(std::vector<RegisteredTransform>::iterator entry);

    /** Notes the changes of the registry; how near the end a transform leaves from counts the places left in the
        list. The list never ends in a place left, so that one that comes back at the end is entered after all the
        others again. */
    PayloadCache::List::Membership registryMembership;
    std::set<Uid> globalTransformUids;

    const Data::ExpressionSets* expressions;
    const std::unique_ptr<Voicing::Data> extractedVoicing;

    int chainRunHolds = 0;

    std::atomic<double> tempo { 120.0 };
    std::atomic<TimeSignature> timeSignature;
    std::atomic<float> defaultVelocity { 110.0f / 127.0f };
};

} // namespace Orvanta::Core::Sequencer
