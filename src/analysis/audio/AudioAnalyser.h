#pragma once

#include "analysis/audio/DeliveryPace.h"
#include "core/music_theory/Handles.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <optional>

namespace Orvanta::Core
{
namespace AudioAnalysis
{
class AnalysisEngine;
}

/** Detects chords in live audio and in audio files, on a thread that it starts when first needed. A subclass receives
    them. Message thread, except where noted.

    A file is analysed far faster than it plays, and its chords are handed over a few at a time, in steps that each
    take about `deliveryBudget`, however long the file: the chords found meanwhile wait, as many as there are. */
class AudioAnalyser : private juce::Timer
{
public:
    /** A file's chords arrive in batches: the first replaces the previous detection and the later ones add to it. */
    enum class Batch
    {
        live,
        firstOfFile,
        laterOfFile
    };

    /** What one step of the delivery of a file's chords aims to take on the message thread. */
    static constexpr std::chrono::milliseconds deliveryBudget = DeliveryPace::budget;

    AudioAnalyser();
    ~AudioAnalyser() override;

    /** The rate of the live audio. Any thread, but not from a running audio callback. */
    void setSampleRate(double sampleRate);

    /** Takes effect at the next audio block, and discards the live chords not yet delivered. */
    void setLiveDetectionEnabled(bool shouldBeEnabled);

    /** Any thread. */
    bool isLiveDetectionEnabled() const { return liveDetectionEnabled; }

    /** Audio thread, every block, also while detection is off. Only the first channel is heard. */
    void pushLiveAudio(const juce::AudioBuffer<float>& block);

    /** Whether live audio waits for the analysis thread, which takes it in a frame's worth at a time, or at the next
        delivery of chords. One who feeds faster than real time waits for this to end, or the queue drops what does
        not fit. Any thread. */
    bool isLiveAudioWaiting() const;

    /** Ignored until analysisFinished() has answered the previous request, unless that one has been abandoned: a file
        asked for while the analysis thread lets go of an abandoned one is analysed after it. Live audio is not heard
        while the file is read, and the live chords found after it are dropped until the file's end. */
    void requestFileAnalysis(const juce::File& file);

protected:
    /** The chords are in the order heard, and there is at least one. */
    virtual void chordsDetected(Batch batch, const MusicTheory::ChordList& chords) = 0;

    /** Before a file's first batch, once a step of the delivery until it returns true: what that batch replaces may
        take longer to clear than a step should, and is cleared a part at a time. Returns true, having done nothing,
        once nothing is left to clear; otherwise clears until about the deadline and returns false. It may also end
        the file, with abandonFileAnalysis(), and return false. Not called for a file that gives no chords. */
    virtual bool clearBeforeFile(std::chrono::steady_clock::time_point /*deadline*/) { return true; }

    /** Follows a file's last batch, once every chord of the file has been delivered. Also called for a file that gave
        no chords or could not be read. */
    virtual void analysisFinished() {}

    /** Live detection has been asked to start or to stop: the chords after it belong to another run. */
    virtual void liveDetectionSwitched() {}

    /** Starts the analysis thread; whether it runs. The system may refuse one, as when it runs short of threads. */
    virtual bool startAnalysisThread(juce::Thread& analysisThread) { return analysisThread.startThread(); }

    /** Ends the file analysis in progress, if any, as the load of another song does: none of its chords that have not
        been delivered will be, and analysisFinished() is not called for it. The analysis thread lets go of the file at
        its next block of it. Waits for nothing. */
    void abandonFileAnalysis();

    /** Whether a file is being read or its chords delivered, or the analysis thread has not yet let go of an abandoned
        one. */
    bool isBusyWithFile() const { return fileState != FileState::idle; }

    /** Whether the file asked for has been read to its end, while some of its chords may still wait for delivery. */
    bool hasReadRequestedFile() const { return fileState == FileState::finished; }

    /** Whether live chords have been found that the next step of the delivery takes. Any thread. */
    bool hasLiveChordsWaiting() const;

private:
    enum class LiveRequest
    {
        none,
        on,
        off
    };

    enum class FileState
    {
        idle,
        requested,
        finished
    };

    /** A member rather than a base, so that the thread never calls through this object while a subclass's destructor
        rewrites its virtual table. */
    class AnalysisThread final : public juce::Thread
    {
    public:
        explicit AnalysisThread(AudioAnalyser& owner) : juce::Thread("ESSENTIA_THREAD"), analyser(owner) {}

    private:
        void run() override { analyser.run(); }

        AudioAnalyser& analyser;
    };

    void run();
    void timerCallback() final;
    void deliverChords();
    void deliverFileChords();
    void letGoOfAbandonedFile();
    void processFileRequest();
    bool wakeAnalysisThread();
    void startDelivering();
    void deliverRestSoon(bool afterBatch);

    const std::unique_ptr<AudioAnalysis::AnalysisEngine> liveEngine, fileEngine;

    bool liveDetectionWanted = false;
    std::atomic<LiveRequest> liveRequest { LiveRequest::none };
    std::atomic<bool> liveDetectionEnabled { false };

    /** The live samples that make about one new frame. */
    std::atomic<int> samplesPerWake;

    /** The file is written only in the idle state, and read only in the requested one. */
    juce::File requestedFile;
    std::atomic<FileState> fileState { FileState::idle };
    Batch nextFileBatch = Batch::firstOfFile;

    /** Asks the analysis thread to stop reading the file. Cleared once it has, and the file is let go of. */
    std::atomic<bool> isFileAbandoned { false };
    std::optional<juce::File> fileAfterAbandoned;

    /** The file's chords that the analysis has found and the subclass not yet been given, oldest first. */
    std::deque<MusicTheory::ChordPtr> fileChordsToDeliver;

    DeliveryPace filePace;

    AnalysisThread thread { *this };
};
} // namespace Orvanta::Core
