/*
 * Starts other programs and either waits for them by polling or lets them run on. Both ways go
 * through Child, which has one form for Linux, built on spawnProgram and killProgram, and one for
 * other systems, built on JUCE. runProcess ends with its child finished or killed, while
 * startProcess hands the child to a list that a later start clears of ended ones.
 */
#include "platform/Processes.h"

#if JUCE_LINUX
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include <mutex>
#include <vector>

namespace Orvanta::Platform
{
namespace
{
constexpr int pollIntervalMs = 2;

#if JUCE_LINUX
/** JUCE's class would report a failed start as success, leave killed children as zombies and hand every open file of
    the host, its audio device included, to the child. */
class Child final
{
public:
    bool start(const juce::StringArray& command)
    {
        pid = spawnProgram(command,
                           [](posix_spawn_file_actions_t& files)
                           {
                               for (const int stream : { STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO })
                                   posix_spawn_file_actions_addopen(&files, stream, "/dev/null", O_RDWR, 0);
                           });
        return pid != 0;
    }

    // This also collects a child that has ended, after which its id may pass to another process.
    // So kill may only follow an answer of true.
    bool isRunning() const { return waitpid(pid, nullptr, WNOHANG) == 0; }
    void kill() const { killProgram(pid); }

private:
    // Zero until a start succeeds. Neither isRunning nor kill may be called before that, as the
    // system takes 0 to mean this process's whole group.
    pid_t pid = 0;
};
#else
class Child final
{
public:
    bool start(const juce::StringArray& command) { return process->start(command, noStreams); }
    bool isRunning() const { return process->isRunning(); }
    void kill() const { process->kill(); }

private:
    static constexpr int noStreams = 0;
    // Held by pointer so that a Child can be moved into the list of those kept.
    std::unique_ptr<juce::ChildProcess> process = std::make_unique<juce::ChildProcess>();
};
#endif

juce::StringArray makeCommand(const juce::File& program, juce::StringArray arguments)
{
    arguments.insert(0, program.getFullPathName());
    return arguments;
}

/** Nobody waits for these programs, so those that have ended are collected when the next one starts. */
void keepUntilEnded(Child child)
{
    static std::mutex mutex;
    static std::vector<Child> children;

    const std::scoped_lock lock(mutex);
    std::erase_if(children, [](const Child& earlier) { return !earlier.isRunning(); });
    children.push_back(std::move(child));
}
} // namespace

#if JUCE_LINUX
pid_t spawnProgram(const juce::StringArray& command,
                   const std::function<void(posix_spawn_file_actions_t&)>& arrangeStreams)
{
    std::vector<char*> argv;

    for (const auto& argument : command)
        argv.push_back(const_cast<char*>(argument.toRawUTF8()));

    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The child carries out these actions in order, so the streams are arranged while the
    // descriptors they may be copied from are still open; then everything from 3 upwards is
    // closed.
    arrangeStreams(files);
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);

    pid_t program = 0;
    // The first word is used as a path, with no search through PATH, and the command must have at
    // least that word.
    const int error = posix_spawn(&program, argv.front(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return error == 0 ? program : 0;
}

void killProgram(pid_t program)
{
    ::kill(program, SIGKILL);

    // A signal to this process can break off the wait, which must then be taken up again or the
    // child would stay a zombie.
    while (waitpid(program, nullptr, 0) < 0 && errno == EINTR)
        continue;
}
#endif

ProcessOutcome runProcess(const juce::File& program, const juce::StringArray& arguments, int timeoutMs,
                          const std::function<bool()>& shouldInterrupt)
{
    Child child;

    if (!child.start(makeCommand(program, arguments)))
        return ProcessOutcome::couldNotStart;

    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    // The child is asked before the clock, so one that has already ended counts as finished even
    // with a timeout of 0.
    while (child.isRunning())
    {
        const bool interrupted = shouldInterrupt && shouldInterrupt();

        // The time is checked once a round: with a deadline of 5100, a check at 5099 sleeps about
        // 2 ms and the kill comes near 5101. An interruption wins when both hold.
        if (interrupted || juce::Time::getMillisecondCounterHiRes() >= deadline)
        {
            child.kill();
            return interrupted ? ProcessOutcome::interrupted : ProcessOutcome::timedOut;
        }

        juce::Thread::sleep(pollIntervalMs);
    }

    return ProcessOutcome::finished;
}

bool startProcess(const juce::File& program, const juce::StringArray& arguments)
{
    Child child;

    if (!child.start(makeCommand(program, arguments)))
        return false;

    keepUntilEnded(std::move(child));
    return true;
}
} // namespace Orvanta::Platform
