#include "core/parameters/CheckedTree.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace Orvanta::Core::Parameters
{

namespace
{

/** Far deeper than any tree of ours, and far too shallow to exhaust the stack. */
constexpr std::size_t maxDepth = 64;

/** The bytes with which juce::var introduces an array, a text and a block of bytes. */
constexpr char arrayMarker = 7, textMarker = 5, bytesMarker = 8;

/** Walks over a stored tree without building it, and without recursing: a stack of counts stands for the levels
    that are open. Each operation tells whether what it passed was whole. */
class TreeChecker final
{
public:
    TreeChecker(const void* data, std::size_t size) : stream(data, size, false) {}

    bool skipTree()
    {
        std::vector<int> childrenLeft;

        for (;;)
        {
            if (childrenLeft.size() >= maxDepth || !skipName() || !skipList([&] { return skipName() && skipValue(); }))
                return false;

            const auto numChildren = readCount();

            if (!numChildren)
                return false;

            childrenLeft.push_back(*numChildren);

            if (!nextItem(childrenLeft))
                return true;
        }
    }

    juce::int64 getPosition() { return stream.getPosition(); }

private:
    /** A name that is not UTF-8, or holds a character in a longer form than UTF-8 writes, would be written back
        without the zero that ends it, as JUCE counts the bytes of its characters, and so damage the next file. */
    bool skipName()
    {
        const auto start = stream.getPosition();
        const auto isNamed = stream.readString().isNotEmpty();
        const auto numBytes = static_cast<int>(stream.getPosition() - start - 1);
        const auto* name = static_cast<const char*>(stream.getData()) + start;

        return isNamed && !stream.isExhausted() && juce::CharPointer_UTF8::isValidString(name, numBytes)
               && juce::CharPointer_UTF8::getBytesRequiredFor(juce::CharPointer_UTF8(name))
                      == static_cast<std::size_t>(numBytes);
    }

    /** Whatever is counted takes at least a byte, so no true count exceeds the bytes that are left. */
    std::optional<int> readCount()
    {
        const auto start = stream.getPosition();
        const auto numBytes = static_cast<juce::uint8>(stream.readByte());

        if (stream.getPosition() == start || numBytes > sizeof(int) || numBytes > stream.getNumBytesRemaining())
            return std::nullopt;

        stream.setPosition(start);
        const auto count = stream.readCompressedInt();
        return count >= 0 && count <= stream.getNumBytesRemaining() ? std::optional(count) : std::nullopt;
    }

    template <typename SkipItem>
    bool skipList(SkipItem skipItem)
    {
        const auto count = readCount();

        for (auto index = 0; index < count.value_or(0); ++index)
            if (!skipItem())
                return false;

        return count.has_value();
    }

    /** Leaves the stream where JUCE would: it takes a number by its type, whatever size is stated. An array is a
        level of its own. */
    bool skipValue()
    {
        std::vector<int> elementsLeft;

        for (;;)
        {
            const auto start = stream.getPosition();
            const auto size = readCount();

            if (!size)
                return false;

            const auto end = stream.getPosition() + *size;
            const auto marker = *size > 0 ? stream.readByte() : 0;

            if (marker == arrayMarker)
            {
                const auto numElements = readCount();

                if (!numElements || elementsLeft.size() >= maxDepth)
                    return false;

                elementsLeft.push_back(*numElements);
            }
            else if (marker == textMarker || marker == bytesMarker)
            {
                // JUCE takes all the stated size, which is there: a song's text is megabytes, not copied here.
                stream.setPosition(end);
            }
            else
            {
                stream.setPosition(start);
                juce::var::readFromStream(stream);

                if (stream.getPosition() != end)
                    return false;
            }

            if (!nextItem(elementsLeft))
                return true;
        }
    }

    /** Closes the levels that have nothing left and takes one item of the innermost open one; false when none is
        open any more. */
    static bool nextItem(std::vector<int>& itemsLeft)
    {
        while (!itemsLeft.empty() && itemsLeft.back() == 0)
            itemsLeft.pop_back();

        if (itemsLeft.empty())
            return false;

        --itemsLeft.back();
        return true;
    }

    juce::MemoryInputStream stream;
};

/** A value as JUCE's reader gives it, or none for a text that is left out. A text is copied once, straight out of
    the bytes: JUCE's reader first copies it into a stream of its own and then out of that, and a song's text is tens
    of megabytes. */
std::optional<juce::var> readValue(juce::MemoryInputStream& stream, std::size_t longestText)
{
    const auto start = stream.getPosition();
    const auto numBytes = stream.readCompressedInt();

    if (numBytes <= 1 || stream.readByte() != textMarker)
    {
        stream.setPosition(start);
        return juce::var::readFromStream(stream);
    }

    // Like JUCE's, it takes what is there of the stated size; the check found all of it there. The size counts the
    // marker and the zero that JUCE writes after the text, and the limit is of the text's own bytes.
    const auto length = std::min(static_cast<juce::int64>(numBytes) - 1, stream.getNumBytesRemaining());
    const auto* text = static_cast<const char*>(stream.getData()) + stream.getPosition();
    stream.skipNextBytes(length);
    const auto textBytes = length > 0 && text[length - 1] == '\0' ? length - 1 : length;

    if (static_cast<std::size_t>(textBytes) > longestText)
        return std::nullopt;

    return juce::String(juce::CharPointer_UTF8(text), juce::CharPointer_UTF8(text + length));
}

/** A tree's type and properties, and the number of its children, which follow it. */
std::pair<juce::ValueTree, int> readNode(juce::MemoryInputStream& stream, std::size_t longestText)
{
    const auto type = stream.readString();

    if (type.isEmpty())
        return { juce::ValueTree(), 0 };

    juce::ValueTree tree(type);
    const auto numProperties = stream.readCompressedInt();

    for (auto index = 0; index < numProperties; ++index)
    {
        // An unnamed one, which the check refuses, would be passed over as JUCE does.
        if (const auto name = stream.readString(); name.isNotEmpty())
        {
            // Of two of one name JUCE keeps the later: a text that is left out takes the earlier with it.
            if (auto value = readValue(stream, longestText))
                tree.setProperty(name, *value, nullptr);
            else
                tree.removeProperty(name, nullptr);
        }
    }

    return { tree, std::max(stream.readCompressedInt(), 0) };
}

/** Builds a tree that the check found whole, as JUCE's reader would, without recursing. */
juce::ValueTree readWholeTree(const void* data, std::size_t size,
                              std::size_t longestText = std::numeric_limits<std::size_t>::max())
{
    juce::MemoryInputStream stream(data, size, false);
    juce::ValueTree root;
    std::vector<std::pair<juce::ValueTree, int>> open;

    for (;;)
    {
        auto [tree, numChildren] = readNode(stream, longestText);

        if (!tree.isValid())
            return root;

        if (open.empty())
            root = tree;
        else
            open.back().first.appendChild(tree, nullptr);

        open.emplace_back(std::move(tree), numChildren);

        // The next tree is the next child of the innermost one that has children left.
        while (!open.empty() && open.back().second == 0)
            open.pop_back();

        if (open.empty())
            return root;

        --open.back().second;
    }
}

} // namespace

juce::ValueTree readCheckedTree(const void* data, std::size_t size, const juce::Identifier& expectedType)
{
    if (data == nullptr || !TreeChecker(data, size).skipTree())
        return {};

    const auto tree = readWholeTree(data, size);
    return tree.hasType(expectedType) ? tree : juce::ValueTree();
}

juce::ValueTree readCheckedTreeWithoutLongTexts(const void* data, std::size_t size,
                                                const juce::Identifier& expectedType)
{
    if (data == nullptr || !TreeChecker(data, size).skipTree())
        return {};

    const auto tree = readWholeTree(data, size, longestKeptText);
    return tree.hasType(expectedType) ? tree : juce::ValueTree();
}

bool holdsCheckedTree(const void* data, std::size_t size, const juce::Identifier& expectedType)
{
    if (data == nullptr || !TreeChecker(data, size).skipTree())
        return false;

    // The type is the tree's first name, which the check found whole and ended by a zero.
    return juce::String::fromUTF8(static_cast<const char*>(data)) == expectedType.toString();
}

juce::ValueTree readCheckedTree(juce::MemoryInputStream& stream)
{
    const auto* start = static_cast<const char*>(stream.getData()) + stream.getPosition();
    const auto remaining = static_cast<std::size_t>(stream.getNumBytesRemaining());
    TreeChecker checker(start, remaining);

    if (!checker.skipTree())
        return {};

    const auto size = static_cast<std::size_t>(checker.getPosition());
    stream.skipNextBytes(static_cast<juce::int64>(size));
    return readWholeTree(start, size);
}

} // namespace Orvanta::Core::Parameters
