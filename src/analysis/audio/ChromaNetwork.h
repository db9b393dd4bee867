#pragma once

#include "analysis/audio/Frames.h"

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace Orvanta::Core::AudioAnalysis
{
/** Measures the pitch classes of a frame, from the peaks of its spectrum. One thread at a time. */
class ChromaNetwork final
{
public:
    Chroma computeChroma(const AudioFrame& frame);

private:
    void computeSpectrum(const AudioFrame& frame);

    juce::dsp::FFT fft { frameOrder };
    std::vector<float> transform = std::vector<float>(2 * frameSize);
    std::vector<float> magnitudes = std::vector<float>(frameSize / 2 + 1);
};
} // namespace Orvanta::Core::AudioAnalysis
