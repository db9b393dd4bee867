#include "platform/FolderWalk.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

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

juce::File fileOf(std::string_view path)
{
    return juce::File(juce::String::fromUTF8(path.data(), static_cast<int>(path.size())));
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

/** Whether the error says that there is nothing to list, the folder having gone, another kind of file having taken
    its name or a link leading round in a loop, rather than that what is there could not be listed. */
bool isGone(const std::error_code& error)
{
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory
           || error == std::errc::too_many_symbolic_link_levels;
}

struct Pending
{
    fs::path path;
    int depth;

    /** Why a folder that may be there could not be reached, where it could not: it is told of where the walk would
        have entered it, after what lies beside it, as a walk that compares with what it found before expects. */
    std::error_code unreached = {};
};

/** One thing in a folder, as the folder's listing gives it. */
struct Listed
{
    /** The folder's path and the name. */
    std::string path;
    size_t nameStart;

    /** The type of file, from the listing: DT_LNK or DT_UNKNOWN where it says no more. */
    unsigned char type;

    std::string_view name() const { return std::string_view(path).substr(nameStart); }

    /** Whether it is a folder, or a link to one, looked at by its name within the folder listed. The listing tells
        that of all but a link, without a look at each; where it leaves that to a look, the look also gives the stamp,
        so that a link to a file is looked at once, as a file is, and `lookError` why a look failed. */
    bool isFolder(int folderDescriptor, std::optional<FileStamp>& stamp, std::error_code& lookError) const
    {
        if (type != DT_LNK && type != DT_UNKNOWN)
            return type == DT_DIR;

        struct stat status
        {
        };

        if (::fstatat(folderDescriptor, path.c_str() + nameStart, &status, 0) != 0)
        {
            lookError.assign(errno, std::generic_category());
            stamp = FileStamp {};
            return false;
        }

        stamp = FileStamp::of(status);
        return S_ISDIR(status.st_mode);
    }
};

/** What lies in a folder, sorted by name, and the folder held open, so that each of them can be looked at by its name
    within it. */
struct Listing
{
    std::unique_ptr<DIR, int (*)(DIR*)> folder { nullptr, ::closedir };
    std::vector<Listed> entries;

    int descriptor() const { return ::dirfd(folder.get()); }
};

Listing sortedEntries(const fs::path& folder, std::error_code& error)
{
    Listing listing { .folder = { ::opendir(folder.c_str()), ::closedir } };

    if (listing.folder == nullptr)
    {
        error.assign(errno, std::generic_category());
        return listing;
    }

    const auto prefix = folder.native().ends_with('/') ? folder.native() : folder.native() + '/';

    for (;;)
    {
        errno = 0;
        const auto* const entry = ::readdir(listing.folder.get());

        if (entry == nullptr)
        {
            if (errno != 0)
                error.assign(errno, std::generic_category());

            break;
        }

        if (const std::string_view name = entry->d_name; name != "." && name != "..")
            listing.entries.push_back(
                { .path = prefix + entry->d_name, .nameStart = prefix.size(), .type = entry->d_type });
    }

    // So that a walk finds the same in the same order, and enters the folders in that order.
    std::ranges::sort(listing.entries, {}, &Listed::name);
    return listing;
}
} // namespace

void walkFolder(const juce::File& folder, const FolderWalk& walk)
{
    const auto skip = [&](const fs::path& path, const juce::String& why)
    {
        if (walk.skipped)
            walk.skipped(fileOf(path.native()), why);
    };

    const auto tellIfUnlisted = [&](const fs::path& path, const std::error_code& why)
    {
        if (walk.unlisted && !isGone(why))
            walk.unlisted(path.native());
    };

    std::error_code error;
    const auto root = fs::canonical(pathOf(folder), error);

    if (error || !fs::is_directory(root, error))
    {
        if (error)
            tellIfUnlisted(pathOf(folder), error);

        return;
    }

    if (const auto why = whyNotSystem(root))
        return skip(pathOf(folder), *why);

    std::set<fs::path> entered { root };
    std::vector<Pending> waiting { { pathOf(folder), 0 } };

    while (!waiting.empty())
    {
        const auto current = std::move(waiting.back());
        waiting.pop_back();

        if (current.unreached)
        {
            tellIfUnlisted(current.path, current.unreached);
            continue;
        }

        const auto listing = sortedEntries(current.path, error);

        if (error)
        {
            skip(current.path, "it cannot be opened: " + juce::String(error.message()));
            tellIfUnlisted(current.path, error);
            error.clear();

            if (listing.entries.empty())
                continue;
        }

        std::vector<Pending> toEnter;

        const auto tellWhenReached = [&](const fs::path& child, const std::error_code& why)
        {
            if (walk.unlisted && current.depth < walk.maxDepth)
                toEnter.push_back({ child, current.depth + 1, why });
        };

        for (const auto& entry : listing.entries)
        {
            std::optional<FileStamp> looked;
            std::error_code lookError;

            if (!entry.isFolder(listing.descriptor(), looked, lookError))
            {
                // A link that cannot be followed, for want of rights or of a disk that answers, may lead to a folder.
                if (lookError)
                    tellWhenReached(entry.path, lookError);

                if (walk.visitStamped)
                    walk.visitStamped(entry.path,
                                      looked.has_value()
                                          ? *looked
                                          : FileStamp::at(listing.descriptor(), entry.path.c_str() + entry.nameStart));
                else
                    walk.visit(fileOf(entry.path), false);

                continue;
            }

            const fs::path child = entry.path;
            std::error_code childError;
            const auto canonical = fs::canonical(child, childError);

            if (childError)
            {
                skip(child, "it cannot be opened: " + juce::String(childError.message()));
                tellWhenReached(child, childError);
                continue;
            }

            if (const auto why = whyNotEnter(canonical, root, entered))
            {
                skip(child, *why);
                continue;
            }

            if (walk.visit(fileOf(entry.path), true) != FolderStep::enter || current.depth >= walk.maxDepth)
                continue;

            entered.insert(canonical);
            toEnter.push_back({ child, current.depth + 1 });
        }

        waiting.insert(waiting.end(), std::make_move_iterator(toEnter.rbegin()),
                       std::make_move_iterator(toEnter.rend()));
    }
}

bool UnlistedFolders::add(std::string_view folder)
{
    if (holds(folder))
        return false;

    folders.emplace_back(folder);
    return true;
}

bool UnlistedFolders::holds(std::string_view path) const
{
    return std::ranges::any_of(folders, [&](const auto& folder) { return isInFolder(path, folder); });
}

bool isInFolder(std::string_view path, std::string_view folder)
{
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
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
