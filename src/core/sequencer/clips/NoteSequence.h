#pragma once

#include "core/music_theory/ScaleId.h"
#include "core/sequencer/base/Properties.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "core/sequencer/clips/Chord.h"
#include "core/sequencer/clips/MidiRendering.h"
#include "core/sequencer/clips/Note.h"
#include "core/sequencer/clips/NoteData.h"
#include "core/sequencer/transforms/Transform.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Orvanta::Core::Sequencer
{
class Arrangement;
class Project;

using NoteList = std::vector<std::shared_ptr<Note>>;

/** Which of a sequence's transforms a search considers. */
enum class TransformScope
{
    any,
    nonGlobal
};

/** The content of a clip: its notes, and the chain of transforms through which they play.

    A chord sequence holds one open-ended note for each pitch and knows which chord they form. Any other sequence holds
    freely placed notes. Times are in ticks. Message thread only. */
class NoteSequence final : public Undoable,
                           public ISubject,
                           public Serializable,
                           public Transform::Observer,
                           public Properties::Observer
{
public:
    class Observer : public IObserver
    {
    public:
        /** The notes, the chain or what it plays changed. */
        virtual void onNoteSequenceChanged(NoteSequence&) {}

        /** Follows onNoteSequenceChanged when the cause was a transform's request. */
        virtual void onTransformsReapplied(NoteSequence&) {}

        virtual void onTransformListChanged(NoteSequence&) {}

        virtual void onNoteSequencePropertyChanged(NoteSequence&, const std::string& /*key*/, const std::any& /*value*/,
                                                   const std::optional<std::any>& /*previous*/)
        {
        }

        virtual void onChordChanged(NoteSequence&) {}
        virtual void onSlaveChordChanged(NoteSequence&) {}
        virtual void onTransformedChordChanged(NoteSequence&) {}
    };

    struct Config
    {
        bool detached = false;
        bool isChord = false;
    };

    struct Keys
    {
        static constexpr auto detached = "detached";
        static constexpr auto isChord = "isChord";
    };

    /** What a saved sequence, and the content of a saved clip, is called. */
    static constexpr auto typeName = "noteSequence";

    using NoteData = Sequencer::NoteData;

    NoteSequence(Arrangement& arrangement, UndoManager& undoManager, const Config& config);
    ~NoteSequence() override;

    Arrangement& getArrangement() const { return arrangement; }
    Project& getProject() const;
    Properties& getProperties() { return properties; }
    const Properties& getProperties() const { return properties; }

    bool isChord() const;

    /** A detached sequence has stopped following the master track and plays notes of its own. */
    bool isDetached() const;

    SerializedData serialize() const override;
    DeferredStep deserialize(const SerializedData& data) override;

    //==================================================================================================================
    // Notes. Edits find their notes by uid and pass over those the sequence does not hold.

    std::shared_ptr<Note> getNote(Uid uid) const;

    /** By key, then by velocity. */
    NoteList getSortedNotes() const;

    /** The notes that the selection was made from, each once. */
    NoteList getNotesOf(const TransformedNotes& selection) const;

    /** A chord sequence makes the note open-ended; any other refuses such a note and returns an empty handle. */
    std::weak_ptr<Note> createNote(NoteData data, const ActionContext& context);

    /** Adds copies of the notes, which may be another sequence's, and returns them. */
    NoteList copySelection(const NoteList& selection, const ActionContext& context);

    void deleteSelection(const NoteList& selection, const ActionContext& context);

    /** Deletes notes picked from what the sequence plays; see isChordDestructive. */
    void deleteChordNotes(const TransformedNotes& selection, const ActionContext& context);

    /** Keys wrap around; velocities stop at 1 and 127. */
    void changeDelta(const NoteList& selection, const NoteDelta& delta, const ActionContext& context);

    /** Changes notes picked from what the sequence plays. A chord's notes never move in time. */
    void changeDelta(const TransformedNotes& selection, NoteDelta delta, const ActionContext& context);

    void setVelocity(const NoteList& selection, std::uint8_t velocity, const ActionContext& context);

    /** Returns the uid of the second part, or 0 when the time is not inside the note. */
    Uid splitNote(Uid uid, double time, const ActionContext& context);

    /** Makes room on one key. A note that begins before the range keeps only its part before it. */
    void clearKeyRange(double start, double length, std::uint8_t key, const ActionContext& context);

    /** Copies the notes that begin in a range of another sequence, over whatever is in their way. */
    void copyNotesFrom(const NoteSequence& source, double sourceStart, double destinationStart,
                       std::optional<double> sourceEnd, std::optional<double> destinationEnd,
                       const ActionContext& context);

    /** Adds the matched notes of a recording timed in ticks. Each is an undo step unless a transaction is open. */
    void addNotesFromMidi(const juce::MidiMessageSequence& midi, double offset);

    //==================================================================================================================
    // Chords and their scale. Only a chord sequence has chords.

    /** Replaces all notes by one for each distinct pitch, at the project's default velocity. */
    void setChord(const std::vector<std::uint8_t>& pitches, const ActionContext& context);
    void setChordFromPitches(const MusicTheory::ChordPtr& source, const ActionContext& context);
    void setChordFrom(const Chord& source, const ActionContext& context);

    /** Whether setChordFromPitches with the chord would give the sequence the notes it holds. */
    bool holdsChordFromPitches(const MusicTheory::ChordPtr& source) const;

    /** The chord of the sequence's own notes. */
    std::shared_ptr<Chord> getChord() const { return chord; }

    /** The chord once transposed by semitones, before any voicing: the one that is named. */
    std::shared_ptr<Chord> getSlaveChord() const { return output.slaveChord.chord; }
    const TransformedNotes& getSlaveChordNotes() const { return output.slaveChord.notes; }

    /** The chord as voiced, inverted and thinned, before motion and humanize. */
    std::shared_ptr<Chord> getTransformedChord() const { return output.transformedChord.chord; }
    const TransformedNotes& getTransformedChordNotes() const { return output.transformedChord.notes; }
    TransformedNotes getSortedTransformedChordNotes() const;

    juce::String getChordName(bool withBass) const;

    /** True when modifiers reshape the chord. Editing what is heard then makes that the sequence's own notes and
        resets the modifiers. */
    bool isChordDestructive() const;

    /** Brings getChord up to date with the notes; false for a sequence that is no chord. */
    bool updateChord();

    /** The sequence's own scale, else the project's, else C major. */
    MusicTheory::ScaleId getScaleId() const;

    /** The id is that of the sequence's own scale, and is ignored when following. */
    void setFollowsProjectScale(const MusicTheory::ScaleId& ownScaleId, bool follow);

    //==================================================================================================================
    // The chain. Uids that the project does not hold are passed over everywhere.

    /** The chain sorts itself by type; the end at which a transform is added only decides among equals. */
    void attachTransform(Uid uid, const ActionContext& context);
    void attachTransformToBegin(Uid uid, const ActionContext& context);
    void detachTransform(Uid uid, const ActionContext& context);

    /** Creates a transform with its default settings, attaches it and returns its uid. */
    Uid createAndAttachTransform(TransformType type, const ActionContext& context);

    /** Adds those of the default modifiers that the chain lacks and returns their uids. */
    std::vector<Uid> createDefaultModifiers(const ActionContext& context);

    /** Empties the chain and deletes the transforms that are neither global nor used elsewhere.
        When silent, the sequence's observers are not told. */
    void removeTransforms(const ActionContext& context, bool silent);

    /** Attaches the project's global transforms that the arrangement applies. */
    void attachGlobalTransforms(const ActionContext& context);

    /** Detaches the project's global transforms that the arrangement does not apply. */
    void detachGlobalTransforms(const ActionContext& context);

    /** Detaching makes what the sequence plays its own notes; reattaching deletes them. */
    void detachClip(bool shouldDetach, const ActionContext& context);

    const std::vector<Uid>& getAttachedTransformUids() const { return attachedTransformUids; }
    TransformList getAttachedTransformList() const;
    std::weak_ptr<Transform> getTransformOfType(TransformType type, TransformScope scope = TransformScope::any) const;
    bool hasTransformOfType(TransformType type, TransformScope scope = TransformScope::any) const;
    std::weak_ptr<Transform> getMotionTransform(TransformScope scope = TransformScope::any) const;

    /** True for a motion that applies and plays a repeating pattern. */
    bool isPatternMotionActive(Uid uid) const;

    /** True when no pattern motion is active. */
    bool hasNoActiveTransforms() const;

    double getMaxTransformResolution() const;

    /** Runs the chain; true when the chord, the played notes or the notes to follow changed. */
    bool reapplyTransforms();

    /** How many times the chain has run: most of what a long song costs to load or to edit. */
    std::uint64_t getNumChainRuns() const { return numChainRuns; }

    /** While set, changes of the transforms do not run the chain. Nor does clearing it. */
    void setBatchEditing(bool isBatchEditing) { batchEditing = isBatchEditing; }

    /** What the sequence plays. Ask again after a change, rather than keeping the reference. */
    const TransformedNotes& getTransformedNotes() const;
    TransformedNotes getSortedTransformedNotes() const;

    /** What the clips below a master clip take as its chord: the played notes, or while a motion turns them into a
        pattern, the chord that the pattern is made from. */
    const TransformedNotes& getNotesToFollow() const;

    /** The same, and `holder` holds the chords that they point to, for the copies that it keeps. */
    const TransformedNotes& getNotesToFollow(HeldChords& holder) const;

    /** The notes as the master transform leaves them. */
    const TransformedNotes& getBaseNotes() const;

    /** With no end limit and no pattern motion the notes get no note-offs: the caller ends them. */
    void appendNotesToMidiSequence(juce::MidiMessageSequence& midi, const MidiRenderOptions& options) const;
    void appendNoteEvents(NoteEvents& events, const MidiRenderOptions& options) const;

    //==================================================================================================================
    // The bodies of actions. They record nothing; everyone else calls the operations above.

    /** All that detaching a clip or placing it on a track can change. */
    struct Snapshot
    {
        NoteList notes;
        TransformList transforms;
        bool detached = false;

        /** The transforms whose "detachedClip" is set. */
        std::vector<Uid> detachedTransformUids;
    };

    Snapshot takeSnapshot() const;

    /** Keeps the current master transform. */
    void restoreSnapshot(const ActionContext& context, const Snapshot& snapshot);

    /** A note with the next uid that the sequence does not hold yet. */
    std::shared_ptr<Note> makeNote(const NoteData& data);

    /** A note with a uid from the next one on; the uids before it are then never given. */
    std::shared_ptr<Note> makeNote(const NoteData& data, Uid uid);

    Uid getNextNoteUid() const { return nextNoteUid; }

    /** In the order of their uids. */
    NoteList getNotes() const;

    void addNoteSelection(const ActionContext& context, const NoteList& selection);
    void removeNoteSelection(const ActionContext& context, const NoteList& selection);
    void replaceNotes(const ActionContext& context, const NoteList& newNotes);

    /** Runs the chain and tells the observers, as far as the context asks for either. */
    void finishNoteChange(const ActionContext& context);
    void finishChainChange(const ActionContext& context);

    enum class ChainEnd
    {
        front,
        back
    };

    void addTransform(const ActionContext& context, const std::shared_ptr<Transform>& transform, ChainEnd end);

    /** Installs the list as it is, unsorted. */
    void replaceTransforms(const ActionContext& context, TransformList transforms);

    /** A saved list with the current master transform in place of its own. Master transforms are made anew each time
        their clip is placed, outside the undo history. */
    TransformList withCurrentMasterTransform(TransformList saved) const;

    void detach(const ActionContext& context);
    void reattach(const ActionContext& context);

private:
    class ProjectObserver;

    /** A chord heard part of the way down the chain, and the notes it was identified from. */
    struct DerivedChord
    {
        std::shared_ptr<Chord> chord;
        TransformedNotes notes;
    };

    struct ChainOutput
    {
        const TransformedNotes& getNotesToFollow() const
        {
            return isPattern ? transformedChord.notes : transformedNotes;
        }

        TransformedNotes transformedNotes;
        TransformedNotes baseNotes;
        DerivedChord slaveChord;
        DerivedChord transformedChord;
        bool isPattern = false;

        /** Every chord that a note above points to, whatever becomes of the sequence's chord meanwhile. */
        HeldChords chords;
    };

    void onPropertyChanged(const Properties&, const std::string& key, const std::any& value,
                           const std::optional<std::any>& previous) override;
    void onTransformNeedsReapply(Transform&) override;
    void onTransformOutputStale(Transform&) override;

    NoteSequence(Arrangement& arrangement, UndoManager& undoManager, const Config& config,
                 std::array<std::shared_ptr<Revision>, 2> revisions);

    void restoreChain(const std::vector<Uid>& uids);

    NoteList findHeldNotes(const NoteList& selection) const;
    NoteList findNotesOnKey(std::uint8_t key, double start, double end) const;

    std::shared_ptr<Chord> identifyChord(const std::vector<std::uint8_t>& keys) const;
    DerivedChord deriveChord(TransformedNotes& chordNotes) const;
    void applyScale();

    std::shared_ptr<Transform> resolve(Uid uid) const;
    static bool isActivePatternMotion(const Transform& transform);
    std::shared_ptr<Transform> findTransform(const std::function<bool(TransformType)>& matches,
                                             TransformScope scope) const;
    bool isAttached(Uid uid) const;
    void adoptTransform(Transform& transform);
    void setDetached(bool detached, const ActionContext& context);

    ChainOutput runChain() const;
    const ChainOutput& getCurrentOutput() const;

    /** What the sequence plays becomes the result given; the one it replaces is returned. A refresh's shared fills
        hear of it first, as they do of markOutputStale. */
    ChainOutput replaceOutput(ChainOutput next) const;

    /** What the sequence plays is out of date, and is played again when it is next read. */
    void markOutputStale();

    Arrangement& arrangement;
    Properties properties;
    ScopedObserver<NoteSequence, Properties> propertiesObserver { *this, properties };

    Uid nextNoteUid = 1;
    std::map<Uid, std::shared_ptr<Note>> notes;

    std::shared_ptr<Chord> chord;
    std::vector<std::uint8_t> chordKeys; // what `chord` was identified from

    std::unique_ptr<ProjectObserver> projectObserver; // only while following the project's scale
    MusicTheory::ScalePtr ownScale;
    MusicTheory::ScalePtr defaultScale;

    std::vector<Uid> attachedTransformUids;
    std::vector<ScopedObserver<NoteSequence, Transform>> transformObservers;
    bool batchEditing = false;

    // After an edit of free notes the chain waits until its output is read, so that adding thousands runs it once.
    mutable ChainOutput output;
    mutable bool outputIsStale = false;

    // While a transform has yet to tell of its change, a read plays the chain anew, and what it gives is announced
    // with the next run, whatever that run makes.
    mutable bool awaitsAnnouncement = false;
    mutable bool readUnannounced = false;

    mutable std::uint64_t numChainRuns = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE(NoteSequence)
};
} // namespace Orvanta::Core::Sequencer
