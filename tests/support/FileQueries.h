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
} // namespace Orvanta::Testing
