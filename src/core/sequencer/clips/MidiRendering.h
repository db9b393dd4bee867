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

/** A note-on or a note-off as a juce::MidiMessage holds it, in ticks, without a message of its own. */
struct NoteEvent
{
    double time = 0.0;
    std::uint8_t channel = renderedChannel;
    std::uint8_t key = 0;

    /** From 0 to 127, as the message stores it. */
    std::uint8_t velocity = 0;

    /** A note-on message; one of velocity 0 ends a note, as a note-off does. */
    bool isOn = false;

    bool startsNote() const { return isOn && velocity > 0; }
    bool endsNote() const { return !startsNote(); }

    static NoteEvent noteOn(std::uint8_t key, float velocity, double time);
    static NoteEvent noteOff(std::uint8_t key, float velocity, double time);

    juce::MidiMessage toMessage() const;

    bool operator==(const NoteEvent&) const = default;
};

/** The note messages that a juce::MidiMessageSequence holds after the same additions and the same matching of pairs,
    without a heap allocation for each: a track of a long song has hundreds of thousands of them. */
class NoteEvents final
{
public:
    using const_iterator = std::vector<NoteEvent>::const_iterator;

    /** After the events at its time or earlier, as a sequence adds one. */
    void add(const NoteEvent& event);

    void addTime(double amount);

    /** As juce::MidiMessageSequence::updateMatchedPairs() does: a key struck again while it sounds gets a note-off of
        velocity 0 just before. */
    void matchPairs();

    /** Adds every event to the sequence in this order, and matches its pairs. */
    void addTo(juce::MidiMessageSequence& sequence) const;

    void swapWith(NoteEvents& other) noexcept { events.swap(other.events); }
    void clear() { events.clear(); }
    void reserve(std::size_t count) { events.reserve(count); }

    bool empty() const { return events.empty(); }
    std::size_t size() const { return events.size(); }
    const_iterator begin() const { return events.begin(); }
    const_iterator end() const { return events.end(); }
    const NoteEvent& operator[](std::size_t index) const { return events[index]; }

private:
    std::vector<NoteEvent> events;
};

/** How renderNotes plays one note: nothing when no part of it is played. */
std::optional<RenderedNote> renderNote(const TransformedNote& note, const MidiRenderOptions& options,
                                       NoteEnding ending);

/** Adds the notes on channel 1, identical ones once, and matches the sequence's pairs again. */
void renderNotes(const TransformedNotes& notes, const MidiRenderOptions& options, NoteEnding ending,
                 juce::MidiMessageSequence& midi);

/** The same events, in the same order. */
void renderNotes(const TransformedNotes& notes, const MidiRenderOptions& options, NoteEnding ending,
                 NoteEvents& events);
} // namespace Orvanta::Core::Sequencer
