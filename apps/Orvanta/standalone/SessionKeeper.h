#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <functional>

namespace Orvanta::Standalone
{
/** Keeps the standalone program's session in a file of its own, so that a hard end (a crash, a power cut, a kill)
    loses no more than the last few seconds. Every few seconds a thread of its own takes the processor's state,
    through the processor's own save as a host's worker thread does: off the message thread, the save copies the state
    that the message thread last published and never waits for it. When that differs from what the file holds, the
    thread writes it to a new file, which reaches the disk before it takes the old one's place. The message thread
    neither takes the state nor waits for the disk, but for a last write as the keeper goes. A session file that cannot
    be read is moved aside under a name that says so, never written over. Each take hands the processor the block of
    one before, which it writes its state over.

    Made, used and destroyed on the message thread. */
class SessionKeeper final : private juce::Thread
{
public:
    static constexpr std::chrono::milliseconds usualInterval { 2000 };

    /** Puts the state into the file for good, on the keeper's thread. */
    using Write = std::function<juce::Result(const juce::File& file, const juce::MemoryBlock& state)>;

    /** A new file that reaches the disk before it is renamed over the old one. */
    static juce::Result writeDurably(const juce::File& file, const juce::MemoryBlock& state);

    SessionKeeper(juce::AudioProcessor& processorToKeep, const juce::File& sessionFile,
                  std::chrono::milliseconds intervalToUse = usualInterval, Write writeToUse = writeDurably);

    /** Writes the state a last time, when it has changed, and returns once the file holds it. */
    ~SessionKeeper() override;

    /** Hands the session in the file, if there is one, to the processor, and starts keeping. Returns what the user
        must hear of a file that could not be read, or nothing. */
    juce::String restoreAndStart();

    /** Starts keeping the processor's present state in place of the file's: after a reset. Not while a file that
        could not be read is in the way. */
    void start();

private:
    void run() override;
    void keepFromNowOn();

    /** Takes the processor's state as a save gives it, and writes it unless the file holds it already. On the keeper's
        thread, or on the message thread once the thread has stopped. */
    void keep();

    juce::String restore();

    juce::AudioProcessor& processor;
    const juce::File file;
    const std::chrono::milliseconds interval;
    const Write write;

    /** What the file holds; only the writer touches it. */
    juce::MemoryBlock written;

    /** The state last taken but for the one written, whose memory the next take writes into: a big song's state is
        megabytes, which fresh from the system would cost a fault for each of their pages at every keep. Only the
        writer touches it. */
    juce::MemoryBlock taken;

    bool isKeeping = false;

    JUCE_DECLARE_NON_COPYABLE(SessionKeeper)
};
} // namespace Orvanta::Standalone
