#pragma once

#include "core/music_theory/Handles.h"

#include <cstdint>
#include <vector>

namespace Orvanta::Bind
{
/** Which keys chords are bound to, numbered as the choices of the bind mode parameter. */
enum class KeyLayout
{
    white,
    black,
    all,

    /** The notes of the selected scale, from its root. */
    trueScale
};

struct KeyOptions
{
    KeyLayout layout = KeyLayout::white;
    int octave = 0;
    int semitoneTranspose = 0;

    /** Without one, the true scale is the white keys. */
    Core::MusicTheory::ScalePtr scale {};
};

/** One key for each clip and then, from the start of a higher octave, for each suggestion. The list ends early where
    the keys would no longer fit into a byte. */
std::vector<std::uint8_t> layOutKeys(const KeyOptions& options, std::size_t numClips, std::size_t numSuggestions);
} // namespace Orvanta::Bind
