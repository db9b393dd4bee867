#pragma once

#include <juce_core/juce_core.h>

#include <span>

/** What the theory tables have in common in reading their JSON and looking things up. */
namespace Orvanta::Core::MusicTheory::TableHelpers
{
template <typename Table>
Table load(const char* json, int numBytes)
{
    juce::MemoryInputStream stream(json, static_cast<std::size_t>(numBytes), false);
    return Table(stream);
}

/** Nothing when the value is not an array. */
inline std::span<const juce::var> elementsOf(const juce::var& value)
{
    if (const auto* array = value.getArray())
        return { array->begin(), array->end() };

    return {};
}

/** In the order of the text; nothing when the value is not an object. */
inline std::span<const juce::NamedValueSet::NamedValue> membersOf(const juce::var& value)
{
    if (auto* object = value.getDynamicObject())
        return { object->getProperties().begin(), object->getProperties().end() };

    return {};
}

inline juce::StringArray readTexts(const juce::var& array)
{
    juce::StringArray texts;

    for (const auto& element : elementsOf(array))
        texts.add(element.toString());

    return texts;
}

/** Null when the entry has none. */
inline juce::Uuid readUuid(const juce::var& entry)
{
    const auto& text = entry["uuid"];
    return text.isString() ? juce::Uuid(text.toString()) : juce::Uuid::null();
}

template <typename Map>
typename Map::mapped_type findOrEmpty(const Map& map, const typename Map::key_type& key)
{
    const auto found = map.find(key);
    return found != map.end() ? found->second : typename Map::mapped_type {};
}
} // namespace Orvanta::Core::MusicTheory::TableHelpers
