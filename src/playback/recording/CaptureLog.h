#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace Orvanta
{
/** Carries what the audio thread captures to the message thread, in order. The writer never waits and nothing is lost:
    when the reader falls far behind, the log grows. */
class CaptureLog final
{
public:
    enum class Kind
    {
        captureStarted,
        midiEvent,

        /** Time goes on elsewhere; an entry `segmentStarted` says where. */
        timeBroken,
        segmentStarted,
        segmentFinished,
        captureFinished,
        captureCleared
    };

    struct Entry
    {
        Kind kind = Kind::midiEvent;
        double tick = 0.0;
        juce::MidiMessage message;
    };

    CaptureLog();

    /** Audio thread. */
    void write(Entry entry);

    /** Audio thread. Offers what has been written to the reader; should that be busy, a later call does. True when a
        capture has started or finished, which the reader should be told.
    */
    bool publish();

    /** Message thread. The entries published since the last call, valid until the next. */
    const std::vector<Entry>& read();

private:
    std::vector<Entry> written, published, beingRead;
    juce::SpinLock publishedLock;
};
} // namespace Orvanta
