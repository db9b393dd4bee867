/*
 * Judges a finished recording by its loudness and by its tuning. Loudness comes from a sliding
 * window over the filtered signal, tuning from the spectrum around the harmonics where the take's
 * note should have them. Both take the two channels together and leave the audio unchanged.
 */
#include "Measurements.h"

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace Orvanta::SoundBanks
{
namespace
{
constexpr int fftOrder = 17;
constexpr int fftSize = 1 << fftOrder;

/** A held note is judged by all of it; a dying one by its first cycles, where it is loud. */
int framesThatSetThePitch(const Take& take)
{
    // At 100 Hz this asks for 1.2 seconds, at 440 Hz the lower limit of 0.5 applies, and at 55 Hz
    // the upper limit of 2.
    constexpr double cycles = 120.0;
    const auto wanted = take.loop ? take.length : framesIn(std::clamp(cycles / take.frequency(), 0.5, 2.0));
    return std::min({ wanted, take.length, fftSize });
}

std::vector<float> magnitudeSpectrum(const Audio& audio, int length)
{
    // The transform works in place and needs twice its size. Frames past the length stay zero, so
    // the bins lie 44100 / 131072, or about 0.34 Hz, apart however short the sound is.
    std::vector<float> bins(2 * fftSize);
    juce::FloatVectorOperations::add(bins.data(), audio.getReadPointer(left), audio.getReadPointer(right), length);

    using Window = juce::dsp::WindowingFunction<float>;
    Window(static_cast<size_t>(length), Window::hann)
        .multiplyWithWindowingTable(bins.data(), static_cast<size_t>(length));

    juce::dsp::FFT(fftOrder).performFrequencyOnlyForwardTransform(bins.data(), true);
    return bins;
}
} // namespace

double measureLoudness(const Audio& audio)
{
    constexpr double momentSeconds = 0.4;
    constexpr double trebleHz = 1500.0;
    constexpr double trebleGain = 1.58;

    const auto shelf = juce::dsp::IIR::Coefficients<double>::makeHighShelf(sampleRate, trebleHz, 0.707, trebleGain);
    std::vector<double> power(static_cast<size_t>(audio.getNumSamples()));

    for (const auto channel : { left, right })
    {
        // A filter remembers past samples, so each channel starts with a fresh one.
        juce::dsp::IIR::Filter<double> ear(shelf);
        const auto* values = audio.getReadPointer(channel);

        for (size_t frame = 0; frame < power.size(); ++frame)
            power[frame] += juce::square(ear.processSample(values[frame])) / double { channelCount };
    }

    const auto window = static_cast<size_t>(framesIn(momentSeconds));
    double energy = 0.0;
    double greatestEnergy = 0.0;

    for (size_t frame = 0; frame < power.size(); ++frame)
    {
        // Keeps the sum of the last 17640 frames: frame 17640 comes in as frame 0 drops out.
        energy += power[frame] - (frame >= window ? power[frame - window] : 0.0);
        greatestEnergy = std::max(greatestEnergy, energy);
    }

    // Divides by the whole window even for shorter audio, so a steady sound of 0.1 seconds
    // measures half its level.
    return std::sqrt(greatestEnergy / static_cast<double>(window));
}

double measureDetuning(const Audio& audio, const Take& take)
{
    constexpr int harmonics = 10;
    constexpr double searchCents = 70.0;
    constexpr double hzPerBin = sampleRate / fftSize;

    const auto spectrum = magnitudeSpectrum(audio, framesThatSetThePitch(take));
    double weightedCents = 0.0;
    double totalWeight = 0.0;

    // The centre of gravity rather than the highest peak: the players of an ensemble are spread around their pitch.
    for (int harmonic = 1; harmonic <= harmonics; ++harmonic)
    {
        // For the first harmonic of 440 Hz the centre is bin 1307.7 and the search covers bins
        // 1256 to 1361. Harmonics that lie wholly above half the sample rate get an empty range.
        const auto centreBin = take.frequency() * harmonic / hzPerBin;
        const auto firstBin = static_cast<int>(std::ceil(centreBin / ratioOfCents(searchCents)));
        const auto lastBin = std::min(static_cast<int>(centreBin * ratioOfCents(searchCents)), fftSize / 2);

        for (auto bin = firstBin; bin <= lastBin; ++bin)
        {
            const auto weight = juce::square(static_cast<double>(spectrum[static_cast<size_t>(bin)]));
            weightedCents += weight * 1200.0 * std::log2(bin / centreBin);
            totalWeight += weight;
        }
    }

    // Silence has no weight and counts as in tune, which avoids a division by zero.
    return totalWeight > 0.0 ? weightedCents / totalWeight : 0.0;
}
} // namespace Orvanta::SoundBanks
