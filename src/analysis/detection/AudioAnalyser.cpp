#include "analysis/detection/AudioAnalyser.h"

#include "analysis/detection/DetectionTrack.h"

#include <algorithm>

namespace Orvanta::Core::Analyser::Impl
{
namespace DetectionTrack = Analysis::DetectionTrack;

AudioAnalyser::AudioAnalyser(Sequencer::UndoManager& undoManagerToUse) : undoManager(undoManagerToUse) {}

void AudioAnalyser::setTargetArrangement(const std::shared_ptr<Sequencer::Arrangement>& arrangement)
{
    targetArrangement = arrangement;
}

void AudioAnalyser::analyseFile(const juce::File& file)
{
    // A file asked for while another is analysed waits for it, or is ignored, and leaves its clearing alone.
    if (!isBusyWithFile())
        replacement.reset();

    requestFileAnalysis(file);
}

void AudioAnalyser::stopFileAnalysis()
{
    abandonFileAnalysis();
    replacement.reset();
    fileLastClip.reset();

    if (!isLiveTake)
        take.reset();
}

void AudioAnalyser::continueTake(Batch batch)
{
    // A file's later batches go on with its take, and live chords with the live one. A file's first batch goes on with
    // the take that the deletion of the chords it replaces began.
    const auto isLive = batch == Batch::live;
    const auto startsFile = batch == Batch::firstOfFile && !replacement;

    if (!take || startsFile || isLive != isLiveTake)
    {
        take.reset();
        take.emplace(undoManager, transactionName);
        isLiveTake = isLive;
    }
}

bool AudioAnalyser::clearBeforeFile(std::chrono::steady_clock::time_point deadline)
{
    const auto arrangement = targetArrangement.lock();

    if (arrangement == nullptr)
        return true;

    if (!replacement)
    {
        DetectionTrack::Clearing clearing(arrangement);

        if (clearing.isEmpty())
            return true;

        continueTake(Batch::firstOfFile);
        replacement.emplace(std::move(clearing));
    }

    // A row that is no longer as the last step left it, as after an undo of what was deleted so far, is the user's
    // again: deleting it once more would take back the undo.
    if (!replacement->isAsLeft(*arrangement))
    {
        stopFileAnalysis();
        return false;
    }

    // After a restore the detection arrangement is another one, whose clips the first batch deletes.
    return replacement->deleteUntil(*arrangement, deadline, *take);
}

void AudioAnalyser::chordsDetected(Batch batch, const MusicTheory::ChordList& chords)
{
    const auto arrangement = targetArrangement.lock();

    if (arrangement == nullptr)
        return;

    // A row that is no longer as the file's last batch left it, as after an undo of the file or an edit of the row, is
    // the user's again: the rest of the file would fall in among what came back.
    if (batch == Batch::laterOfFile
        && DetectionTrack::getLastClipUid(*arrangement) != fileLastClip.value_or(Sequencer::noUid))
    {
        stopFileAnalysis();
        return;
    }

    // Live chords stay out of a row that a MIDI file's chords are going into.
    if (batch == Batch::live && isRowTakenByAFile && isRowTakenByAFile())
        return;

    continueTake(batch);

    // What the user does meanwhile stays out of the take, whose writes are told apart here.
    const Sequencer::UndoManager::ResumableTransaction::Scope takesOwnWrites(*take);

    // A long file arrives in several batches, of which only the first replaces the previous detection: whatever of it
    // is left, which is nothing once the steps before it have cleared the row.
    if (batch == Batch::firstOfFile)
    {
        replacement.reset();
        DetectionTrack::deleteAllClips(*arrangement, Sequencer::ActionContext::userEdit());
    }

    for (const auto& chord : chords)
        if (const auto uid = DetectionTrack::appendChord(*arrangement, chord, DetectionTrack::toTicks(chordLength));
            batch != Batch::live)
            fileLastClip = uid;
}

void AudioAnalyser::analysisFinished()
{
    // Its end comes a step after its last batch: a row that is no longer as that left it is the user's again, and not
    // the file's detection.
    const auto arrangement = targetArrangement.lock();
    const auto isTheFilesRow =
        !fileLastClip || arrangement == nullptr || DetectionTrack::getLastClipUid(*arrangement) == *fileLastClip;
    fileLastClip.reset();
    replacement.reset();

    if (!isLiveTake)
        take.reset();

    if (isTheFilesRow && onAnalysisFinished)
        onAnalysisFinished();
}

void AudioAnalyser::liveDetectionSwitched()
{
    if (isLiveTake)
        take.reset();
}
} // namespace Orvanta::Core::Analyser::Impl
