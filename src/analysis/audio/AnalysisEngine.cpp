#include "analysis/audio/AnalysisEngine.h"

namespace Orvanta::Core::AudioAnalysis
{
namespace
{
constexpr int inputFifoCapacity = 65535;
} // namespace

AnalysisEngine::AnalysisEngine(SilenceGate::Threshold silenceThreshold)
    : inputFifo(inputFifoCapacity, RingBufferInput::Memory::atOnce), silenceGate(silenceThreshold)
{
}

bool AnalysisEngine::setSampleRate(double sampleRate)
{
    const std::scoped_lock guard(lock);
    resetDecision();
    ready = captureNetwork.setSampleRate(sampleRate);
    return ready;
}

bool AnalysisEngine::step()
{
    const std::scoped_lock guard(lock);

    if (needsReset.exchange(false))
        resetDecision();

    feed();

    // A check stands for a step's worth of new samples, however small the blocks that bring them: else one silent
    // frame would close the gate at once.
    samplesSinceCheck += captureNetwork.runCaptureStep(capturedFrames);
    const auto isCheckDue = samplesSinceCheck >= static_cast<std::size_t>(samplesPerStep);

    if (isCheckDue)
        samplesSinceCheck -= static_cast<std::size_t>(samplesPerStep);

    const auto silent = isCheckDue ? checkSilence() : silenceGate.isSilent(captureNetwork.getLatestPower());

    // Frames wait out a silence: they are analysed if the sound returns, and dropped if the gate closes.
    if (silent)
        return captureNetwork.hasUnreadSamples();

    runChromaStep();
    return captureNetwork.hasUnreadSamples() || !capturedFrames.empty();
}

void AnalysisEngine::emitCurrentChord()
{
    const std::scoped_lock guard(lock);
    deliver(decision.emitCurrentChord());
}

void AnalysisEngine::reset()
{
    const std::scoped_lock guard(lock);

    // The input queue can only be emptied by reading it, since its writer may be at work.
    feed();
    captureNetwork.reset();
    resetDecision();
}

MusicTheory::ChordList AnalysisEngine::drainChords()
{
    MusicTheory::ChordList chords;
    const std::scoped_lock guard(chordsLock);
    chords.swap(waitingChords);
    return chords;
}

bool AnalysisEngine::hasWaitingChords() const
{
    const std::scoped_lock guard(chordsLock);
    return !waitingChords.empty();
}

void AnalysisEngine::feed()
{
    std::array<float, samplesPerStep> scratch;

    while (!inputFifo.isEmpty())
    {
        const auto samples = inputFifo.take(scratch);
        std::ranges::replace_if(
            samples, [](float sample) { return !std::isfinite(sample); }, 0.0f);

        if (ready)
            captureNetwork.add(samples);
    }
}

bool AnalysisEngine::checkSilence()
{
    const auto silent = silenceGate.checkSilence(captureNetwork.getLatestPower());

    if (silenceGate.isClosed())
    {
        deliver(decision.emitCurrentChord());
        resetDecision();
    }

    return silent;
}

void AnalysisEngine::runChromaStep()
{
    if (capturedFrames.empty())
        return;

    deliver(decision.addFrame(chromaNetwork.computeChroma(capturedFrames.front())));
    capturedFrames.pop_front();
}

void AnalysisEngine::resetDecision()
{
    capturedFrames.clear();
    samplesSinceCheck = 0;
    silenceGate.reset();
    decision.reset();
}

void AnalysisEngine::deliver(MusicTheory::ChordPtr chord)
{
    if (chord == nullptr)
        return;

    const std::scoped_lock guard(chordsLock);
    waitingChords.push_back(std::move(chord));
}
} // namespace Orvanta::Core::AudioAnalysis
