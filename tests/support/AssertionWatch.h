#pragma once

namespace Orvanta::Testing
{
/** Makes every JUCE assertion a test failure, in builds where JUCE logs its assertions (JUCE_LOG_ASSERTIONS).

    JUCE reports a failed assertion to the current juce::Logger as "JUCE Assertion failure in <file>:<line>"; the
    watcher becomes that logger and passes every other message on to where JUCE would have written it. An assertion on
    the test's own thread fails the running test at once. One on any other thread, the audio thread among them, is
    written to stderr and kept in a fixed slot without allocating or locking, and fails the running test when it ends.
    An assertion outside any test makes the program end with a failure: before the tests end, through
    `reportAssertionsOutsideTests`; after that, at once. */
void watchAssertions();

/** Fails the running test, if there is one, for each assertion kept from other threads since the last call. Called
    where each test ends. */
void reportAssertionsFromOtherThreads();

/** True when an assertion fired outside any test so far; from now on one ends the program with a failure. */
bool reportAssertionsOutsideTests();

/** While it lives, the one JUCE assertion at `where` ("<file>:<line>", as JUCE names it) is written to stderr with the
    reason instead of failing the test. Only for an assertion that is wrong for what the test legitimately does, such
    as hosting an outside plug-in that JUCE holds to more than the plug-in interface asks. A few at a time. */
class ScopedAllowedAssertion
{
public:
    ScopedAllowedAssertion(const char* where, const char* reason);
    ~ScopedAllowedAssertion();

    ScopedAllowedAssertion(const ScopedAllowedAssertion&) = delete;
    ScopedAllowedAssertion& operator=(const ScopedAllowedAssertion&) = delete;

private:
    void* slot = nullptr;
};
} // namespace Orvanta::Testing
