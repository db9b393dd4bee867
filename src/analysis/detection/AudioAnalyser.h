#pragma once

#include "analysis/audio/AudioAnalyser.h"
#include "analysis/detection/DetectionTrack.h"
#include "core/sequencer/base/UidOwner.h"
#include "core/sequencer/base/UndoManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Orvanta::Core::Sequencer
{
class Arrangement;
}

namespace Orvanta::Core::Analyser::Impl
{
/** Writes the chords heard onto the master track of the detection arrangement, each as long as the chord length and
    after the last clip. A file's chords replace what was there; live ones are added. Message thread, as its base.

    What one file brings, or one run of live detection from on to off, is one undo step, which holds only what the
   analyser wrote: an edit of the user's meanwhile is a step of its own, and the chords after it another step of the
   analyser's. A file's step begins with the deletion of the chords that it replaces, which a long row spreads over
   several steps of the message thread before the file's first chord comes in. */
class AudioAnalyser final : public Core::AudioAnalyser
{
public:
    static constexpr auto transactionName = "AudioAnalyser::chordsDetected";

    explicit AudioAnalyser(Sequencer::UndoManager& undoManager);
    /** Held weakly. */
    void setTargetArrangement(const std::shared_ptr<Sequencer::Arrangement>& arrangement);

    /** In quarter notes. */
    void setChordLength(float quarterNotes) { chordLength = quarterNotes; }

    /** Called when a file analysis has ended, also one that found nothing. */
    void setOnAnalysisFinished(std::function<void()> callback) { onAnalysisFinished = std::move(callback); }

    /** Ignored while another file is being analysed, unless that one has been stopped. */
    void analyseFile(const juce::File& file);

    /** Ends the analysis of a file, as loading a song does: no more of its chords reach the row, and no detection is
        saved of them. Live detection goes on. */
    void stopFileAnalysis();

    /** Also for the moment that the analysis thread takes to let go of a file that was stopped. */
    bool isAnalysingFile() const { return isBusyWithFile(); }

    /** Whether another's file is being detected onto the row, which then takes no live chords. */
    std::function<bool()> isRowTakenByAFile;

private:
    void continueTake(Batch batch);
    bool clearBeforeFile(std::chrono::steady_clock::time_point deadline) override;
    void chordsDetected(Batch batch, const MusicTheory::ChordList& chords) override;
    void analysisFinished() override;
    void liveDetectionSwitched() override;

    Sequencer::UndoManager& undoManager;
    std::weak_ptr<Sequencer::Arrangement> targetArrangement;

    /** The file's or the live detection's, whichever wrote last. */
    std::optional<Sequencer::UndoManager::ResumableTransaction> take;
    bool isLiveTake = false;

    /** The clip that the file's last batch ended the row with, from its first batch to its end. */
    std::optional<Sequencer::Uid> fileLastClip;

    /** From a file's first step that clears, to its first batch. */
    std::optional<Analysis::DetectionTrack::Clearing> replacement;
    std::atomic<float> chordLength { 4.0f };
    std::function<void()> onAnalysisFinished;
};
} // namespace Orvanta::Core::Analyser::Impl
