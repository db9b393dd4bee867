#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/*  Starting other programs. Arguments reach the program exactly as given: no shell and no command line stands in
    between, so blanks and quotes in a file name mean nothing. A program reads no input and its output is discarded,
    so it can never block on a full pipe. Any thread.
*/
namespace Orvanta::Platform
{
enum class ProcessOutcome
{
    /** The program ended by itself, which includes crashing. */
    finished,
    timedOut,
    interrupted,
    couldNotStart
};

/** Runs a program and waits for it. It is killed when the time is up or when `shouldInterrupt`, which is asked every
    few milliseconds, answers true. */
ProcessOutcome runProcess(const juce::File& program, const juce::StringArray& arguments, int timeoutMs,
                          const std::function<bool()>& shouldInterrupt = {});

/** Starts a program that lives on by itself. False when it could not be started. */
bool startProcess(const juce::File& program, const juce::StringArray& arguments = {});
} // namespace Orvanta::Platform
