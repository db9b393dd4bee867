#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <functional>
#include <optional>

namespace Orvanta::Standalone
{
/** Keeps the standalone program's session in a file of its own, so that a hard end (a crash, a power cut, a kill)
    loses no more than the last few seconds. Every few seconds it takes the processor's state, through the processor's
    own save; when that differs from what the file holds, a thread of its own writes it to a new file, which reaches
    the disk before it takes the old one's place. The message thread only takes the state and hands it over: it never
    waits for the disk. A session file that cannot be read is moved aside under a name that says so, never written
    over.

    Made, used and destroyed on the message thread. */
class SessionKeeper final : private juce::Thread, private juce::Timer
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
    void timerCallback() override;
    void run() override;

    /** The processor's state as a save gives it. */
    juce::MemoryBlock takeState();

    /** Writes the newest state handed over, unless the file holds it already. On the keeper's thread, or on the
        message thread once the thread has stopped. */
    void writeHandedOver();

    juce::String restore();

    juce::AudioProcessor& processor;
    const juce::File file;
    const std::chrono::milliseconds interval;
    const Write write;

    /** The newest state taken and not yet written; guarded by `handOverLock`, which is held only to move it. */
    std::optional<juce::MemoryBlock> handedOver;
    juce::CriticalSection handOverLock;

    /** What the file holds; only the writer touches it. */
    juce::MemoryBlock written;

    bool isKeeping = false;

    JUCE_DECLARE_NON_COPYABLE(SessionKeeper)
};
} // namespace Orvanta::Standalone
