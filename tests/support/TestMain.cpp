#include "support/AssertionWatch.h"
#include "support/BareDisplay.h"
#include "support/Sanitizers.h"
#include "support/TemporaryHome.h"

#include <gmock/gmock.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <optional>

#ifdef ORVANTA_ADDRESS_SANITIZER
// A fault of the sanitizer runtime of clang 16 (16.0.6 here), in its handler for __tls_get_addr: to learn where a
// loaded library's thread-local block lies, it takes a block that starts 16 bytes past a page boundary to be laid out
// as glibc 2.19 did, and reads the two words before it as the block's start and size. Since glibc allocates these
// blocks with malloc, those words are the heap's own, so as a program ends the leak check reads far outside the block
// and crashes ("Tracer caught signal 11"), though the program passed. Every other such block it gives no size, so it
// reads none of them: with this option it reads none either, and misreads none. The runtime has since been changed to
// ask its allocator where such a block begins; once the compiler is newer than 16, drop the option if LeakCheckTests
// passes without it.
#define ORVANTA_THREAD_LOCALS_OPTION "intercept_tls_get_addr=0"

/** Read by the address sanitizer as the program starts. */
extern "C" const char* __asan_default_options()
{
    return "suppressions=" ORVANTA_ADDRESS_SANITIZER_SUPPRESSIONS ":" ORVANTA_THREAD_LOCALS_OPTION;
}
#endif

namespace
{
class HomeForEachTest final : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo&) override { home.emplace(); }
    void OnTestEnd(const testing::TestInfo&) override { home.reset(); }

private:
    std::optional<Orvanta::Testing::TemporaryHome> home;
};

/** Fails each test for the assertions that other threads made while it ran. */
class AssertionsForEachTest final : public testing::EmptyTestEventListener
{
public:
    void OnTestEnd(const testing::TestInfo&) override { Orvanta::Testing::reportAssertionsFromOtherThreads(); }
};
} // namespace

int main(int argc, char** argv)
{
#ifdef ORVANTA_ADDRESS_SANITIZER
    // The programs that the tests start, the product's own among them, load libraries too.
    const auto options = juce::SystemStats::getEnvironmentVariable("ASAN_OPTIONS", {});
    Orvanta::Testing::setEnvironmentVariable(
        "ASAN_OPTIONS", options.isEmpty() ? ORVANTA_THREAD_LOCALS_OPTION : options + ":" ORVANTA_THREAD_LOCALS_OPTION);
#endif
    const auto displayOfTheRun = Orvanta::Testing::useTheDisplayGiven();
    testing::InitGoogleMock(&argc, argv);
    if (!Orvanta::Testing::reachDisplayIfNeeded())
        return EXIT_FAILURE;
    if (displayOfTheRun)
        Orvanta::Testing::letGoOfEverythingHeld();

    Orvanta::Testing::watchAssertions();
    auto& listeners = testing::UnitTest::GetInstance()->listeners();
    listeners.Append(new HomeForEachTest);
    // Listeners hear of a test's end in the reverse order, so this one's failures come before the printer's verdict.
    listeners.Append(new AssertionsForEachTest);

    Orvanta::Testing::prepareBareDisplay();

    // The driver sends a drag straight to the window while the display's own button stays up. A view whose drag
    // repeats makes JUCE ask the display, and JUCE then takes the button as released and asserts as a lasso paints.
    // With a real mouse the button is down.
    const Orvanta::Testing::ScopedAllowedAssertion lassoOfASentDrag {
        "juce_LassoComponent.h:209", "the display holds no button through a sent drag"
    };
    int result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI framework;
        result = RUN_ALL_TESTS();
    }
    return Orvanta::Testing::reportAssertionsOutsideTests() ? EXIT_FAILURE : result;
}
