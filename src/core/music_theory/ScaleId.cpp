#include "core/music_theory/ScaleId.h"

namespace Orvanta::Core::MusicTheory
{
ScaleId::ScaleId(const juce::Uuid& rootUuid, const juce::Uuid& scaleTypeUuid) : root(rootUuid), scaleType(scaleTypeUuid)
{
}

ScaleId::ScaleId(const juce::String& text)
{
    // Every chord that is named reads the project's id, and the searches of juce::String are slow.
    const auto start = text.getCharPointer();
    const auto comma = juce::CharacterFunctions::find(start, juce::juce_wchar { ',' });

    root = juce::String(start, comma);
    scaleType = juce::String(comma.isEmpty() ? comma : comma + 1);
}

juce::String ScaleId::toString() const
{
    return root.toString() + "," + scaleType.toString();
}

bool ScaleId::isNull() const
{
    return root.isNull() || scaleType.isNull();
}

bool ScaleId::operator<(const ScaleId& other) const
{
    return root != other.root ? root < other.root : scaleType < other.scaleType;
}
} // namespace Orvanta::Core::MusicTheory
