#pragma once

namespace Orvanta::Platform
{
/** Sends this process's standard output and standard error nowhere, so that nothing it runs or loads can write to its
    console: JUCE's log, and whatever another maker's plug-in prints. Call it before anything else can write. */
void silenceConsole();
} // namespace Orvanta::Platform
