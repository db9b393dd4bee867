#pragma once

#include "core/sequencer/base/SerializedData.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

/** Turns property maps into text and back. Live Sync sends the JSON form; host state and presets hold the binary form,
    in base 64. The readers are meant for outside data: they refuse what is damaged, and never throw. Any thread.
*/
namespace Orvanta::Core::Sequencer::PropertyArchive
{

/** Maps nested deeper than this are refused. The document needs about ten levels. */
inline constexpr int maximumDepth = 64;

std::string toJson(const SerializedData& data);

/** Any bytes: the payload's SHA-256 digest as 64 hexadecimal digits, then the payload. */
std::string toBinary(const SerializedData& data);

juce::String toBase64(const std::string& bytes);

/** The binary form without its digest, in parts that can be kept and joined again: big maps are written from the parts
    of those within them that did not change. The parts are never changed once made, so any thread may read them. */
struct Payload
{
    /** Bytes that are never changed once made. A song is written as hundreds of thousands of them: each lies in one
        block with its view, which makePart() makes. */
    using Part = std::shared_ptr<const std::string_view>;

    /** A part that holds a copy of the bytes. */
    static Part makePart(std::string_view bytes);

    /** Parts kept together, which payloads share instead of copying each of them. */
    using Block = std::shared_ptr<const std::vector<Part>>;

    /** A part, or else a block of parts. */
    struct Piece
    {
        Part part;
        Block block;
    };

    /** The binary form of a map, as toBinary() digests it. */
    static Payload of(const SerializedData& data);

    /** The same in the one part that it is. */
    static Part partOf(const SerializedData& data);

    /** The payloads of some maps one after the other, as a list of maps holds them. */
    struct ListOfMaps
    {
        void add(const Payload& map)
        {
            pieces.insert(pieces.end(), map.pieces.begin(), map.pieces.end());
            ++count;
        }

        void add(Payload&& map)
        {
            pieces.insert(pieces.end(), std::make_move_iterator(map.pieces.begin()),
                          std::make_move_iterator(map.pieces.end()));
            ++count;
        }

        /** The payloads of `numMaps` maps, each one part of the block. */
        void addBlock(Block block, std::size_t numMaps)
        {
            pieces.push_back({ .block = std::move(block) });
            count += numMaps;
        }

        std::size_t count = 0;
        std::vector<Piece> pieces;
    };

    /** The binary form of a map that holds the entries of `plain` and, beside them, one list of maps for each key of
        `lists`, whose pieces it takes. No key is in both. */
    static Payload ofMapWithLists(const SerializedData& plain, std::span<std::pair<std::string, ListOfMaps>> lists);

    /** The first part of what ofMapWithLists() makes of `plain` and `numLists` lists, which can be kept while `plain`
        and the number of lists stay as they are. */
    static Part headOfMapWithLists(const SerializedData& plain, std::size_t numLists);

    /** The same as ofMapWithLists(), from the first part that headOfMapWithLists() made. */
    static Payload ofMapWithLists(Part head, std::span<std::pair<std::string, ListOfMaps>> lists);

    std::size_t getSize() const;

    /** The binary form, with its digest in front as toBinary() writes it. */
    std::string toBinary() const;

    std::vector<Piece> pieces;
};

/** The maps of a list as a reader found them, each read only as it is taken: a song's lists hold tens of thousands
    of maps, whose tree, read all at once, has left the processor's cache by the time they are restored. The bytes were
    read through once and found sound, so that a text is refused as a whole or not at all. Taken in order, once. */
class DeferredMaps final
{
public:
    DeferredMaps() = default;

    /** Maps read already, as a JSON text's are. */
    explicit DeferredMaps(std::vector<SerializedData> maps);

    /** The maps whose bytes begin at each of `bounds` but the last, where the last of them ends, in `payload`, which
        `holder` keeps. Reading one of them throws if it cannot be read, as when memory runs out. */
    DeferredMaps(std::shared_ptr<const std::string> holder, std::string_view payload, std::vector<std::size_t> bounds);

    std::size_t size() const;
    bool empty() const { return size() == 0; }

    /** False where the map had no list under the key, rather than an empty one. */
    bool isPresent() const { return present; }

    /** Reads each map as it comes to it. */
    class Iterator final
    {
    public:
        Iterator(DeferredMaps& maps, std::size_t index);

        SerializedData& operator*() { return current; }
        Iterator& operator++();
        bool operator==(const Iterator& other) const { return index == other.index; }

    private:
        void take();

        DeferredMaps* maps;
        std::size_t index;
        SerializedData current;
    };

    Iterator begin() { return { *this, 0 }; }
    Iterator end() { return { *this, size() }; }

private:
    SerializedData take(std::size_t index);

    std::vector<SerializedData> read;
    bool present = false;
    std::shared_ptr<const std::string> holder;
    std::string_view payload;
    std::vector<std::size_t> bounds;
};

/** A map read but for some of its lists of maps, which are left to be read as they are taken. */
struct MapWithDeferredLists
{
    SerializedData map;

    /** One for each key asked for, in the same order; an empty one where the map has no such list. */
    std::vector<DeferredMaps> lists;

    /** True for an empty text, and for one that could not be read, as an empty map is for fromText(). */
    bool isEmpty() const { return map.empty() && std::ranges::none_of(lists, &DeferredMaps::isPresent); }
};

/** As fromText(), but the lists of maps under those keys of the outer map are left out of it, to be read as they are
    taken. A text that fromText() refuses gives an empty map here too. */
MapWithDeferredLists fromTextDeferringLists(std::string_view utf8, std::span<const std::string_view> keys);

/** No value if the text cannot be read. An empty text is an empty map. */
std::optional<SerializedData> fromJson(const std::string& text);

/** An empty map unless the digest matches and the whole map can be read. */
SerializedData fromBinary(const std::string& bytes);

/** Reads JSON, or else the binary form in base 64. An empty map if the text is neither. */
SerializedData fromText(const juce::String& text);

/** The same for a text's UTF-8, for a reader that has measured it already. */
SerializedData fromText(std::string_view utf8);

/** A copy in which the function has been applied to the map and to every map within it, parents first. */
SerializedData transform(const SerializedData& data, const std::function<void(SerializedData&)>& function);

} // namespace Orvanta::Core::Sequencer::PropertyArchive
