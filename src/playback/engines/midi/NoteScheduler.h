#pragma once

#include "playback/engines/EngineBlock.h"
#include "playback/engines/midi/TimedNote.h"

namespace Orvanta::Playback
{
/** Plays the notes of a track against the song position. Each note that it starts gets exactly one note-off: at its
    end, or when a locate, a loop wrap or an edit leaves it behind. Audio thread, but for setSequence(). */
class NoteScheduler final
{
public:
    NoteScheduler();

    /** Message thread. Notes whose key also sounds in the new sequence go on without being struck again. */
    void setSequence(const Core::Sequencer::NoteEvents& sequence);

    /** Adds the note-ons and note-offs of one block. */
    void schedule(const EngineBlock& block, int numSamples, juce::MidiBuffer& out);

    /** For when the caller has ended the notes itself. */
    void forgetSoundingNotes() { soundingNotes.clear(); }

private:
    /** A stretch of the song without a jump, and the samples on which it is played. */
    struct Pass
    {
        int sampleOf(double tick) const;

        double startTick = 0.0;
        double endTick = 0.0;
        double ticksPerSample = 0.0;
        int firstSample = 0;
        int lastSample = 0;
    };

    /** Far beyond any instrument's voices. A note over this limit is not played. */
    static constexpr std::size_t maxSoundingNotes = 1024;

    void adoptNewSequence(double tick, juce::MidiBuffer& out);
    void playBlock(const Transport::BlockRecord& record, int numSamples, juce::MidiBuffer& out);
    void play(const Pass& pass, juce::MidiBuffer& out);
    void moveCursorTo(double tick);

    template <typename Predicate>
    void cutNotes(Predicate&& shouldCut, int sample, juce::MidiBuffer& out);

    /** Guards the next two. The message thread holds it only for the swap. */
    juce::SpinLock sequenceLock;
    std::vector<TimedNote> notes;
    bool sequenceChanged = false;

    /** The next note to start, so that a block costs the same anywhere in a long track. */
    std::size_t cursor = 0;
    std::vector<TimedNote> soundingNotes;
};
} // namespace Orvanta::Playback
