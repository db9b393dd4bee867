#pragma once

#include "core/music_theory/ScaleId.h"

#include <vector>

/** The keys of patterns whose names do not tell. Any thread. */
namespace Orvanta::Core::Data::DefaultExpressionScales
{

inline constexpr auto cMajor = "C Major scale";
inline constexpr auto cMinor = "C Minor scale";
inline constexpr auto aMinor = "A Minor scale";

MusicTheory::ScaleId idOf(const juce::String& scaleName);

/** The key that is listed for the pattern, else the one its notes suggest, with a leaning to C major and A minor.
    Null without notes. */
MusicTheory::ScaleId detectDefaultScale(const std::vector<int>& noteNumbers, const juce::String& folder,
                                        const juce::String& name);

} // namespace Orvanta::Core::Data::DefaultExpressionScales
