#pragma once

#include <juce_core/juce_core.h>

namespace Orvanta::Core::MusicTheory
{
/** What a scale is selected, stored and sent as: the uuids of its root note and its type. A plain value. */
struct ScaleId
{
    /** The null id. */
    ScaleId() = default;

    ScaleId(const juce::Uuid& rootUuid, const juce::Uuid& scaleTypeUuid);

    /** Reads what toString() wrote, also with dashes. A part that is missing is null. */
    explicit ScaleId(const juce::String& text);

    /** Both uuids as 32 hexadecimal digits, with a comma between them. */
    juce::String toString() const;

    /** True when either uuid is null: such an id selects no scale. */
    bool isNull() const;

    bool operator==(const ScaleId& other) const = default;

    /** Orders by root, then by type. */
    bool operator<(const ScaleId& other) const;

    juce::Uuid root = juce::Uuid::null();
    juce::Uuid scaleType = juce::Uuid::null();
};
} // namespace Orvanta::Core::MusicTheory
