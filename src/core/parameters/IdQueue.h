#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

namespace Orvanta::Core::Parameters
{

/** The parameters that wait for the audio thread, by number and in order of first arrival. Each waits at most once,
    so the queue cannot overflow however long no audio runs.

    Any threads may push while one drains; neither allocates or waits.
*/
class IdQueue final
{
public:
    /** Empties the queue. Not while it is in use. */
    void setNumParameters(std::size_t count)
    {
        tickets = std::vector<std::atomic<Ticket>>(count);
        batch.reserve(count);
    }

    void push(std::size_t index)
    {
        auto expected = notWaiting;
        tickets[index].compare_exchange_strong(expected, ++lastTicket);
        mayHaveEntries = true;
    }

    /** What the callback pushes waits for the next call. */
    template <typename Callback>
    void drain(Callback&& callback)
    {
        if (!mayHaveEntries.exchange(false))
            return;

        batch.clear();

        for (std::size_t index = 0; index < tickets.size(); ++index)
            if (tickets[index] != notWaiting)
                batch.emplace_back(tickets[index].exchange(notWaiting), index);

        std::ranges::sort(batch);

        for (const auto& [ticket, index] : batch)
            callback(index);
    }

private:
    using Ticket = std::uint64_t;
    static constexpr Ticket notWaiting = 0;

    std::vector<std::atomic<Ticket>> tickets;
    std::atomic<Ticket> lastTicket { notWaiting };
    std::atomic<bool> mayHaveEntries { false };
    std::vector<std::pair<Ticket, std::size_t>> batch;
};

} // namespace Orvanta::Core::Parameters
