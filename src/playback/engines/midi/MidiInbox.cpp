/*
 * Collects MIDI under a spin lock that a writer waits for and the reader only tries.
 */
#include "playback/engines/midi/MidiInbox.h"

namespace Orvanta::Playback
{
void MidiInbox::add(const juce::MidiBuffer& midi)
{
    const juce::SpinLock::ScopedLockType guard(lock);
    MidiEvents::addAll(pending, midi);
}

void MidiInbox::moveInto(juce::MidiBuffer& target)
{
    if (const juce::SpinLock::ScopedTryLockType guard(lock); guard.isLocked())
    {
        MidiEvents::addAll(target, pending);
        // Cleared under the same lock, so no event is lost or moved twice.
        pending.clear();
    }
}
} // namespace Orvanta::Playback
