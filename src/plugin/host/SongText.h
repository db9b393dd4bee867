#pragma once

#include "core/sequencer/base/PropertyArchive.h"

#include <juce_core/juce_core.h>

#include <sodium.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Orvanta::Plugin
{
/** The song's text in a saved state, as the property archive writes it: the payload's SHA-256 digest in hexadecimal,
    then the payload, all in base 64. A big song's text takes long to make from nothing, and a save must not, so each
    is made from the one before it: the digest goes on from where the two payloads part, which their shared pieces
    tell, and the text up to there is copied. A song that has just been read from a text takes that text, once its
    digest shows that it is the song's. Any thread: nobody waits for another's text, the lock is held only to take or
    keep the last one.
*/
class SongText final
{
public:
    using Payload = Core::Sequencer::PropertyArchive::Payload;

    /** `whileMaking`, when given, is called on the thread that makes a text, as it begins, holding nothing. */
    explicit SongText(std::function<void()> whileMaking = {});

    /** The text of the payload, made from the last one. */
    std::shared_ptr<const std::string> of(const Payload& payload);

    /** Takes a text that the payload was read from, where its digest and length say that it is the payload's, and
        else makes none; the digest is taken in either case, so that the next text is made from there. For a song
        just loaded, before any save asks for its text. */
    void adopt(const Payload& payload, const juce::String& text);

private:
    /** A payload, the digest's state as each of its pieces began (and at its end), where each began, and its text. */
    struct Made
    {
        Payload payload;
        std::vector<crypto_hash_sha256_state> digestBefore;
        std::vector<std::size_t> offsets;
        std::shared_ptr<const std::string> text;
    };

    static std::size_t numPiecesInCommon(const Made& last, const Payload& payload);
    static std::shared_ptr<const Made> make(const Made* last, const Payload& payload);

    std::shared_ptr<const Made> getLast() const;
    void keep(std::shared_ptr<const Made> made);

    const std::function<void()> onMaking;

    mutable std::mutex lock;
    std::shared_ptr<const Made> last;
};
} // namespace Orvanta::Plugin
