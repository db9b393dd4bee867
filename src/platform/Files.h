#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <optional>

struct stat;

/** Writing, naming and watching files safely. Any thread but the audio thread. */
namespace Orvanta::Platform
{
/** Has `write` fill a new file beside the target, then renames that over the target. Readers see the old contents or
    the new, never a part, and a failure leaves the old file as it was. Missing parent folders are created. */
[[nodiscard]] juce::Result replaceFile(const juce::File& target,
                                       const std::function<juce::Result(const juce::File& newFile)>& write);

/** A new file beside the target, hidden and with an extension of its own so that folder watchers pass it over; it is
    deleted when the object goes, unless it has been moved into the target's place. */
juce::TemporaryFile newFileBeside(const juce::File& target);

/** The bytes are on the disk before the new file takes the old one's place: JUCE's stream waits for the disk as it
    flushes. */
[[nodiscard]] juce::Result replaceFileWithData(const juce::File& target, const void* data, size_t size);

/** As replaceFileWithData(), and the rename is on the disk too before it returns: not even a power cut then leaves an
    empty or a partial file. Slower, for files that must survive a hard end. */
[[nodiscard]] juce::Result replaceFileWithDataDurably(const juce::File& target, const void* data, size_t size);

/** Writes the text as UTF-8, with its line ends as they are. */
[[nodiscard]] juce::Result replaceFileWithText(const juce::File& target, const juce::String& text);

/** Creates the file, empty, unless something of its name is there already; creating and looking are one step, so
    that of two processes, or threads, that choose the same new name at once exactly one gets it. The file is then
    the caller's to fill, by replaceFile() as any other. */
enum class Claim
{
    claimed,
    taken,

    /** Neither: the folder cannot be written, say. */
    failed
};

Claim claimNewFile(const juce::File& file);

/** The XML document in a file, or nothing when there is none. A file that is neither UTF-8 nor UTF-16 with its mark
    holds none: JUCE's reader steps over the bytes that an UTF-8 lead byte announces without looking at them, and so
    past the end of a damaged file, and it would read the numbers of such a file otherwise than it writes its text.
    Nor does one larger than `maxBytes` (one of `ReadLimits`), or nested deeper than any file of ours. */
std::unique_ptr<juce::XmlElement> parseXmlFile(const juce::File& file, std::int64_t maxBytes);

/** The XML document in bytes read already, or nothing when there is none, by the same rules as parseXmlFile(). */
std::unique_ptr<juce::XmlElement> parseXmlBytes(const juce::MemoryBlock& bytes);

/** Moves a file that could not be read out of the way of a new one, beside it under a name that says so, and gives
    the name it took; nothing when it could not be moved. Settings that exist but cannot be read are kept this way
    rather than written over. */
std::optional<juce::File> keepUnreadableAside(const juce::File& file);

/** What the user is told of a settings file that could not be read: which file, why, and where it is now. */
juce::String describeKeptAside(const juce::File& file, const juce::String& why, const juce::File& keptAs);

/** Makes a name that came from a user or a file into one visible file name, which cannot lead out of the folder it is
    joined to. Gives `fallback` when nothing of the name is left. */
juce::String legalFileName(const juce::String& name, const juce::String& fallback = {});

/** Tells versions of a file apart, also within one second, which juce::File's times cannot do on Linux. */
struct FileStamp
{
    /** The stamp of a file or folder, or of what a link leads to, from one look at it; that of a missing one equals
        FileStamp {}. */
    static FileStamp of(const juce::File& file);

    /** The same of the one named within an open folder, which a folder of thousands of files finds quicker than by
        the whole path. */
    static FileStamp at(int folderDescriptor, const char* name);

    /** The same from a look at it taken already. */
    static FileStamp of(const struct ::stat& status);

    bool operator==(const FileStamp&) const = default;

    std::int64_t modifiedNanoseconds = 0;
    std::int64_t size = 0;
    std::uint64_t identifier = 0;
};
} // namespace Orvanta::Platform
