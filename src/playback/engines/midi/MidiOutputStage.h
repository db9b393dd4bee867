#pragma once

#include "playback/engines/midi/MidiOutputDevice.h"

#include <array>

namespace Orvanta::Playback
{
/** Sends an engine's MIDI to the host or to a port, on one channel. It counts the notes it has sent, and ends them
    where they were started when the channel or the destination changes, the engine falls silent or goes away.

    send() belongs to the audio thread, the rest to the message thread. */
class MidiOutputStage final
{
public:
    static constexpr int noChannel = 0;
    static constexpr int defaultChannel = 1;

    /** Where the MIDI of one block can go. */
    struct Destinations
    {
        juce::MidiBuffer& host;
        bool arePortsEnabled = true;
    };

    explicit MidiOutputStage(MidiInbox& noteOffsOwedToHost) : hostNoteOffs(noteOffsOwedToHost) {}
    ~MidiOutputStage();

    /** Any number that is no MIDI channel turns the output off. */
    void setChannel(int channel);

    /** Null selects the host. */
    void setDevice(std::shared_ptr<MidiOutputDevice> newDevice);

    /** Ends the notes that it has sent, and lets go of its port. */
    void disconnect();

    void send(const juce::MidiBuffer& midi, bool isAudible, const Destinations& destinations);

private:
    void switchTo(std::shared_ptr<MidiOutputDevice> newDevice);
    void forward(const MidiEvents::Event& event, juce::MidiBuffer& out);
    void endHeldNotes(juce::MidiBuffer& out);
    void leaveNoteOffsBehind();

    MidiInbox& hostNoteOffs;
    std::atomic<int> outputChannel { defaultChannel };

    /** Guards the rest. */
    juce::SpinLock outputDeviceLock;
    std::shared_ptr<MidiOutputDevice> outputDevice;
    int channelInUse = noChannel;
    std::array<int, MidiEvents::numKeys> heldNotes {};
};
} // namespace Orvanta::Playback
