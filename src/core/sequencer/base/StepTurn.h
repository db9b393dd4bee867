#pragma once

#include <chrono>

/** The turn of the message thread that the program's long pieces of work, each done in steps, share: a step takes it,
    and the next step, of the same piece or another, waits until a while after the messages posted meanwhile have run.
    JUCE's message loop on Linux runs every message that is posted while it runs in one pass, and the timers that come
    due in that pass join it with one message; two pieces whose steps came due together, as the save of a detection and
    the search for its key, would so add up in one pass and hold the user's input back for both. Message thread only. */
namespace Orvanta::Core::StepTurn
{
/** Whether a step of `piece`, whatever identifies the piece of work, may run now. A piece that finds the turn taken
    waits, and the piece that took it last lets it go first: a step due together with another's is never put off
    twice in a row. */
bool isFree(const void* piece);

/** Takes the turn for a step of `piece` about to run: it is free again `pause` after the messages posted so far have
    run. */
void take(const void* piece, std::chrono::milliseconds pause);
} // namespace Orvanta::Core::StepTurn
