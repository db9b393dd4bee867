#pragma once

#include <juce_core/juce_core.h>

namespace Orvanta::Core::Data
{

/** The compiled-in "tagging.json", with the rows of the chord sets and of the patterns. Any thread. */
juce::MemoryBlock getBuiltInTags();

} // namespace Orvanta::Core::Data
