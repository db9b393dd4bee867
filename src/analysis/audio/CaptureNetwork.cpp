/*
 * Moves a stream from a ring buffer through the resampler into uncutSamples, from which
 * overlapping frames are cut. Each runCaptureStep() takes at most one block, so a caller repeats
 * it while unread samples remain.
 */
#include "analysis/audio/CaptureNetwork.h"

#include <numeric>

namespace Orvanta::Core::AudioAnalysis
{
namespace
{
// About a million samples, some 22 seconds of audio at 48 kHz.
constexpr int ringCapacity = 1 << 20;

float meanSquare(const AudioFrame& frame)
{
    return std::transform_reduce(frame.begin(), frame.end(), frame.begin(), 0.0f) / frameSize;
}
} // namespace

CaptureNetwork::CaptureNetwork() : ringBufferInput(ringCapacity, RingBufferInput::Memory::atFirstAdd)
{
    reset();
}

bool CaptureNetwork::setSampleRate(double sampleRate)
{
    // What was already resampled stays in uncutSamples until reset().
    ringBufferInput.reset();
    return resampler.setInputSampleRate(sampleRate);
}

std::size_t CaptureNetwork::runCaptureStep(std::deque<AudioFrame>& frames)
{
    if (!hasUnreadSamples())
        return 0;

    std::array<float, samplesPerStep> block;
    const auto taken = ringBufferInput.take(block);
    resampler.process(taken, uncutSamples);
    cutFrames(frames);

    // Rewinding leaves most of the ring's memory untouched for as long as the analysis keeps up.
    if (ringBufferInput.isEmpty())
        ringBufferInput.reset();

    return taken.size();
}

void CaptureNetwork::cutFrames(std::deque<AudioFrame>& frames)
{
    while (uncutSamples.size() >= frameSize)
    {
        auto& frame = frames.emplace_back();
        std::copy_n(uncutSamples.begin(), frameSize, frame.begin());
        // Only a hop is removed, so the rest of this frame begins the next one. Less than a frame
        // is left when the loop ends.
        uncutSamples.erase(uncutSamples.begin(), uncutSamples.begin() + hopSize);
        latestPower = meanSquare(frame);
    }
}

void CaptureNetwork::reset()
{
    ringBufferInput.reset();
    resampler.reset();
    latestPower.reset();

    // The first frame is centred on the first sample.
    uncutSamples.assign(frameSize / 2, 0.0f);
}
} // namespace Orvanta::Core::AudioAnalysis
