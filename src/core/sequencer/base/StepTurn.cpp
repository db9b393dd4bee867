#include "core/sequencer/base/StepTurn.h"

#include <juce_events/juce_events.h>

#include <cstdint>

namespace Orvanta::Core::StepTurn
{
namespace
{
using Clock = std::chrono::steady_clock;

/** A notice that comes this soon after the last one found no other message between them: the pass has run dry. */
constexpr std::chrono::microseconds nothingBetween { 500 };

/** How often a notice looks behind the messages that came after it, so that a loop that never runs dry still frees
    the turn. */
constexpr int mostLooks = 64;

/** How long the turn stays taken past a look with no later look or notice of its end. A loop can end with a step's
    notices unrun, as when a host closes its last window and opens another with the library still loaded, or a test
    program starts the loop anew: JUCE drops the queue, and the turn, taken for good, would hold back every delivery,
    save and key search after it. A pass as long as this would be held back no further by a step. */
constexpr std::chrono::milliseconds longestUnseen { 100 };

/** How long a piece that was kept waiting counts as waiting without asking again: longer than the slowest of them
    asks (a delivery's timer, every 4 ms), so that a piece that stopped, or went, holds nobody back for long. */
constexpr std::chrono::milliseconds waitingForgottenAfter { 25 };

struct Turn
{
    Clock::time_point freeFrom {};

    /** The piece whose step took the turn last, and one that another's step kept waiting, with when it last asked. */
    const void* lastTaker = nullptr;
    const void* waiting = nullptr;
    Clock::time_point waitingAsked {};

    /** Counts the steps, so that only the last one's notices free the turn. */
    std::uint64_t numTaken = 0;
};

Turn& turn()
{
    static Turn shared;
    return shared;
}

void free(Clock::time_point now, std::chrono::milliseconds pause)
{
    turn().freeFrom = now + pause;
}

/** Posts a notice behind the messages waiting now. Where others ran before it, as the views that answer a step's
    changes and the timers that came due meanwhile, the pass goes on, and it looks again behind them. */
void freeOnceThePassEnds(std::uint64_t step, std::chrono::milliseconds pause, Clock::time_point lastLook, int looks)
{
    const auto posted = juce::MessageManager::callAsync(
        [=]
        {
            if (turn().numTaken != step)
                return;

            const auto now = Clock::now();

            if ((looks == 0 || now - lastLook > nothingBetween) && looks < mostLooks)
            {
                turn().freeFrom = now + longestUnseen;
                freeOnceThePassEnds(step, pause, now, looks + 1);
            }
            else
                free(now, pause);
        });

    if (!posted)
        free(Clock::now(), pause);
}
} // namespace

bool isFree(const void* piece)
{
    auto& shared = turn();
    const auto now = Clock::now();
    const auto isAnotherWaiting =
        shared.waiting != nullptr && shared.waiting != piece && now - shared.waitingAsked < waitingForgottenAfter;

    // The piece that took the last turn lets one that waited for it take the next, which it would otherwise win
    // whenever it looks more often.
    if (now >= shared.freeFrom && !(piece == shared.lastTaker && isAnotherWaiting))
        return true;

    // Kept waiting by another's step, it has the next turn while it goes on asking.
    if (piece != shared.lastTaker && !isAnotherWaiting)
    {
        shared.waiting = piece;
        shared.waitingAsked = now;
    }

    return false;
}

void take(const void* piece, std::chrono::milliseconds pause)
{
    auto& taken = turn();
    const auto now = Clock::now();
    taken.freeFrom = now + longestUnseen;
    taken.lastTaker = piece;

    if (taken.waiting == piece)
        taken.waiting = nullptr;

    // The step runs after this, and its first notice comes before what the step posts: that one always looks again.
    freeOnceThePassEnds(++taken.numTaken, pause, now, 0);
}
} // namespace Orvanta::Core::StepTurn
