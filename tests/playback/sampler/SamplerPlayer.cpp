/*
 * Plays a SoundManager without an audio device and measures what it gives. Notes wait in
 * pendingMidi until record() hands them to its first block, so a press or release is timed by
 * calling it between two recordings, while the sampler's state runs on from one to the next.
 * Recording turns seconds into frames in between(), on which both level() and pitchNear() rest.
 */
#include "playback/sampler/SamplerPlayer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Orvanta::Testing
{
namespace
{
double correlationAt(std::span<const float> values, size_t lag)
{
    const auto early = values.first(values.size() - lag);
    const auto late = values.subspan(lag);
    const auto dot = [](auto a, auto b) { return std::inner_product(a.begin(), a.end(), b.begin(), 0.0); };
    // Dividing by the energies makes the result independent of loudness. The tiny term turns
    // silence into 0 instead of 0 / 0.
    return dot(early, late) / std::sqrt(dot(early, early) * dot(late, late) + 1.0e-30);
}
} // namespace

std::span<const float> Recording::between(double from, double to) const
{
    const auto* frames = audio.getReadPointer(0);
    // Only the end is clipped to the recording, so the start must lie within it.
    return { frames + juce::roundToInt(from * sampleRate),
             frames + std::min(juce::roundToInt(to * sampleRate), audio.getNumSamples()) };
}

double Recording::level(double from, double to) const
{
    const auto start = juce::roundToInt(from * sampleRate);
    const auto length = static_cast<int>(between(from, to).size());
    double power = 0.0;

    // Power is averaged, not decibels: RMS levels of 0.3 and 0.1 give 0.05, or -13 dB.
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        power += juce::square(audio.getRMSLevel(channel, start, length)) / audio.getNumChannels();

    return juce::Decibels::gainToDecibels(std::sqrt(power));
}

Recording::Pitch Recording::pitchNear(double expectedHz, double from, double to) const
{
    constexpr double semitone = 1.06;

    // A short period is measured over several cycles, for precision.
    const auto period = sampleRate / expectedHz;
    // At 44100 Hz, 440 Hz has a period of 100.2 frames and is measured over two, while 65.4 Hz,
    // with 674 frames, uses one.
    const auto expectedLag = period * std::clamp(std::round(200.0 / period), 1.0, 4.0);
    const auto values = between(from, to);

    auto bestLag = static_cast<size_t>(expectedLag);
    auto best = -1.0;

    for (auto lag = static_cast<size_t>(expectedLag / semitone); static_cast<double>(lag) < expectedLag * semitone;
         ++lag)
    {
        if (const auto correlation = correlationAt(values, lag); correlation > best)
        {
            best = correlation;
            bestLag = lag;
        }
    }

    const auto before = correlationAt(values, bestLag - 1);
    const auto after = correlationAt(values, bestLag + 1);
    // The top of a parabola through the three points: 0.98, 0.99 and 0.97 around lag 200 give
    // 199.83.
    const auto exactLag = static_cast<double>(bestLag) + 0.5 * (before - after) / (before - 2.0 * best + after);
    return { .cents = 1200.0 * std::log2(expectedLag / exactLag), .periodicity = best };
}

SamplerPlayer::SamplerPlayer(Core::Sampler::SoundLibrary& library, double rate, int channels)
    : sampler(library), sampleRate(rate), numChannels(channels)
{
    sampler.setPowerGain(1.0f);
    sampler.prepareToPlay(sampleRate, blockSize, numChannels);
}

void SamplerPlayer::load(int bankIndex)
{
    // Shared with the callback, so the event outlives signal() even if this method has already
    // returned.
    const auto loaded = std::make_shared<juce::WaitableEvent>();
    sampler.loadSelectedSoundSamples(bankIndex, [loaded] { loaded->signal(); });
    loaded->wait();
}

void SamplerPlayer::loadDry(int bankIndex)
{
    load(bankIndex);
    sampler.setReverbAmount(0.0f);
    record(0.02);
}

void SamplerPlayer::press(std::initializer_list<int> midiNotes, int velocity)
{
    for (const auto midiNote : midiNotes)
        pendingMidi.addEvent(juce::MidiMessage::noteOn(1, midiNote, static_cast<juce::uint8>(velocity)), 0);
}

void SamplerPlayer::release(int midiNote)
{
    pendingMidi.addEvent(juce::MidiMessage::noteOff(1, midiNote), 0);
}

Recording SamplerPlayer::record(double seconds)
{
    const auto length = juce::roundToInt(seconds * sampleRate);
    Recording recording { .audio = { numChannels, length }, .sampleRate = sampleRate };
    // A new buffer's content is undefined.
    recording.audio.clear();

    for (int start = 0; start < length; start += blockSize)
    {
        juce::AudioBuffer<float> block(recording.audio.getArrayOfWritePointers(), numChannels, start,
                                       std::min(blockSize, length - start));
        sampler.render(block, pendingMidi);
        // Otherwise each block would start the same notes again.
        pendingMidi.clear();
    }

    return recording;
}
} // namespace Orvanta::Testing
