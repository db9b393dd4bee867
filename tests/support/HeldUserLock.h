#pragma once

#include "platform/UserLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>
#include <thread>

namespace Orvanta::Testing
{
using RecordLock = struct flock;

/** One of the user's locks, held as another process of the user would hold it: this kind of lock belongs to the open
    file. It is let go by release(), or by itself after `giveUpAfter`, so that a test of a wait without end fails
    rather than hangs. */
class HeldUserLock final
{
public:
    explicit HeldUserLock(const juce::String& name, std::chrono::milliseconds giveUpAfter = std::chrono::seconds(20))
    {
        const auto file = Platform::UserLock::fileFor(name);
        descriptor = ::open(file.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT, 0600);
        RecordLock wholeFile {};
        wholeFile.l_type = F_WRLCK;
        held = descriptor >= 0 && ::fcntl(descriptor, F_OFD_SETLK, &wholeFile) == 0;

        watchdog = std::jthread(
            [this, giveUpAfter](std::stop_token stop)
            {
                std::mutex waitMutex;
                std::unique_lock lock(waitMutex);
                std::condition_variable_any().wait_for(lock, stop, giveUpAfter, [] { return false; });
                release();
            });
    }

    ~HeldUserLock()
    {
        watchdog.request_stop();
        watchdog.join();
    }

    /** It was had when this was made. */
    [[nodiscard]] bool isHeld() const { return held; }

    /** It was had, and neither release() nor the guard has let it go since. */
    [[nodiscard]] bool isStillHeld()
    {
        const std::scoped_lock lock(mutex);
        return held && descriptor >= 0;
    }

    void release()
    {
        const std::scoped_lock lock(mutex);

        if (descriptor >= 0)
            ::close(std::exchange(descriptor, -1));
    }

private:
    std::mutex mutex;
    int descriptor = -1;
    bool held = false;
    std::jthread watchdog;
};
} // namespace Orvanta::Testing
