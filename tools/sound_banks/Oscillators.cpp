#include "Oscillators.h"

#include "Effects.h"

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace Orvanta::SoundBanks
{
namespace
{
/** Low enough that the sampler can play a sample a semitone up without folding its top harmonics back. */
constexpr double highestPartialHz = 17000.0;

/** One cycle of a wave, with only the harmonics that fit below highestPartialHz. */
class Wavetable final
{
public:
    Wavetable(double frequency, double (*amplitudeOf)(int harmonic)) : cycle(2 * size)
    {
        const auto harmonics = std::min(static_cast<int>(highestPartialHz / frequency), size / 8);

        // The transform reads pairs of a real and an imaginary part; the latter make sines.
        for (int harmonic = 1; harmonic <= harmonics; ++harmonic)
            cycle[static_cast<size_t>(2 * harmonic + 1)] = static_cast<float>(-amplitudeOf(harmonic) * size / 2);

        juce::dsp::FFT(order).performRealOnlyInverseTransform(cycle.data());
        cycle[size] = cycle[0];
    }

    /** The phase counts cycles, and is not negative. */
    double at(double phase) const
    {
        const auto position = (phase - std::floor(phase)) * size;
        const auto index = static_cast<size_t>(position);
        return cycle[index] + (position - static_cast<double>(index)) * (cycle[index + 1] - cycle[index]);
    }

private:
    static constexpr int order = 13;
    static constexpr int size = 1 << order;

    std::vector<float> cycle;
};

double sawHarmonic(int harmonic)
{
    return 1.0 / harmonic;
}

double triangleHarmonic(int harmonic)
{
    if (harmonic % 2 == 0)
        return 0.0;

    return (harmonic % 4 == 1 ? 1.0 : -1.0) / (harmonic * harmonic);
}

/** The pitch of a source, and how many detuned copies of it play side by side. */
struct Unison
{
    Unison(const Take& take, Settings& settings)
        : frequency(take.frequency() * settings.number("harmonic", 1.0)),
          voices(static_cast<int>(settings.number("voices", 1.0))),
          spreadCents(settings.number("spread", 0.0)),
          width(settings.number("width", 1.0)),
          bendCents(settings.number("bend", 0.0))
    {
    }

    /** `wave` gives the signal from a phase in cycles and the time in seconds. */
    template <typename Wave>
    Audio play(Take& take, const Wave& wave) const
    {
        constexpr double thinningRatio = 2.0;

        auto audio = makeSilence(take.length);
        const auto middleVoice = voices / 2;

        for (int voice = 0; voice < voices; ++voice)
            if (voice != middleVoice)
                addVoice(audio, take, voice, wave);

        // The detuned voices give up most of their fundamental, which would make the whole note throb.
        removeBelow(audio, std::min(thinningRatio * frequency, highestPartialHz));
        addVoice(audio, take, middleVoice, wave);
        return audio;
    }

    const double frequency;
    const int voices;
    const double spreadCents;
    const double width;
    const double bendCents; ///< How far above its pitch the note starts.

private:
    template <typename Wave>
    void addVoice(Audio& audio, Take& take, int voice, const Wave& wave) const
    {
        constexpr double bendSeconds = 0.02;

        // From -1 to 1. Uneven steps keep the voices from falling into phase together again and again.
        const auto evenPlace = voices > 1 ? 2.0 * voice / (voices - 1) - 1.0 : 0.0;
        const auto place = std::copysign(std::pow(std::abs(evenPlace), 1.3), evenPlace);

        // Neighbours in pitch go to opposite sides, so that neither side is flat or sharp as a whole.
        const auto pan = width * (voice % 2 == 0 ? evenPlace : -evenPlace);
        const auto angle = (pan + 1.0) * twoPi / 8.0;
        const auto leftGain = std::cos(angle);
        const auto rightGain = std::sin(angle);

        const auto step = take.loopable(frequency * ratioOfCents(spreadCents * place)) / sampleRate;
        const auto bendDecay = std::exp(-1.0 / (bendSeconds * sampleRate));
        auto bend = ratioOfCents(bendCents) - 1.0;

        auto phase = voice == voices / 2 ? 0.0 : take.random.nextDouble();

        for (int frame = 0; frame < take.length; ++frame)
        {
            const auto value = wave(phase, secondsAt(frame));
            audio.addSample(left, frame, static_cast<float>(leftGain * value));
            audio.addSample(right, frame, static_cast<float>(rightGain * value));
            phase += step * (1.0 + bend);
            bend *= bendDecay;
        }
    }
};

Audio playTable(Take& take, Settings& settings, double (*amplitudeOf)(int harmonic))
{
    const Unison unison(take, settings);
    const Wavetable table(unison.frequency, amplitudeOf);
    return unison.play(take, [&](double phase, double) { return table.at(phase); });
}
} // namespace

Audio playSaw(Take& take, Settings& settings)
{
    return playTable(take, settings, sawHarmonic);
}

Audio playTriangle(Take& take, Settings& settings)
{
    return playTable(take, settings, triangleHarmonic);
}

Audio playSine(Take& take, Settings& settings)
{
    return playTable(take, settings, [](int harmonic) { return harmonic == 1 ? 1.0 : 0.0; });
}

Audio playPulse(Take& take, Settings& settings)
{
    const Unison unison(take, settings);
    const Wavetable saw(unison.frequency, sawHarmonic);
    const auto duty = settings.number("duty", 0.5);
    const auto dutyDepth = settings.number("lfoDepth", 0.0);
    const auto dutyRate = take.loopable(settings.number("lfoRate", 0.5));

    return unison.play(take,
                       [&](double phase, double time)
                       {
                           const auto halfWidth = 0.5 * (duty + dutyDepth * std::sin(twoPi * dutyRate * time));
                           return saw.at(phase + 1.0 - halfWidth) - saw.at(phase + 1.0 + halfWidth);
                       });
}

Audio playFm(Take& take, Settings& settings)
{
    const Unison unison(take, settings);
    const auto ratio = settings.number("ratio");
    const auto decay = settings.number("decay");
    const auto sustain = settings.number("sustain", 0.0);

    // Side bands reach to about (index + 2) times the modulator's frequency, so high notes get a smaller index.
    const auto sideBandsThatFit = (highestPartialHz / unison.frequency - 1.0) / ratio;
    const auto wantedIndex = take.tracked(settings.number("index"), -0.25);
    const auto index = std::min(wantedIndex, sideBandsThatFit > 2.0 ? sideBandsThatFit - 2.0 : 0.0);

    return unison.play(take,
                       [&](double phase, double time)
                       {
                           const auto depth = index * std::lerp(sustain, 1.0, std::exp(-time / decay));
                           return std::sin(twoPi * phase + depth * std::sin(twoPi * ratio * phase));
                       });
}

Audio playNoise(Take& take, Settings&)
{
    auto audio = makeSilence(take.length);

    for (const auto channel : { left, right })
        for (int frame = 0; frame < take.length; ++frame)
            audio.setSample(channel, frame, take.random.nextFloat() * 2.0f - 1.0f);

    return audio;
}
} // namespace Orvanta::SoundBanks
