/*
 * Builds the chords of a scale's parallel modes: the family is found through the parent scale, and
 * each mode type is then paired with the scale's own root. A null scale gives an empty family,
 * which is why the functions below can dereference the scale once they hold a mode.
 */
#include "state/generators/ModalInterchange.h"

#include "core/music_theory/tables/ScalesData.h"

namespace Orvanta::State::Utils
{
using namespace Core::MusicTheory;

namespace
{
ScalesData::Modes getFamily(const ScalePtr& scale)
{
    if (scale == nullptr)
        return {};

    // Going through the parent gives the same family whichever of its modes is asked.
    return ScalesData::getInstance()->getModesOfScale(scale->getScaleType()->getParentScale());
}

std::vector<ScaleTypePtr> getModesFromOwn(const ScalePtr& scale)
{
    std::vector<ScaleTypePtr> modes;

    for (const auto& [number, mode] : getFamily(scale))
        modes.push_back(mode);

    // Brings the scale's own mode to the front: for the third of seven the order becomes 3, 4, 5,
    // 6, 7, 1, 2. If it isn't found, the order stays.
    if (!modes.empty())
        std::ranges::rotate(modes, std::ranges::find(modes, scale->getScaleType()));

    return modes;
}

ChordList getChordsOfMode(const Scale& scale, const ScaleType& mode, int noteCount, int octave)
{
    const auto modeScale = ScalesData::getInstance()->getScale(ScaleId(scale.getRoot()->getUuid(), mode.getUuid()));
    return modeScale != nullptr ? modeScale->getChords(noteCount, Scale::LowRoots::raise, octave) : ChordList {};
}
} // namespace

ChordRows getModalInterchangeChords(const ScalePtr& scale, int noteCount, int octave)
{
    ChordRows rows;

    for (const auto& mode : getModesFromOwn(scale))
        rows.push_back(getChordsOfMode(*scale, *mode, noteCount, octave));

    return rows;
}

ChordList getOwnModeChords(const ScalePtr& scale, int noteCount, int octave)
{
    const auto modes = getModesFromOwn(scale);
    return modes.empty() ? ChordList {} : getChordsOfMode(*scale, *modes.front(), noteCount, octave);
}

juce::StringArray getScaleAndModeNames(const ScalePtr& scale)
{
    juce::StringArray names;

    for (const auto& mode : getModesFromOwn(scale))
        names.add(mode->getName().replace(" scale", "").replace(" mode", ""));

    return names;
}

ChordList getModeChords(const ScalePtr& scale, int octave, int modeIndex)
{
    const auto family = getFamily(scale);
    // The family is keyed from 1, the index from 0. An index outside the family finds nothing and
    // gives an empty list.
    const auto mode = family.find(modeIndex + 1);
    return mode != family.end() ? getChordsOfMode(*scale, *mode->second, notesInTriad, octave) : ChordList {};
}
} // namespace Orvanta::State::Utils
