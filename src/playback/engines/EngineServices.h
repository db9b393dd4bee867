#pragma once

#include <functional>

namespace pluginmanager
{
class PluginManager;
}

namespace Orvanta
{
class KeyboardStateManager;
}

namespace Orvanta::Core::Sampler
{
class SoundLibrary;
}

namespace Orvanta::Core::Sequencer
{
class UndoManager;
}

namespace Orvanta::Playback
{
class MidiInbox;

/** What the engines use of their processor. All of it outlives every PlaybackEngineManager that is given it. */
struct EngineServices
{
    Core::Sequencer::UndoManager& undoManager;
    Core::Sampler::SoundLibrary& soundLibrary;
    pluginmanager::PluginManager& pluginManager;
    KeyboardStateManager& keyboard;

    /** Where an engine that goes away leaves the note-offs it still owes the host. The next block sends them, which
        after a restore is the block of another manager. */
    MidiInbox& hostNoteOffs;

    /** Whether "default_instrument_no_sound" is not 0. Asked on the message thread. */
    std::function<bool()> startsWithoutSound;

    /** Whether "disable_external_midi_output" is at least 0.5. Asked on the audio thread, once per block. */
    std::function<bool()> isExternalMidiOutputDisabled;
};
} // namespace Orvanta::Playback
