/*
 * Holds the effects a recipe can name and applies them to audio in place. applyEffect finds the
 * function in a table, and the function reads its own settings, some with defaults, before it
 * changes the sound. Most go through transform, which finishes one channel before it starts the
 * next, so whatever an effect remembers between frames must be kept for each channel separately.
 * The Take supplies what depends on the note: tracked values, modulation rates and random phases.
 */
#include "Effects.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <numeric>
#include <vector>

namespace Orvanta::SoundBanks
{
namespace
{
// About 1 / sqrt(2), the resonance at which a second-order low-pass has no peak at its cutoff.
constexpr double flatResonance = 0.707;
constexpr double highestCutoffHz = 19000.0;

/** Replaces each value by `change(value, channel, time in seconds)`, a channel at a time. */
template <typename Change>
void transform(Audio& audio, const Change& change)
{
    for (const auto channel : { left, right })
    {
        auto* values = audio.getWritePointer(channel);

        for (int frame = 0; frame < audio.getNumSamples(); ++frame)
            values[frame] = static_cast<float>(change(values[frame], channel, secondsAt(frame)));
    }
}

void runBiquad(Audio& audio, const juce::dsp::IIR::Coefficients<double>::Ptr& coefficients)
{
    // One filter for each channel: a shared one would start the right channel with the state left
    // by the end of the left.
    std::array filters { juce::dsp::IIR::Filter<double>(coefficients), juce::dsp::IIR::Filter<double>(coefficients) };
    transform(audio, [&](double value, Channel channel, double) { return filters[channel].processSample(value); });
}

void lowpass(Audio& audio, Take& take, Settings& settings)
{
    constexpr int framesPerUpdate = 8;

    const auto cutoff = take.tracked(settings.number("cutoff"), settings.number("tracking", 0.5));
    const auto sweep = settings.number("sweep", 0.0);
    const auto decay = settings.number("decay", 0.2);
    const auto lfoDepth = settings.number("lfoDepth", 0.0);
    const auto lfoRate = take.loopable(settings.number("lfoRate", 0.3));
    const auto resonance = settings.number("resonance", flatResonance);

    // Each stage has two poles, so asking for more than 2 puts two stages in series.
    std::vector<juce::dsp::StateVariableTPTFilter<double>> stages(settings.number("poles", 2.0) > 2.0 ? 2 : 1);

    for (auto& stage : stages)
        stage.prepare({ sampleRate, framesPerUpdate, channelCount });

    // Only the last stage gets the resonance; a first of two keeps the filter's default, so the
    // peak is not applied twice.
    stages.back().setResonance(resonance);

    for (int frame = 0; frame < audio.getNumSamples(); ++frame)
    {
        for (auto& stage : stages)
        {
            if (frame % framesPerUpdate == 0)
            {
                const auto time = secondsAt(frame);
                // The modulation is in octaves. A sweep of 2 has shrunk to 0.74 after one decay
                // time, which puts the cutoff at 1.67 times its resting value.
                const auto octaves = sweep * std::exp(-time / decay) + lfoDepth * std::sin(twoPi * lfoRate * time);
                stage.setCutoffFrequency(std::min(cutoff * std::exp2(octaves), highestCutoffHz));
            }

            for (const auto channel : { left, right })
                audio.setSample(channel, frame,
                                static_cast<float>(stage.processSample(channel, audio.getSample(channel, frame))));
        }
    }
}

void highpass(Audio& audio, Take& take, Settings& settings)
{
    removeBelow(audio, take.tracked(settings.number("cutoff"), settings.number("tracking", 0.0)));
}

void bell(Audio& audio, Take&, Settings& settings)
{
    const auto hz = settings.number("hz");
    const auto gain = juce::Decibels::decibelsToGain(settings.number("gain"));
    runBiquad(audio, juce::dsp::IIR::Coefficients<double>::makePeakFilter(sampleRate, hz, flatResonance, gain));
}

void envelope(Audio& audio, Take& take, Settings& settings)
{
    const auto attack = settings.number("attack", 0.001);
    const auto hold = settings.number("hold", 0.0);
    // The tracking is negated, so a positive setting makes higher notes decay faster.
    const auto decay = take.tracked(settings.number("decay", 1.0), -settings.number("tracking", 0.25));
    const auto sustain = settings.number("sustain", 0.0);

    transform(audio,
              [&](double value, Channel, double time)
              {
                  // A quarter of a sine, which rises from 0 to 1 and is at 0.71 halfway. With an
                  // attack of 0 this branch is never taken, so nothing is divided by zero.
                  if (time < attack)
                      return value * std::sin(twoPi / 4.0 * time / attack);

                  // The maximum keeps the level at 1 during the hold. After that, a sustain of 0.4
                  // gives 0.4 + 0.6 * 0.37, or 0.62, after one decay time.
                  return value * std::lerp(sustain, 1.0, std::exp(-std::max(0.0, time - attack - hold) / decay));
              });
}

void compress(Audio& audio, Take&, Settings& settings)
{
    constexpr double smoothingSeconds = 0.08;
    constexpr double quietestLifted = 0.001; // Of the greatest power: lifting what is quieter would lift the noise.

    // Both channels are added into one power curve and later get the same gain, so the balance
    // between the sides does not move.
    std::vector<double> power;

    for (int frame = 0; frame < audio.getNumSamples(); ++frame)
        power.push_back(juce::square(audio.getSample(left, frame)) + juce::square(audio.getSample(right, frame)));

    // Forwards and then backwards, so that the measured level does not lag behind the sound.
    const auto smooth = [](double held, double next)
    { return std::lerp(held, next, 1.0 / framesIn(smoothingSeconds)); };
    std::partial_sum(power.begin(), power.end(), power.begin(), smooth);
    std::partial_sum(power.rbegin(), power.rend(), power.rbegin(), smooth);

    const auto loudest = std::ranges::max_element(power);
    // The 0.5 turns a ratio of powers into one of amplitudes. A ratio of 4 gives -0.375: where the
    // power is 1/16 of the greatest, or 12 dB down, the gain is about 2.8, or 9 dB, which leaves
    // it 3 dB down.
    const auto exponent = 0.5 * (1.0 / settings.number("ratio") - 1.0);

    // The attack stays as it is.
    for (auto later = loudest; later != power.end(); ++later)
        audio.applyGain(static_cast<int>(later - power.begin()), 1,
                        static_cast<float>(std::pow(*later / *loudest + quietestLifted, exponent)));
}

void drive(Audio& audio, Take&, Settings& settings)
{
    // Dividing by the peak makes "amount" independent of the incoming level; the lower bound
    // avoids a division by zero on silence.
    const auto peak = std::max(1.0e-9f, audio.getMagnitude(0, audio.getNumSamples()));
    const auto gain = settings.number("amount") / peak;
    const auto bias = settings.number("bias", 0.0);
    // Subtracted again below, so that silence stays at zero when a bias is set.
    const auto restingValue = std::tanh(bias);

    transform(audio, [&](double value, Channel, double) { return std::tanh(gain * value + bias) - restingValue; });
}

/** Mixes in a copy whose pitch swings; the right side's swing is `sidePhase` cycles behind the left's. */
void addWaveringCopy(Audio& audio, Take& take, Settings& settings, double delaySeconds, double mix, double sidePhase)
{
    const auto rate = take.loopable(settings.number("rate"));
    // The pitch shift equals the rate at which the delay changes, which is at most swingSeconds *
    // twoPi * rate. For 10 cents at 0.5 Hz the swing is 0.0058 / 3.14, or about 1.8 ms.
    const auto swingSeconds = (ratioOfCents(settings.number("cents")) - 1.0) / (twoPi * rate);
    const auto startPhase = take.random.nextDouble();

    // The longest delay is the base plus twice the swing, and the 4 extra frames leave room for
    // the neighbouring samples that the interpolation reads.
    juce::dsp::DelayLine<double, juce::dsp::DelayLineInterpolationTypes::Lagrange3rd> line(
        framesIn(delaySeconds + 2.0 * swingSeconds) + 4);
    line.prepare({ sampleRate, 1, channelCount });

    transform(audio,
              [&](double value, Channel channel, double time)
              {
                  const auto swing =
                      std::sin(twoPi * (startPhase + rate * time + (channel == right ? sidePhase : 0.0)));
                  line.pushSample(channel, value);
                  // 1 + swing runs from 0 to 2, so the delay never falls below delaySeconds.
                  const auto copy = line.popSample(channel, (delaySeconds + swingSeconds * (1.0 + swing)) * sampleRate);
                  return std::lerp(value, copy, mix);
              });
}

void chorus(Audio& audio, Take& take, Settings& settings)
{
    constexpr double delaySeconds = 0.009;
    // Half a cycle between the sides, so one copy is sharp while the other is flat.
    addWaveringCopy(audio, take, settings, delaySeconds, settings.number("mix", 0.35), 0.5);
}

void vibrato(Audio& audio, Take& take, Settings& settings)
{
    constexpr double delaySeconds = 0.0001;
    // A mix of 1 replaces the sound by its copy, and both sides swing together.
    addWaveringCopy(audio, take, settings, delaySeconds, 1.0, 0.0);
}

void tremolo(Audio& audio, Take& take, Settings& settings)
{
    const auto rate = take.loopable(settings.number("rate"));
    const auto depth = settings.number("depth");
    // A width of 1 puts the sides in opposition: at a depth of 0.3, the left is at 1.3 when the
    // right is at 0.7.
    const auto sidePhase = 0.5 * settings.number("width", 0.0);

    transform(audio,
              [&](double value, Channel channel, double time) {
                  return value * (1.0 + depth * std::sin(twoPi * (rate * time + (channel == right ? sidePhase : 0.0))));
              });
}

void stereo(Audio& audio, Take&, Settings& settings)
{
    const auto width = static_cast<float>(settings.number("width", 1.0));
    const auto pan = static_cast<float>(settings.number("pan", 0.0));

    for (int frame = 0; frame < audio.getNumSamples(); ++frame)
    {
        // Both channels are read before either is written. A width of 0 leaves the middle alone,
        // and 1 keeps the sides as they were.
        const auto middle = 0.5f * (audio.getSample(left, frame) + audio.getSample(right, frame));
        const auto side = width * (audio.getSample(left, frame) - middle);
        // The squares of the two pan gains add up to 2 for any pan from -1 to 1; a pan of 0.5
        // gives 0.71 and 1.22.
        audio.setSample(left, frame, (middle + side) * std::sqrt(1.0f - pan));
        audio.setSample(right, frame, (middle - side) * std::sqrt(1.0f + pan));
    }
}

struct Effect
{
    // The name by which a recipe asks for the effect; one that is not in the table below ends in a
    // RenderError.
    const char* name;
    void (*apply)(Audio&, Take&, Settings&);
};

constexpr std::array effects {
    Effect { "lowpass", lowpass },   Effect { "highpass", highpass }, Effect { "bell", bell },
    Effect { "envelope", envelope }, Effect { "compress", compress }, Effect { "drive", drive },
    Effect { "chorus", chorus },     Effect { "vibrato", vibrato },   Effect { "tremolo", tremolo },
    Effect { "stereo", stereo },
};
} // namespace

void applyEffect(const juce::String& name, Audio& audio, Take& take, Settings& settings)
{
    const auto effect = std::ranges::find_if(effects, [&](const auto& candidate) { return name == candidate.name; });

    if (effect == effects.end())
        throw RenderError("unknown effect " + name.quoted());

    effect->apply(audio, take, settings);
}

void removeBelow(Audio& audio, double hz)
{
    // A second-order slope, not a hard edge: an octave below the given frequency, the sound is
    // about 12 dB down.
    runBiquad(audio, juce::dsp::IIR::Coefficients<double>::makeHighPass(sampleRate, hz));
}
} // namespace Orvanta::SoundBanks
