/*
 * Steers a capture through a state machine that two threads share. The message thread arms and
 * stops; the audio thread moves on from armed through the count-in to recording, and while
 * stopping has the capture finish. Contested transitions are compare-and-swap, so a stop and a
 * block cannot both win. Each block's transport record supplies the song positions, and a jump
 * inside a block splits it into two segments.
 */
#include "playback/recording/MidiSequenceRecorder.h"

namespace Orvanta
{
using Core::Sequencer::noUid;
using Playback::Transport;

namespace
{
/** As the number of samples for juce::MidiBuffer::addEvents. */
constexpr int toEndOfBuffer = -1;

// With a start of 7.5, 0.001 quarter notes per sample and a jump at sample 500 to 4.0, sample 400
// lies at 7.9 and sample 600 at 4.1.
double songPositionAt(int sample, const Transport::BlockRecord& block)
{
    if (block.jump && sample >= block.jump->sampleOffset)
        return block.jump->toPosition + (sample - block.jump->sampleOffset) * block.quarterNotesPerSample;

    return block.startPosition + sample * block.quarterNotesPerSample;
}
} // namespace

bool MidiSequenceRecorder::arm(Core::Sequencer::Uid targetTrackUid, MidiCaptureBuffer::Callback callback)
{
    if (state != State::idle)
        return false;

    trackUid = targetTrackUid;
    clearTakeRange();
    capture.setCallback(std::move(callback));
    // Set last, because from here on the audio thread may begin recording, and the callback and
    // the cleared range must be in place.
    state = State::armed;
    return true;
}

bool MidiSequenceRecorder::stop()
{
    // In the order in which the audio thread passes through the states, so that it cannot slip past.
    if (changeState(State::armed, State::idle) || changeState(State::waitingForCountIn, State::idle))
    {
        trackUid = noUid;
        return true;
    }

    // The track stays set until reset(), while the take is still being delivered.
    return changeState(State::recording, State::stopping);
}

void MidiSequenceRecorder::reset()
{
    state = State::idle;
    trackUid = noUid;
    clearTakeRange();
}

MidiSequenceRecorder::RecordedRange MidiSequenceRecorder::getRecordedRange() const
{
    const auto start = takeStart.load();
    // A start before the song's beginning is shown as 0, so a take from -1 to 4 gives (0, 4).
    return start == noTakeStart ? RecordedRange {} : RecordedRange { std::max(start, 0.0), takeEnd };
}

bool MidiSequenceRecorder::processBlock(const juce::MidiBuffer& input, int numSamples, juce::MidiBuffer& recorded,
                                        const BlockRecord& block)
{
    recorded.clear();

    // Done before the switch, so that recording can begin in the very block in which the transport
    // starts.
    if (block.isPlaying)
        changeState(State::armed, State::waitingForCountIn);

    switch (state)
    {
        case State::idle:
            break;

        case State::armed:
            return true;

        case State::waitingForCountIn:
            return waitForCountIn(input, numSamples, recorded, block);

        case State::recording:
            return appendRecording(input, numSamples, recorded, block);

        // Repeated blocks do no harm to the finished take: once the capture is inactive, a further
        // finish request logs nothing.
        case State::stopping:
            capture.setActive(false);
            return capture.addBlock({}, numSamples);
    }

    return false;
}

bool MidiSequenceRecorder::changeState(State from, State to)
{
    return state.compare_exchange_strong(from, to);
}

bool MidiSequenceRecorder::waitForCountIn(const juce::MidiBuffer& input, int numSamples, juce::MidiBuffer& recorded,
                                          const BlockRecord& block)
{
    // Without an end in this block, the count-in either fills it, and nothing is recorded yet, or
    // there is none, and recording begins at the block's first sample.
    if (!block.countInEndSample)
        return block.countInActive
               || (beginRecording(block.startPosition) && appendRecording(input, numSamples, recorded, block));

    const auto firstSample = *block.countInEndSample;

    if (!beginRecording(songPositionAt(firstSample, block)))
        return false;

    // The state is already recording and the position set, so the next block goes on from there.
    if (firstSample >= numSamples)
        return true;

    // Shifted so that the end of the count-in becomes sample 0: if it ends at sample 200 of 512,
    // an event at 260 moves to 60 and 312 samples are captured.
    recorded.addEvents(input, firstSample, toEndOfBuffer, -firstSample);
    return capture.addBlock(recorded, numSamples - firstSample);
}

/** False when stop() came first. */
bool MidiSequenceRecorder::beginRecording(double position)
{
    if (!changeState(State::waitingForCountIn, State::recording))
        return false;

    // Swapped, these two would leave the start request to the next block, which would put the
    // position back to 0.
    capture.setActive(true);
    capture.setTimeOffset(position);
    return true;
}

bool MidiSequenceRecorder::appendRecording(const juce::MidiBuffer& input, int numSamples, juce::MidiBuffer& recorded,
                                           const BlockRecord& block)
{
    recorded.addEvents(input, 0, toEndOfBuffer, 0);

    if (block.jump)
    {
        appendAcrossJump(input, numSamples, *block.jump);
        return true;
    }

    if (!capture.addBlock(input, numSamples))
        return false;

    // The range covers all passes: a take that begins at 6, plays to 8 and loops back to 4 ends up
    // as 4 to 8.
    takeStart = std::min(takeStart.load(), block.startPosition);
    takeEnd = std::max(takeEnd.load(), block.endPosition);
    return true;
}

void MidiSequenceRecorder::appendAcrossJump(const juce::MidiBuffer& input, int numSamples, const Transport::Jump& jump)
{
    // An event exactly on the jump belongs to the part after it.
    const auto firstAfterJump = input.findNextSamplePosition(jump.sampleOffset);

    if (jump.sampleOffset > 0)
    {
        capture.addPartOfBlock(input.begin(), firstAfterJump, { 0, jump.sampleOffset });
        takeEnd = std::max(takeEnd.load(), jump.fromPosition);
    }

    // Has to come before the position moves, so that the segment ends where playing left off.
    // setTimeOffset() alone would end the held notes but keep both passes in one segment.
    capture.finishSegment();
    capture.setTimeOffset(jump.toPosition);

    if (capture.addPartOfBlock(firstAfterJump, input.end(), { jump.sampleOffset, numSamples }))
        takeStart = std::min(takeStart.load(), jump.toPosition);
}

// The largest double as the start lets the first std::min take any real position.
void MidiSequenceRecorder::clearTakeRange()
{
    takeStart = noTakeStart;
    takeEnd = 0.0;
}
} // namespace Orvanta
