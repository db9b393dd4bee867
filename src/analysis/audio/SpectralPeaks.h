#pragma once

#include <span>
#include <vector>

namespace Orvanta::Core::AudioAnalysis
{
/** No peak is sought below this. */
inline constexpr double lowestPeakFrequency = 27.0;

struct SpectralPeak
{
    double frequency;
    double magnitude;
};

/** The lowest peaks of a magnitude spectrum of the analysis rate, in ascending order, up to the first one above
    maxFrequency. A peak is a bin above the one before it and the one after it, at the top of the parabola through the
    three; the lowest bin searched needs only to be above the next. Neighbours of exactly one value are one peak where
    they rise and then fall: at their centre, with their value. Any thread. */
std::vector<SpectralPeak> findSpectralPeaks(std::span<const float> magnitudes, double maxFrequency,
                                            std::size_t maxPeaks);
} // namespace Orvanta::Core::AudioAnalysis
