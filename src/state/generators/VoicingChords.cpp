/*
 * Makes rows of chords from a scale in other inversions, drop voicings, open voicings and chord
 * types, and rows from stored chord sets. Drop and open voicings are worked out on MIDI pitches,
 * and the chord catalogue then turns the result back into a chord. Inversions and the chords on a
 * degree are instead set on the chord objects that the scale hands out. Missing input gives an
 * empty row or a null chord.
 */
#include "state/generators/VoicingChords.h"

#include "core/data/chord_sets/ChordSets.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/sequencer/transforms/voicing/VoicingAlgorithms.h"
#include "state/generators/ModalInterchange.h"

namespace Orvanta::State::Utils
{
using namespace Core::MusicTheory;

namespace
{
namespace Sequencer = Core::Sequencer;

ChordPtr invertTriad(ChordPtr triad, ColourSettings::InversionSubcategory option)
{
    using enum ColourSettings::InversionSubcategory;

    if (option == drop2)
        return rebuildChordVoicing(triad, { 2 });

    if (option == drop2And3)
        return rebuildChordVoicing(triad, { 2, 3 });

    // Any option left over at this point returns the triad as it came.
    if (option == first || option == second)
        triad->setInversion(option == first ? 1 : 2);

    return triad;
}

std::optional<Sequencer::Voicing::Mode> findOpenVoicingMode(ColourSettings::VoicingSubcategory option)
{
    using Mode = Sequencer::Voicing::Mode;
    using Option = ColourSettings::VoicingSubcategory;

    constexpr auto modes = std::to_array<std::pair<Option, Mode>>(
        { { Option::open1, Mode::open1 }, { Option::open2, Mode::open2 }, { Option::open3, Mode::open3 } });

    // An option that is not in the table has no open mode, and the empty result makes
    // getOpenVoicingChords return an empty row.
    for (const auto& [openOption, mode] : modes)
        if (openOption == option)
            return mode;

    return std::nullopt;
}
} // namespace

ChordList getInvertedTriads(const ScalePtr& scale, ColourSettings::InversionSubcategory option, int octave)
{
    if (scale == nullptr)
        return {};

    auto triads = scale->getTriads(octave);

    for (auto& triad : triads)
        triad = invertTriad(triad, option);

    return triads;
}

ChordPtr rebuildChordVoicing(const ChordPtr& chord, std::initializer_list<std::size_t> voicesToDrop)
{
    if (chord == nullptr)
        return nullptr;

    auto pitches = chord->getMidiPitches();

    // Voices count back from the end of the list. For 48 52 55, dropping voice 2 gives 40 48 55
    // after sorting, and dropping 2 and 3 gives 36 40 55. Voice 0 or one beyond the chord's size
    // would index outside the list, so it is skipped.
    for (const auto voice : voicesToDrop)
        if (voice >= 1 && voice <= pitches.size())
            pitches[pitches.size() - voice] -= semitonesPerOctave;

    // Sorting waits until all voices have been dropped; done in between, it would change which
    // voice the next number means.
    std::ranges::sort(pitches);
    return ChordsData::getInstance()->identifyChord(pitches);
}

ChordList getChordsOnDegree(const ScalePtr& scale, int degree, int octave)
{
    // A degree outside the scale gives an empty row. Negative ones are turned away here, before
    // the cast to an unsigned index below.
    if (scale == nullptr || degree < 0 || degree >= std::ssize(scale->getNotes()))
        return {};

    auto chords = scale->getChordsForRoot(scale->getNotes()[static_cast<std::size_t>(degree)]);

    for (const auto& chord : chords)
        chord->setOctave(octave);

    return chords;
}

ChordList getOpenVoicingChords(const ScalePtr& scale, ColourSettings::VoicingSubcategory option, int octave)
{
    const auto mode = findOpenVoicingMode(option);

    if (!mode)
        return {};

    // The voicing is always worked out in the default octave and then moved as a whole, so its
    // shape does not depend on the octave asked for. One octave above the default is a shift of
    // 12.
    const auto shift = (octave - defaultRowOctave) * semitonesPerOctave;
    ChordList chords;

    for (const auto& triad : getOwnModeChords(scale, notesInTriad, defaultRowOctave))
    {
        const auto keys = Sequencer::Voicing::applyGrouping(Sequencer::Chord(triad), {}, scale, *mode);
        chords.push_back(ChordsData::getInstance()->identifyChord(transposed({ keys.begin(), keys.end() }, shift)));
    }

    return chords;
}

VoicingsChordSetRow getVoicingsChordSetRow(const Core::Data::ChordSets& chordSets, const ScalePtr& scale, int index,
                                           int octave)
{
    const auto set = chordSets.getVoicingsChordSet(index);

    if (set == nullptr)
        return {};

    // A set is stored for the octave of middle C, and sounds as written in a row of the default octave.
    const auto setOctave = octave - defaultRowOctave + defaultOctave;
    // The scale that the set belongs to. Its chords are carried from there into the target scale,
    // so when either scale is missing they are returned as stored.
    const auto source = ScalesData::getInstance()->getScale(chordSets.getVoicingsChordSetScale(index));

    if (source == nullptr || scale == nullptr)
        return { set->getName(), set->getChords(setOctave) };

    return { set->getName(), Core::Data::ChordSets::getChordsInScale(*set, scale, source, setOctave,
                                                                     ScalesData::RootShift::withinOctave) };
}
} // namespace Orvanta::State::Utils
