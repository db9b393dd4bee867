#include "platform/FolderWalk.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>

namespace Orvanta::Platform
{
namespace
{
namespace fs = std::filesystem;

/** The system's view of processes and devices, which has no end of its own and may block when read. */
constexpr std::array systemFolders { "/proc", "/sys", "/dev" };

fs::path pathOf(const juce::File& file)
{
    return reinterpret_cast<const char8_t*>(file.getFullPathName().toRawUTF8());
}

juce::File fileOf(const fs::path& path)
{
    return juce::File(juce::String::fromUTF8(reinterpret_cast<const char*>(path.u8string().c_str())));
}

bool isWithin(const fs::path& path, const fs::path& folder)
{
    const auto [end, inside] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

std::optional<juce::String> whyNotSystem(const fs::path& canonical)
{
    for (const auto* system : systemFolders)
        if (isWithin(canonical, system))
            return juce::String("it is the system's ") + system;

    return std::nullopt;
}

/** Why the walk does not enter the folder, or nothing. */
std::optional<juce::String> whyNotEnter(const fs::path& canonical, const fs::path& root,
                                        const std::set<fs::path>& entered)
{
    if (const auto why = whyNotSystem(canonical))
        return why;

    if (isWithin(root, canonical))
        return juce::String("it holds the folder searched");

    if (entered.contains(canonical))
        return juce::String("it was searched already");

    return std::nullopt;
}

struct Pending
{
    fs::path path;
    int depth;
};

std::vector<fs::path> sortedEntries(const fs::path& folder, std::error_code& error)
{
    std::vector<fs::path> entries;
    fs::directory_iterator iterator(folder, error);

    for (const auto end = fs::directory_iterator(); !error && iterator != end; iterator.increment(error))
        entries.push_back(iterator->path());

    // So that a walk finds the same in the same order, and enters the folders in that order.
    std::ranges::sort(entries);
    return entries;
}
} // namespace

void walkFolder(const juce::File& folder, const FolderWalk& walk)
{
    const auto skip = [&](const fs::path& path, const juce::String& why)
    {
        if (walk.skipped)
            walk.skipped(fileOf(path), why);
    };

    std::error_code error;
    const auto root = fs::canonical(pathOf(folder), error);

    if (error || !fs::is_directory(root, error))
        return;

    if (const auto why = whyNotSystem(root))
        return skip(pathOf(folder), *why);

    std::set<fs::path> entered { root };
    std::vector<Pending> waiting { { pathOf(folder), 0 } };

    while (!waiting.empty())
    {
        const auto current = std::move(waiting.back());
        waiting.pop_back();

        const auto children = sortedEntries(current.path, error);

        if (error)
        {
            skip(current.path, "it cannot be opened: " + juce::String(error.message()));
            error.clear();

            if (children.empty())
                continue;
        }

        std::vector<Pending> toEnter;

        for (const auto& child : children)
        {
            std::error_code childError;

            if (!fs::is_directory(child, childError))
            {
                walk.visit(fileOf(child), false);
                continue;
            }

            const auto canonical = fs::canonical(child, childError);

            if (childError)
            {
                skip(child, "it cannot be opened: " + juce::String(childError.message()));
                continue;
            }

            if (const auto why = whyNotEnter(canonical, root, entered))
            {
                skip(child, *why);
                continue;
            }

            if (walk.visit(fileOf(child), true) != FolderStep::enter || current.depth >= walk.maxDepth)
                continue;

            entered.insert(canonical);
            toEnter.push_back({ child, current.depth + 1 });
        }

        waiting.insert(waiting.end(), std::make_move_iterator(toEnter.rbegin()),
                       std::make_move_iterator(toEnter.rend()));
    }
}

juce::Array<juce::File> findFoldersToWalk(const juce::File& folder)
{
    juce::Array<juce::File> folders;

    walkFolder(folder, { .visit =
                             [&](const juce::File& entry, bool isFolder)
                         {
                             if (isFolder)
                                 folders.add(entry);

                             return FolderStep::pass;
                         },
                         .maxDepth = 0 });

    return folders;
}
} // namespace Orvanta::Platform
