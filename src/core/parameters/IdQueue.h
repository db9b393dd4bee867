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

    /** What the callback pushes waits for the next call. When the callback throws, the parameters it has not been
        called for yet go on waiting, in their order, and the exception is passed on. */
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

        for (auto next = batch.cbegin(); next != batch.cend();)
        {
            const auto index = (next++)->second;

            try
            {
                callback(index);
            }
            catch (...)
            {
                putBack(next, batch.cend());
                throw;
            }
        }
    }

private:
    using Ticket = std::uint64_t;
    static constexpr Ticket notWaiting = 0;
    using Batch = std::vector<std::pair<Ticket, std::size_t>>;

    /** Each keeps the place of its first arrival, also if it was pushed again meanwhile. */
    void putBack(Batch::const_iterator first, Batch::const_iterator last)
    {
        for (; first != last; ++first)
        {
            const auto& [ticket, index] = *first;
            auto waiting = tickets[index].load();

            while ((waiting == notWaiting || ticket < waiting)
                   && !tickets[index].compare_exchange_weak(waiting, ticket))
            {
            }
        }

        mayHaveEntries = true;
    }

    std::vector<std::atomic<Ticket>> tickets;
    std::atomic<Ticket> lastTicket { notWaiting };
    std::atomic<bool> mayHaveEntries { false };
    Batch batch;
};

} // namespace Orvanta::Core::Parameters
