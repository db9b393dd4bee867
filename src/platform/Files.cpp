#include "platform/Files.h"

#include "platform/BoundedReading.h"
#include "platform/Descriptor.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orvanta::Platform
{
namespace
{
// File systems allow 255 bytes; the rest is left for a number and an extension.
constexpr size_t maxNameBytes = 200;

std::filesystem::path pathOf(const juce::File& file)
{
    return reinterpret_cast<const char8_t*>(file.getFullPathName().toRawUTF8());
}

juce::Result writeData(const juce::File& file, const void* data, size_t size)
{
    juce::FileOutputStream stream(file);

    if (stream.openedOk() && size > 0)
    {
        stream.write(data, size);
        stream.flush();
    }

    // A write that a full disk cuts short leaves the stream's status untouched.
    if (stream.getStatus().wasOk() && file.getSize() != static_cast<juce::int64>(size))
        return juce::Result::fail("The disk is full");

    return stream.getStatus();
}

/** So that a rename in the folder is on the disk. */
void syncFolder(const juce::File& folder)
{
    if (const auto descriptor = ::open(folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        descriptor >= 0)
    {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

juce::String withoutControlCharacters(const juce::String& text)
{
    juce::String result;

    for (const auto character : text)
        if (character >= ' ')
            result += character;

    return result;
}
} // namespace

juce::Result replaceFile(const juce::File& target, const std::function<juce::Result(const juce::File&)>& write)
{
    if (const auto created = target.getParentDirectory().createDirectory(); created.failed())
        return created;

    if (target.existsAsFile() && !target.hasWriteAccess())
        return juce::Result::fail("The file is read-only");

    const auto newFile = newFileBeside(target);

    if (const auto written = write(newFile.getFile()); written.failed())
        return written;

    // JUCE's own move falls back on copying over the target, which is not atomic.
    std::error_code error;
    std::filesystem::rename(pathOf(newFile.getFile()), pathOf(target), error);
    return error ? juce::Result::fail(error.message()) : juce::Result::ok();
}

juce::TemporaryFile newFileBeside(const juce::File& target)
{
    return juce::TemporaryFile(target, target.getSiblingFile("." + juce::Uuid().toString() + ".tmp"));
}

juce::Result replaceFileWithData(const juce::File& target, const void* data, size_t size)
{
    return replaceFile(target, [&](const juce::File& newFile) { return writeData(newFile, data, size); });
}

juce::Result replaceFileWithDataDurably(const juce::File& target, const void* data, size_t size)
{
    const auto result = replaceFileWithData(target, data, size);

    if (result.wasOk())
        syncFolder(target.getParentDirectory());

    return result;
}

juce::Result replaceFileWithText(const juce::File& target, const juce::String& text)
{
    return replaceFileWithData(target, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

Claim claimNewFile(const juce::File& file)
{
    constexpr mode_t asNewFilesAre = 0666;
    const Descriptor created(
        ::open(file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, asNewFilesAre));

    if (created.value >= 0)
        return Claim::claimed;

    return errno == EEXIST ? Claim::taken : Claim::failed;
}

std::unique_ptr<juce::XmlElement> parseXmlFile(const juce::File& file, std::int64_t maxBytes)
{
    // The bytes that were looked at: reading the file again could find another version of it, which another process
    // has renamed into its place meanwhile.
    const auto read = readFileWithin(file, maxBytes);
    return read.has_value() ? parseXmlBytes(*read) : nullptr;
}

std::unique_ptr<juce::XmlElement> parseXmlBytes(const juce::MemoryBlock& bytes)
{
    const auto* text = static_cast<const char*>(bytes.getData());
    const auto isUtf16 = bytes.getSize() >= 2
                         && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian(text)
                             || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian(text));

    if (!isUtf16 && !juce::CharPointer_UTF8::isValidString(text, static_cast<int>(bytes.getSize())))
        return nullptr;

    return parseXmlText(juce::String::createStringFromData(bytes.getData(), static_cast<int>(bytes.getSize())));
}

std::optional<juce::File> keepUnreadableAside(const juce::File& file)
{
    // A rename keeps the very bytes, also of a file that cannot be opened, and of a folder in a file's place. It never
    // replaces what is there: looking for a free name and taking it are one step, so that a file kept aside before,
    // by this process or another one at the same moment, is never lost.
    constexpr int maxNumber = 1000;
    const auto folder = file.getParentDirectory();
    const auto stem = file.getFileNameWithoutExtension() + " (unreadable)";
    const auto from = file.getFullPathName();

    for (int number = 1; number <= maxNumber; ++number)
    {
        const auto numbered = number > 1 ? "(" + juce::String(number) + ")" : juce::String();
        const auto keptAs = folder.getChildFile(stem + numbered + file.getFileExtension());

        if (::renameat2(AT_FDCWD, from.toRawUTF8(), AT_FDCWD, keptAs.getFullPathName().toRawUTF8(), RENAME_NOREPLACE)
            == 0)
            return keptAs;

        const auto failure = errno;

        // A file system that cannot rename in one step, as a network one may not: a look first, as near as it allows.
        if (failure == EINVAL && !keptAs.exists())
        {
            std::error_code error;
            std::filesystem::rename(pathOf(file), pathOf(keptAs), error);
            return error ? std::nullopt : std::optional(keptAs);
        }

        if (failure != EEXIST && failure != EINVAL)
            return std::nullopt;
    }

    return std::nullopt;
}

juce::String describeKeptAside(const juce::File& file, const juce::String& why, const juce::File& keptAs)
{
    return "The settings file " + file.getFullPathName() + " could not be read: " + why + ".\n\nIt has been kept as "
           + keptAs.getFullPathName() + ", and the settings start again from their defaults.";
}

juce::String legalFileName(const juce::String& name, const juce::String& fallback)
{
    // A leading dot hides a file or climbs out of the folder; JUCE reads a leading tilde as a home folder.
    auto legal = juce::File::createLegalFileName(withoutControlCharacters(name)).trimCharactersAtStart(".~ ");

    while (legal.getNumBytesAsUTF8() > maxNameBytes)
        legal = legal.dropLastCharacters(1);

    legal = legal.trimEnd();
    return legal.isEmpty() ? fallback : legal;
}

FileStamp FileStamp::of(const juce::File& file)
{
    return at(AT_FDCWD, file.getFullPathName().toRawUTF8());
}

FileStamp FileStamp::at(int folderDescriptor, const char* name)
{
    // One look gives all three, as they were at one moment: a look for each would cost a folder of thousands of files
    // three times as much.
    struct stat status
    {
    };

    if (::fstatat(folderDescriptor, name, &status, 0) != 0)
        return {};

    return of(status);
}

FileStamp FileStamp::of(const struct ::stat& status)
{
    return { .modifiedNanoseconds = status.st_mtim.tv_sec * std::int64_t { 1'000'000'000 } + status.st_mtim.tv_nsec,
             .size = status.st_size,
             .identifier = status.st_ino };
}
} // namespace Orvanta::Platform
