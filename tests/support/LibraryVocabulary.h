#pragma once

#include <juce_core/juce_core.h>

namespace Orvanta::Testing
{
/** The genres under which the built-in chord sets and patterns are filed. */
inline juce::StringArray libraryGenres()
{
    return { "Pop",   "Rock",     "Ballad",    "Country", "Folk",      "Indie",     "Metal", "Blues",   "Reggae",
             "Jazz",  "Neo Soul", "R&B",       "Soul",    "Gospel",    "Funk",      "Disco", "Hip Hop", "Trap",
             "House", "Trance",   "Synthwave", "Ambient", "Cinematic", "Classical", "Lo-Fi", "Latin",   "Afrobeat" };
}

/** The one vocabulary of moods of the built-in library, as its sources list it. The target that includes this
    defines ORVANTA_MOODS_FILE. */
inline juce::StringArray libraryMoods()
{
    auto moods = juce::StringArray::fromLines(juce::File(ORVANTA_MOODS_FILE).loadFileAsString());
    moods.trim();
    moods.removeEmptyStrings();
    return moods;
}
} // namespace Orvanta::Testing
