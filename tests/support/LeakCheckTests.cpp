#include "support/TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace
{
/** Loads the library of thread-locals, has many threads use them, and ends the program while the threads still run:
    the leak check at the end then goes over all those threads, each with a block of the library's on the heap. */
[[noreturn]] void endWithThreadsInALoadedLibrary()
{
    juce::DynamicLibrary library;

    if (!library.open(ORVANTA_THREAD_LOCAL_LIBRARY))
        std::_Exit(3);

    using Use = char (*)(char);
    const auto use = reinterpret_cast<Use>(library.getFunction("useThreadLocals"));

    if (use == nullptr)
        std::_Exit(4);

    constexpr int threads = 256;
    std::mutex mutex;
    std::condition_variable changed;
    int used = 0;

    for (int index = 0; index < threads; ++index)
    {
        std::thread(
            [&, index]
            {
                use(static_cast<char>(index));
                std::unique_lock lock(mutex);
                ++used;
                changed.notify_all();
                changed.wait(lock, [] { return false; });
            })
            .detach();
    }

    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return used == threads; });
    lock.unlock();
    // This process ends before the test does, so the test's home goes first.
    Orvanta::Testing::testHome().deleteRecursively();
    std::exit(EXIT_SUCCESS);
}

TEST(LeakCheck, EndsTheProgramWellWhileThreadsHoldALoadedLibrarysThreadLocals)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(endWithThreadsInALoadedLibrary(), testing::ExitedWithCode(EXIT_SUCCESS), "");
}
} // namespace
