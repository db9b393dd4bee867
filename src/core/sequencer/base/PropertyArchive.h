#pragma once

#include "core/sequencer/base/SerializedData.h"

#include <functional>
#include <optional>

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

/** No value if the text cannot be read. An empty text is an empty map. */
std::optional<SerializedData> fromJson(const std::string& text);

/** An empty map unless the digest matches and the whole map can be read. */
SerializedData fromBinary(const std::string& bytes);

/** Reads JSON, or else the binary form in base 64. An empty map if the text is neither. */
SerializedData fromText(const juce::String& text);

/** A copy in which the function has been applied to the map and to every map within it, parents first. */
SerializedData transform(const SerializedData& data, const std::function<void(SerializedData&)>& function);

} // namespace Orvanta::Core::Sequencer::PropertyArchive
