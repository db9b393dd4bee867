#pragma once

#include <juce_core/juce_core.h>

/** A lock that the processes of one user share and that no other user can take or hold: a file in the user's private
    folder. Every wait for it ends within the time given; unlike juce::InterProcessLock, two holders within one process
    exclude each other too. One object is used by one thread at a time. */
namespace Orvanta::Platform
{
class UserLock final
{
public:
    explicit UserLock(juce::String name);

    /** Lets go of it, when held. */
    ~UserLock();

    /** True once it is held, having waited at most `timeoutMs`. False at once when the private folder cannot be had. */
    [[nodiscard]] bool enter(int timeoutMs);

    /** Does nothing when it is not held. */
    void exit();

    bool isHeld() const { return descriptor >= 0; }

    /** The file that stands for the lock of this name. */
    static juce::File fileFor(const juce::String& name);

    /** Holds the lock for as long as it lives, if it could be had in time. */
    class Scoped final
    {
    public:
        Scoped(UserLock& lockToHold, int timeoutMs) : lock(lockToHold), held(lock.enter(timeoutMs)) {}
        ~Scoped()
        {
            if (held)
                lock.exit();
        }

        bool isLocked() const { return held; }

    private:
        UserLock& lock;
        const bool held;

        JUCE_DECLARE_NON_COPYABLE(Scoped)
    };

private:
    const juce::String name;
    int descriptor = -1;

    JUCE_DECLARE_NON_COPYABLE(UserLock)
};
} // namespace Orvanta::Platform
