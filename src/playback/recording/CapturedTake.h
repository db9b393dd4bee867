#pragma once

#include "playback/recording/CaptureLog.h"
#include "playback/recording/RecordingSegment.h"

#include <map>

namespace Orvanta
{
/** What the time stamps of a capture count from. */
enum class CaptureTimes
{
    fromFirstEvent,
    fromSongStart
};

/** Builds the sequences of a capture from the entries of its log. Message thread only. */
class CapturedTake final
{
public:
    explicit CapturedTake(CaptureTimes timesToUse) : times(timesToUse) {}

    void apply(const CaptureLog::Entry& entry);

    bool isInProgress() const { return inProgress; }
    const std::vector<RecordingSegment>& getSegments() const { return segments; }

    /** The last segment of the finished capture, or null. */
    const std::shared_ptr<juce::MidiMessageSequence>& getLastCaptured() const { return lastCaptured; }

    /** All segments and the one in progress as one sequence. */
    std::unique_ptr<juce::MidiMessageSequence> merge() const;

private:
    using ChannelAndKey = std::pair<int, int>;

    void addEvent(const juce::MidiMessage& message, double tick);
    void store(const juce::MidiMessage& message, double tick);
    void flushHeldNotes(double tick);
    void finishSegment(double tick);

    CaptureTimes times;
    bool inProgress = false;
    std::vector<RecordingSegment> segments;
    std::shared_ptr<juce::MidiMessageSequence> lastCaptured;

    juce::MidiMessageSequence current;
    double segmentStartTick = 0.0;
    double firstEventTick = 0.0;
    std::map<ChannelAndKey, double> heldNoteStarts;
};
} // namespace Orvanta
