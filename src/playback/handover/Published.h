#pragma once

#include <array>
#include <atomic>

namespace Orvanta::Playback
{
/** Hands the newest version of a value from one writing thread to one reading thread. Neither ever waits, and old
    versions are destroyed by the writer. Until the first publish() the reader sees a default value. */
template <typename Value>
class Published final
{
public:
    void publish(Value value)
    {
        slots[writerSlot] = std::move(value);
        writerSlot = spareSlot.exchange(writerSlot | unread) & ~unread;
    }

    /** The result stays valid and unchanged until the next read(). */
    const Value& read()
    {
        if ((spareSlot.load() & unread) != 0)
            readerSlot = spareSlot.exchange(readerSlot) & ~unread;

        return slots[readerSlot];
    }

    /** Whether a version newer than the reader's waits. The reading thread. */
    bool hasUnread() const { return (spareSlot.load() & unread) != 0; }

private:
    /** Set in `spareSlot` while it holds a newer version than the reader's. */
    static constexpr unsigned unread = 1u << 2;

    std::array<Value, 3> slots {};
    unsigned writerSlot = 0;
    std::atomic<unsigned> spareSlot { 1 };
    unsigned readerSlot = 2;
};
} // namespace Orvanta::Playback
