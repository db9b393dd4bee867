#include "support/TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace
{
constexpr std::size_t leakedBytes = 4321;

/** Where the leaked block's address is written, so that the block is really made; it is forgotten at once. */
void* volatile leakedBlock = nullptr;

[[gnu::noinline]] void leakOneBlock()
{
    leakedBlock = std::malloc(leakedBytes);
    leakedBlock = nullptr;
}

/** Loads the library of thread-locals, has many threads use them, leaks one block, and ends the program while the
    threads still run: the leak check at the end then goes over all those threads, each with a block of the library's
    on the heap, and must find the leak. */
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
    leakOneBlock();
    // This process ends before the test does, so the test's home goes first.
    Orvanta::Testing::testHome().deleteRecursively();
    std::exit(EXIT_SUCCESS);
}

// A leak check that is switched off, or that crashes as it goes over the threads, reports no leak.
TEST(LeakCheck, FindsALeakWhileThreadsHoldALoadedLibrarysThreadLocals)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto report = "ERROR: LeakSanitizer: detected memory leaks.*Direct leak of " + std::to_string(leakedBytes)
                        + " byte\\(s\\) in 1 object\\(s\\)";
    EXPECT_EXIT(
        endWithThreadsInALoadedLibrary(), [](int status) { return status != EXIT_SUCCESS; }, report);
}
} // namespace
