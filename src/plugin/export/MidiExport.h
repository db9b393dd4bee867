#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Standard MIDI files of what the document plays: notes only, at the document's own resolution. Times are in ticks. */
namespace Orvanta::Plugin::MidiExport
{
using Sequences = std::vector<juce::MidiMessageSequence>;

/** Ends every note a tick early, so that no reader takes its end for that of the next note on the key. No note becomes
    shorter than a tick, since readers put a tick's note-offs before its note-ons. */
void endNotesOneTickEarly(juce::MidiMessageSequence& sequence);

/** Moves all sequences together, until the earliest event is at 0. */
void removeLeadingSilence(Sequences& sequences);

juce::MidiMessageSequence merge(const Sequences& sequences);

/** Replaces the file by one of format 1, with a track for each sequence. */
[[nodiscard]] juce::Result write(const Sequences& sequences, const juce::File& file);
} // namespace Orvanta::Plugin::MidiExport
