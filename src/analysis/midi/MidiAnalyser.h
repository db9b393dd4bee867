#pragma once

#include "analysis/audio/DeliveryPace.h"
#include "analysis/detection/DetectionTrack.h"
#include "core/music_theory/Handles.h"
#include "core/sequencer/base/ISubject.h"
#include "core/sequencer/base/UndoManager.h"
#include "core/sequencer/base/WakingTimer.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace Orvanta::Core::Sequencer
{
class Arrangement;
}

namespace Orvanta::Core::Analysis
{
/** Names the chord of the keys held down, and while recording writes one chord clip per chord played onto the master
    track of its arrangement, each as long as the chord duration, laid end to end. A take is one undo step, which holds
    only what the take wrote: an edit of the user's during the take is a step of its own, and the take's writes after it
    are another step of the take's. A MIDI file is read as if its busiest track had been played.

    The audio thread calls processMidi() and any thread setRecordingState() and setChordDurationInPpq(); the rest is
    for the message thread, where a 20 ms timer takes in what the audio thread has sent. The timer sleeps while nothing
    arrives, and the first message or request wakes it. */
class MidiAnalyser final : private WakingTimer, public Sequencer::ISubject
{
public:
    class Observer : public Sequencer::IObserver
    {
    public:
        /** The chord of the keys held, null when none is. A file's notes are not named. Message thread. */
        virtual void chordDetected(const MusicTheory::ChordPtr& chord) = 0;
    };

    static constexpr int timerIntervalMs = 20;
    static constexpr auto recordingTransactionName = "MidiAnalyser::setRecordingState";
    static constexpr auto fileTransactionName = "MidiAnalyser::processMidiFile";

    /** Runs on the reading thread before a file is read, and may hold the read back until `shouldStop` returns true.
        For tests that need a read still running. */
    using BeforeRead = std::function<void(const std::function<bool()>& shouldStop)>;

    explicit MidiAnalyser(Sequencer::UndoManager& undoManager, BeforeRead beforeRead = {});
    ~MidiAnalyser() override;

    /** Called after a MIDI file has been analysed. */
    std::function<void()> onMidiFileAnalysed;

    /** Where the chords go. Held weakly. */
    void setArrangement(const std::shared_ptr<Sequencer::Arrangement>& arrangement);

    /** Audio thread, every block, without waiting or allocating. Left out while a file is analysed. */
    void processMidi(const juce::MidiBuffer& midi);

    /** Takes effect at the next tick; of several requests before it, the latest wins. Starting while recording starts a
        new take. */
    void setRecordingState(bool on);

    /** In quarter notes; for the chords recorded from now on. */
    void setChordDurationInPpq(float quarterNotes) { chordDurationPpq = quarterNotes; }

    /** Replaces every clip of the arrangement with the chords of the file's busiest track, as one undo step. Ends a
        take first. False while another file is read or its chords are still coming in.

        The file is read on a thread of its own, so that this returns at once however long the file. A file that
        cannot be read or has no notes leaves the arrangement as it was, and onMidiFileAnalysed() is not called for it.
        Otherwise the old clips go, and then the chords follow a few at a time, in steps of the message thread that each
        take about `DeliveryPace::budget` however long the file. Its end, which calls onMidiFileAnalysed(), comes in a
        step of its own after the last chord's. Live MIDI is left out, and a take asked for waits, until then. */
    bool analyseMidiFile(const juce::File& file);

    /** Whether a file is being read or its chords are still coming in. */
    bool isAnalysingFile() const { return deliversFile || fileRead != nullptr; }

    /** How many of the notes of the file coming in have been played so far; none once it has ended. */
    std::size_t getNumFileNotesPlayed() const { return nextFileNote; }

    /** Whether another's file is being detected onto the row, which then takes no chords of a take. */
    std::function<bool()> isRowTakenByAFile;

    /** Ends the delivery of a file, as loading a song does: no more of its chords reach the row, and
        onMidiFileAnalysed() is not called for it. */
    void stopFileAnalysis();

private:
    /** A short message as the audio thread received it. */
    struct Event
    {
        std::array<std::uint8_t, 3> bytes {};
        std::uint8_t size = 0;
    };

    enum class Request
    {
        none,
        start,
        stop
    };

    /** Far more than arrives between two ticks. */
    static constexpr int fifoCapacity = 1 << 16;

    /** What a step of a file plays at most for each chord it may write: a chord takes a few presses and releases,
        and the notes that only name one cost a fraction of what writing it does. */
    static constexpr std::size_t notesPerChordAtMost = 16;

    /** What the reading thread hands over: the notes in the order played, or none when the file is of no use. Shared
        with that thread, which lets go of a read that is no longer wanted between the stages of reading it. */
    struct FileRead
    {
        explicit FileRead(const juce::File& fileToRead) : file(fileToRead) {}

        const juce::File file;
        std::optional<std::vector<juce::MidiMessage>> notes;
        std::atomic<bool> isDone { false }, isStopped { false };
    };

    /** Reads the files asked for, one at a time, and sleeps in between. A member rather than a base, so that it never
        calls through this object while its destructor runs; the destructor stops it. */
    class ReadThread final : public juce::Thread
    {
    public:
        explicit ReadThread(BeforeRead beforeReadToUse);

        /** Reads the file after the one being read, if any. A read that waits is replaced, having been stopped. */
        void read(std::shared_ptr<FileRead> asked);

    private:
        void run() override;
        void perform(FileRead& asked);

        const BeforeRead beforeRead;
        std::mutex lock;
        std::shared_ptr<FileRead> waiting;
    };

    void timerCallback() override;
    void takeReadFile();
    void applyRecordingRequest();
    void stopRecording();
    void processPendingMidi();
    void process(const juce::MidiMessage& message);
    void recordChord(const MusicTheory::ChordPtr& chord);
    bool startsNewChord() const;
    void clearPendingMidi();
    void notifyChordDetected(const MusicTheory::ChordPtr& chord);
    void startFile(std::vector<juce::MidiMessage> notes);
    void deliverFileStep(std::chrono::steady_clock::time_point stepBegan);
    void endFile();

    Sequencer::UndoManager& undoManager;
    std::weak_ptr<Sequencer::Arrangement> analysedArrangement;

    /** Keeps the audio thread out of the queue while a file is analysed: 1 while held. */
    std::atomic<int> fileLock { 0 };
    juce::AbstractFifo fifo { fifoCapacity };
    std::vector<Event> events = std::vector<Event>(fifoCapacity);

    std::atomic<float> chordDurationPpq { 4.0f };
    std::atomic<Request> recordingRequest { Request::none };

    // Message thread only.
    bool recording = false;
    std::set<int> heldNotes, lastRecordedNotes;
    bool startNewChord = true;
    std::optional<Sequencer::UndoManager::ResumableTransaction> take;

    /** The file being read, until its notes are taken. */
    std::shared_ptr<FileRead> fileRead;

    /** The notes of the file being delivered, in the order played, and the next to play. */
    std::vector<juce::MidiMessage> fileNotes;
    std::size_t nextFileNote = 0;
    bool deliversFile = false;

    /** The row that the file replaces, until it is cleared. */
    std::optional<DetectionTrack::Clearing> fileClearing;

    /** The clip that the file's chords end the row with so far: noUid until the first. */
    Sequencer::Uid fileLastClip = Sequencer::noUid;
    std::size_t numChordsWritten = 0;
    DeliveryPace filePace;

    ReadThread readThread;

    JUCE_DECLARE_WEAK_REFERENCEABLE(MidiAnalyser)
    JUCE_DECLARE_NON_COPYABLE(MidiAnalyser)
};
} // namespace Orvanta::Core::Analysis
