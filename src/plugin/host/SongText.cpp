#include "plugin/host/SongText.h"

#include <algorithm>
#include <array>

namespace Orvanta::Plugin
{
using Core::Sequencer::PropertyArchive::Payload;

namespace
{
constexpr std::size_t digestLength = crypto_hash_sha256_BYTES * 2;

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

void encodeInto(std::string& text, std::string_view bytes)
{
    if (bytes.empty())
        return;

    const auto start = text.size();
    const auto length = sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(start + length);
    sodium_bin2base64(text.data() + start, length, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);
}
} // namespace

SongText::SongText()
{
    // Only for the processor's features; hashing and encoding need nothing of it. It may be called again.
    [[maybe_unused]] const auto isReady = sodium_init();
}

std::size_t SongText::numPiecesInCommon(const Payload& payload) const
{
    const auto& [mine, theirs] =
        std::ranges::mismatch(last.pieces, payload.pieces, [](const auto& a, const auto& b) { return isSame(a, b); });
    return static_cast<std::size_t>(std::distance(last.pieces.begin(), mine));
}

std::shared_ptr<const std::string> SongText::of(const Payload& payload)
{
    const std::scoped_lock one(making);

    const auto inCommon = lastText != nullptr ? numPiecesInCommon(payload) : 0;

    if (lastText != nullptr && inCommon == last.pieces.size() && inCommon == payload.pieces.size())
        return lastText;

    // The digest, from where the payloads part.
    std::vector<crypto_hash_sha256_state> before(digestBefore.begin(),
                                                 digestBefore.begin() + static_cast<std::ptrdiff_t>(inCommon));
    std::vector<std::size_t> starts(offsets.begin(), offsets.begin() + static_cast<std::ptrdiff_t>(inCommon));
    before.reserve(payload.pieces.size());
    starts.reserve(payload.pieces.size());

    crypto_hash_sha256_state digest;
    std::size_t size = 0;

    if (inCommon > 0)
    {
        digest = digestBefore[inCommon];
        size = offsets[inCommon];
    }
    else
    {
        crypto_hash_sha256_init(&digest);
    }

    const auto bytesInCommon = size;

    // What follows the last whole group of three within the common bytes is written again, as are the digest and
    // the first bytes that share its last group.
    const auto groupsInCommon = (digestLength + bytesInCommon) / bytesPerGroup;
    const auto firstGroupsOfPayload = (digestLength + bytesPerGroup - 1) / bytesPerGroup;
    const auto keptGroups = groupsInCommon > firstGroupsOfPayload ? groupsInCommon : firstGroupsOfPayload;
    const auto rewrittenFrom = keptGroups * bytesPerGroup - digestLength;

    for (auto index = inCommon; index < payload.pieces.size(); ++index)
    {
        before.push_back(digest);
        starts.push_back(size);

        forEachPart(payload.pieces[index],
                    [&](const std::string& part)
                    {
                        crypto_hash_sha256_update(&digest, reinterpret_cast<const unsigned char*>(part.data()),
                                                  part.size());
                        size += part.size();
                    });
    }

    // The bytes that go with the digest into its last group, and those from `rewrittenFrom` on.
    const auto headLength = firstGroupsOfPayload * bytesPerGroup - digestLength;
    std::string head, tail;
    tail.reserve(size > rewrittenFrom ? size - rewrittenFrom : 0);

    const auto copyBytes = [&](std::size_t firstPiece, std::size_t from, std::size_t to, std::string& into)
    {
        auto position = starts[firstPiece];

        for (auto index = firstPiece; index < payload.pieces.size() && position < to; ++index)
        {
            forEachPart(payload.pieces[index],
                        [&](const std::string& part)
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
        copyBytes(firstRewritten, rewrittenFrom, size, tail);
    }

    std::array<unsigned char, crypto_hash_sha256_BYTES> hash {};
    auto finished = digest;
    crypto_hash_sha256_final(&finished, hash.data());
    std::array<char, digestLength + 1> hex {};
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());

    auto text = std::make_shared<std::string>();
    text->reserve((digestLength + size + bytesPerGroup - 1) / bytesPerGroup * charactersPerGroup);
    encodeInto(*text, std::string(hex.data(), digestLength) + head);

    if (lastText != nullptr && keptGroups > firstGroupsOfPayload)
        text->append(*lastText, firstGroupsOfPayload * charactersPerGroup,
                     (keptGroups - firstGroupsOfPayload) * charactersPerGroup);

    encodeInto(*text, tail);

    last = payload;
    digestBefore = std::move(before);
    offsets = std::move(starts);
    digestBefore.push_back(digest);
    offsets.push_back(size);
    lastText = std::move(text);
    return lastText;
}
} // namespace Orvanta::Plugin
