#include "analysis/audio/ChromaNetwork.h"

#include "analysis/audio/SpectralPeaks.h"

#include <numbers>
#include <numeric>
#include <span>

namespace Orvanta::Core::AudioAnalysis
{
namespace
{
using std::numbers::pi;

constexpr double tuningFrequency = 440.0;

/** Peaks below a band's lowest frequency count towards its maxPeaks, but not towards its chroma. */
struct Band
{
    double minFrequency;
    double maxFrequency;
    std::size_t maxPeaks;
};

constexpr Band trebleBand { .minFrequency = 110.0, .maxFrequency = 1760.0, .maxPeaks = 48 };
constexpr Band bassBand { .minFrequency = lowestPeakFrequency, .maxFrequency = 227.0, .maxPeaks = 32 };

/** The 92 dB Blackman-Harris window, scaled so that a sine's peak has the sine's amplitude. */
AudioFrame makeWindow()
{
    using Windowing = juce::dsp::WindowingFunction<float>;

    AudioFrame window;
    Windowing::fillWindowingTables(window.data(), window.size(), Windowing::blackmanHarris, false);
    const auto scale = 2.0 / std::accumulate(window.begin(), window.end(), 0.0);
    juce::FloatVectorOperations::multiply(window.data(), static_cast<float>(scale), window.size());
    return window;
}

/** Each peak gives its energy to the nearest semitone, and the less of it the further it is out of tune. */
ChromaFrame computePitchClassProfile(std::span<const float> magnitudes, const Band& band)
{
    ChromaFrame chroma {};

    for (const auto& [frequency, magnitude] : findSpectralPeaks(magnitudes, band.maxFrequency, band.maxPeaks))
    {
        if (frequency >= band.minFrequency)
        {
            const auto pitch = MusicTheory::semitonesPerOctave * std::log2(frequency / tuningFrequency);
            const auto semitone = juce::roundToInt(pitch);
            chroma[MusicTheory::pitchClassIndex(semitone)] +=
                static_cast<float>(juce::square(magnitude * std::cos(pi * (pitch - semitone))));
        }
    }

    if (const auto strongest = std::ranges::max(chroma); strongest > 0.0f)
        for (auto& value : chroma)
            value /= strongest;

    return chroma;
}

/** Pushes strong pitch classes towards 1 and weak ones towards 0. */
ChromaFrame withContrast(ChromaFrame chroma)
{
    constexpr float knee = 0.6f;

    for (auto& value : chroma)
    {
        value = juce::square(std::sin(juce::MathConstants<float>::halfPi * value));

        if (value < knee)
            value *= juce::square(value / knee);
    }

    return chroma;
}
} // namespace

Chroma ChromaNetwork::computeChroma(const AudioFrame& frame)
{
    computeSpectrum(frame);
    return { .treble = computePitchClassProfile(magnitudes, trebleBand),
             .bass = withContrast(computePitchClassProfile(magnitudes, bassBand)) };
}

void ChromaNetwork::computeSpectrum(const AudioFrame& frame)
{
    static const auto window = makeWindow();

    juce::FloatVectorOperations::multiply(transform.data(), frame.data(), window.data(), frameSize);
    fft.performRealOnlyForwardTransform(transform.data(), true);

    for (std::size_t bin = 0; bin < magnitudes.size(); ++bin)
        magnitudes[bin] = std::sqrt(juce::square(transform[2 * bin]) + juce::square(transform[2 * bin + 1]));
}
} // namespace Orvanta::Core::AudioAnalysis
