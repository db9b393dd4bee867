#include "core/music_theory/ScaleId.h"

namespace Orvanta::Core::MusicTheory
{
ScaleId::ScaleId(const juce::Uuid& rootUuid, const juce::Uuid& scaleTypeUuid) : root(rootUuid), scaleType(scaleTypeUuid)
{
}

ScaleId::ScaleId(const juce::String& text)
    : root(text.upToFirstOccurrenceOf(",", false, false)), scaleType(text.fromFirstOccurrenceOf(",", false, false))
{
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
