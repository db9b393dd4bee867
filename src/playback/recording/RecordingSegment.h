#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace Orvanta
{
/** One unbroken stretch of a recording, such as one pass through the loop. */
struct RecordingSegment
{
    /** Times in ticks. Every note has its note-off, and the pairs are matched. */
    std::shared_ptr<juce::MidiMessageSequence> sequence;

    /** In quarter notes. */
    double startPosition = 0.0;
    double endPosition = 0.0;
};
} // namespace Orvanta
