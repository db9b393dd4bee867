#include "playback/transport/CommandQueue.h"

namespace Orvanta::Playback
{
bool CommandQueue::push(Command command)
{
    const juce::SpinLock::ScopedLockType lock(writerLock);
    const auto reserved = fifo.write(1);

    // A swap, so that the slot's old command is destroyed outside the lock.
    reserved.forEach([&](int index) { slots[static_cast<std::size_t>(index)].swap(command); });
    return reserved.blockSize1 > 0;
}

void CommandQueue::processPendingCommands()
{
    while (fifo.getNumReady() > 0)
        fifo.read(1).forEach([this](int index) { slots[static_cast<std::size_t>(index)](); });
}
} // namespace Orvanta::Playback
