#pragma once

#include "analysis/audio/AudioAnalyser.h"

#include <functional>
#include <memory>

namespace Orvanta::Core::Sequencer
{
class Arrangement;
}

namespace Orvanta::Core::Analyser::Impl
{
/** Writes the chords heard onto the master track of the detection arrangement, each as long as the chord length and
    after the last clip. A file's chords replace what was there; live ones are added. Message thread, as its base. */
class AudioAnalyser final : public Core::AudioAnalyser
{
public:
    /** Held weakly. */
    void setTargetArrangement(const std::shared_ptr<Sequencer::Arrangement>& arrangement);

    /** In quarter notes. */
    void setChordLength(float quarterNotes) { chordLength = quarterNotes; }

    /** Called when a file analysis has ended, also one that found nothing. */
    void setOnAnalysisFinished(std::function<void()> callback) { onAnalysisFinished = std::move(callback); }

    /** Ignored while another file is being analysed. */
    void analyseFile(const juce::File& file);

    bool isAnalysingFile() const { return analysingFile; }

private:
    void chordsDetected(Batch batch, const MusicTheory::ChordList& chords) override;
    void analysisFinished() override;

    std::weak_ptr<Sequencer::Arrangement> targetArrangement;
    std::atomic<float> chordLength { 4.0f };
    std::function<void()> onAnalysisFinished;
    bool analysingFile = false;
};
} // namespace Orvanta::Core::Analyser::Impl
