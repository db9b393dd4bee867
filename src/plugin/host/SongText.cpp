#include "plugin/host/SongText.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace Orvanta::Plugin
{
using Core::Sequencer::Sha256;
using Core::Sequencer::PropertyArchive::Payload;

namespace
{
constexpr std::size_t digestLength = Sha256::numHexDigits;

/** Base 64 turns three bytes into four characters: the text of what follows a byte that begins a group of three
    depends on nothing before it. */
constexpr std::size_t bytesPerGroup = 3, charactersPerGroup = 4;

template <typename Visit>
void forEachPart(const Payload::Piece& piece, Visit&& visit)
{
    if (piece.part != nullptr)
        visit(*piece.part);
    else if (piece.block != nullptr)
        for (const auto& part : *piece.block)
            visit(*part);
}

bool isSame(const Payload::Part& one, const Payload::Part& other)
{
    return one == other || (one != nullptr && other != nullptr && *one == *other);
}

/** Pieces that write the same bytes. Those made again from unchanged parts, such as the start of a list, compare
    their bytes; a block made again compares its parts. */
bool isSame(const Payload::Piece& one, const Payload::Piece& other)
{
    if (one.block != nullptr || other.block != nullptr)
    {
        if (one.block == other.block)
            return true;

        return one.block != nullptr && other.block != nullptr && one.block->size() == other.block->size()
               && std::ranges::equal(*one.block, *other.block,
                                     [](const auto& a, const auto& b) { return isSame(a, b); });
    }

    return isSame(one.part, other.part);
}

/** Base 64 with the standard alphabet and "=" fill, as the property archive reads it, from a table: the song's text is
    no secret, and the library's coder, which takes the same time whatever the bytes, is several times slower. */
void encodeInto(std::string& text, std::string_view bytes)
{
    static constexpr std::string_view alphabet { "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/" };
    const auto characterOf = [](std::uint32_t group, int shift) { return alphabet[(group >> shift) & 0x3f]; };

    const auto start = text.size();
    text.resize(start + (bytes.size() + bytesPerGroup - 1) / bytesPerGroup * charactersPerGroup);
    auto* into = text.data() + start;
    const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto numWholeGroups = bytes.size() / bytesPerGroup;

    for (std::size_t index = 0; index < numWholeGroups; ++index, from += bytesPerGroup)
    {
        const auto group = std::uint32_t { from[0] } << 16 | std::uint32_t { from[1] } << 8 | from[2];
        *into++ = characterOf(group, 18);
        *into++ = characterOf(group, 12);
        *into++ = characterOf(group, 6);
        *into++ = characterOf(group, 0);
    }

    if (const auto numLeft = bytes.size() % bytesPerGroup; numLeft > 0)
    {
        const auto group = std::uint32_t { from[0] } << 16 | (numLeft > 1 ? std::uint32_t { from[1] } << 8 : 0);
        *into++ = characterOf(group, 18);
        *into++ = characterOf(group, 12);
        *into++ = numLeft > 1 ? characterOf(group, 6) : '=';
        *into++ = '=';
    }
}

/** A block's bytes in one piece. A block is dozens of small parts, which the digest takes far more slowly than their
    bytes in one: each is joined once, as it is first digested, and kept while the block is. */
std::shared_ptr<const std::string> flatten(const Payload::Block& block)
{
    std::size_t size = 0;

    for (const auto& part : *block)
        size += part->size();

    std::string bytes;
    bytes.reserve(size);

    for (const auto& part : *block)
        bytes += *part;

    return std::make_shared<const std::string>(std::move(bytes));
}

/** Adds the piece's bytes to the digest, from `flat` for a block that has been joined, and returns their number. */
std::size_t addToDigest(Sha256& digest, const Payload::Piece& piece, const std::shared_ptr<const std::string>& flat)
{
    if (flat != nullptr)
    {
        digest.add(*flat);
        return flat->size();
    }

    std::size_t size = 0;
    forEachPart(piece,
                [&](std::string_view part)
                {
                    digest.add(part);
                    size += part.size();
                });
    return size;
}

/** The payload's first `count` bytes, or all of them where it has fewer. */
std::string firstBytesOf(const Payload& payload, std::size_t count)
{
    std::string bytes;

    for (const auto& piece : payload.pieces)
        forEachPart(piece, [&](std::string_view part)
                    { bytes.append(part, 0, std::min(part.size(), count - std::min(count, bytes.size()))); });

    return bytes;
}

/** A slice that holds its characters. */
SongText::Text::Slice sliceOf(std::string&& characters)
{
    struct Held
    {
        std::string characters;
        std::string_view view;
    };

    auto held = std::make_shared<Held>(std::move(characters));
    held->view = held->characters;
    return { held, &held->view };
}

/** The text's characters, `numBytes` of them, in slices of that length that share them, with the text, rather than
    copy them. */
SongText::Text sharedSlicesOf(const juce::String& text, std::size_t numBytes, std::size_t sliceLength)
{
    struct Held
    {
        juce::String text;
        std::vector<std::string_view> views;
    };

    auto held = std::make_shared<Held>();
    held->text = text;
    const std::string_view characters(held->text.toRawUTF8(), numBytes);
    held->views.reserve((characters.size() + sliceLength - 1) / sliceLength);

    for (std::size_t start = 0; start < characters.size(); start += sliceLength)
        held->views.push_back(characters.substr(start, sliceLength));

    SongText::Text shared;
    shared.size = characters.size();
    shared.slices.reserve(held->views.size());

    for (const auto& view : held->views)
        shared.slices.emplace_back(held, &view);

    return shared;
}

/** Writes a text slice by slice. What it takes of another text at the same places shares that one's whole slices. */
class TextWriter final
{
public:
    explicit TextWriter(std::size_t lengthOfASlice) : sliceLength(lengthOfASlice) {}

    void append(std::string_view characters)
    {
        while (!characters.empty())
        {
            const auto taken = std::min(sliceLength - current.size(), characters.size());
            current.append(characters.substr(0, taken));
            characters.remove_prefix(taken);
            endSliceIfFull();
        }
    }

    /** The bytes in base 64, each slice's share of them encoded in place. */
    void encode(std::string_view bytes)
    {
        while (!bytes.empty())
        {
            const auto room = sliceLength - current.size();

            // Only after a text that ends with the fill, which no text does in its middle.
            if (room % charactersPerGroup != 0)
            {
                std::string text;
                encodeInto(text, bytes);
                append(text);
                return;
            }

            const auto taken = std::min(bytes.size(), room / charactersPerGroup * bytesPerGroup);
            encodeInto(current, bytes.substr(0, taken));
            bytes.remove_prefix(taken);
            endSliceIfFull();
        }
    }

    /** Characters `from` to `to` of a text that has this one's characters before `from` at the same places. */
    void share(const SongText::Text& text, std::size_t from, std::size_t to)
    {
        jassert(from == done.size() * sliceLength + current.size() && to <= text.size);
        to = std::min(to, text.size);

        while (from < to)
        {
            const auto index = from / sliceLength;
            const auto offset = from % sliceLength;
            const auto& slice = text.slices[index];
            const auto end = std::min(slice->size(), to - index * sliceLength);

            if (offset == 0 && end == sliceLength && current.empty())
                done.push_back(slice);
            else
                append(std::string_view(*slice).substr(offset, end - offset));

            from = index * sliceLength + end;
        }
    }

    SongText::Text finish() &&
    {
        if (!current.empty())
            done.push_back(sliceOf(std::move(current)));

        SongText::Text text;

        for (const auto& slice : done)
            text.size += slice->size();

        text.slices = std::move(done);
        return text;
    }

private:
    void endSliceIfFull()
    {
        if (current.size() < sliceLength)
            return;

        done.push_back(sliceOf(std::move(current)));
        current = {};
    }

    const std::size_t sliceLength;
    std::vector<SongText::Text::Slice> done;
    std::string current;
};
} // namespace

std::string SongText::Text::toString() const
{
    std::string text;
    text.reserve(size);

    for (const auto& slice : slices)
        text += *slice;

    return text;
}

SongText::SongText(std::function<void()> whileMaking, std::size_t lengthOfASlice)
    : onMaking(std::move(whileMaking)),
      sliceLength(std::max(charactersPerGroup, lengthOfASlice / charactersPerGroup * charactersPerGroup))
{
    jassert(lengthOfASlice % charactersPerGroup == 0);
}

std::size_t SongText::numPiecesInCommon(const Made& last, const Payload& payload)
{
    const auto& [mine, theirs] = std::ranges::mismatch(last.payload.pieces, payload.pieces,
                                                       [](const auto& a, const auto& b) { return isSame(a, b); });
    return static_cast<std::size_t>(std::distance(last.payload.pieces.begin(), mine));
}

std::shared_ptr<const SongText::Made> SongText::getLast() const
{
    const std::scoped_lock taking(lock);
    return last;
}

void SongText::keep(std::shared_ptr<const Made> made)
{
    // The one it replaces is let go of outside of the lock.
    {
        const std::scoped_lock keeping(lock);
        std::swap(last, made);
    }
}

std::shared_ptr<const SongText::Text> SongText::of(const Payload& payload)
{
    const auto previous = getLast();

    if (previous != nullptr && previous->text != nullptr
        && numPiecesInCommon(*previous, payload) == previous->payload.pieces.size()
        && previous->payload.pieces.size() == payload.pieces.size())
        return previous->text;

    if (onMaking)
        onMaking();

    auto made = make(previous.get(), payload);
    auto text = made->text;
    keep(std::move(made));
    return text;
}

void SongText::adopt(const Payload& payload, const juce::String& text, std::size_t numBytes)
{
    // A song just read comes with its text: its blocks' bytes are joined only when a later text digests them again.
    auto [digested, digest, size] = digestFrom(nullptr, 0, payload, BlocksJoined::whenDigestedAgain);
    auto made = std::make_shared<Made>(std::move(digested));
    made->digestBefore.push_back(std::make_shared<const Sha256>(digest));
    made->offsets.push_back(size);

    // JUCE keeps its text as UTF-8 here: nothing is copied.
    jassert(static_cast<std::size_t>(text.getNumBytesAsUTF8()) == numBytes);
    const std::string_view characters(text.toRawUTF8(), numBytes);

    // The digest is the text's first bytes: the text is the payload's when it has the payload's length and begins with
    // the groups that the digest and the payload's first bytes make.
    constexpr auto digestGroups = (digestLength + bytesPerGroup - 1) / bytesPerGroup;
    const auto numGroups = (digestLength + size + bytesPerGroup - 1) / bytesPerGroup;
    std::string start;
    encodeInto(start, digest.toHex() + firstBytesOf(payload, digestGroups * bytesPerGroup - digestLength));

    const auto isThePayloads = numBytes == numGroups * charactersPerGroup && characters.starts_with(start);

    // The text that the song was read from is shared, not copied.
    if (isThePayloads)
    {
        made->text = std::make_shared<const Text>(sharedSlicesOf(text, numBytes, sliceLength));
        keep(std::move(made));
        return;
    }

    // Another text of the same song, such as one with its transforms in another order, as songs written while the
    // global transforms came first have: the song's own is made now, from the digest just taken. A big song's load
    // takes far longer than that, and a save after it would take as long, twice over where two make it at once.
    keep(make(made.get(), payload));
}

std::size_t SongText::endOfRewrite(const Made& last, const Payload& payload, std::size_t numPiecesInCommon,
                                   const std::vector<std::size_t>& starts, std::size_t size, std::size_t rewrittenFrom)
{
    const auto& lastPieces = last.payload.pieces;
    const auto& pieces = payload.pieces;
    const auto mostInCommon = std::min(lastPieces.size(), pieces.size()) - numPiecesInCommon;
    std::size_t numAtTheEnd = 0;

    while (numAtTheEnd < mostInCommon
           && isSame(lastPieces[lastPieces.size() - 1 - numAtTheEnd], pieces[pieces.size() - 1 - numAtTheEnd]))
        ++numAtTheEnd;

    // Alike at their ends, the payloads have them at the same places where they are as long.
    if (numAtTheEnd == 0 || size != last.offsets.back() || rewrittenFrom >= size)
        return size;

    const auto commonEnd = starts[pieces.size() - numAtTheEnd];

    // The first whole group of three within the common end, counted with the digest in front.
    const auto firstGroup = (digestLength + commonEnd + bytesPerGroup - 1) / bytesPerGroup;
    return std::clamp(firstGroup * bytesPerGroup - digestLength, rewrittenFrom, size);
}

SongText::Digested SongText::digestFrom(const Made* previous, std::size_t inCommon, const Payload& payload,
                                        BlocksJoined joined)
{
    Digested digested;
    auto& [made, digest, size] = digested;
    made.payload = payload;
    made.digestBefore.reserve(payload.pieces.size() + 1);
    made.offsets.reserve(payload.pieces.size() + 1);
    made.flats.reserve(payload.pieces.size());

    if (inCommon > 0)
    {
        const auto end = static_cast<std::ptrdiff_t>(inCommon);
        made.digestBefore.assign(previous->digestBefore.begin(), previous->digestBefore.begin() + end);
        made.offsets.assign(previous->offsets.begin(), previous->offsets.begin() + end);
        made.flats.assign(previous->flats.begin(), previous->flats.begin() + end);
        digest = *previous->digestBefore[inCommon];
        size = previous->offsets[inCommon];
    }

    // The blocks that follow the change are mostly the last payload's, further on or back where the change made or
    // took pieces: their bytes are joined already.
    std::unordered_map<const void*, Flat> joinedBefore;

    if (previous != nullptr)
        for (auto index = inCommon; index < previous->payload.pieces.size(); ++index)
            if (previous->flats[index] != nullptr)
                joinedBefore.emplace(previous->payload.pieces[index].block.get(), previous->flats[index]);

    for (auto index = inCommon; index < payload.pieces.size(); ++index)
    {
        const auto& piece = payload.pieces[index];
        Flat flat;

        if (piece.block != nullptr)
        {
            const auto found = joinedBefore.find(piece.block.get());

            if (found != joinedBefore.end())
                flat = found->second;
            else if (joined == BlocksJoined::now)
                flat = flatten(piece.block);
        }

        made.digestBefore.push_back(std::make_shared<const Sha256>(digest));
        made.offsets.push_back(size);
        size += addToDigest(digest, piece, flat);
        made.flats.push_back(std::move(flat));
    }

    return digested;
}

std::shared_ptr<const SongText::Made> SongText::make(const Made* previous, const Payload& payload) const
{
    const auto lastText = previous != nullptr ? previous->text : nullptr;
    const auto inCommon = previous != nullptr ? numPiecesInCommon(*previous, payload) : 0;

    // The digest, from where the payloads part.
    auto [digested, digest, size] = digestFrom(previous, inCommon, payload);
    auto& before = digested.digestBefore;
    auto& starts = digested.offsets;
    const auto bytesInCommon = inCommon > 0 ? previous->offsets[inCommon] : 0;

    // What follows the last whole group of three within the common bytes is written again, as are the digest and
    // the first bytes that share its last group; all of it, where the last payload has no text.
    const auto groupsInCommon = (digestLength + bytesInCommon) / bytesPerGroup;
    const auto firstGroupsOfPayload = (digestLength + bytesPerGroup - 1) / bytesPerGroup;
    const auto keptGroups =
        lastText != nullptr && groupsInCommon > firstGroupsOfPayload ? groupsInCommon : firstGroupsOfPayload;
    const auto rewrittenFrom = keptGroups * bytesPerGroup - digestLength;

    // Where the payloads end alike at the same places, as after a change that keeps the length of what it changes, the
    // text from the first group within their common end on is the last one's.
    const auto rewrittenTo =
        lastText != nullptr ? endOfRewrite(*previous, payload, inCommon, starts, size, rewrittenFrom) : size;

    // The bytes that go with the digest into its last group, and those from `rewrittenFrom` on.
    const auto headLength = firstGroupsOfPayload * bytesPerGroup - digestLength;
    std::string head, tail;
    tail.reserve(rewrittenTo > rewrittenFrom ? rewrittenTo - rewrittenFrom : 0);

    const auto copyBytes = [&](std::size_t firstPiece, std::size_t from, std::size_t to, std::string& into)
    {
        auto position = starts[firstPiece];

        for (auto index = firstPiece; index < payload.pieces.size() && position < to; ++index)
        {
            forEachPart(payload.pieces[index],
                        [&](std::string_view part)
                        {
                            const auto end = position + part.size();

                            if (end > from && position < to)
                            {
                                const auto offset = from > position ? from - position : 0;
                                into.append(part, offset, std::min(end, to) - position - offset);
                            }

                            position = end;
                        });
        }
    };

    if (!payload.pieces.empty())
    {
        copyBytes(0, 0, headLength, head);

        // The last piece that begins at or before the bytes to write again.
        const auto firstRewritten = static_cast<std::size_t>(
            std::distance(starts.begin(), std::ranges::upper_bound(starts, rewrittenFrom)) - 1);
        copyBytes(firstRewritten, rewrittenFrom, rewrittenTo, tail);
    }

    TextWriter writer(sliceLength);
    writer.encode(digest.toHex() + head);

    if (keptGroups > firstGroupsOfPayload)
        writer.share(*lastText, firstGroupsOfPayload * charactersPerGroup, keptGroups * charactersPerGroup);

    writer.encode(tail);

    if (rewrittenTo < size)
        writer.share(*lastText, (digestLength + rewrittenTo) / bytesPerGroup * charactersPerGroup, lastText->size);

    auto text = std::make_shared<const Text>(std::move(writer).finish());

    before.push_back(std::make_shared<const Sha256>(std::move(digest)));
    starts.push_back(size);
    digested.text = std::move(text);
    return std::make_shared<const Made>(std::move(digested));
}
} // namespace Orvanta::Plugin
