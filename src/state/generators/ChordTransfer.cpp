/*
 * Carries chords between scales by their sounding pitches: these are mapped first and the result
 * is then identified afresh, so the new chord's type follows from the mapped pitches, not from the
 * old name.
 */
#include "state/generators/ChordTransfer.h"

#include "core/music_theory/analysis/ChordRelations.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/music_theory/tables/ScalesData.h"

namespace Orvanta::State::Utils
{
using namespace Core::MusicTheory;

namespace
{
ChordPtr convertChord(const Chord& chord, const ScalePtr& from, const ScalePtr& to)
{
    return ChordsData::getInstance()->identifyChord(
        ScalesData::convertPitchesToScale(chord.getMidiPitches(), from, to, ScalesData::RootShift::nearest));
}
} // namespace

ChordList convertChordsToScale(const ChordList& chords, const ScalePtr& from, const ScalePtr& to)
{
    if (from == nullptr || to == nullptr)
        return {};

    ChordList converted;

    // A null chord is kept as null, so each result has the same index as its input.
    for (const auto& chord : chords)
        converted.push_back(chord != nullptr ? convertChord(*chord, from, to) : nullptr);

    return converted;
}

ChordPtr getTriad(const ChordPtr& chord)
{
    return reduceToTriad(chord);
}
} // namespace Orvanta::State::Utils
