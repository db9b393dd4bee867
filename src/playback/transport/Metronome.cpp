/*
 * Mixes a decoded click into the output from each beat that the transport reports, if the mode
 * allows it. prepareToPlay() decodes both clicks at the output's rate; processBlock() then points
 * `soundingClick` at one of them and shortens that span as it plays, so a click can run on over
 * several blocks. Mode and gain are atomics, while the clicks and the span have no lock.
 */
#include "playback/transport/Metronome.h"

#include <MetronomeResources.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace Orvanta::Playback
{
namespace
{
constexpr float silentDecibels = -60.0f;

/** The first channel of a WAV file at that rate; empty when it cannot be read. */
std::vector<float> decodeClick(const char* data, int numBytes, double sampleRate)
{
    auto stream = std::make_unique<juce::MemoryInputStream>(data, static_cast<std::size_t>(numBytes), false);
    // The reader takes ownership of the stream, and a failing createReaderFor() deletes it because
    // of the `true`, hence the release().
    const std::unique_ptr<juce::AudioFormatReader> reader(
        juce::WavAudioFormat().createReaderFor(stream.release(), true));

    if (reader == nullptr)
        return {};

    const auto length = static_cast<int>(reader->lengthInSamples);
    std::vector<float> click(static_cast<std::size_t>(length));
    auto* const channel = click.data();
    reader->read(&channel, 1, 0, length);

    // Input samples per output sample. A click of 1000 samples at 44100 Hz played at 88200 has a
    // ratio of 0.5 and becomes 2000 samples long.
    const auto speedRatio = reader->sampleRate / sampleRate;
    const auto resampledLength = static_cast<int>(length / speedRatio);

    if (reader->sampleRate == sampleRate || resampledLength <= 0)
        return click;

    std::vector<float> resampled(static_cast<std::size_t>(resampledLength));
    juce::LagrangeInterpolator().process(speedRatio, click.data(), resampled.data(), resampledLength, length, 0);
    return resampled;
}
} // namespace

Metronome::Mode Metronome::modeForChoice(int choiceIndex)
{
    constexpr std::array modes { Mode::always, Mode::recording, Mode::countInOnly };
    // 0 is `always`, 1 `recording` and 2 `countInOnly`; -1 counts as 0 and 9 as 2. `off` has no
    // index.
    return modes[static_cast<std::size_t>(std::clamp(choiceIndex, 0, static_cast<int>(modes.size()) - 1))];
}

void Metronome::setVolume(float decibels)
{
    gain = juce::Decibels::decibelsToGain(decibels, silentDecibels);
}

void Metronome::prepareToPlay(double sampleRate)
{
    // The span points into the vectors that are assigned below, so it has to be emptied first.
    soundingClick = {};

    if (std::exchange(preparedSampleRate, sampleRate) == sampleRate)
        return;

    using namespace Resources::Metronome;
    accentClick = decodeClick(accent_click_wav, accent_click_wavSize, sampleRate);
    normalClick = decodeClick(normal_click_wav, normal_click_wavSize, sampleRate);
}

void Metronome::processBlock(juce::AudioBuffer<float>& buffer, int numSamples, const Transport::BlockRecord& block,
                             bool recording)
{
    // The rest of an earlier click is mixed even when the mode no longer allows new ones. What is
    // still left of it after this block is dropped if a new click starts.
    mixSoundingClick(buffer, 0, numSamples);

    const auto& beat = block.beatTick;

    if (!beat || !juce::isPositiveAndBelow(beat->sampleOffset, numSamples) || !mayClick(block, recording))
        return;

    soundingClick = beat->beatInBar < 1.0 ? accentClick : normalClick;
    mixSoundingClick(buffer, beat->sampleOffset, numSamples);
}

bool Metronome::mayClick(const Transport::BlockRecord& block, bool recording) const
{
    const auto currentMode = getMode();

    return currentMode != Mode::off
           && (block.countInActive || (currentMode == Mode::always && block.isPlaying)
               || (currentMode == Mode::recording && recording));
}

void Metronome::mixSoundingClick(juce::AudioBuffer<float>& buffer, int startSample, int endSample)
{
    // In a block of 480 samples with the beat at 300, a click of 1000 samples plays 180 now and
    // keeps 820. The span moves on by `count`, even where the buffer holds fewer samples, to stay
    // in time with the block.
    const auto count = std::min(endSample - startSample, static_cast<int>(soundingClick.size()));
    const auto countInBuffer = std::min(count, buffer.getNumSamples() - startSample);
    const auto currentGain = gain.load();

    if (countInBuffer <= 0)
        return;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        buffer.addFrom(channel, startSample, soundingClick.data(), countInBuffer, currentGain);

    soundingClick = soundingClick.subspan(static_cast<std::size_t>(count));
}
} // namespace Orvanta::Playback
