#pragma once

#include "playback/engines/midi/MidiEvents.h"

#include <vector>

namespace Orvanta::Playback
{
/** Events that point into the block's MIDI buffer, in its order. */
using InputEvents = std::vector<MidiEvents::Event>;

/** A list so large that no played block has to grow it. */
InputEvents makeReservedInputEvents();

/** Lists the events of the buffer, leaving out every key that is pressed and released at the same sample. */
void indexEventsWithoutCancellingPairs(const juce::MidiBuffer& midi, InputEvents& events);
} // namespace Orvanta::Playback
