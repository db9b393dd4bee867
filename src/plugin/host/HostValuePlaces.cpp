#include "plugin/host/HostValuePlaces.h"

#include "core/parameters/StateIds.h"
#include "plugin/presets/StateBlock.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

namespace Orvanta::Plugin
{
namespace
{
namespace Keys = StateIds::HostParameter;

/** How juce::var stores a number of eight bytes and a text: its size, a mark, then what it holds. */
constexpr int sizeOfANumber = 9;
constexpr char numberMark = 4;
constexpr char textMark = 5;

/** Far deeper than any tree of ours. */
constexpr std::size_t deepest = 64;

/** Walks over a tree in JUCE's binary form without building it, and without recursing: every value says how many bytes
    it takes, so a big song's text is passed over at once. Each step tells whether what it passed was whole. */
class Walk final
{
public:
    explicit Walk(std::string_view treeBytes) : bytes(treeBytes) {}

    std::optional<std::string_view> name()
    {
        const auto end = bytes.find('\0', position);

        if (end == bytes.npos || end == position)
            return std::nullopt;

        const auto start = std::exchange(position, end + 1);
        return bytes.substr(start, end - start);
    }

    std::optional<int> count()
    {
        if (position >= bytes.size())
            return std::nullopt;

        const auto numBytes = static_cast<unsigned char>(bytes[position]);

        // A negative count has the high bit set, and no count of ours takes more than four bytes.
        if (numBytes > sizeof(int) || bytes.size() - position - 1 < numBytes)
            return std::nullopt;

        unsigned int value = 0;

        for (std::size_t index = 0; index < numBytes; ++index)
            value |= static_cast<unsigned int>(static_cast<unsigned char>(bytes[position + 1 + index])) << (8 * index);

        position += 1 + numBytes;

        if (value > static_cast<unsigned int>(std::numeric_limits<int>::max()) || value > bytes.size() - position)
            return std::nullopt;

        return static_cast<int>(value);
    }

    /** A value's bytes after its size: its mark, then what it holds. */
    std::optional<std::string_view> value()
    {
        const auto size = count();

        if (!size)
            return std::nullopt;

        const auto start = std::exchange(position, position + static_cast<std::size_t>(*size));
        return bytes.substr(start, static_cast<std::size_t>(*size));
    }

    /** The rest of a tree whose type has been read: its properties and its children, with theirs. */
    bool skipRestOfTree()
    {
        std::vector<int> childrenLeft;

        for (;;)
        {
            if (!skipProperties())
                return false;

            const auto numChildren = count();

            if (!numChildren || childrenLeft.size() >= deepest)
                return false;

            childrenLeft.push_back(*numChildren);

            while (!childrenLeft.empty() && childrenLeft.back() == 0)
                childrenLeft.pop_back();

            if (childrenLeft.empty())
                return true;

            --childrenLeft.back();

            if (!name())
                return false;
        }
    }

    bool skipProperties()
    {
        const auto numProperties = count();

        for (int index = 0; index < numProperties.value_or(0); ++index)
            if (!name() || !value())
                return false;

        return numProperties.has_value();
    }

    /** Where a part of the walked bytes begins among them. */
    std::size_t offsetOf(std::string_view part) const { return static_cast<std::size_t>(part.data() - bytes.data()); }

private:
    std::string_view bytes;
    std::size_t position = 0;
};

/** A value as the tree compares it with an id: a text holds its characters and the zero that ends them. */
std::optional<std::string_view> textOf(std::string_view value)
{
    if (value.size() < 2 || value.front() != textMark || value.back() != '\0')
        return std::nullopt;

    return value.substr(1, value.size() - 2);
}

struct HostChild
{
    std::optional<std::string_view> id;

    /** Where the bytes of its value begin, after its size and its mark; none when it holds none, or more than one. */
    std::optional<std::size_t> valueAt;
    bool isNumber = false;
};

/** A child of the root whose type has been read; the walk passes it whole. */
std::optional<HostChild> readHostChild(Walk& walk, std::size_t treeStart)
{
    HostChild child;
    const auto numProperties = walk.count();
    auto numValues = 0;

    for (int index = 0; index < numProperties.value_or(0); ++index)
    {
        const auto key = walk.name();
        const auto value = walk.value();

        if (!key || !value)
            return std::nullopt;

        if (*key == Keys::name.toString().toRawUTF8())
            child.id = textOf(*value);
        else if (*key == Keys::value.toString().toRawUTF8())
        {
            ++numValues;
            child.valueAt = treeStart + walk.offsetOf(*value) + 1;
            child.isNumber = value->size() == sizeOfANumber && value->front() == numberMark;
        }
    }

    if (!numProperties)
        return std::nullopt;

    if (numValues != 1)
        child.valueAt.reset();

    // What a host parameter's child holds beneath it is passed over: a tree of no properties stands in for it.
    const auto numChildren = walk.count();

    if (!numChildren)
        return std::nullopt;

    for (int index = 0; index < *numChildren; ++index)
        if (!walk.name() || !walk.skipRestOfTree())
            return std::nullopt;

    return child;
}
} // namespace

std::optional<HostValuePlaces> HostValuePlaces::find(const juce::MemoryBlock& block,
                                                     const std::vector<juce::String>& ids)
{
    if (!StateBlock::hasMagic(block.getData(), block.getSize()))
        return std::nullopt;

    const std::string_view all(static_cast<const char*>(block.getData()), block.getSize());
    const auto treeStart = StateBlock::magic.size();
    Walk walk(all.substr(treeStart));

    if (walk.name() != std::string_view(StateIds::root.toString().toRawUTF8()) || !walk.skipProperties())
        return std::nullopt;

    const auto numChildren = walk.count();

    if (!numChildren)
        return std::nullopt;

    // The first child of each id decides, as the parameters read and store their values in the first.
    std::vector<std::optional<std::optional<std::size_t>>> found(ids.size());

    for (int index = 0; index < *numChildren; ++index)
    {
        const auto type = walk.name();

        if (!type)
            return std::nullopt;

        if (*type != std::string_view(Keys::root.toString().toRawUTF8()))
        {
            if (!walk.skipRestOfTree())
                return std::nullopt;

            continue;
        }

        const auto child = readHostChild(walk, treeStart);

        if (!child)
            return std::nullopt;

        if (!child->id)
            continue;

        const auto id = std::ranges::find_if(ids, [&](const auto& wanted)
                                             { return *child->id == std::string_view(wanted.toRawUTF8()); });

        if (id == ids.end())
            continue;

        auto& place = found[static_cast<std::size_t>(std::distance(ids.begin(), id))];

        if (!place)
            place = child->isNumber ? child->valueAt : std::nullopt;
    }

    HostValuePlaces places;

    for (const auto& place : found)
    {
        if (!place || !*place)
            return std::nullopt;

        places.offsets.push_back(**place);
    }

    return places;
}

juce::MemoryBlock HostValuePlaces::writeInto(const juce::MemoryBlock& block, const std::vector<float>& values) const
{
    juce::MemoryBlock written(block);
    auto* bytes = static_cast<char*>(written.getData());

    for (std::size_t index = 0; index < std::min(offsets.size(), values.size()); ++index)
    {
        // As the tree stores a value of a float: a double, in the order of JUCE's streams.
        juce::MemoryOutputStream number;
        number.writeDouble(static_cast<double>(values[index]));
        std::memcpy(bytes + offsets[index], number.getData(), number.getDataSize());
    }

    return written;
}
} // namespace Orvanta::Plugin
