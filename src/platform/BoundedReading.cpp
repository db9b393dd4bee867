#include "platform/BoundedReading.h"

#include "platform/Descriptor.h"

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orvanta::Platform
{
namespace
{
/** Counts elements as JUCE's parser opens them, which matters only up to the first fault that it would stop at. */
class XmlNesting final
{
public:
    explicit XmlNesting(std::string_view textToScan) : text(textToScan) {}

    bool isWithin(int maxDepth)
    {
        while ((position = text.find('<', position)) != text.npos)
        {
            if (startsWith("<!--"))
                skipPast("-->");
            else if (depth > 0 && startsWith("<![CDATA["))
                skipPast("]]>");
            else if (depth == 0 && startsWith("<?"))
                skipPast("?>");
            else if (depth == 0 && startsWith("<!"))
                return false; // A document type may define entities that expand into more elements.
            else if (startsWith("</"))
            {
                skipPast(">");

                // What follows the outer element is never read.
                if (--depth <= 0)
                    return true;
            }
            else if (const auto tag = skipStartTag(); depth + 1 > maxDepth)
                return false;
            else if (tag == Tag::opens)
                ++depth;
        }

        return true;
    }

private:
    enum class Tag
    {
        opens,
        closesItself
    };

    bool startsWith(std::string_view prefix) const { return text.substr(position).starts_with(prefix); }

    void skipPast(std::string_view terminator)
    {
        const auto found = text.find(terminator, position + 1);
        position = found == text.npos ? text.size() : found + terminator.size();
    }

    /** Quoted attribute values may hold '>'. */
    Tag skipStartTag()
    {
        for (++position; position < text.size(); ++position)
        {
            const auto character = text[position];

            if (character == '"' || character == '\'')
            {
                const auto closing = text.find(character, position + 1);
                position = closing == text.npos ? text.size() : closing;
            }
            else if (character == '>')
            {
                ++position;
                return text[position - 2] == '/' ? Tag::closesItself : Tag::opens;
            }
        }

        return Tag::opens;
    }

    std::string_view text;
    size_t position = 0;
    int depth = 0;
};
/** A pipe, whose opening waits for a writer for good, a device, which may have no end, or a socket: never a file
    to read, whatever its name. */
bool isSpecialFile(const juce::File& file)
{
    std::error_code error;
    const auto status = std::filesystem::status(file.getFullPathName().toStdString(), error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)
           && !std::filesystem::is_directory(status);
}
} // namespace

std::optional<juce::MemoryBlock> readFileWithin(const juce::File& file, std::int64_t maxBytes)
{
    // What the name shows is only a first look, which spares a device even being opened: what counts is what was
    // opened, as another process may put something else in the file's place meanwhile. Opened without waiting, a pipe
    // that took its place is refused like any other file that is not one.
    if (!file.existsAsFile() || isSpecialFile(file))
        return std::nullopt;

    const Descriptor descriptor(
        ::open(file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status
    {
    };

    if (descriptor.value < 0 || ::fstat(descriptor.value, &status) != 0 || !S_ISREG(status.st_mode)
        || status.st_size > maxBytes)
        return std::nullopt;

    // The file may have grown since its size was read: one byte more than the limit tells.
    juce::MemoryBlock bytes(static_cast<size_t>(std::min<std::int64_t>(status.st_size, maxBytes) + 1));
    size_t filled = 0;

    for (;;)
    {
        if (filled == bytes.getSize())
        {
            if (static_cast<std::int64_t>(filled) > maxBytes)
                return std::nullopt;

            bytes.setSize(
                static_cast<size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(filled) * 2, maxBytes + 1)));
        }

        const auto numRead =
            ::read(descriptor.value, static_cast<char*>(bytes.getData()) + filled, bytes.getSize() - filled);

        if (numRead == 0)
            break;

        if (numRead < 0)
        {
            if (errno == EINTR)
                continue;

            return std::nullopt;
        }

        filled += static_cast<size_t>(numRead);
    }

    if (static_cast<std::int64_t>(filled) > maxBytes)
        return std::nullopt;

    bytes.setSize(filled);
    return bytes;
}

bool isFileWithin(const juce::File& file, std::int64_t maxBytes)
{
    return !isSpecialFile(file) && file.getSize() <= maxBytes;
}

bool isXmlNestedWithin(std::string_view text, int maxDepth)
{
    return XmlNesting(text).isWithin(maxDepth);
}

bool isJsonNestedWithin(std::string_view text, int maxDepth)
{
    int depth = 0;

    // JUCE's parser takes either quote around a string.
    for (size_t position = 0; position < text.size(); ++position)
    {
        const auto character = text[position];

        if (character == '"' || character == '\'')
        {
            while (++position < text.size() && text[position] != character)
                position += text[position] == '\\' ? 1 : 0;
        }
        else if (character == '}' || character == ']')
        {
            depth = std::max(0, depth - 1);
        }
        else if ((character == '{' || character == '[') && ++depth > maxDepth)
        {
            return false;
        }
    }

    return true;
}

std::unique_ptr<juce::XmlElement> parseXmlText(const juce::String& text)
{
    const std::string_view bytes(text.toRawUTF8(), text.getNumBytesAsUTF8());

    // JUCE's parser takes a text cut off within the outer element's tag for the whole element.
    if (!text.trimEnd().endsWithChar('>') || !isXmlNestedWithin(bytes))
        return nullptr;

    return juce::parseXML(text);
}

juce::var parseJsonText(const juce::String& text)
{
    const std::string_view bytes(text.toRawUTF8(), text.getNumBytesAsUTF8());
    return isJsonNestedWithin(bytes) ? juce::JSON::parse(text) : juce::var();
}
} // namespace Orvanta::Platform
