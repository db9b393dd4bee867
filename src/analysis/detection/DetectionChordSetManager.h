#pragma once

#include "core/data/chord_sets/ChordSet.h"
#include "core/parameters/ParameterManager.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/base/PacedSteps.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "core/sequencer/base/ScopedObserver.h"

#include <juce_events/juce_events.h>

#include <future>
#include <optional>
#include <thread>
#include <unordered_map>

namespace Orvanta::Core::Data
{
class ChordSets;
}

namespace Orvanta::Plugin
{
/** Keeps the chords on the detection track (the master track of the analyse arrangement) as a chord set: it notes
    when they change, saves them on request into the detection folder, clears the track, loads a saved detection back
    and re-lays the clips when the chord duration changes.

    Message thread; its operations may be called elsewhere, and then run later on the message thread, unless the
    manager is gone by then. */
class DetectionChordSetManager final : public Core::Sequencer::Arrangement::Observer,
                                       public Core::Sequencer::Clip::Observer,
                                       public Core::Sequencer::ISubject,
                                       private ParameterManager::Listener,
                                       private Orvanta::Core::PolledAsyncUpdater
{
public:
    using Arrangement = Core::Sequencer::Arrangement;

    class Observer : public Core::Sequencer::IObserver
    {
    public:
        virtual void detectionSaved(const juce::Uuid& chordSetUuid) = 0;
    };

    struct Services
    {
        Core::Sequencer::UndoManager& undoManager;
        Core::Data::ChordSets& chordSets;
        ParameterManager& parameters;
        std::function<std::shared_ptr<Arrangement>()> getAnalyseArrangement;
        std::function<juce::File()> getDetectionFolder;

        /** Asks for the key of the detection to be found again. */
        std::function<void()> requestAnalyseDetection;

        std::function<void(const juce::String& title, const juce::String& message)> showWarning;

        /** Writes a set's file; ChordSetXml::write when empty. A save in the background calls it on a thread of its
            own. */
        std::function<juce::Result(const juce::XmlElement& xml, const juce::File& file)> writeFile {};

        /** Whether a file's chords are still coming in: their detection is kept once they are all there, not
            before. Never when empty. */
        std::function<bool()> isDetectingAFile {};
    };

    enum class SaveResult
    {
        /** Nothing was pending, or the track held no chord. */
        nothingToSave,
        saved,

        /** The detection stays pending, and the track must be kept. The user has been told. */
        failed
    };

    static constexpr auto saveFailureTitle = "The detection could not be saved";

    explicit DetectionChordSetManager(Services services);
    ~DetectionChordSetManager() override;

    /** Follows the analyse arrangement that the processor now has. Forgets any pending detection. */
    void reattachToArrangement();
    void detachFromArrangement();

    /** Deletes every chord of the detection track, outside the undo history. */
    void resetDetection();

    /** Replaces the detection track's chords with those of a saved set. A null or unknown uuid changes nothing. */
    void reloadDetectionChordSet(const juce::Uuid& uuid);

    /** Saves the chords as a new set, if they changed since the last save. Off the message thread the save runs later,
        and `nothingToSave` is returned. A save in the background that is still under way ends first, and when it has
        failed this one tries no further. */
    SaveResult saveCurrentDetectionToChordSets();

    /** Saves as saveCurrentDetectionToChordSets() does, and then runs `then`, which may clear the track: at once, or,
        while a save in the background is still being written, later on the message thread once it is, so that the
        program does not wait for the write. `then` does not run when a save fails (the user is told, and the track
        must be kept), nor when the manager goes first; of several that wait, only the latest runs. False when a save
        failed on the spot. Message thread. */
    bool saveCurrentDetectionThen(std::function<void()> then);

    /** The same, with the file written on a thread of its own, so that a long detection does not hold up the program:
        the set joins the library's list, and observers hear of it, on the message thread once its file is written. A
        write that fails is shown then, and the detection is pending again. Asked while another is being written, it
        saves once that one is. */
    void saveCurrentDetectionInBackground();

    /** Whether a save in the background has yet to finish. */
    bool isSavingInBackground() const { return backgroundSave.has_value(); }

    /** Whether what saveCurrentDetectionThen() was given waits for a save in the background. */
    bool hasWorkWaitingForTheSave() const { return afterBackgroundSave != nullptr; }

    /** Lets go of what waits for the save in the background, as when the song it was for goes. */
    void dropWorkWaitingForTheSave() { afterBackgroundSave = nullptr; }

    /** Re-lays the clips end to end, each that long. */
    void setChordDurationInPpq(double quarterNotes);

    bool isPending() const { return pending; }

private:
    using Uid = Core::Sequencer::Uid;
    using ClipObserver = Core::Sequencer::ScopedObserver<DetectionChordSetManager, Core::Sequencer::Clip>;

    void onClipAdded(Arrangement& arrangement, Uid clipUid) override;
    void onClipRemoved(Arrangement& arrangement, const std::shared_ptr<Core::Sequencer::Clip>& clip) override;
    void onClipContentChanged(Core::Sequencer::Clip& clip) override;
    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;

    void forgetDetection();
    /** With the uuid of the saved set when the library lists it. */
    std::pair<SaveResult, juce::Uuid> writeDetectionChordSet();

    /** The set that holds the chords of the track now, and the folder it goes in; null when there are none. */
    std::pair<Core::Data::ChordSetPtr, juce::File> makeDetectionChordSet() const;

    /** Tells the user why a set's file was not written. Whether it was. */
    bool checkWritten(const juce::Result& written, const juce::XmlElement* xml);

    enum class Announce
    {
        atOnce,

        /** The observers answer a long set with work of their own, as the Browse list does: in a step of its own,
            after the listing's. */
        inAStepOfItsOwn
    };

    /** Waits for the save in the background, if there is one, and finishes it: the library lists the set, and the
        observers hear of it. Whether it was written. */
    bool finishBackgroundSave(Announce announce = Announce::atOnce);

    /** Tells the observers of the set listed last, if they have not heard of it yet. */
    void announceListedSave();

    /** Whether a save in the background is still being written. */
    bool isWritingInBackground() const;

    /** Lists the set whose file the save in the background has written, and runs what waited for it. */
    void listWrittenSave();

    /** Runs what waited for the save in the background; unless a load let go of it first. */
    void runWorkAfterSave();
    static constexpr std::chrono::milliseconds listingPause { 8 };

    struct Written
    {
        juce::Result result = juce::Result::ok();
        std::unique_ptr<juce::XmlElement> xml;

        /** As a read of the file gives them. */
        std::vector<Core::MusicTheory::VoicingPtr> chords;
    };

    struct BackgroundSave
    {
        Core::Data::ChordSetPtr set;
        juce::File folder;
        std::future<Written> written;
        std::thread writer;
    };

    template <typename Operation>
    bool postUnlessOnMessageThread(Operation&& operation);

    Services services;
    std::optional<Core::Sequencer::ScopedObserver<DetectionChordSetManager, Arrangement>> arrangementObserver;
    std::unordered_map<Uid, std::unique_ptr<ClipObserver>> clipObservers;
    bool suspended = false;
    bool pending = false;

    /** Raised when detection recording is switched off, which may happen on the audio thread. */
    std::atomic<bool> saveRequested { false };

    std::optional<BackgroundSave> backgroundSave;

    /** What waits for the save in the background to be written: another save, and what follows a save. */
    bool savesAgainAfterWrite = false;
    std::function<void()> afterBackgroundSave;
    std::atomic<double> chordDuration { 4.0 };
    Core::PacedSteps listing { listingPause, [this] { listWrittenSave(); } };
    std::optional<juce::Uuid> unannounced;
    Core::PacedSteps announcing { listingPause, [this] { announceListedSave(); } };
    /** A step of its own: listing a long set is a step's worth already, and what waited, which begins a file's
        detection and may bring the observers' answer to the set, would add its time to that step's pass, or to
        another piece's. */
    Core::PacedSteps workAfterSave { listingPause, [this] { runWorkAfterSave(); } };

    JUCE_DECLARE_WEAK_REFERENCEABLE(DetectionChordSetManager)
    JUCE_DECLARE_NON_COPYABLE(DetectionChordSetManager)
};
} // namespace Orvanta::Plugin
