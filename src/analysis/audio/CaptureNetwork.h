#pragma once

#include "analysis/audio/Frames.h"
#include "analysis/audio/Resampler.h"
#include "analysis/audio/RingBufferInput.h"

#include <deque>
#include <optional>

namespace Orvanta::Core::AudioAnalysis
{
/** Resamples a mono stream, cuts it into overlapping frames and measures their power. One thread at a time. */
class CaptureNetwork final
{
public:
    CaptureNetwork();

    /** Drops the unread samples. False for a rate that cannot be converted. */
    [[nodiscard]] bool setSampleRate(double sampleRate);

    void add(std::span<const float> samples) { ringBufferInput.add(samples); }
    bool hasUnreadSamples() const { return !ringBufferInput.isEmpty(); }

    /** Reads up to samplesPerStep samples and appends each frame that they complete. Returns how many it read. */
    std::size_t runCaptureStep(std::deque<AudioFrame>& frames);

    /** The mean square of the latest frame; nothing before the first. */
    std::optional<float> getLatestPower() const { return latestPower; }

    void reset();

private:
    void cutFrames(std::deque<AudioFrame>& frames);

    RingBufferInput ringBufferInput;
    Resampler resampler;
    std::vector<float> uncutSamples;
    std::optional<float> latestPower;
};
} // namespace Orvanta::Core::AudioAnalysis
