/*
 * Lays out keys by repeating a pattern of semitone offsets, octave after octave, from a base
 * pitch. The clips come first; the suggestions then start the same pattern again on a higher key
 * of the base's pitch class.
 */
#include "state/bind/KeyLayout.h"

#include "core/music_theory/Scale.h"

#include <limits>

namespace Orvanta::Bind
{
using namespace Core::MusicTheory;

namespace
{
using Keys = std::vector<std::uint8_t>;

/** Leaves at least one key free between the clips and the suggestions. */
constexpr int smallestStepToSuggestions = 2;

bool followsScale(const KeyOptions& options)
{
    return options.layout == KeyLayout::trueScale && options.scale != nullptr;
}

std::vector<int> getPattern(const KeyOptions& options)
{
    if (followsScale(options))
        return options.scale->getScaleType()->getIntervals();

    if (options.layout == KeyLayout::black)
        return { 1, 3, 6, 8, 10 };

    if (options.layout == KeyLayout::all)
        return { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };

    // Also the answer for the true scale while no scale is selected.
    return { 0, 2, 4, 5, 7, 9, 11 };
}

void appendKeys(Keys& keys, int start, const std::vector<int>& pattern, std::size_t count)
{
    for (std::size_t index = 0; index < count; ++index)
    {
        // With the white keys from 48, index 8 is one octave up and second in the pattern: 48 + 12
        // + 2 = 62.
        const auto octaves = static_cast<int>(index / pattern.size());
        const auto key = start + octaves * semitonesPerOctave + pattern[index % pattern.size()];

        if (key > std::numeric_limits<Keys::value_type>::max())
            return;

        keys.push_back(static_cast<std::uint8_t>(key));
    }
}

int findStartOfSuggestions(int lastKey, int base)
{
    // Eight clips on white keys from 48 end at 60, so the search begins at 62 and stops at 72. The
    // highest MIDI pitch ends it in any case.
    auto start = lastKey + smallestStepToSuggestions;

    while (start < highestMidiPitch && pitchClassOf(start) != pitchClassOf(base))
        ++start;

    return start;
}
} // namespace

Keys layOutKeys(const KeyOptions& options, std::size_t numClips, std::size_t numSuggestions)
{
    const auto root = followsScale(options) ? options.scale->getRoot()->getPitch() : 0;
    const auto base = midiPitchOfC(options.octave) + options.semitoneTranspose + root;
    const auto pattern = getPattern(options);

    Keys keys;
    appendKeys(keys, base, pattern, numClips);

    // Suggestions get keys only when there are clips and each of them got one; otherwise a
    // suggestion's key would stand at a clip's place in the list.
    if (!keys.empty() && keys.size() == numClips)
        appendKeys(keys, findStartOfSuggestions(keys.back(), base), pattern, numSuggestions);

    return keys;
}
} // namespace Orvanta::Bind
