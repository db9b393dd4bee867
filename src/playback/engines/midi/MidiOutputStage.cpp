/*
 * Forwards a block's MIDI on the chosen channel and counts the sent notes per key, so that each
 * can be ended on the channel and destination where it began. The audio thread ends notes straight
 * into the block's buffer; the message thread leaves the note-offs in an inbox.
 */
#include "playback/engines/midi/MidiOutputStage.h"

namespace Orvanta::Playback
{
MidiOutputStage::~MidiOutputStage()
{
    leaveNoteOffsBehind();
}

void MidiOutputStage::setChannel(int channel)
{
    // 0 and 17, for example, both become noChannel.
    outputChannel = channel >= 1 && channel <= MidiEvents::numChannels ? channel : noChannel;
}

void MidiOutputStage::setDevice(std::shared_ptr<MidiOutputDevice> newDevice)
{
    if (newDevice != outputDevice)
        switchTo(std::move(newDevice));
}

void MidiOutputStage::disconnect()
{
    switchTo(nullptr);
}

void MidiOutputStage::switchTo(std::shared_ptr<MidiOutputDevice> newDevice)
{
    const juce::SpinLock::ScopedLockType guard(outputDeviceLock);
    // Has to precede the swap, so that the note-offs go to the old destination. The old device is
    // released only after the guard.
    leaveNoteOffsBehind();
    outputDevice.swap(newDevice);
}

void MidiOutputStage::send(const juce::MidiBuffer& midi, bool isAudible, const Destinations& destinations)
{
    const juce::SpinLock::ScopedLockType guard(outputDeviceLock);

    auto& out = outputDevice != nullptr ? outputDevice->getBuffer() : destinations.host;
    const auto maySend = isAudible && (outputDevice == nullptr || destinations.arePortsEnabled);

    // Being inaudible counts as a change to noChannel, so muting ends held notes the same way.
    if (const auto channel = maySend ? outputChannel.load() : noChannel; channel != channelInUse)
    {
        // Uses the old channelInUse: with key 60 held on channel 1 and a change to 3, the note-off
        // still goes to 1.
        endHeldNotes(out);
        channelInUse = channel;
    }

    if (channelInUse != noChannel)
        for (const auto event : midi)
            forward(event, out);
}

void MidiOutputStage::forward(const MidiEvents::Event& event, juce::MidiBuffer& out)
{
    // Longer messages pass unchanged, without building a message that would allocate.
    if (!MidiEvents::isShort(event))
        return MidiEvents::add(out, event);

    if (MidiEvents::isNoteOn(event))
    {
        // Two note-ons of one key count as two and need two note-offs.
        ++heldNotes[MidiEvents::keyOf(event)];
    }
    else if (MidiEvents::isNoteOff(event))
    {
        auto& held = heldNotes[MidiEvents::keyOf(event)];

        // It was ended already or never sent, and a second note-off could cut another track's note.
        if (held == 0)
            return;

        --held;
    }

    auto message = event.getMessage();
    message.setChannel(channelInUse);
    out.addEvent(message, event.samplePosition);
}

void MidiOutputStage::endHeldNotes(juce::MidiBuffer& out)
{
    // Counts down to 0, so a second call adds nothing.
    for (int key = 0; key < MidiEvents::numKeys; ++key)
        for (auto& held = heldNotes[static_cast<std::size_t>(key)]; held > 0; --held)
            out.addEvent(juce::MidiMessage::noteOff(channelInUse, key), 0);
}

void MidiOutputStage::leaveNoteOffsBehind()
{
    juce::MidiBuffer noteOffs;
    endHeldNotes(noteOffs);
    (outputDevice != nullptr ? outputDevice->getOwedNoteOffs() : hostNoteOffs).add(noteOffs);
}
} // namespace Orvanta::Playback
