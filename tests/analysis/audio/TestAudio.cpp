/*
 * Builds test sounds from sines and writes them to WAV files, with the chord names expected of
 * them as text. Each sound grows through appendSines, which adds to the end of a buffer, so chords
 * and gaps are joined by calling it in turn. The sound and the names of the alternating chords
 * follow one rule, C at even indices and G at odd ones, and must change together.
 */
#include "analysis/audio/TestAudio.h"

#include "core/music_theory/Chord.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace Orvanta::Testing
{
namespace
{
// Four notes together reach at most 0.8, which keeps a chord of four below full scale.
constexpr double sineAmplitude = 0.2;
} // namespace

void appendSines(Samples& samples, const std::vector<int>& pitches, double seconds, double sampleRate)
{
    const auto start = samples.size();
    // The new samples start at zero, so each pitch can be added to them. No pitches at all leave
    // silence, which is how the gaps are made.
    samples.resize(start + static_cast<std::size_t>(seconds * sampleRate));

    for (const auto pitch : pitches)
    {
        const auto step =
            juce::MathConstants<double>::twoPi * juce::MidiMessage::getMidiNoteInHertz(pitch) / sampleRate;

        for (auto i = start; i < samples.size(); ++i)
            samples[i] += static_cast<float>(sineAmplitude * std::sin(step * static_cast<double>(i - start)));
    }
}

Samples struckChords(const std::vector<std::vector<int>>& chords, double secondsEach, double sampleRate)
{
    constexpr double loudness = 0.5, attackSeconds = 0.01, releaseSeconds = 0.02, heldLevel = 0.6, fadePerSecond = 1.5;
    // Must match the length that appendSines adds, or the loop below would miss samples or run
    // past the end.
    const auto length = static_cast<std::size_t>(secondsEach * sampleRate);
    Samples samples;

    for (const auto& pitches : chords)
    {
        const auto start = samples.size();
        appendSines(samples, pitches, secondsEach, sampleRate);

        for (std::size_t i = 0; i < length; ++i)
        {
            const auto seconds = static_cast<double>(i) / sampleRate;
            const auto untilEnd = static_cast<double>(length - i) / sampleRate;
            const auto envelope = std::min(1.0, seconds / attackSeconds)
                                  * (heldLevel + (1.0 - heldLevel) * std::exp(-seconds * fadePerSecond))
                                  * std::min(1.0, untilEnd / releaseSeconds);
            // Undoes the scale of appendSines and the number of notes, so a chord peaks at 0.5 at
            // most: four notes give 0.5 / 0.8 = 0.625.
            samples[start + i] *= static_cast<float>(envelope * loudness / (sineAmplitude * pitches.size()));
        }
    }

    return samples;
}

Samples sineProgression(double sampleRate, double gapSeconds)
{
    const std::vector<int> chords[] { { 48, 60, 64, 67 }, { 53, 65, 69, 72 }, { 55, 67, 71, 74 }, { 45, 57, 60, 64 } };
    Samples samples;

    for (const auto& pitches : chords)
    {
        appendSines(samples, pitches, 2.0, sampleRate);
        appendSines(samples, {}, gapSeconds, sampleRate);
    }

    return samples;
}

Samples alternatingChords(int count, double gapSeconds)
{
    constexpr double secondsEach = 0.7;
    const std::vector<int> chords[] { { 48, 60, 64, 67 }, { 55, 67, 71, 74 } };
    Samples samples;

    for (int i = 0; i < count; ++i)
    {
        appendSines(samples, chords[i % 2], secondsEach, manyChordsSampleRate);
        appendSines(samples, {}, gapSeconds, manyChordsSampleRate);
    }

    return samples;
}

juce::String alternatingChordNames(int count)
{
    juce::StringArray names;

    for (int i = 0; i < count; ++i)
        names.add(i % 2 == 0 ? "Cmaj" : "Gmaj");

    return names.joinIntoString(" ");
}

void writeWav(const juce::File& file, std::span<const float> samples, double sampleRate, int numChannels, int repeats)
{
    juce::AudioBuffer<float> audio(numChannels, static_cast<int>(samples.size()));
    audio.clear();

    // One channel gives 1 / 2 = 0, so it holds the samples; of two channels the first stays
    // silent.
    for (int channel = numChannels / 2; channel < numChannels; ++channel)
        std::ranges::copy(samples, audio.getWritePointer(channel));

    // An output stream on an existing file would append to it.
    file.deleteFile();
    // The writer owns the stream and completes the file as it is destroyed on return.
    const std::unique_ptr<juce::AudioFormatWriter> writer(juce::WavAudioFormat().createWriterFor(
        file.createOutputStream().release(), sampleRate, static_cast<unsigned int>(numChannels), 16, {}, 0));

    for (int i = 0; i < repeats; ++i)
        writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
}

juce::String namesOf(const Core::MusicTheory::ChordList& chords)
{
    juce::StringArray names;

    for (const auto& chord : chords)
        names.add(chord->getName());

    return names.joinIntoString(" ");
}
} // namespace Orvanta::Testing
