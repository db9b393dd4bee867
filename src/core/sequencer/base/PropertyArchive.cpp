#include "core/sequencer/base/PropertyArchive.h"

#include "core/sequencer/base/Sha256.h"

#include <cereal/archives/json.hpp>
#include <cereal/types/array.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <sstream>
#include <streambuf>
#include <utility>

namespace Orvanta::Core::Sequencer::PropertyArchive
{

namespace
{

constexpr std::size_t digestLength = Sha256::numHexDigits;

/** Enough for the smallest double, so that no number is cut short. */
constexpr int jsonDecimalPlaces = 324;

/** A map, its array of entries, an entry, its value, and the list that may hold the next map. */
constexpr int jsonLevelsPerMap = 5;

constexpr auto keyName = "key";
constexpr auto valueName = "value";
constexpr auto indexName = "index";
constexpr auto dataName = "data";

/** cereal numbers the members that have no name: "value0", "value1" and so on. */
constexpr const char* unnamed = nullptr;

/** One level of nesting: an object or an array in JSON, nothing at all in the binary form. */
template <typename Content>
struct Level
{
    Content& content;

    template <typename Archive>
    void serialize(Archive&)
    {
        content();
    }
};

template <typename Archive, typename Content>
void nest(Archive& archive, const char* name, Content content)
{
    archive(cereal::make_nvp(name, Level<Content> { content }));
}

template <typename Archive>
class Writer final
{
public:
    explicit Writer(Archive& destination) : archive(destination) {}

    void write(const char* name, const SerializedData& map)
    {
        nest(archive, name, [&] { writeList(unnamed, map.getEntries()); });
    }

    /** The start of a map of that many entries, as write() begins one. */
    void writeNumberOfEntries(std::size_t count)
    {
        archive(cereal::make_size_tag(static_cast<cereal::size_type>(count)));
    }

    void writeEntries(const SerializedData& map)
    {
        for (const auto& entry : map.getEntries())
            write(unnamed, entry);
    }

    /** An entry that holds a list of maps, up to the maps themselves, which follow. */
    void writeStartOfListOfMaps(const std::string& key, std::size_t count)
    {
        write(keyName, key);
        write(indexName, static_cast<std::int32_t>(listOfMapsIndex));
        archive(cereal::make_size_tag(static_cast<cereal::size_type>(count)));
    }

private:
    static constexpr std::size_t listOfMapsIndex = 9;
    static_assert(
        std::is_same_v<std::variant_alternative_t<listOfMapsIndex, SerializedVariant>, std::vector<SerializedData>>);

    template <typename List>
    void writeList(const char* name, const List& list)
    {
        const auto writeElements = [&]
        {
            archive(cereal::make_size_tag(static_cast<cereal::size_type>(list.size())));

            for (const auto& element : list)
                write(unnamed, element);
        };

        nest(archive, name, writeElements);
    }

    void write(const char* name, const SerializedData::Entries::value_type& entry)
    {
        const auto writeKeyAndValue = [&]
        {
            write(keyName, entry.first);
            nest(archive, valueName, [&] { writeIndexAndData(entry.second); });
        };

        nest(archive, name, writeKeyAndValue);
    }

    void writeIndexAndData(const SerializedVariant& value)
    {
        write(indexName, static_cast<std::int32_t>(value.index()));
        std::visit([this](const auto& held) { this->write(dataName, held); }, value);
    }

    void write(const char* name, const std::vector<SerializedData>& maps) { writeList(name, maps); }

    void write(const char* name, const juce::Uuid& uuid)
    {
        nest(archive, name, [&] { write(unnamed, uuid.toString().toStdString()); });
    }

    void write(const char* name, std::monostate)
    {
        nest(archive, name, [] {});
    }

    template <typename T>
    void write(const char* name, const T& value)
    {
        archive(cereal::make_nvp(name, value));
    }

    Archive& archive;
};

/** Reads the binary form where it lies, as cereal's binary input archive reads it from a stream, without a call to
    the stream for every number: a song's payload holds millions of them. Throws on reading past the end. */
class BinaryInPlace final
{
public:
    explicit BinaryInPlace(std::string_view bytes) : rest(bytes) {}

    template <typename T>
    void operator()(cereal::SizeTag<T>&& tag)
    {
        take(&tag.size, sizeof(tag.size));
    }

    template <typename T>
    void operator()(cereal::BinaryData<T>&& block)
    {
        take(block.data, block.size);
    }

    template <typename T>
    void operator()(cereal::NameValuePair<T>&& pair)
    {
        using Value = std::remove_cvref_t<T>;

        if constexpr (std::is_arithmetic_v<Value>)
            take(&pair.value, sizeof(Value));
        else if constexpr (std::is_same_v<Value, std::array<std::uint8_t, 16>>)
            take(pair.value.data(), pair.value.size());
        else
            pair.value.serialize(*this);
    }

    /** What is left to read. */
    std::string_view remaining() const { return rest; }

    /** Passes over bytes without reading them. */
    void skip(std::uint64_t size)
    {
        checkRoomFor(size);
        rest.remove_prefix(static_cast<std::size_t>(size));
    }

private:
    void checkRoomFor(std::uint64_t size) const
    {
        if (size > rest.size())
            throw cereal::Exception("Failed to read " + std::to_string(size) + " bytes from input stream! Read "
                                    + std::to_string(rest.size()));
    }

    void take(void* destination, std::uint64_t size)
    {
        checkRoomFor(size);

        // An empty value may have no storage to copy into at all.
        if (size == 0)
            return;

        std::memcpy(destination, rest.data(), static_cast<std::size_t>(size));
        rest.remove_prefix(static_cast<std::size_t>(size));
    }

    std::string_view rest;
};

/** A stored count, refused where it asks for more elements of the size than the input has bytes: damaged input must
    not have room made for it. */
std::size_t checkedCount(std::uint64_t count, std::size_t inputSize, std::size_t bytesPerElement)
{
    if (count > inputSize / bytesPerElement)
        throw cereal::Exception("A count exceeds the size of the input");

    return static_cast<std::size_t>(count);
}

/** The index that the binary form writes for a value of the type. */
template <typename T, std::size_t candidate = 0>
constexpr std::int32_t findIndex()
{
    if constexpr (std::is_same_v<std::variant_alternative_t<candidate, SerializedVariant>, T>)
        return static_cast<std::int32_t>(candidate);
    else
        return findIndex<T, candidate + 1>();
}

template <typename T>
constexpr std::int32_t variantIndex = findIndex<T>();

/** Finds where the maps of a list of maps in the binary form begin and end, building nothing, and throws wherever
    Reader would throw on the same bytes: too deep, a count beyond the input, an unknown type, or the end of the bytes.
    Its own levels are a list of what is left of each, not calls within calls. */
class BinarySkipper final
{
public:
    BinarySkipper(std::string_view bytes, std::size_t sizeOfInput, int depthOfList)
        : archive(bytes), size(bytes.size()), inputSize(sizeOfInput), depthOfMaps(depthOfList + 1)
    {
    }

    /** Passes over the list's count and its maps: the start of each of them, then the end of the last. */
    std::vector<std::size_t> skipListOfMaps()
    {
        const auto count = readCount();
        std::vector<std::size_t> bounds;
        bounds.reserve(std::min<std::size_t>(count, 1024) + 1);

        for (std::size_t index = 0; index < count; ++index)
        {
            bounds.push_back(getPosition());
            skipMap(depthOfMaps);
        }

        bounds.push_back(getPosition());
        return bounds;
    }

    std::size_t getPosition() const { return size - archive.remaining().size(); }

private:
    /** What is left of a map's entries, or of a list's maps, and the depth of that map or of those maps. */
    struct Level
    {
        std::size_t remaining;
        bool isList;
        int depth;
    };

    void skipMap(int depth)
    {
        std::vector<Level> levels;
        enterMap(levels, depth);

        while (!levels.empty())
        {
            auto& level = levels.back();

            if (level.remaining == 0)
            {
                levels.pop_back();
                continue;
            }

            --level.remaining;
            const auto depthWithin = level.isList ? level.depth : level.depth + 1;

            if (level.isList)
            {
                enterMap(levels, depthWithin);
                continue;
            }

            skipBlock(1);
            std::int32_t index = 0;
            archive(cereal::make_nvp(indexName, index));
            skipValue(levels, index, depthWithin);
        }
    }

    void enterMap(std::vector<Level>& levels, int depth)
    {
        if (depth > maximumDepth)
            throw cereal::Exception("The maps are nested too deeply");

        levels.push_back({ readCount(), false, depth });
    }

    /** A map or a list of maps in it is a level more, at `depthWithin`. */
    void skipValue(std::vector<Level>& levels, std::int32_t index, int depthWithin)
    {
        switch (index)
        {
            case variantIndex<std::monostate>:
                return;
            case variantIndex<bool>:
            case variantIndex<std::uint8_t>:
                return skipBytes(1);
            case variantIndex<std::uint32_t>:
            case variantIndex<std::int32_t>:
            case variantIndex<float>:
                return skipBytes(4);
            case variantIndex<double>:
                return skipBytes(8);
            case variantIndex<std::string>:
            case variantIndex<juce::Uuid>:
                return skipBlock(1);
            case variantIndex<SerializedData>:
                return enterMap(levels, depthWithin);
            case variantIndex<std::vector<SerializedData>>:
                levels.push_back({ readCount(), true, depthWithin });
                return;
            case variantIndex<std::vector<std::int32_t>>:
                return skipBlock(sizeof(std::int32_t));
            case variantIndex<std::vector<std::uint8_t>>:
                return skipBlock(sizeof(std::uint8_t));
            case variantIndex<std::vector<std::uint32_t>>:
                return skipBlock(sizeof(std::uint32_t));
            case variantIndex<std::array<std::uint8_t, 16>>:
                return skipBytes(16);
            default:
                throw cereal::Exception("Invalid 'index' selector when deserializing std::variant");
        }
    }

    std::size_t readCount(std::size_t bytesPerElement = 1)
    {
        cereal::size_type count = 0;
        archive(cereal::make_size_tag(count));
        return checkedCount(count, inputSize, bytesPerElement);
    }

    /** A count, then that many elements of the size. */
    void skipBlock(std::size_t elementSize) { skipBytes(readCount(elementSize) * elementSize); }

    void skipBytes(std::size_t count) { archive.skip(count); }

    BinaryInPlace archive;
    const std::size_t size;
    const std::size_t inputSize;
    const int depthOfMaps;
};

/** Reads what Writer wrote. cereal's own loaders are not used for anything of variable size, because they allocate
    whatever a stored count asks for and recurse as deep as the data says. Throws on damaged input.
*/
template <typename Archive>
class Reader final
{
public:
    Reader(Archive& source, std::size_t sizeOfInput) : archive(source), inputSize(sizeOfInput) {}

    /** The lists of maps under some keys of the outer map, which are passed over but for where their maps lie. */
    struct Deferral
    {
        std::span<const std::string_view> keys;
        std::string_view payload;

        /** For each key, where its maps begin in the payload and where the last one ends; empty for none. */
        std::vector<std::vector<std::size_t>> bounds;
    };

    /** The binary form, read where it lies, can be passed over. */
    static constexpr bool canDefer = std::is_same_v<Archive, BinaryInPlace>;

    void deferListsOf(Deferral& lists)
        requires canDefer
    {
        deferral = &lists;
    }

    void read(const char* name, SerializedData& map)
    {
        if (++depth > maximumDepth)
            throw cereal::Exception("The maps are nested too deeply");

        nest(archive, name, [&] { readList(unnamed, map.getEntries(), [&] { readEntry(map); }); });
        --depth;
    }

private:
    static constexpr bool isBinary = !cereal::traits::is_text_archive<Archive>::value;

    std::size_t readCount(std::size_t bytesPerElement = 1)
    {
        cereal::size_type count = 0;
        archive(cereal::make_size_tag(count));
        return checkedCount(count, inputSize, bytesPerElement);
    }

    /** Reads as many elements as the list's count says, after making room for them in `list`. */
    template <typename List, typename ReadElement>
    void readList(const char* name, List& list, ReadElement readElement)
    {
        const auto readElements = [&]
        {
            const auto count = readCount();

            // Room for no more than a few, as the count may come from damaged input: the rest grow as they come.
            constexpr std::size_t mostReservedAtOnce = 64;
            list.reserve(list.size() + std::min(count, mostReservedAtOnce));

            for (auto remaining = count; remaining > 0; --remaining)
                readElement();
        };

        nest(archive, name, readElements);
    }

    template <typename Container>
    void readBlock(Container& container)
    {
        constexpr auto elementSize = sizeof(typename Container::value_type);
        container.resize(readCount(elementSize));
        archive(cereal::binary_data(container.data(), container.size() * elementSize));
    }

    void readEntry(SerializedData& map)
    {
        std::string key;
        SerializedValue value;
        auto isDeferred = false;

        const auto readKeyAndValue = [&]
        {
            read(keyName, key);
            nest(archive, valueName, [&] { isDeferred = readIndexAndData(value, key); });
        };

        nest(archive, unnamed, readKeyAndValue);

        // A key given twice has the later value, as in any map; the lists left aside are no exception.
        if constexpr (canDefer)
        {
            if (isDeferred)
            {
                map.erase(key);
                return;
            }

            if (deferral != nullptr && depth == 1)
                if (const auto found = std::ranges::find(deferral->keys, key); found != deferral->keys.end())
                    deferral->bounds[static_cast<std::size_t>(found - deferral->keys.begin())].clear();
        }

        if (!isDeferred)
            map.append(std::move(key), std::move(value));
    }

    /** False unless the value is a list that was deferred. */
    bool readIndexAndData(SerializedVariant& value, const std::string& key)
    {
        std::int32_t index = 0;
        read(indexName, index);

        if constexpr (canDefer)
        {
            if (deferral != nullptr && depth == 1 && index == variantIndex<std::vector<SerializedData>>)
                if (const auto found = std::ranges::find(deferral->keys, key); found != deferral->keys.end())
                {
                    deferList(static_cast<std::size_t>(found - deferral->keys.begin()));
                    return true;
                }
        }

        readAlternative(static_cast<std::size_t>(index), value);
        return false;
    }

    void deferList(std::size_t which)
        requires canDefer
    {
        const auto rest = archive.remaining();
        const auto offset = deferral->payload.size() - rest.size();
        BinarySkipper skipper(rest, inputSize, depth);
        auto bounds = skipper.skipListOfMaps();

        for (auto& bound : bounds)
            bound += offset;

        archive.skip(skipper.getPosition());
        deferral->bounds[which] = std::move(bounds);
    }

    template <std::size_t candidate = 0>
    void readAlternative(std::size_t index, SerializedVariant& value)
    {
        if constexpr (candidate == std::variant_size_v<SerializedVariant>)
            throw cereal::Exception("Invalid 'index' selector when deserializing std::variant");
        else if (index == candidate)
            read(dataName, value.emplace<candidate>());
        else
            readAlternative<candidate + 1>(index, value);
    }

    template <typename Element>
    void read(const char* name, std::vector<Element>& list)
    {
        if constexpr (isBinary && std::is_arithmetic_v<Element>)
            readBlock(list);
        else
            readList(name, list, [&] { read(unnamed, list.emplace_back()); });
    }

    void read(const char*, std::string& text)
        requires isBinary
    {
        readBlock(text);
    }

    /** By way of a byte, since a bool must not be given a bit pattern other than 0 and 1. */
    void read(const char* name, bool& flag)
        requires isBinary
    {
        std::uint8_t byte = 0;
        read(name, byte);
        flag = byte != 0;
    }

    void read(const char* name, juce::Uuid& uuid)
    {
        std::string digits;
        nest(archive, name, [&] { read(unnamed, digits); });
        std::erase_if(digits, [](char character) { return !std::isxdigit(static_cast<unsigned char>(character)); });
        uuid = juce::String(digits);
    }

    void read(const char* name, std::monostate&)
    {
        nest(archive, name, [] {});
    }

    template <typename T>
    void read(const char* name, T& value)
    {
        archive(cereal::make_nvp(name, value));
    }

    Archive& archive;
    const std::size_t inputSize;
    int depth = 0;
    Deferral* deferral = nullptr;
};

template <typename Archive, typename... Options>
std::string writeWith(const SerializedData& data, const Options&... options)
{
    std::ostringstream stream;

    {
        // The JSON archive closes its root object when it is destroyed.
        Archive archive(stream, options...);
        Writer(archive).write(unnamed, data);
    }

    return std::move(stream).str();
}

/** Writes the binary form as cereal's binary output archive writes it to a stream, straight onto the end of a string:
    a publication writes the forms of hundreds of thousands of objects, and a stream for each costs more than the
    writing. Counts are 64 bits and numbers as they lie in memory, in the order given, with no names and nothing for
    a level. */
class BinaryToString final
{
public:
    explicit BinaryToString(std::string& destination) : bytes(destination) {}

    template <typename T>
    void operator()(cereal::SizeTag<T>&& tag)
    {
        static_assert(std::is_same_v<std::remove_cvref_t<decltype(tag.size)>, cereal::size_type>);
        put(&tag.size, sizeof(tag.size));
    }

    template <typename T>
    void operator()(cereal::NameValuePair<T>&& pair)
    {
        using Value = std::remove_cvref_t<T>;
        auto& value = pair.value;

        if constexpr (std::is_arithmetic_v<Value>)
            put(&value, sizeof(Value));
        else if constexpr (std::is_same_v<Value, std::array<std::uint8_t, 16>>)
            put(value.data(), value.size());
        else if constexpr (requires {
                               typename Value::value_type;
                               value.data();
                               value.size();
                           })
            putCountAndElements(value);
        else
            value.serialize(*this);
    }

private:
    /** A text or a list of numbers: its count, then its elements as they lie. */
    template <typename Container>
    void putCountAndElements(const Container& container)
    {
        static_assert(std::is_arithmetic_v<typename Container::value_type>);
        const auto count = static_cast<cereal::size_type>(container.size());
        put(&count, sizeof(count));
        put(container.data(), container.size() * sizeof(typename Container::value_type));
    }

    void put(const void* data, std::size_t size) { bytes.append(static_cast<const char*>(data), size); }

    std::string& bytes;
};

/** The binary form of what `write` (Writer) writes. */
template <typename Write>
std::string writeBinaryForm(Write write)
{
    std::string bytes;
    BinaryToString archive(bytes);
    Writer writer(archive);
    write(writer);
    return bytes;
}

/** Reads the bytes where they are: a song's text is megabytes long. */
class BytesInPlace final : public std::streambuf
{
public:
    explicit BytesInPlace(std::string_view bytes)
    {
        auto* start = const_cast<char*>(bytes.data());
        setg(start, start, start + bytes.size());
    }
};

template <typename Archive>
std::optional<SerializedData> readWith(Archive& archive, std::size_t inputSize)
{
    try
    {
        SerializedData data;
        Reader(archive, inputSize).read(unnamed, data);
        return data;
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}

std::optional<SerializedData> readJsonWithCereal(std::string_view input)
{
    try
    {
        BytesInPlace bytes(input);
        std::istream stream(&bytes);
        cereal::JSONInputArchive archive(stream);
        return readWith(archive, input.size());
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}

std::optional<SerializedData> readBinary(std::string_view payload)
{
    BinaryInPlace archive(payload);
    return readWith(archive, payload.size());
}

/** True for every number that toJson() writes. On some others RapidJSON 1.1 reads outside its tables. */
bool isOrdinaryNumber(std::string_view digits)
{
    constexpr std::size_t maximumLength = 32;
    double value = 0.0;

    return digits.size() <= maximumLength
           && std::from_chars(digits.data(), digits.data() + digits.size(), value).ec == std::errc()
           && (value != 0.0 || digits == "0" || digits == "0.0");
}

/** The parser recurses once per level and builds its whole tree before Reader sees any of it, so what it must not be
    given is ruled out beforehand.
*/
bool isSafeToParse(std::string_view json)
{
    int depth = 0;
    bool inString = false;

    for (std::size_t position = 0; position < json.size(); ++position)
    {
        const auto character = json[position];

        if (character == '"')
        {
            inString = !inString;
        }
        else if (inString)
        {
            position += character == '\\' ? 1 : 0;
        }
        else if (character == '}' || character == ']')
        {
            --depth;
        }
        else if (character == '{' || character == '[')
        {
            if (++depth > (maximumDepth + 1) * jsonLevelsPerMap)
                return false;
        }
        else if (juce::CharacterFunctions::isDigit(character))
        {
            const auto digits = json.substr(position, json.find_first_not_of("0123456789.eE+-", position) - position);

            if (!isOrdinaryNumber(digits))
                return false;

            position += digits.size() - 1;
        }
    }

    return true;
}

bool startsWithJsonObject(std::string_view text)
{
    const auto start = text.find_first_not_of(" \t\r\n");
    return start != text.npos && text[start] == '{';
}

/** As juce::Base64::convertFromBase64() reads it, a song's length of it at once: groups of four characters, where a
    "=" in the third or fourth place ends the group's bytes early. Null for any other character, or a group cut
    short. */
std::optional<std::string> decodeBase64(std::string_view text)
{
    static constexpr std::uint8_t invalid = 0xff, padding = 64;

    static const auto values = []
    {
        std::array<std::uint8_t, 256> table {};
        table.fill(invalid);
        constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

        for (std::size_t index = 0; index < alphabet.size(); ++index)
            table[static_cast<unsigned char>(alphabet[index])] = static_cast<std::uint8_t>(index);

        table['='] = padding;
        return table;
    }();

    if (text.size() % 4 != 0)
        return std::nullopt;

    std::string bytes(text.size() / 4 * 3, '\0');
    auto* written = bytes.data();

    for (std::size_t at = 0; at < text.size(); at += 4)
    {
        std::array<std::uint8_t, 4> group {};

        for (std::size_t index = 0; index < group.size(); ++index)
            group[index] = values[static_cast<unsigned char>(text[at + index])];

        // Neither "=" nor a character outside the alphabet, as nearly every group is.
        if (((group[0] | group[1] | group[2] | group[3]) & ~0x3f) == 0)
        {
            *written++ = static_cast<char>((group[0] << 2) | (group[1] >> 4));
            *written++ = static_cast<char>((group[1] << 4) | (group[2] >> 2));
            *written++ = static_cast<char>((group[2] << 6) | group[3]);
            continue;
        }

        for (std::size_t index = 0; index < group.size(); ++index)
            if (group[index] == invalid || (group[index] == padding && index <= 1))
                return std::nullopt;

        *written++ = static_cast<char>((group[0] << 2) | (group[1] >> 4));

        if (group[2] < padding)
        {
            *written++ = static_cast<char>((group[1] << 4) | (group[2] >> 2));

            if (group[3] < padding)
                *written++ = static_cast<char>((group[2] << 6) | group[3]);
        }
    }

    bytes.resize(static_cast<std::size_t>(written - bytes.data()));
    return bytes;
}

/** SHA-256 in lower-case hexadecimal. */
std::string digestOf(std::string_view payload)
{
    return Sha256::hexOf(payload);
}

void transformInPlace(SerializedData& data, const std::function<void(SerializedData&)>& function)
{
    function(data);

    for (auto& [key, value] : data.getEntries())
    {
        if (auto* child = std::get_if<SerializedData>(&value))
            transformInPlace(*child, function);
        else if (auto* children = std::get_if<std::vector<SerializedData>>(&value))
            for (auto& element : *children)
                transformInPlace(element, function);
    }
}

std::optional<SerializedData> readJson(std::string_view text)
{
    if (text.empty())
        return SerializedData();

    if (!startsWithJsonObject(text) || !isSafeToParse(text))
        return std::nullopt;

    return readJsonWithCereal(text);
}

/** Room that a part is written into before it is copied out at its exact size. A song is saved as tens of thousands
    of parts of a few hundred bytes, and each of them grown in place took an allocation for every doubling, and kept
    what it had not used. */
class PartScratch final
{
public:
    template <typename Write>
    Payload::Part write(Write write)
    {
        // A part written while another one is being written, should one ever be, takes room of its own.
        if (std::exchange(isInUse, true))
            return Payload::makePart(writeBinaryForm(write));

        const Release release { *this };
        bytes.clear();
        BinaryToString archive(bytes);
        Writer writer(archive);
        write(writer);
        return Payload::makePart(bytes);
    }

private:
    static constexpr std::size_t keptCapacity = 64 * 1024;

    struct Release
    {
        ~Release()
        {
            // One big part, the text of a track of thousands of clips, is no reason to hold its room for good.
            if (scratch.bytes.capacity() > keptCapacity)
                std::string().swap(scratch.bytes);

            scratch.isInUse = false;
        }

        PartScratch& scratch;
    };

    std::string bytes;
    bool isInUse = false;
};

template <typename Write>
Payload::Part writeBinary(Write write)
{
    // Saves run on the message thread and on hosts' threads alike.
    thread_local PartScratch scratch;
    return scratch.write(write);
}

} // namespace

Payload::Part Payload::makePart(std::string_view bytes)
{
    // Words, for the view's alignment: the view first, then the bytes it sees.
    using Word = std::uint64_t;
    constexpr auto wordsOfView = (sizeof(std::string_view) + sizeof(Word) - 1) / sizeof(Word);
    auto words = std::make_shared_for_overwrite<Word[]>(wordsOfView + (bytes.size() + sizeof(Word) - 1) / sizeof(Word));
    auto* copy = reinterpret_cast<char*>(words.get() + wordsOfView);
    std::ranges::copy(bytes, copy);
    const auto* view = new (words.get()) std::string_view(copy, bytes.size());
    return { std::move(words), view };
}

Payload Payload::of(const SerializedData& data)
{
    Payload payload;
    payload.pieces.push_back({ .part = partOf(data) });
    return payload;
}

Payload::Part Payload::partOf(const SerializedData& data)
{
    return writeBinary([&](auto& writer) { writer.write(unnamed, data); });
}

Payload Payload::ofMapWithLists(const SerializedData& plain, std::span<std::pair<std::string, ListOfMaps>> lists)
{
    return ofMapWithLists(headOfMapWithLists(plain, lists.size()), lists);
}

Payload::Part Payload::headOfMapWithLists(const SerializedData& plain, std::size_t numLists)
{
    return writeBinary(
        [&](auto& writer)
        {
            writer.writeNumberOfEntries(plain.getEntries().size() + numLists);
            writer.writeEntries(plain);
        });
}

Payload Payload::ofMapWithLists(Part head, std::span<std::pair<std::string, ListOfMaps>> lists)
{
    std::size_t numPieces = 1;

    for (const auto& [key, maps] : lists)
        numPieces += 1 + maps.pieces.size();

    Payload payload;
    payload.pieces.reserve(numPieces);
    payload.pieces.push_back({ .part = std::move(head) });

    for (auto& [key, maps] : lists)
    {
        payload.pieces.push_back({ .part = writeBinary([&, &listKey = key, count = maps.count](auto& writer)
                                                       { writer.writeStartOfListOfMaps(listKey, count); }) });
        payload.pieces.insert(payload.pieces.end(), std::make_move_iterator(maps.pieces.begin()),
                              std::make_move_iterator(maps.pieces.end()));
    }

    return payload;
}

namespace
{
template <typename Visit>
void forEachPart(const std::vector<Payload::Piece>& pieces, Visit&& visit)
{
    for (const auto& piece : pieces)
    {
        if (piece.part != nullptr)
            visit(*piece.part);
        else if (piece.block != nullptr)
            for (const auto& part : *piece.block)
                visit(*part);
    }
}
} // namespace

std::size_t Payload::getSize() const
{
    std::size_t size = 0;
    forEachPart(pieces, [&size](std::string_view part) { size += part.size(); });
    return size;
}

std::string Payload::toBinary() const
{
    std::string joined;
    joined.reserve(getSize());
    forEachPart(pieces, [&joined](std::string_view part) { joined += part; });
    return digestOf(joined) + joined;
}

std::string toJson(const SerializedData& data)
{
    using Options = cereal::JSONOutputArchive::Options;
    return writeWith<cereal::JSONOutputArchive>(data, Options(jsonDecimalPlaces, Options::IndentChar::space, 0));
}

std::string toBinary(const SerializedData& data)
{
    const auto payload = writeBinaryForm([&](auto& writer) { writer.write(unnamed, data); });
    return digestOf(payload) + payload;
}

juce::String toBase64(const std::string& bytes)
{
    return juce::Base64::toBase64(bytes.data(), bytes.size());
}

std::optional<SerializedData> fromJson(const std::string& text)
{
    return readJson(text);
}

SerializedData fromBinary(const std::string& bytes)
{
    if (bytes.size() < digestLength)
        return {};

    const auto payload = std::string_view(bytes).substr(digestLength);

    if (!bytes.starts_with(digestOf(payload)))
        return {};

    return readBinary(payload).value_or(SerializedData());
}

DeferredMaps::DeferredMaps(std::vector<SerializedData> maps) : read(std::move(maps)), present(true) {}

DeferredMaps::DeferredMaps(std::shared_ptr<const std::string> keeper, std::string_view bytes,
                           std::vector<std::size_t> where)
    : present(true), holder(std::move(keeper)), payload(bytes), bounds(std::move(where))
{
    jassert(!bounds.empty());
}

std::size_t DeferredMaps::size() const
{
    if (holder == nullptr)
        return read.size();

    return bounds.empty() ? 0 : bounds.size() - 1;
}

SerializedData DeferredMaps::take(std::size_t index)
{
    if (holder == nullptr)
        return std::move(read[index]);

    // Found sound as the text was read, so it reads now as it did then; what fails now, such as memory running out,
    // reaches the restore rather than leaving a map out of the document.
    const auto bytes = payload.substr(bounds[index], bounds[index + 1] - bounds[index]);
    BinaryInPlace archive(bytes);
    SerializedData map;
    Reader(archive, bytes.size()).read(unnamed, map);
    return map;
}

DeferredMaps::Iterator::Iterator(DeferredMaps& list, std::size_t first) : maps(&list), index(first)
{
    take();
}

DeferredMaps::Iterator& DeferredMaps::Iterator::operator++()
{
    ++index;
    take();
    return *this;
}

void DeferredMaps::Iterator::take()
{
    current = index < maps->size() ? maps->take(index) : SerializedData();
}

MapWithDeferredLists fromTextDeferringLists(std::string_view utf8, std::span<const std::string_view> keys)
{
    MapWithDeferredLists result;
    result.lists.resize(keys.size());

    if (auto data = readJson(utf8))
    {
        for (std::size_t index = 0; index < keys.size(); ++index)
            if (data->tryGet<std::vector<SerializedData>>(keys[index]) != nullptr)
                result.lists[index] = DeferredMaps(data->takeChildren(keys[index]));

        result.map = std::move(*data);
        return result;
    }

    auto decoded = decodeBase64(utf8);

    if (!decoded || decoded->size() < digestLength)
        return result;

    // The maps left to be read later are read from these bytes, which they keep.
    const auto holder = std::make_shared<const std::string>(std::move(*decoded));
    const auto payload = std::string_view(*holder).substr(digestLength);

    if (!holder->starts_with(digestOf(payload)))
        return result;

    try
    {
        BinaryInPlace archive(payload);
        Reader<BinaryInPlace>::Deferral deferral { keys, payload, std::vector<std::vector<std::size_t>>(keys.size()) };
        Reader reader(archive, payload.size());
        reader.deferListsOf(deferral);
        reader.read(unnamed, result.map);

        for (std::size_t index = 0; index < keys.size(); ++index)
            if (!deferral.bounds[index].empty())
                result.lists[index] = DeferredMaps(holder, payload, std::move(deferral.bounds[index]));
    }
    catch (const std::exception&)
    {
        return { {}, std::vector<DeferredMaps>(keys.size()) };
    }

    return result;
}

SerializedData fromText(const juce::String& text)
{
    // JUCE keeps its text as UTF-8 here, so this copies nothing, and finds the end as fast as it can be found.
    return fromText(std::string_view(text.toRawUTF8()));
}

SerializedData fromText(std::string_view utf8)
{
    if (auto data = readJson(utf8))
        return std::move(*data);

    const auto decoded = decodeBase64(utf8);
    return decoded ? fromBinary(*decoded) : SerializedData();
}

SerializedData transform(const SerializedData& data, const std::function<void(SerializedData&)>& function)
{
    auto copy = data;
    transformInPlace(copy, function);
    return copy;
}

} // namespace Orvanta::Core::Sequencer::PropertyArchive
