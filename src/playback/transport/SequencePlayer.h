#pragma once

#include "core/sequencer/base/Ticks.h"
#include "playback/transport/PlayableNotes.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <memory>
#include <optional>

namespace Orvanta::Playback
{
/** Plays the notes of a MIDI sequence block by block, outside the song's timeline, and ends every note it starts. It
    can change to another sequence in mid-phrase without striking again the notes that the two have in common.

    Times are in ticks. Audio thread only, except for the progress getters. It never allocates; it does free a sequence
    of which it held the last reference.
*/
class SequencePlayer final
{
public:
    struct Timing
    {
        double sampleRate = 44100.0;
        double bpm = 120.0;
        double ticksPerQuarter = Core::Sequencer::ticksPerQuarterNote;

        /** The sequence repeats after its length rounded up to a multiple of this. Negative for no loop. */
        double loopLength = -1.0;
    };

    struct SwitchOptions
    {
        /** Ends all notes and begins at 0, where otherwise the position is kept. */
        bool restart = false;

        /** New notes that are already under way are struck when at least this much of them is left. */
        std::optional<double> chaseMinimum;

        /** Old notes with less than `chaseMinimum` left ring to their own end. */
        bool legato = false;
    };

    /** The progress when there is nothing (more) to play. */
    static constexpr float noProgress = -1.0f;

    static constexpr std::size_t numKeys = 128;

    void setTiming(const Timing& newTiming) { timing = newTiming; }

    /** The sequence has its pairs matched and does not change while it is set; null stops the player. The notes that
        the switch ends get their note-offs in the next renderBlock().
    */
    void setSequence(PlayableNotes newSequence, float newVelocityScale, const SwitchOptions& options);

    /** Adds the events of the next `numSamples` to `out`, from `startSample` on. The note-offs of a switch go to
        `switchTarget` when there is one. False once the sequence has ended, or when there is none.
    */
    bool renderBlock(juce::MidiBuffer& out, int numSamples, int startSample, juce::MidiBuffer* switchTarget = nullptr);

    /** From 0 to 1 through the sequence or its loop, or `noProgress`. Any thread. */
    float getProgress() const { return progress; }

    /** The same, through a length of the caller's. Any thread. */
    float getProgressOf(double referenceLength) const;

private:
    struct Output;

    /** A key that the player has started and not yet ended. */
    struct SoundingNote
    {
        int channel = 1;
        bool survivesSwitch = false;

        /** For a note of an earlier sequence that rings on. */
        std::optional<double> offTick;
    };

    void seek(double tick);
    void keepContinuingNotes();
    void letEndingNotesRing(const PlayableNotes& oldSequence, double longestRest);
    bool startsNoteBefore(int channel, std::size_t key, double tick) const;

    void endSwitchedNotes(juce::MidiBuffer& out, int sample);
    void endRingingNotes(const Output& output);
    void chaseNotes(const Output& output, double shortestRest);
    void playUntil(double endTick, const Output& output, double tickOffset);
    void wrapAround(double loopEnd, const Output& output);
    void send(juce::MidiMessage message, juce::MidiBuffer& out, int sample);

    std::optional<double> getLoopEnd() const;
    bool publishProgress();

    Timing timing;
    PlayableNotes sequence;
    float velocityScale = 1.0f;
    double length = 0.0;
    double position = 0.0;

    /** The index of the first event at or after `position`. */
    std::size_t cursor = 0;

    std::array<std::optional<SoundingNote>, numKeys> soundingNotes;
    bool switchPending = false;
    std::optional<double> chaseMinimum;

    std::atomic<float> progress { 0.0f };
    std::atomic<double> lastPosition { 0.0 };
    std::atomic<bool> hasSequence { false };
};
} // namespace Orvanta::Playback
