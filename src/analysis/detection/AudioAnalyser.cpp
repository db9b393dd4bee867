#include "analysis/detection/AudioAnalyser.h"

#include "analysis/detection/DetectionTrack.h"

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
    requestFileAnalysis(file);
}

void AudioAnalyser::stopFileAnalysis()
{
    abandonFileAnalysis();

    if (!isLiveTake)
        take.reset();
}

void AudioAnalyser::chordsDetected(Batch batch, const MusicTheory::ChordList& chords)
{
    const auto arrangement = targetArrangement.lock();

    if (arrangement == nullptr)
        return;

    // A file's later batches go on with its take, and live chords with the live one.
    if (const auto isLive = batch == Batch::live; !take || batch == Batch::firstOfFile || isLive != isLiveTake)
    {
        take.reset();
        take.emplace(undoManager, transactionName);
        isLiveTake = isLive;
    }

    // What the user does meanwhile stays out of the take, whose writes are told apart here.
    const Sequencer::UndoManager::ResumableTransaction::Scope takesOwnWrites(*take);

    // A long file arrives in several batches, of which only the first replaces the previous detection.
    if (batch == Batch::firstOfFile)
        DetectionTrack::deleteAllClips(*arrangement, Sequencer::ActionContext::userEdit());

    for (const auto& chord : chords)
        DetectionTrack::appendChord(*arrangement, chord, DetectionTrack::toTicks(chordLength));
}

void AudioAnalyser::analysisFinished()
{
    if (!isLiveTake)
        take.reset();

    if (onAnalysisFinished)
        onAnalysisFinished();
}

void AudioAnalyser::liveDetectionSwitched()
{
    if (isLiveTake)
        take.reset();
}
} // namespace Orvanta::Core::Analyser::Impl
