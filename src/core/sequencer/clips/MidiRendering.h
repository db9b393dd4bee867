#pragma once

#include "core/sequencer/clips/TransformedNote.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>
#include <vector>

namespace Orvanta::Core::Sequencer
{
/** Which part of a sequence is written as MIDI, and how. Times are in ticks. */
struct MidiRenderOptions
{
    /** Where the output ends, in its own time. */
    std::optional<double> endLimit;

    /** Leaves out the notes that are repeats of a pattern. */
    bool skipRepeats = false;

    /** Where the content begins: notes that start earlier are not played. */
    double startOffset = 0.0;

    /** How far past the start offset the output begins. Notes held across that point sound from there. */
    double skip = 0.0;

    /** From 0 to 1 for all notes; negative to keep each note's own. */
    float velocity = -1.0f;
};

enum class NoteEnding
{
    noteOff,

    /** No note-offs, whatever the end limit: the notes sound until the caller ends them. */
    hold
};

inline constexpr int renderedChannel = 1;

/** A note in the time of the output. */
struct RenderedNote
{
    std::uint8_t key;
    float velocity;
    double on;
    std::optional<double> off;
};

/** How renderNotes plays one note: nothing when no part of it is played. */
std::optional<RenderedNote> renderNote(const TransformedNote& note, const MidiRenderOptions& options,
                                       NoteEnding ending);

/** Adds the notes on channel 1, identical ones once, and matches the sequence's pairs again. */
void renderNotes(const TransformedNotes& notes, const MidiRenderOptions& options, NoteEnding ending,
                 juce::MidiMessageSequence& midi);
} // namespace Orvanta::Core::Sequencer
