#pragma once

#include "core/sequencer/base/PropertyArchive.h"
#include "core/sequencer/base/Sha256.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Orvanta::Plugin
{
/** The song's text in a saved state, as the property archive writes it: the payload's SHA-256 digest in hexadecimal,
    then the payload, all in base 64. A big song's text takes long to make from nothing, and a save must not, so each
    is made from the one before it: the digest goes on from where the two payloads part, which their shared pieces
    tell, and the text up to there is the last one's. A text is held in slices of one length, so that one made from
    another shares the slices of what the two have in common rather than copying them: a save copies the song's text
    once, into the block it returns. A song that has just been read from a text takes that text, once its digest shows
    that it is the song's. Any thread: nobody waits for another's text, the lock is held only to take or keep the last
    one.
*/
class SongText final
{
public:
    using Payload = Core::Sequencer::PropertyArchive::Payload;

    /** Characters, in slices that all have the same length but the last, which may be shorter. Never changed once
        made. */
    struct Text
    {
        /** Characters that a slice may share with others, such as the whole text that a song was read from. */
        using Slice = std::shared_ptr<const std::string_view>;

        std::vector<Slice> slices;
        std::size_t size = 0;

        std::string toString() const;
    };

    /** Large enough that a big song is a few hundred slices, small enough that copying one is quick. */
    static constexpr std::size_t defaultSliceLength = 64 * 1024;

    /** `whileMaking`, when given, is called on the thread that makes a text, as it begins, holding nothing.
        `sliceLength` is a multiple of four, the length of a group of base 64. */
    explicit SongText(std::function<void()> whileMaking = {}, std::size_t sliceLength = defaultSliceLength);

    /** The text of the payload, made from the last one. */
    std::shared_ptr<const Text> of(const Payload& payload);

    /** Takes a text that the payload was read from, where its digest and length say that it is the payload's, and
        makes the payload's own where they do not: no save after it makes a text from nothing. The payload's digest is
        kept in either case, so that the next text is made from there. For a song just loaded, before any save asks
        for its text. `numBytes` is the length of the text's UTF-8, which its reader has found: a big song's text is
        not walked again to find its end. */
    void adopt(const Payload& payload, const juce::String& text, std::size_t numBytes);

    /** Makes the next text from nothing. */
    void forget() { keep(nullptr); }

private:
    using Digest = std::shared_ptr<const Core::Sequencer::Sha256>;

    /** The bytes of a piece that is a block, in one piece. */
    using Flat = std::shared_ptr<const std::string>;

    /** A payload, the digest's state as each of its pieces began (and at its end), shared with the texts made from
        it, where each began, the bytes of each block (none for a part, or a block not joined yet) that the digest took,
        shared likewise, and its text, which a payload whose text was not taken lacks. */
    struct Made
    {
        Payload payload;
        std::vector<Digest> digestBefore;
        std::vector<std::size_t> offsets;
        std::vector<Flat> flats;
        std::shared_ptr<const Text> text;
    };

    /** A payload's digest and where its pieces begin, without its text or the entries for its end. */
    struct Digested
    {
        Made made;
        Core::Sequencer::Sha256 digest;
        std::size_t size = 0;
    };

    static std::size_t numPiecesInCommon(const Made& last, const Payload& payload);

    /** Whether the bytes of a block are joined as it is digested, or only as it is digested again. */
    enum class BlocksJoined
    {
        now,
        whenDigestedAgain
    };

    /** Digests the payload from its first piece that is not one of `previous`'s, whose first `inCommon` entries it
        takes as they are (none: from the first piece), and reuses the bytes of the blocks it joined. */
    static Digested digestFrom(const Made* previous, std::size_t inCommon, const Payload& payload,
                               BlocksJoined joined = BlocksJoined::now);

    /** Where the bytes to encode again end: the payload's end, or where both payloads go on alike to their ends at the
        same places, so that the last text's characters from there on are this one's. */
    static std::size_t endOfRewrite(const Made& last, const Payload& payload, std::size_t numPiecesInCommon,
                                    const std::vector<std::size_t>& starts, std::size_t size,
                                    std::size_t rewrittenFrom);
    std::shared_ptr<const Made> make(const Made* previous, const Payload& payload) const;

    std::shared_ptr<const Made> getLast() const;
    void keep(std::shared_ptr<const Made> made);

    const std::function<void()> onMaking;
    const std::size_t sliceLength;

    mutable std::mutex lock;
    std::shared_ptr<const Made> last;
};
} // namespace Orvanta::Plugin
