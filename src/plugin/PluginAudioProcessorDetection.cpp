#include "plugin/PluginAudioProcessor.h"

#include "analysis/detection/AudioAnalyser.h"
#include "analysis/detection/AutoDetectMode.h"
#include "analysis/detection/DetectionChordSetManager.h"
#include "analysis/midi/MidiAnalyser.h"
#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "plugin/DataFolders.h"
#include "plugin/parameters/ProcessorParameters.h"

namespace Orvanta::Plugin
{
namespace Ids = ParameterIds;

namespace
{
/** The choices of "rec_modes". */
enum class RecordingMode
{
    detectMidi = 0,
    detectAudio = 1
};

bool isOn(float value)
{
    return value > 0.5f;
}
} // namespace

void PluginAudioProcessor::connectAnalysers()
{
    // A long file's set is written while the program goes on.
    const auto saveDetection = [this]
    {
        detectionChordSets->saveCurrentDetectionInBackground();
        requestAnalyseDetection();
    };

    midiAnalyser->onMidiFileAnalysed = saveDetection;
    audioAnalyser->setOnAnalysisFinished(saveDetection);

    // One row: a file's chords keep the other's live chords out while they come in.
    midiAnalyser->isRowTakenByAFile = [this] { return audioAnalyser->isAnalysingFile(); };
    audioAnalyser->isRowTakenByAFile = [this] { return midiAnalyser->isAnalysingFile(); };
}

void PluginAudioProcessor::createDetectionJumpTable(ProcessorParameters& own)
{
    const auto applyAudioDetection = deferredHandlers.add(
        [this](float)
        {
            const auto isRecording = parameters->isOn(Ids::detectRecording);
            const auto mode = static_cast<RecordingMode>(parameters->getInt(Ids::recordingModes));
            audioAnalyser->setLiveDetectionEnabled(isRecording && mode == RecordingMode::detectAudio);

            // A take has ended: its chords tell the key, even where the next one has begun before this could run.
            if (detectionTakeEnded.exchange(false) && autoDetect != nullptr)
                autoDetect->requestUpdate();
        });

    own.setHandler(Ids::detectRecording,
                   [this, applyAudioDetection](float value)
                   {
                       // The first block runs this with the "off" that the processor starts with, or that a song
                       // was saved with: no take has ended, and the key chosen or restored stays.
                       if (detectionTakeRunning.exchange(isOn(value)) && !isOn(value))
                           detectionTakeEnded = true;

                       const auto mode = static_cast<RecordingMode>(parameters->getInt(Ids::recordingModes));
                       midiAnalyser->setRecordingState(isOn(value) && mode == RecordingMode::detectMidi);
                       applyAudioDetection(value);
                   });
}

void PluginAudioProcessor::createAutoDetectMode()
{
    autoDetect = std::make_unique<Suggest::AutoDetectMode>(arrangements.analyse, *browse, *undoManager);

    constexpr auto automatic = false, triggerNow = false;
    autoDetect->setMode(automatic, triggerNow);
}

void PluginAudioProcessor::createDetectionChordSets()
{
    detectionChordSets = std::make_unique<DetectionChordSetManager>(DetectionChordSetManager::Services {
        .undoManager = *undoManager,
        .chordSets = *chordSets,
        .parameters = *parameters,
        .getAnalyseArrangement = [this] { return getAnalyseArrangement(); },
        .getDetectionFolder = [] { return getDetectionFolder(); },
        .requestAnalyseDetection = [this] { requestAnalyseDetection(); },
        .showWarning = [this](const auto& title, const auto& message) { showWarning(title, message); },
        .isDetectingAFile = [this] { return isDetectingAFile(); },
    });

    detectionChordSets->reattachToArrangement();
}

void PluginAudioProcessor::connectAnalysersToArrangements()
{
    midiAnalyser->setArrangement(arrangements.analyse);
    audioAnalyser->setTargetArrangement(arrangements.analyse);

    if (detectionChordSets != nullptr)
        detectionChordSets->reattachToArrangement();
}

bool PluginAudioProcessor::isDetectingAFile() const
{
    // A file that waits for the last one's detection to be written is as good as begun.
    return audioAnalyser->isAnalysingFile() || midiAnalyser->isAnalysingFile()
           || (detectionChordSets != nullptr && detectionChordSets->hasWorkWaitingForTheSave());
}

bool PluginAudioProcessor::detectFile(const juce::File& file, bool isMidi)
{
    if (isDetectingAFile())
        return false;

    // The file of a long detection may still be being written: the new one begins once it is, and the program does
    // not wait for it meanwhile.
    return detectionChordSets->saveCurrentDetectionThen(
        [this, file, isMidi]
        {
            if (isMidi)
                midiAnalyser->analyseMidiFile(file);
            else
                audioAnalyser->analyseFile(file);
        });
}

void PluginAudioProcessor::requestAnalyseDetection()
{
    juce::MessageManager::callAsync(
        [self = juce::WeakReference<PluginAudioProcessor>(this)]
        {
            if (self != nullptr && self->autoDetect != nullptr)
                self->autoDetect->requestUpdate();
        });
}

void PluginAudioProcessor::feedAudioAnalyser(const juce::AudioBuffer<float>& audio)
{
    const auto numInputs = std::min(getMainBusNumInputChannels(), audio.getNumChannels());
    const auto numSamples = audio.getNumSamples();

    // Prepared for the longest block, so that this does not allocate.
    analysisBuffer.setSize(1, numSamples, false, false, true);
    analysisBuffer.clear();

    if (numInputs > 0 && audioAnalyser->isLiveDetectionEnabled())
    {
        analysisBuffer.copyFrom(0, 0, audio, 0, 0, numSamples);

        if (numInputs > 1)
        {
            analysisBuffer.addFrom(0, 0, audio, 1, 0, numSamples);
            analysisBuffer.applyGain(0.5f);
        }
    }

    // Every block, since this is where a switch on or off takes effect.
    audioAnalyser->pushLiveAudio(analysisBuffer);
}
} // namespace Orvanta::Plugin
