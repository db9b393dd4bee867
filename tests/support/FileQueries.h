#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace Orvanta::Testing
{
/** From now on the calling thread counts how often it asks the file system for the status of something below the
    folder, by `stat` and its kin: by the path, or by a name within a folder opened before. Link `file_queries`. */
void beginCountingFileQueries(const juce::File& folder);

/** How often it asked since it began; it counts no more. */
std::size_t endCountingFileQueries();

/** How many of those that it counted last named the thing by its whole path, which the system then looks up from the
    root, one folder at a time. */
std::size_t countedFileQueriesByPath();

/** `EXPECT_LE(countFileQueries(folder, [&] { library.refresh(folder); }), files);` Other threads do not count. */
template <typename Work>
std::size_t countFileQueries(const juce::File& folder, Work&& work)
{
    beginCountingFileQueries(folder);
    work();
    return endCountingFileQueries();
}

/** While it lives, the calling thread's listings of the folder fail with the error, as the system's may while the
    folder is there: at `opendir`, as for want of descriptors (EMFILE) or of rights (EACCES), or at `readdir` once it
    has given a name, as a failing disk does (EIO). Listings of other folders, and on other threads, go on as ever. */
class FailingListing final
{
public:
    enum class Step
    {
        opening,
        reading
    };

    FailingListing(const juce::File& folder, Step step, int error);
    ~FailingListing();

    JUCE_DECLARE_NON_COPYABLE(FailingListing)
};
} // namespace Orvanta::Testing
