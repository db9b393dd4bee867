#pragma once

#include "core/sequencer/base/UidOwner.h"
#include "playback/recording/MidiCaptureBuffer.h"
#include "playback/transport/Transport.h"

#include <limits>

namespace Orvanta
{
/** Records incoming MIDI for one track, at song positions. Once armed it waits for the transport to play and for its
    count-in to end, and begins a new segment at every loop wrap and locate.

    arm(), stop() and reset() belong to the message thread, processBlock() to the audio thread, the rest to any.
*/
class MidiSequenceRecorder final
{
public:
    enum class State
    {
        idle,
        armed,
        waitingForCountIn,
        recording,

        /** The take is on its way to the callback, whose owner then calls reset(). */
        stopping
    };

    /** In quarter notes. */
    struct RecordedRange
    {
        double start = 0.0;
        double end = 0.0;
    };

    /** Refused unless idle. The callback gets the take on the message thread, after the block that follows stop(). */
    bool arm(Core::Sequencer::Uid targetTrackUid, MidiCaptureBuffer::Callback callback);

    /** Before recording has begun this goes back to idle and nothing is delivered. False when idle or stopping. */
    bool stop();

    void reset();

    /** Replaces the contents of `recorded` with the events that were recorded. False when idle or nothing could be. */
    bool processBlock(const juce::MidiBuffer& input, int numSamples, juce::MidiBuffer& recorded,
                      const Playback::Transport::BlockRecord& block);

    State getState() const { return state; }

    /** The track given to arm(); 0 when idle. */
    Core::Sequencer::Uid getMode() const { return trackUid; }

    /** (0, 0) while nothing has been recorded. */
    RecordedRange getRecordedRange() const;

    MidiCaptureBuffer& getCapture() { return capture; }

    void setSampleRate(double sampleRate) { capture.setSampleRate(sampleRate); }
    void setBpm(double bpm) { capture.setBpm(bpm); }

private:
    using BlockRecord = Playback::Transport::BlockRecord;

    static constexpr double noTakeStart = std::numeric_limits<double>::max();

    bool changeState(State from, State to);
    bool waitForCountIn(const juce::MidiBuffer& input, int numSamples, juce::MidiBuffer& recorded,
                        const BlockRecord& block);
    bool beginRecording(double position);
    bool appendRecording(const juce::MidiBuffer& input, int numSamples, juce::MidiBuffer& recorded,
                         const BlockRecord& block);
    void appendAcrossJump(const juce::MidiBuffer& input, int numSamples, const Playback::Transport::Jump& jump);
    void clearTakeRange();

    MidiCaptureBuffer capture { CaptureTimes::fromSongStart };
    std::atomic<State> state { State::idle };
    std::atomic<Core::Sequencer::Uid> trackUid { Core::Sequencer::noUid };
    std::atomic<double> takeStart { noTakeStart };
    std::atomic<double> takeEnd { 0.0 };
};
} // namespace Orvanta
