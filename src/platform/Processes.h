#pragma once

#include <juce_core/juce_core.h>

#include <functional>

#if JUCE_LINUX
#include <spawn.h>
#endif

/*  Starting other programs. Arguments reach the program exactly as given: no shell and no command line stands in
    between, so blanks and quotes in a file name mean nothing. A program that runProcess or startProcess starts reads no
    input and its output is discarded, so it can never block on a full pipe. Any thread.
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

#if JUCE_LINUX
/** Starts the program that the command's first word names, with its standard streams as `arrangeStreams` sets them in
    the file actions it is given, and no other file of this process open. For those who give a program streams other
    than the ones above, as a test that reads its output does. Returns its process id, or 0 when it could not start. */
pid_t spawnProgram(const juce::StringArray& command,
                   const std::function<void(posix_spawn_file_actions_t&)>& arrangeStreams);

/** Kills a program that spawnProgram started and waits for it, so that it leaves no zombie. */
void killProgram(pid_t program);
#endif
} // namespace Orvanta::Platform
