#pragma once

#include "core/sequencer/clips/MidiRendering.h"

#include <limits>
#include <vector>

namespace Orvanta::Playback
{
/** A note-on together with its note-off. Times are in ticks. */
struct TimedNote
{
    double start = 0.0;
    double end = std::numeric_limits<double>::infinity();
    int channel = 1;
    int key = 0;
    juce::uint8 velocity = 0;
    juce::uint8 releaseVelocity = 0;
};

/** The notes of events whose pairs have been matched, in the order of their starts. */
std::vector<TimedNote> toTimedNotes(const Core::Sequencer::NoteEvents& events);
} // namespace Orvanta::Playback
