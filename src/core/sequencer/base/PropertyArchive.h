#pragma once

#include "core/sequencer/base/SerializedData.h"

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
