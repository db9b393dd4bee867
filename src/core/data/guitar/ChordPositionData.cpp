/*
 * Moves a chord fingering along the neck and checks it, first by itself and then against an
 * instrument. The strings are parallel entries in four lists, so equal list lengths are tested
 * before any string is looked up. Moving a shape checks nothing, so its validity has to be tested
 * again afterwards.
 */
#include "core/data/guitar/ChordPositionData.h"

#include <algorithm>

namespace Orvanta::Core::Data
{
namespace
{
constexpr int lastFret = 24;
constexpr int lastFinger = 4;

bool isNoneOrUpTo(int value, int highest)
{
    return value >= ChordPositionData::none && value <= highest;
}

bool isStringValid(const ChordPositionData& position, size_t string)
{
    constexpr auto none = ChordPositionData::none;
    const auto finger = position.fingers[string];
    const auto openFinger = position.openFingers[string];
    const auto barre = position.barres[string];

    if (position.frets[string] == none)
        return finger == none && openFinger == none && barre == none;

    return isNoneOrUpTo(position.frets[string], lastFret) && isNoneOrUpTo(barre, lastFret)
           && isNoneOrUpTo(finger, lastFinger) && isNoneOrUpTo(openFinger, lastFinger);
}
} // namespace

// Unplayed strings must stay at none: shifted by 2, -1 would turn into fret 1. startFret is left
// as it was.
void ChordPositionData::transpose(int semitones)
{
    for (auto* list : { &frets, &barres })
        for (auto& fret : *list)
            if (fret != none)
                fret += semitones;
}

bool ChordPositionData::isValid() const
{
    const auto numStrings = frets.size();

    if (fingers.size() != numStrings || openFingers.size() != numStrings || barres.size() != numStrings)
        return false;

    for (size_t string = 0; string < numStrings; ++string)
        if (!isStringValid(*this, string))
            return false;

    // The upper bound of tonicString depends on the instrument, so isPlayableOn() tests it.
    return tonicString > 0 && !positionUuid.isNull();
}

bool ChordPositionData::isPlayableOn(const InstrumentData& instrument) const
{
    return isValid() && std::ssize(frets) == instrument.numStrings && tonicString <= instrument.numStrings
           && std::ranges::all_of(frets, [&](int fret) { return fret - startFret <= instrument.fretWindow; });
}
} // namespace Orvanta::Core::Data
