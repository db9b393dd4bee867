#pragma once

#include "playback/engines/PlaybackEngineManager.h"
#include "playback/keyboard/KeyboardStateManager.h"
#include "playback/sampler/SoundLibrary.h"
#include "pluginmanager/PluginManager.h"
#include "support/TestDocument.h"
#include "support/plugins/FakePlugin.h"

namespace Orvanta::Testing
{
/** A document, a transport and their engines, driven as the processor drives them. Link `engine_rig`.

    It runs at 120 BPM and 48 kHz, so a tick is 25 samples. New tracks have no sound unless `startsWithoutSound` is
    cleared, and the one MIDI port there is has the identifier `portId`. */
class EngineRig : public TestDocument
{
public:
    static constexpr double sampleRate = 48000.0;
    static constexpr int samplesPerBeat = 24000;
    static constexpr int maxBlockSize = 4096;
    static constexpr auto portId = "port";

    explicit EngineRig(std::unique_ptr<Core::Sampler::SoundLibrary> sounds);

    /** Makes a new manager, as the processor does when it restores a state. */
    void replaceManager(Playback::EngineSequences sequences = Playback::EngineSequences::renderedAtOnce);
    void restoreEngines(const Core::Sequencer::SerializedData& saved);

    Playback::PlaybackEngine& engineOf(const Track& track) const;
    Playback::PlaybackEngine& masterBus() const;

    /** Renders into `audio`, and allocates nothing itself. */
    void processBlock(int numSamples, const juce::MidiBuffer& midi = {});

    const std::unique_ptr<Core::Sampler::SoundLibrary> library;
    FakePlugin host { {} };
    pluginmanager::PluginManager plugins { host };
    KeyboardStateManager keyboard;
    Playback::Transport transport { Playback::Transport::Clock::own };

    bool startsWithoutSound = true;
    bool isExternalMidiOutputDisabled = false;

    /** What the port has received since the last block began. */
    juce::MidiBuffer portMidi = Playback::MidiEvents::makeReservedBuffer();
    Platform::MidiOutputPort::ScopedScript ports;

    Playback::MidiInbox hostNoteOffs;
    std::optional<Playback::PlaybackEngineManager> manager;
    juce::AudioBuffer<float> audio { 2, maxBlockSize };
};
} // namespace Orvanta::Testing
