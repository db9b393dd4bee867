#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace Orvanta::Playback
{
/** Carries commands from any thread to the audio thread, which runs them without waiting, allocating or freeing. */
class CommandQueue final
{
public:
    using Command = std::function<void()>;

    /** Any thread. While 1023 commands are pending the new one is discarded, and the result is false.

        What a command captured lives until a later push takes its slot, so that the reader never frees it.
    */
    bool push(Command command);

    /** Runs the commands in order, also those that are pushed meanwhile. One thread at a time. */
    void processPendingCommands();

private:
    static constexpr int numSlots = 1024;

    juce::AbstractFifo fifo { numSlots };
    std::vector<Command> slots = std::vector<Command>(numSlots);
    juce::SpinLock writerLock;
};
} // namespace Orvanta::Playback
