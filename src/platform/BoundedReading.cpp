#include "platform/BoundedReading.h"

#include <filesystem>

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
    if (!file.existsAsFile() || isSpecialFile(file) || file.getSize() > maxBytes)
        return std::nullopt;

    juce::FileInputStream stream(file);

    if (!stream.openedOk())
        return std::nullopt;

    // The file may have grown since its size was read.
    juce::MemoryBlock bytes;
    const auto numRead = stream.readIntoMemoryBlock(bytes, static_cast<ssize_t>(maxBytes + 1));

    if (static_cast<std::int64_t>(numRead) > maxBytes || stream.getStatus().failed())
        return std::nullopt;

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
