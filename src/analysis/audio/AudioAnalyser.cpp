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

bool AudioAnalyser::hasLiveChordsWaiting() const
{
    return liveEngine->hasWaitingChords();
}

void AudioAnalyser::requestFileAnalysis(const juce::File& file)
{
    if (isFileAbandoned)
    {
        if (!fileAfterAbandoned)
            fileAfterAbandoned = file;

        return;
    }

    if (fileState != FileState::idle)
        return;

    requestedFile = file;
    nextFileBatch = Batch::firstOfFile;
    filePace.restart();

    // Asked for before the thread is woken, which may look for it at once. Without the thread the file would wait for
    // good, and every file after it: it ends as one that could not be read, and the next request tries the thread
    // again.
    fileState = FileState::requested;

    if (!wakeAnalysisThread())
        fileState = FileState::finished;

    startDelivering();
}

void AudioAnalyser::abandonFileAnalysis()
{
    // A file asked for since the last was abandoned would go into what replaces the song it was asked for in.
    fileAfterAbandoned.reset();

    if (fileState == FileState::idle)
        return;

    isFileAbandoned = true;
    fileChordsToDeliver.clear();
    letGoOfAbandonedFile();
}

void AudioAnalyser::letGoOfAbandonedFile()
{
    // Read before draining, so that no chord of the file is left behind for the next one.
    const auto hasStopped = fileState == FileState::finished;
    fileEngine->drainChords();

    if (!hasStopped)
        return;

    fileState = FileState::idle;
    isFileAbandoned = false;

    if (fileAfterAbandoned)
        requestFileAnalysis(*std::exchange(fileAfterAbandoned, std::nullopt));
}

void AudioAnalyser::startDelivering()
{
    if (!isTimerRunning())
        startTimer(deliveryIntervalMs);
}

void AudioAnalyser::deliverRestSoon(bool afterBatch)
{
    if (afterBatch)
        filePace.waitAfterStep();

    startTimer(static_cast<int>(deliveryBudget.count()));
}

bool AudioAnalyser::wakeAnalysisThread()
{
    if (!thread.isThreadRunning() && !startAnalysisThread(thread))
        return false;

    thread.notify();
    return true;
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
        analyseFile(requestedFile, *fileEngine, [this] { return thread.threadShouldExit() || isFileAbandoned; });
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
    if (isFileAbandoned)
        letGoOfAbandonedFile();

    // Read before draining, so that no chord of the file can come after the notice of its end.
    const auto fileHasFinished = fileState == FileState::finished;

    // What the analysis thread finds of an abandoned file before it stops goes nowhere.
    if (!isFileAbandoned)
        for (auto& chord : fileEngine->drainChords())
            fileChordsToDeliver.push_back(std::move(chord));

    const auto hasFileChordsToDeliver = !fileChordsToDeliver.empty();
    const auto isBatchDue = filePace.isStepDue();
    if (isBatchDue)
        deliverFileChords();

    // What follows the end, saving and the key of all the file's chords, comes in a step after the last batch's.
    const auto isEndDue = isBatchDue && !hasFileChordsToDeliver;

    if (fileHasFinished && fileChordsToDeliver.empty() && isEndDue)
    {
        fileState = FileState::idle;
        analysisFinished();

        // The save that the end began is a step's worth, which the next piece of long work waits for.
        filePace.waitAfterStep();
    }

    const auto liveChords = liveEngine->drainChords();

    // Also starts the thread that the system refused when live detection was switched on.
    if (liveEngine->hasWaitingInput())
        wakeAnalysisThread();

    // Live chords met while a file's chords are handed over would fall among them and split the file's take: they are
    // dropped until its end, which comes a step after its last batch.
    if (!liveChords.empty() && !hasFileChordsToDeliver && fileState != FileState::finished)
        chordsDetected(Batch::live, liveChords);

    if (!fileChordsToDeliver.empty() || fileState == FileState::finished || isFileAbandoned)
    {
        deliverRestSoon(isBatchDue);
        return;
    }

    if (getTimerInterval() != deliveryIntervalMs)
        startTimer(deliveryIntervalMs);

    // With nothing to analyse the delivery sleeps, until detection is switched on or a file is asked for.
    if (!liveDetectionWanted && fileState == FileState::idle && !hasFileChordsToDeliver && liveChords.empty()
        && !liveEngine->hasWaitingInput())
        stopTimer();
}

void AudioAnalyser::deliverFileChords()
{
    if (fileChordsToDeliver.empty())
        return;

    // A step that clears the row for the file has had its share of the budget.
    if (nextFileBatch == Batch::firstOfFile
        && !clearBeforeFile(std::chrono::steady_clock::now() + DeliveryPace::clearingBudget))
        return;

    filePace.deliver(fileChordsToDeliver.size(),
                     [this](std::size_t count, auto)
                     {
                         const auto end = fileChordsToDeliver.begin() + static_cast<std::ptrdiff_t>(count);
                         const MusicTheory::ChordList chords(fileChordsToDeliver.begin(), end);
                         fileChordsToDeliver.erase(fileChordsToDeliver.begin(), end);
                         chordsDetected(std::exchange(nextFileBatch, Batch::laterOfFile), chords);
                         return count;
                     });
}
} // namespace Orvanta::Core
