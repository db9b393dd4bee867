#pragma once

#include <samplerate.h>

#include <memory>
#include <span>
#include <vector>

namespace Orvanta::Core::AudioAnalysis
{
/** Converts a mono stream, block by block, to the rate of the analysis, at the ratio of the two rates in single
    precision. One thread at a time. */
class Resampler final
{
public:
    Resampler();

    /** Starts a new stream. False for a rate that cannot be converted, which changes nothing. */
    [[nodiscard]] bool setInputSampleRate(double sampleRate);

    /** Appends the converted samples to the output. */
    void process(std::span<const float> input, std::vector<float>& output);

    void reset();

private:
    std::unique_ptr<SRC_STATE, decltype(&src_delete)> converter;
    double ratio = 1.0;
};
} // namespace Orvanta::Core::AudioAnalysis
