/*
 * Turns the JSON catalogue into bank descriptions without touching a sample file. Each entry
 * yields its settings and a list of samples, one for each recognised note name in each octave,
 * with the file name and root note derived from the two. The ranges of MIDI notes are given out
 * once a bank's list is complete, since the first and last samples are stretched to the ends.
 */
#include "playback/sampler/SoundCatalogue.h"

#include "core/music_theory/tables/NotesData.h"

namespace Orvanta::Core::Sampler
{
namespace
{
constexpr int notesPerSample = 3;

juce::Reverb::Parameters readReverb(const juce::var& reverb)
{
    // Without a room size the whole block is ignored and JUCE's default reverb applies. With one,
    // any other absent property reads as zero.
    if (!reverb.hasProperty("roomSize"))
        return {};

    return { .roomSize = reverb["roomSize"],
             .damping = reverb["damping"],
             .wetLevel = reverb["wetLevel"],
             .dryLevel = reverb["dryLevel"],
             .width = reverb["width"],
             .freezeMode = reverb["freezeMode"] };
}

int integerAt(const juce::var& array, int index)
{
    // var::size() is zero for anything but an array, so a missing array gives zero too.
    return index < array.size() ? static_cast<int>(array[index]) : 0;
}

std::optional<SampleLoop> readLoop(const juce::var& loopPoints, int sampleIndex)
{
    if (sampleIndex >= loopPoints.size())
        return std::nullopt;

    const auto& triple = loopPoints[sampleIndex];
    return SampleLoop { .loopStart = integerAt(triple, 0),
                        .loopEnd = integerAt(triple, 1),
                        .crossfadeLength = integerAt(triple, 2) };
}

/** Each sample plays its root and the notes on either side of it; the outermost two reach to the keyboard's ends. */
void spreadOverKeyboard(std::vector<SampleDescription>& samples)
{
    if (samples.empty())
        return;

    // Only the first root sets the ranges. Roots 48, 51 and 54 give 47 to 49, 50 to 52 and 53 to
    // 55, so the samples must come in ascending order, three semitones apart.
    auto rangeStart = samples.front().rootNote - notesPerSample / 2;

    for (auto& sample : samples)
    {
        sample.midiNotes = juce::Range<int>::withStartAndLength(rangeStart, notesPerSample);
        rangeStart += notesPerSample;
    }

    samples.front().midiNotes.setStart(0);
    // The end of a juce::Range is exclusive, hence the one added.
    samples.back().midiNotes.setEnd(MusicTheory::highestMidiPitch + 1);
}

std::vector<SampleDescription> readSamples(const juce::var& entry)
{
    const auto& notes = entry["notes"];
    const auto& octaveRange = entry["octaveRange"];

    std::vector<SampleDescription> samples;
    int sampleIndex = 0;

    for (auto octave = integerAt(octaveRange, 0); octave <= integerAt(octaveRange, 1); ++octave)
    {
        // The index advances for an unknown note name as well, so that loop points stay in step
        // with the catalogue's positions. With four names and octaves 2 to 3, the second name of
        // octave 3 has index 5.
        for (int position = 0; position < notes.size(); ++position, ++sampleIndex)
        {
            const auto noteName = notes[position].toString();
            const auto key = noteName + juce::String(octave);

            if (const auto note = MusicTheory::NotesData::getInstance()->getNote(noteName))
                samples.push_back({ .key = key,
                                    .fileName = entry["filename"].toString() + key + entry["extension"].toString(),
                                    .rootNote = MusicTheory::midiPitchOfC(octave) + note->getPitch(),
                                    .midiNotes = {},
                                    .loop = readLoop(entry["loopPoints"], sampleIndex) });
        }
    }

    spreadOverKeyboard(samples);
    return samples;
}

BankDescription readBank(const juce::var& entry)
{
    const auto& params = entry["params"];
    const auto isLinear = static_cast<int>(params["crossfadeMode"]) == static_cast<int>(CrossfadeMode::linear);

    juce::ADSR::Parameters envelope;
    // Decay and sustain keep JUCE's defaults.
    envelope.attack = params["attack"];
    envelope.release = params["release"];

    return { .id = entry["id"],
             .name = entry["name"],
             .folder = entry["folder"],
             .group = entry["group"],
             .envelope = envelope,
             .reverb = readReverb(entry["reverb"]),
             .maxSampleLength = params["maxSampleLength"],
             .gain = params["gain"],
             .crossfadeMode = isLinear ? CrossfadeMode::linear : CrossfadeMode::equalPower,
             .samples = readSamples(entry) };
}
} // namespace

std::vector<BankDescription> parseSoundCatalogue(const void* catalogueData, int catalogueSize)
{
    // The stream reads the caller's bytes in place, so they must stay valid until this returns.
    juce::MemoryInputStream text(catalogueData, static_cast<size_t>(catalogueSize), false);
    const auto catalogue = juce::JSON::parse(text);

    std::vector<BankDescription> banks;

    if (const auto* entries = catalogue.getArray())
        for (const auto& entry : *entries)
            banks.push_back(readBank(entry));

    return banks;
}
} // namespace Orvanta::Core::Sampler
