#pragma once

#include "core/sequencer/base/PropertyArchive.h"

#include <sodium.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Orvanta::Plugin
{
/** The song's text in a saved state, as the property archive writes it: the payload's SHA-256 digest in hexadecimal,
    then the payload, all in base 64. A big song's text takes long to make from nothing, and a save must not, so each
    is made from the one before it: the digest goes on from where the two payloads part, which their shared pieces
    tell, and the text up to there is copied. Any thread; one at a time makes a text, for as long as that takes.
*/
class SongText final
{
public:
    SongText();

    /** The text of the payload, made from the last one. */
    std::shared_ptr<const std::string> of(const Core::Sequencer::PropertyArchive::Payload& payload);

private:
    std::size_t numPiecesInCommon(const Core::Sequencer::PropertyArchive::Payload& payload) const;

    std::mutex making;

    /** The last payload, the digest's state as each of its pieces began, where each began, and its text. */
    Core::Sequencer::PropertyArchive::Payload last;
    std::vector<crypto_hash_sha256_state> digestBefore;
    std::vector<std::size_t> offsets;
    std::shared_ptr<const std::string> lastText;
};
} // namespace Orvanta::Plugin
