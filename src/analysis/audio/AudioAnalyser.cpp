#include "analysis/audio/AudioAnalyser.h"

#include "analysis/audio/AnalysisEngine.h"
#include "analysis/audio/FileAnalysis.h"

namespace Orvanta::Core
{
using namespace AudioAnalysis;

namespace
{
constexpr int deliveryIntervalMs = 100;
constexpr int stopTimeoutMs = 5000;
constexpr int untilNotified = -1;
} // namespace

AudioAnalyser::AudioAnalyser()
    : liveEngine(std::make_unique<AnalysisEngine>(SilenceGate::Threshold::fixed)),
      fileEngine(std::make_unique<AnalysisEngine>(SilenceGate::Threshold::adaptive)),
      samplesPerWake(static_cast<int>(hopSize))
{
}

AudioAnalyser::~AudioAnalyser()
{
    stopTimer();
    batchEnd.cancelPendingUpdate();
    thread.stopThread(stopTimeoutMs);
}

void AudioAnalyser::setSampleRate(double sampleRate)
{
    if (liveEngine->setSampleRate(sampleRate))
        samplesPerWake = std::max(1, juce::roundToInt(static_cast<double>(hopSize) * sampleRate / analysisSampleRate));
}

void AudioAnalyser::setLiveDetectionEnabled(bool shouldBeEnabled)
{
    if (std::exchange(liveDetectionWanted, shouldBeEnabled) == shouldBeEnabled)
        return;

    liveEngine->drainChords();
    liveRequest = shouldBeEnabled ? LiveRequest::on : LiveRequest::off;
    liveDetectionSwitched();

    // Started here, so that the audio thread never has to.
    if (shouldBeEnabled)
    {
        wakeAnalysisThread();
        startDelivering();
    }
}

void AudioAnalyser::pushLiveAudio(const juce::AudioBuffer<float>& block)
{
    if (const auto request = liveRequest.exchange(LiveRequest::none); request != LiveRequest::none)
    {
        liveDetectionEnabled = request == LiveRequest::on;
        liveEngine->requestReset();
    }

    if (liveDetectionEnabled && fileState != FileState::requested && block.getNumChannels() > 0)
    {
        liveEngine->push({ block.getReadPointer(0), static_cast<std::size_t>(block.getNumSamples()) });

        // Waking the thread costs more than analysing a block, and until a frame is complete there is little to do.
        // The delivery of chords takes in the rest of a stream that stops short of a frame.
        if (liveEngine->getNumWaitingSamples() >= samplesPerWake)
            thread.notify();
    }
}

bool AudioAnalyser::isLiveAudioWaiting() const
{
    return liveEngine->hasWaitingInput();
}

void AudioAnalyser::requestFileAnalysis(const juce::File& file)
{
    if (fileState != FileState::idle)
        return;

    requestedFile = file;
    nextFileBatch = Batch::firstOfFile;
    fileState = FileState::requested;
    wakeAnalysisThread();
    startDelivering();
}

void AudioAnalyser::startDelivering()
{
    if (!isTimerRunning())
        startTimer(deliveryIntervalMs);
}

void AudioAnalyser::deliverRestSoon(bool afterBatch)
{
    // A while after the messages that this batch's changes posted have run, so that those that come meanwhile, the
    // user's among them, have their turn first. A batch posted at once would run before them, in the same pass of the
    // message loop, and so would a timer's call that came during that pass.
    if (afterBatch)
    {
        nextBatchNotBefore = std::chrono::steady_clock::time_point::max();
        batchEnd.triggerAsyncUpdate();
    }

    startTimer(static_cast<int>(deliveryBudget.count()));
}

void AudioAnalyser::wakeAnalysisThread()
{
    if (!thread.isThreadRunning())
        thread.startThread();

    thread.notify();
}

void AudioAnalyser::run()
{
    const juce::ScopedNoDenormals noDenormals;

    while (!thread.threadShouldExit())
    {
        if (fileState == FileState::requested)
            processFileRequest();

        if (!liveEngine->step())
            thread.wait(untilNotified);
    }
}

void AudioAnalyser::processFileRequest()
{
    try
    {
        analyseFile(requestedFile, *fileEngine, [this] { return thread.threadShouldExit(); });
    }
    catch (const std::exception&)
    {
        // A damaged header can make a reader ask for more memory than there is. The file ends where it failed.
    }

    liveEngine->reset();
    fileState = FileState::finished;
}

void AudioAnalyser::timerCallback()
{
    deliverChords();
}

void AudioAnalyser::deliverChords()
{
    // Read before draining, so that no chord of the file can come after the notice of its end.
    const auto fileHasFinished = fileState == FileState::finished;

    for (auto& chord : fileEngine->drainChords())
        fileChordsToDeliver.push_back(std::move(chord));

    const auto deliversFileChords = !fileChordsToDeliver.empty();
    const auto isBatchDue = std::chrono::steady_clock::now() >= nextBatchNotBefore;

    if (isBatchDue)
        deliverFileChords();

    // What follows the end, saving and the key of all the file's chords, comes in a step after the last batch's.
    const auto isEndDue = isBatchDue && !deliversFileChords;

    if (fileHasFinished && fileChordsToDeliver.empty() && isEndDue)
    {
        fileState = FileState::idle;
        analysisFinished();
    }

    const auto liveChords = liveEngine->drainChords();

    if (liveEngine->hasWaitingInput())
        thread.notify();

    if (!liveChords.empty() && !deliversFileChords)
        chordsDetected(Batch::live, liveChords);

    if (!fileChordsToDeliver.empty() || fileState == FileState::finished)
    {
        deliverRestSoon(isBatchDue);
        return;
    }

    if (getTimerInterval() != deliveryIntervalMs)
        startTimer(deliveryIntervalMs);

    // With nothing to analyse the delivery sleeps, until detection is switched on or a file is asked for.
    if (!liveDetectionWanted && fileState == FileState::idle && !deliversFileChords && liveChords.empty()
        && !liveEngine->hasWaitingInput())
        stopTimer();
}

void AudioAnalyser::deliverFileChords()
{
    if (fileChordsToDeliver.empty())
        return;

    // A step that clears for the file has had its share of the budget.
    if (nextFileBatch == Batch::firstOfFile && !clearBeforeFile(std::chrono::steady_clock::now() + deliveryBudget))
        return;

    const auto count = std::min(fileChordsPerStep, fileChordsToDeliver.size());
    const auto end = fileChordsToDeliver.begin() + static_cast<std::ptrdiff_t>(count);
    const MusicTheory::ChordList chords(fileChordsToDeliver.begin(), end);
    fileChordsToDeliver.erase(fileChordsToDeliver.begin(), end);

    const auto start = std::chrono::steady_clock::now();
    chordsDetected(std::exchange(nextFileBatch, Batch::laterOfFile), chords);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    // As many as the budget holds at the pace of this step, and at most twice as many, so that one quick step does not
    // make the next a long one.
    const auto fitting = std::chrono::duration<double>(deliveryBudget).count() / std::max(took.count(), 1e-6)
                         * static_cast<double>(count);
    fileChordsPerStep = std::clamp(static_cast<std::size_t>(fitting), std::size_t { 1 }, 2 * count);
}
} // namespace Orvanta::Core
