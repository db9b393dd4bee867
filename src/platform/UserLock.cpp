#include "platform/UserLock.h"

#include "platform/PrivateFiles.h"

#include <fcntl.h>
#include <unistd.h>

namespace Orvanta::Platform
{
namespace
{
using RecordLock = struct flock;

/** How long a waiting holder sleeps between its tries. */
constexpr int retryIntervalMs = 1;

/** Of the open file rather than the process, so that two holders in one process exclude each other, and closing some
    other descriptor of the file lets go of nothing. */
bool tryToLock(int descriptor)
{
    RecordLock wholeFile {};
    wholeFile.l_type = F_WRLCK;
    wholeFile.l_whence = SEEK_SET;
    return ::fcntl(descriptor, F_OFD_SETLK, &wholeFile) == 0;
}
} // namespace

UserLock::UserLock(juce::String lockName) : name(std::move(lockName)) {}

UserLock::~UserLock()
{
    exit();
}

juce::File UserLock::fileFor(const juce::String& lockName)
{
    const auto folder = privateFolder();
    return folder ? folder->getChildFile(lockName + ".lock") : juce::File();
}

bool UserLock::enter(int timeoutMs)
{
    if (isHeld())
        return true;

    const auto file = fileFor(name);

    if (file == juce::File())
        return false;

    const auto handle = ::open(file.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);

    if (handle < 0)
        return false;

    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(std::max(0, timeoutMs));

    for (;;)
    {
        if (tryToLock(handle))
        {
            descriptor = handle;
            return true;
        }

        if (juce::Time::getMillisecondCounter() >= deadline)
            break;

        juce::Thread::sleep(retryIntervalMs);
    }

    ::close(handle);
    return false;
}

void UserLock::exit()
{
    if (!isHeld())
        return;

    // Closing the only descriptor of the open file lets go of its lock.
    ::close(std::exchange(descriptor, -1));
}
} // namespace Orvanta::Platform
