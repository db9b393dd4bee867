/*
 * Gives the engine tests short builders for MIDI and a fixture that renders audio and reads peaks
 * and parameter values. The fixture fills the rig's sound library from two tiny banks, and
 * measures by waiting for the loader, queueing MIDI to one engine and rendering two blocks.
 */
#pragma once

#include "playback/engines/EngineRig.h"
#include "playback/sampler/TinyBank.h"
#include "support/plugins/TestPlugins.h"

#include <gmock/gmock.h>

namespace Orvanta::Playback
{
using namespace Testing;
using Core::Sequencer::ActionContext;
using ParamType = PlaybackEngine::ParamType;

inline constexpr auto pianoId = "ORVANTA3-INTERNAL-41";
inline constexpr auto padId = "ORVANTA3-INTERNAL-42";

inline juce::MidiMessage on(int key, int velocity = 100)
{
    return juce::MidiMessage::noteOn(1, key, static_cast<juce::uint8>(velocity));
}

inline juce::MidiMessage off(int key)
{
    return juce::MidiMessage::noteOff(1, key);
}

inline juce::MidiBuffer midiOf(std::initializer_list<std::pair<int, juce::MidiMessage>> events)
{
    juce::MidiBuffer midi;

    // Events may come in any order, as the buffer sorts them by sample; those at the same sample
    // keep the order given.
    for (const auto& [sample, message] : events)
        midi.addEvent(message, sample);

    return midi;
}

/** Engines with two built-in sounds: a 4 kHz sine on key 60 as the default, and a silent pad. */
class EngineTest : public testing::Test, public EngineRig
{
protected:
    EngineTest() : EngineRig(makeSounds()) {}

    juce::String install(TestPlugin plugin)
    {
        const auto description = installPlugin(plugin);
        // The new plug-in has to be in the list before an engine can load it by its identifier.
        plugins.buildPluginList();
        return description.createIdentifierString();
    }

    /** The peak of each channel once gains have settled, with the MIDI given to one engine at the start. */
    std::array<float, 2> settledPeaks(PlaybackEngine& engine, const juce::MidiBuffer& midi = {})
    {
        // A sound that is still loading would be measured as silence.
        waitForLoader(*library);
        engine.queueMidi(midi);
        // The first block takes the MIDI and the gain ramps; the second replaces it in the audio
        // buffer and is the one measured.
        processBlock(maxBlockSize);
        processBlock(maxBlockSize);
        return { audio.getMagnitude(0, 0, maxBlockSize), audio.getMagnitude(1, 0, maxBlockSize) };
    }

    float settledPeak(PlaybackEngine& engine, const juce::MidiBuffer& midi = {})
    {
        return settledPeaks(engine, midi)[0];
    }

    static float valueOf(const PlaybackEngine& engine, ParamType type)
    {
        return engine.getParameter(PlaybackEngine::getParamId(type))->getParamData().value;
    }

private:
    static std::unique_ptr<Core::Sampler::SoundLibrary> makeSounds()
    {
        const TinyBank piano { .notes = R"(["C"])",
                               .attack = 0.005,
                               .reverb = R"({ "roomSize": 0.1, "wetLevel": 0.5 })" };
        // Times are in seconds here but in milliseconds as engine parameters, so this release
        // reads as 1500.
        const TinyBank pad { .id = 42, .name = "Pad", .attack = 0.25, .release = 1.5 };
        // Only the piano gets a sample, which is what leaves the pad silent.
        piano.writeSine("C3", 4000.0);
        return makeLibrary({ piano, pad });
    }
};
} // namespace Orvanta::Playback
