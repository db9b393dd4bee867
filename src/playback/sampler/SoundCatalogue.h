#pragma once

#include "playback/sampler/SampleLoop.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <vector>

namespace Orvanta::Core::Sampler
{
/** One sample file of a bank, and its place on the keyboard. */
struct SampleDescription
{
    juce::String key; ///< Note name and octave, such as "D#3". C3 is MIDI note 60.
    juce::String fileName;
    int rootNote = 0;
    juce::Range<int> midiNotes;
    std::optional<SampleLoop> loop;
};

/** One built-in instrument as the catalogue describes it. */
struct BankDescription
{
    int id = 0;
    juce::String name;
    juce::String folder;
    juce::String group;

    juce::ADSR::Parameters envelope;
    juce::Reverb::Parameters reverb;
    float maxSampleLength = 0.0f; ///< Seconds of each file that are kept.
    float gain = 0.0f;
    CrossfadeMode crossfadeMode = CrossfadeMode::equalPower;

    std::vector<SampleDescription> samples; ///< Lowest first.
};

/** Reads the JSON catalogue of the built-in instruments. Anything but an array gives no banks. */
std::vector<BankDescription> parseSoundCatalogue(const void* catalogueData, int catalogueSize);
} // namespace Orvanta::Core::Sampler
