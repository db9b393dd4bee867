/*
 * Keeps files where other users cannot reach them. Off Windows, privateFolder and readPrivateFile
 * open first and then check through the descriptor, so the checks apply to the very thing that is
 * closed to others or read. createPrivateFile writes a draft beside its target and links it into
 * place once it is complete. On Windows the same functions look at neither owner nor mode.
 */
#include "platform/PrivateFiles.h"

#include "platform/Folders.h"

#if !JUCE_WINDOWS
#include "platform/Descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Orvanta::Platform
{
namespace
{
constexpr auto folderName = "orvanta3_private";

#if !JUCE_WINDOWS
using FileStatus = struct stat;

constexpr mode_t othersMayReach = S_IRWXG | S_IRWXO;
constexpr mode_t ownerOnly = S_IRWXU;
constexpr mode_t ownerReadsAndWrites = S_IRUSR | S_IWUSR;

bool isOwnedByThisUser(const struct stat& status)
{
    // The effective user is the one to whom new files belong, so what this process makes passes
    // the test.
    return status.st_uid == geteuid();
}
#endif
} // namespace

#if !JUCE_WINDOWS
std::optional<juce::File> privateFolder()
{
    const auto parent = userDataFolder();

    if (!parent.createDirectory().wasOk())
        return std::nullopt;

    const auto folder = parent.getChildFile(folderName);
    const auto path = folder.getFullPathName().toRawUTF8();

    // A folder that is there already is no failure here: the checks below decide whether it will
    // do.
    if (::mkdir(path, ownerOnly) != 0 && errno != EEXIST)
        return std::nullopt;

    // Opened without following a link, so that what is checked is what is closed to others.
    const Descriptor descriptor(::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    FileStatus status {};

    if (descriptor.value < 0 || ::fstat(descriptor.value, &status) != 0 || !S_ISDIR(status.st_mode)
        || !isOwnedByThisUser(status))
        return std::nullopt;

    // A folder of mode 0755 leaves 0055 under the mask and is set to 0700; one of mode 0700 leaves
    // 0 and is not touched.
    if ((status.st_mode & othersMayReach) != 0 && ::fchmod(descriptor.value, ownerOnly) != 0)
        return std::nullopt;

    return folder;
}

std::optional<juce::MemoryBlock> readPrivateFile(const juce::File& file, size_t maxSize)
{
    const Descriptor descriptor(::open(file.getFullPathName().toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    FileStatus status {};

    // A file that others may reach is refused, not repaired as the folder is, since they may have
    // read or changed it already.
    if (descriptor.value < 0 || ::fstat(descriptor.value, &status) != 0 || !S_ISREG(status.st_mode)
        || !isOwnedByThisUser(status) || (status.st_mode & othersMayReach) != 0
        || static_cast<size_t>(status.st_size) > maxSize)
        return std::nullopt;

    juce::MemoryBlock contents(static_cast<size_t>(status.st_size));

    // One read may bring less than was asked for: if 60 of 100 bytes come, the next round asks for
    // 40 and puts them at offset 60.
    for (size_t filled = 0; filled < contents.getSize();)
    {
        const auto numRead =
            ::read(descriptor.value, static_cast<char*>(contents.getData()) + filled, contents.getSize() - filled);

        // Zero means that the file has become shorter since its size was taken; part of a file is
        // never returned.
        if (numRead <= 0)
            return std::nullopt;

        filled += static_cast<size_t>(numRead);
    }

    return contents;
}

bool createPrivateFile(const juce::File& file, const juce::MemoryBlock& contents)
{
    // The draft lies in the target's folder because a hard link cannot cross file systems, and its
    // random name keeps processes that write at once apart.
    const auto draft = file.getSiblingFile(file.getFileName() + "." + juce::Uuid().toString() + ".new");
    const auto draftPath = draft.getFullPathName().toRawUTF8();
    bool written = false;

    {
        const Descriptor descriptor(
            ::open(draftPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, ownerReadsAndWrites));

        if (descriptor.value < 0)
            return false;

        // A short write counts as a failure, and the data is flushed before the link is made, so
        // the final name is not given to half a file.
        written = ::write(descriptor.value, contents.getData(), contents.getSize())
                      == static_cast<ssize_t>(contents.getSize())
                  && ::fsync(descriptor.value) == 0;
    }

    // A link, unlike a rename, never replaces a file that another process has made meanwhile.
    const auto made = written && ::link(draftPath, file.getFullPathName().toRawUTF8()) == 0;
    ::unlink(draftPath);
    return made;
}
#else
// Here the folder of the user's application data is the user's own already.
std::optional<juce::File> privateFolder()
{
    const auto folder = userDataFolder().getChildFile(folderName);
    return folder.createDirectory().wasOk() ? std::optional(folder) : std::nullopt;
}

std::optional<juce::MemoryBlock> readPrivateFile(const juce::File& file, size_t maxSize)
{
    juce::MemoryBlock contents;

    if (!file.existsAsFile() || static_cast<size_t>(file.getSize()) > maxSize || !file.loadFileAsData(contents))
        return std::nullopt;

    return contents;
}

bool createPrivateFile(const juce::File& file, const juce::MemoryBlock& contents)
{
    return !file.exists() && file.replaceWithData(contents.getData(), contents.getSize());
}
#endif
} // namespace Orvanta::Platform
