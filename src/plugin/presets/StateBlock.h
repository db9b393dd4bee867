#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <string_view>

/** The bytes that a host stores and that a preset file holds: the magic, then the state tree. Any thread. */
namespace Orvanta::Plugin::StateBlock
{
inline constexpr std::string_view magic = "OVRT30000001.001";

bool hasMagic(const void* data, std::size_t size);

/** Invalid unless the bytes are the magic and a whole state tree. */
juce::ValueTree read(const void* data, std::size_t size);

/** As read(), but without the properties that hold long texts, such as the song's: for a reader of the parameters'
    names and values. Valid exactly when read() is. */
juce::ValueTree readWithoutLongTexts(const void* data, std::size_t size);

/** Whether read() would give a valid tree, found without building it. */
bool isReadable(const void* data, std::size_t size);

juce::MemoryBlock write(const juce::ValueTree& state);
} // namespace Orvanta::Plugin::StateBlock
