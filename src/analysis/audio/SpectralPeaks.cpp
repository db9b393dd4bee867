/*
 * Walks a magnitude spectrum upwards once, turning rises followed by falls into peaks, whose
 * frequency and height are refined between bins unless the top is flat.
 */
#include "analysis/audio/SpectralPeaks.h"

#include "analysis/audio/Frames.h"

#include <cmath>

namespace Orvanta::Core::AudioAnalysis
{
namespace
{
constexpr double hertzPerBin = analysisSampleRate / frameSize;

/** The top of the parabola through a bin and its neighbours. */
SpectralPeak interpolatePeak(std::span<const float> magnitudes, std::size_t bin)
{
    const double left = magnitudes[bin - 1], middle = magnitudes[bin], right = magnitudes[bin + 1];
    // The denominator is below zero, since the middle is above both neighbours here. Magnitudes 1,
    // 3, 2 give an offset of 1/6 bin and a height of about 3.04.
    const auto offset = 0.5 * (left - right) / (left - 2.0 * middle + right);
    return { (static_cast<double>(bin) + offset) * hertzPerBin, middle - 0.25 * (left - right) * offset };
}
} // namespace

std::vector<SpectralPeak> findSpectralPeaks(std::span<const float> magnitudes, double maxFrequency,
                                            std::size_t maxPeaks)
{
    // A bin is about 10.77 Hz wide, so the search starts at bin 3, near 32.3 Hz.
    const auto firstBin = static_cast<std::size_t>(std::ceil(lowestPeakFrequency / hertzPerBin));
    std::vector<SpectralPeak> peaks;

    if (magnitudes[firstBin] > magnitudes[firstBin + 1])
        peaks.push_back({ static_cast<double>(firstBin) * hertzPerBin, magnitudes[firstBin] });

    for (auto bin = firstBin + 1; bin + 1 < magnitudes.size() && peaks.size() < maxPeaks; ++bin)
    {
        if (!(magnitudes[bin] > magnitudes[bin - 1]))
            continue;

        const auto top = bin;

        while (bin + 1 < magnitudes.size() && magnitudes[bin + 1] == magnitudes[top])
            ++bin;

        // A run of equal bins that reaches the end of the spectrum or rises again is no peak; bin
        // is already at its last member, so the loop resumes after it.
        if (bin + 1 == magnitudes.size() || magnitudes[bin + 1] > magnitudes[top])
            continue;

        // A parabola through a flat top would put it beside its centre, and above its bins.
        const auto peak = bin == top
                              ? interpolatePeak(magnitudes, top)
                              : SpectralPeak { 0.5 * static_cast<double>(top + bin) * hertzPerBin, magnitudes[top] };

        if (peak.frequency > maxFrequency)
            break;

        peaks.push_back(peak);
    }

    return peaks;
}
} // namespace Orvanta::Core::AudioAnalysis
