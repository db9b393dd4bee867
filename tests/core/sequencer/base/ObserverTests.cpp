/*
 * Checks that a subject calls its observers in the order of their registrations, even when these
 * end, begin, nest or move, or the subject is destroyed, during a notification. The fixture
 * registers three listeners with one bell and keeps a fourth in reserve. Each listener adds its
 * letter to a log that they share, so the string from one ring is the exact order of the calls. A
 * test steers what happens in the middle of a ring by giving a listener a reaction.
 */
#include "core/sequencer/base/ScopedObserver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Orvanta::Core::Sequencer
{
namespace
{

struct Bell : ISubject
{
    struct Observer : IObserver
    {
        virtual void onRing() = 0;
    };

    void ring() { notifyObservers(&Observer::onRing); }
};

/** Writes its letter into the log when it hears the bell, and reacts to the first ring. */
struct Listener : Bell::Observer
{
    Listener(char letterToLog, std::string& sharedLog) : letter(letterToLog), log(sharedLog) {}

    // Emplacing ends any registration already held before it makes the new one, so a listener that
    // comes back joins at the end.
    void listenTo(Bell& bell) { registration.emplace(*this, bell); }

    void onRing() override
    {
        log += letter;

        // The reaction is cleared before it runs, so a nested ring that reaches this listener
        // again logs its letter without repeating the reaction.
        if (const auto action = std::exchange(reaction, nullptr))
            action();
    }

    char letter;
    std::string& log;
    std::function<void()> reaction;
    std::optional<ScopedObserver<Listener, Bell>> registration;
};

struct Observers : testing::Test
{
    Observers()
    {
        for (auto* listener : { &a, &b, &c })
            listener->listenTo(*bell);
    }

    std::string ring()
    {
        log.clear();
        bell->ring();
        return log;
    }

    std::string log;
    // Held by pointer so that a test can destroy it early. It is declared before the listeners, so
    // their registrations end first when the fixture goes.
    std::unique_ptr<Bell> bell = std::make_unique<Bell>();
    Listener a { 'a', log }, b { 'b', log }, c { 'c', log }, d { 'd', log };
};

TEST_F(Observers, AreCalledInOrderUntilTheirRegistrationEnds)
{
    EXPECT_EQ(ring(), "abc");
    b.registration.reset();
    EXPECT_EQ(ring(), "ac");
    b.listenTo(*bell);
    EXPECT_EQ(ring(), "acb");
}

TEST_F(Observers, MayComeAndGoDuringANotification)
{
    // After "a" is logged, b is gone before its turn and d joins the ring that is still under way,
    // which gives "acd".
    a.reaction = [this]
    {
        a.registration.reset();
        b.registration.reset();
        d.listenTo(*bell);
    };

    EXPECT_EQ(ring(), "acd");
    EXPECT_EQ(ring(), "cd");
}

TEST_F(Observers, NoneIsSkippedAfterANestedNotification)
{
    b.reaction = [this]
    {
        a.registration.reset();
        // The outer ring has logged "ab" by now. The nested one adds "bc", without a, and the
        // outer one then goes on to c: "abbcc".
        bell->ring();
    };

    EXPECT_EQ(ring(), "abbcc");
    EXPECT_EQ(ring(), "bc");
}

// The first registration is held apart from the rest: closing the gaps moves the others forward, into its place.
TEST_F(Observers, KeepTheirOrderAsTheGapsOfThoseGoneAreClosed)
{
    a.registration.reset();
    b.registration.reset();
    EXPECT_EQ(ring(), "c");

    a.listenTo(*bell);
    d.listenTo(*bell);
    EXPECT_EQ(ring(), "cad");

    c.registration.reset();
    d.registration.reset();
    EXPECT_EQ(ring(), "a");
}

// A list of registrations that grows moves them.
TEST_F(Observers, AMovedRegistrationIsTheOneThatEndsOrIsEnded)
{
    std::vector<ScopedObserver<Listener, Bell>> moved;
    moved.emplace_back(d, *bell);
    moved.emplace_back(a, *bell);
    EXPECT_EQ(ring(), "abcda");

    moved.pop_back();
    EXPECT_EQ(ring(), "abcd");

    // Asking for more than the capacity forces a reallocation, so the registration of d now lives
    // at another address when the bell goes.
    moved.reserve(moved.capacity() + 1);
    bell.reset();
    EXPECT_FALSE(moved.front().isActive());
}

TEST_F(Observers, OutliveASubjectThatOneOfThemDestroys)
{
    // The bell goes while its own notification is still on the stack, so c is not called and its
    // registration must learn that it has ended.
    b.reaction = [this] { bell.reset(); };

    EXPECT_EQ(ring(), "ab");
    EXPECT_FALSE(c.registration->isActive());
}

} // namespace
} // namespace Orvanta::Core::Sequencer
