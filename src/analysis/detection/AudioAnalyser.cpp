#include "analysis/detection/AudioAnalyser.h"

#include "analysis/detection/DetectionTrack.h"

namespace Orvanta::Core::Analyser::Impl
{
namespace DetectionTrack = Analysis::DetectionTrack;

void AudioAnalyser::setTargetArrangement(const std::shared_ptr<Sequencer::Arrangement>& arrangement)
{
    targetArrangement = arrangement;
}

void AudioAnalyser::analyseFile(const juce::File& file)
{
    if (std::exchange(analysingFile, true))
        return;

    requestFileAnalysis(file);
}

void AudioAnalyser::chordsDetected(Batch batch, const MusicTheory::ChordList& chords)
{
    const auto arrangement = targetArrangement.lock();

    if (arrangement == nullptr)
        return;

    // A long file arrives in several batches, of which only the first replaces the previous detection.
    if (batch == Batch::firstOfFile)
        DetectionTrack::deleteAllClips(*arrangement, Sequencer::ActionContext::userEdit());

    for (const auto& chord : chords)
        DetectionTrack::appendChord(*arrangement, chord, DetectionTrack::toTicks(chordLength));
}

void AudioAnalyser::analysisFinished()
{
    analysingFile = false;

    if (onAnalysisFinished)
        onAnalysisFinished();
}
} // namespace Orvanta::Core::Analyser::Impl
