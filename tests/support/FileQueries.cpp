/*
 * Replaces glibc's status and folder-listing calls with versions that count queries or make a
 * chosen listing fail, then pass the call on. What to count and what to fail are kept per thread,
 * so one thread's test does not disturb another's. Counting runs from the begin call to the end
 * call, and the failure lasts as long as its `FailingListing`. With neither active, the calls only
 * forward.
 */
#include "support/FileQueries.h"

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace
{
// Null while the thread is not counting; otherwise it points to the folder's path with a slash at
// its end.
thread_local const std::string* counted = nullptr;
thread_local std::size_t queries = 0;
thread_local std::size_t queriesByPath = 0;

void count(const char* path)
{
    // An empty path asks about an already open descriptor, as `statx` allows, and looks up no
    // name.
    if (counted == nullptr || path == nullptr || *path == '\0')
        return;

    // A name within an open folder may lie in the one counted; the folder is not known here.
    if (*path != '/')
        ++queries;
    else if (std::string_view(path).starts_with(*counted))
    {
        ++queries;
        ++queriesByPath;
    }
}

template <typename Function>
Function* next(const char* name)
{
    // `RTLD_NEXT` searches the libraries after this program, and so finds glibc's function. An
    // ordinary lookup would find the replacement again, which would call itself without end.
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

/** The listing that fails, and the folder of it that is open. */
struct ListingToFail
{
    std::string path;
    Orvanta::Testing::FailingListing::Step step;
    int error;
    DIR* open = nullptr;
    bool hasGivenName = false;
};

thread_local std::optional<ListingToFail> failing;

bool isName(const dirent& entry)
{
    return std::string_view(entry.d_name) != "." && std::string_view(entry.d_name) != "..";
}
} // namespace

Orvanta::Testing::FailingListing::FailingListing(const juce::File& folder, Step step, int error)
{
    // A thread has room for one failing listing: a second replaces the first, and the end of
    // either clears it.
    failing = ListingToFail { .path = folder.getFullPathName().toStdString(), .step = step, .error = error };
}

Orvanta::Testing::FailingListing::~FailingListing()
{
    failing.reset();
}

void Orvanta::Testing::beginCountingFileQueries(const juce::File& folder)
{
    // Outlives this call because `counted` points to it. The closing slash keeps neighbours out:
    // for `/tmp/lib`, `/tmp/lib/a` counts, but `/tmp/library/a` and the folder itself do not.
    static thread_local std::string prefix;
    prefix = folder.getFullPathName().toStdString() + "/";
    queries = 0;
    queriesByPath = 0;
    counted = &prefix;
}

std::size_t Orvanta::Testing::endCountingFileQueries()
{
    // The totals stay, so `countedFileQueriesByPath` can still be asked until the next count
    // begins.
    counted = nullptr;
    return queries;
}

std::size_t Orvanta::Testing::countedFileQueriesByPath()
{
    return queriesByPath;
}

// A program's own definitions take the place of glibc's, also for the libraries it loads, the standard library's file
// system among them, and they stand in for a sanitizer's watch of these calls. Each hands the call on to glibc.
#pragma GCC visibility push(default)

extern "C"
{
    int stat(const char* path, struct stat* status) noexcept
    {
        // Looked up once, at the first call, and kept for all threads.
        static auto* const real = next<int(const char*, struct stat*)>("stat");
        count(path);
        return real(path, status);
    }

    int lstat(const char* path, struct stat* status) noexcept
    {
        static auto* const real = next<int(const char*, struct stat*)>("lstat");
        count(path);
        return real(path, status);
    }

    int stat64(const char* path, struct stat64* status) noexcept
    {
        static auto* const real = next<int(const char*, struct stat64*)>("stat64");
        count(path);
        return real(path, status);
    }

    int lstat64(const char* path, struct stat64* status) noexcept
    {
        static auto* const real = next<int(const char*, struct stat64*)>("lstat64");
        count(path);
        return real(path, status);
    }

    int fstatat(int folder, const char* path, struct stat* status, int flags) noexcept
    {
        static auto* const real = next<int(int, const char*, struct stat*, int)>("fstatat");
        count(path);
        return real(folder, path, status, flags);
    }

    int fstatat64(int folder, const char* path, struct stat64* status, int flags) noexcept
    {
        static auto* const real = next<int(int, const char*, struct stat64*, int)>("fstatat64");
        count(path);
        return real(folder, path, status, flags);
    }

    int statx(int folder, const char* path, int flags, unsigned int mask, struct statx* status) noexcept
    {
        static auto* const real = next<int(int, const char*, int, unsigned int, struct statx*)>("statx");
        count(path);
        return real(folder, path, flags, mask, status);
    }

    DIR* opendir(const char* path)
    {
        static auto* const real = next<DIR*(const char*)>("opendir");

        // The text of the path must match exactly; the same folder named relatively or with a
        // slash at its end is listed as usual.
        if (!failing || path != failing->path)
            return real(path);

        if (failing->step == Orvanta::Testing::FailingListing::Step::opening)
        {
            errno = failing->error;
            return nullptr;
        }

        // Each opening starts afresh, so a folder listed twice fails both times.
        failing->hasGivenName = false;
        return failing->open = real(path);
    }

    dirent* readdir(DIR* folder)
    {
        static auto* const real = next<dirent*(DIR*)>("readdir");

        if (!failing || folder != failing->open)
            return real(folder);

        // For the entries ".", "a", "b", the caller gets the first two and then the error.
        if (failing->hasGivenName)
        {
            // `readdir` returns null at the end of a folder as well; only `errno` tells a failure
            // from that.
            errno = failing->error;
            return nullptr;
        }

        auto* const entry = real(folder);
        // "." and ".." do not count as names given. An empty folder therefore reaches its normal
        // end without the error.
        failing->hasGivenName = entry != nullptr && isName(*entry);
        return entry;
    }

    int closedir(DIR* folder)
    {
        static auto* const real = next<int(DIR*)>("closedir");

        // Forgotten before the real close, because a later `opendir` may return the same address
        // for another folder, whose listing would then fail.
        if (failing && folder == failing->open)
            failing->open = nullptr;

        return real(folder);
    }
}

#pragma GCC visibility pop
