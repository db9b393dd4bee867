/*
 * Works out the chords that a colour option gives for the selected Browse scale, and refills a row
 * with them. Each category has its own function for the chords, and no value from it means that
 * the row stays as it is, while an empty list clears the row. Settings that are stored with a row
 * go through the choice by category; the single apply functions skip that and store nothing. Both
 * ways end in the same refill, and the octave comes from Browse for its scale row and from Create
 * for the Colours rows.
 */
#include "state/create/CreateArrangementManager.h"

#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/sequencer/arrangement/Project.h"
#include "state/colours/ColourTables.h"
#include "state/generators/ModalInterchange.h"
#include "state/generators/SubstitutionChords.h"
#include "state/generators/VoicingChords.h"

namespace Orvanta::State
{
using namespace Core::MusicTheory;

namespace
{
using ColourTables::Category;
using ColourTables::Extension;
using ColourTables::Inversion;
using ColourTables::Substitution;
using ColourTables::Variation;
using VoicingOption = ColourTables::Voicing;

// Fixing the mode as a template argument leaves a signature that fits the plain function pointer
// in the table below.
template <int modeIndex>
ChordList getChordsOfMode(const ScalePtr& scale, int octave)
{
    return Utils::getModeChords(scale, octave, modeIndex);
}

struct SubstitutionGenerator
{
    Substitution option;
    ChordList (*generate)(const ScalePtr&, int octave);
};

// Mode indices count from 0, so dorian is 1 and locrian is 6. An option without an entry here
// makes getSubstitutionChords() return an empty list, which clears the row.
constexpr auto substitutionGenerators = std::to_array<SubstitutionGenerator>({
    { Substitution::parallel, Utils::getParallelChords },
    { Substitution::negativeHarmony, Utils::getNegativeHarmonyChords },
    { Substitution::dominant, Utils::getDominantChords },
    { Substitution::subdominant, Utils::getSubdominantChords },
    { Substitution::dorian, getChordsOfMode<1> },
    { Substitution::phrygian, getChordsOfMode<2> },
    { Substitution::lydian, getChordsOfMode<3> },
    { Substitution::mixolydian, getChordsOfMode<4> },
    { Substitution::locrian, getChordsOfMode<6> },
});

struct ExtensionSize
{
    Extension option;
    int noteCount;
};

/** The other extensions come from chord sets. */
constexpr auto extensionSizes = std::to_array<ExtensionSize>({
    { Extension::triads, 3 },
    { Extension::sevenths, 4 },
    { Extension::ninths, 5 },
    { Extension::elevenths, 6 },
    { Extension::thirteenths, 7 },
    { Extension::suspended, 3 },
});

// Only the root and the octave of the given chord survive: C major and C minor both become C, D,
// G. The chord must not be null. The result is null when the table has no such chord, and its slot
// then stays empty.
ChordPtr makeSuspended(const ChordPtr& chord)
{
    auto suspended = ChordsData::getInstance()->getChord(chord->getRoot()->getName(), "sus2");

    if (suspended != nullptr)
        suspended->setOctave(chord->getOctave());

    return suspended;
}

// An option without a size gives an empty list, which getExtensionChords() turns into leaving the
// row alone.
ChordList getExtendedChords(const ScalePtr& scale, Extension option, int octave)
{
    const auto size = std::ranges::find(extensionSizes, option, &ExtensionSize::option);

    if (size == extensionSizes.end())
        return {};

    auto chords = Utils::getOwnModeChords(scale, size->noteCount, octave);

    // Replaced in place, one for one, so each chord keeps its slot even where the result is null.
    if (option == Extension::suspended)
        std::ranges::transform(chords, chords.begin(), makeSuspended);

    return chords;
}
} // namespace

// The scale row is tested first, then the Colours rows; any other arrangement is left alone and
// nothing is stored. The option is stored even when the refill then finds no chords for it.
void CreateArrangementManager::applyColourSettings(Uid arrangementUid, ColourSettings settings)
{
    if (isScaleChordSetArrangement(arrangementUid))
        services.browse.setColourSettings(settings);
    else if (const auto index = getColoursTrackIndex(arrangementUid); index != notFound)
        services.create.setColourSettings(index, settings);
    else
        return;

    refillWithColour(arrangementUid, settings);
}

// The scale must not be null. It serves the plain triads only, since the coloured chords are
// worked out from the scale that is selected in Browse.
void CreateArrangementManager::rebuildColoursRow(int index, const ScalePtr& scale)
{
    const auto arrangement = getColoursTrack(index).lock();

    if (arrangement == nullptr)
        return;

    const auto settings = services.create.getColourSettings(index);

    // Storing the option again tells the row's view to show its label.
    if (settings.category != Category::None)
        services.create.setColourSettings(index, settings);

    // Category None, for one, gives no chords, and the row then shows plain triads instead of
    // keeping those of the previous scale. An empty list counts as a refill, so it does not lead
    // to the triads.
    if (!refillWithColour(arrangement->getUid(), settings))
        refillRow(arrangement, scale->getTriads(services.create.getColoursRowOctave(index)), Announce::lastClip);
}

bool CreateArrangementManager::refillWithColour(Uid arrangementUid, const ColourSettings& settings)
{
    return refillArrangement(arrangementUid, getColouredChords(arrangementUid, settings));
}

std::optional<ChordList> CreateArrangementManager::getColouredChords(Uid arrangementUid,
                                                                     const ColourSettings& settings) const
{
    // The option type is deduced from the member function passed in. If the settings hold an
    // option of another category, say an Extension under Category::Inversion, get_if gives null
    // and the row is left as it is.
    const auto chordsWith = [&]<typename Option, typename Chords>(Chords (CreateArrangementManager::*get)(Uid, Option)
                                                                      const) -> std::optional<ChordList>
    {
        if (const auto* option = std::get_if<Option>(&settings.subcategory))
            return (this->*get)(arrangementUid, *option);

        return std::nullopt;
    };

    switch (settings.category)
    {
        case Category::Extension:
            return chordsWith(&CreateArrangementManager::getExtensionChords);
        case Category::Voicing:
            return chordsWith(&CreateArrangementManager::getVoicingChords);
        case Category::Variation:
            return chordsWith(&CreateArrangementManager::getVariationChords);
        case Category::Substitution:
            return chordsWith(&CreateArrangementManager::getSubstitutionChords);
        case Category::Inversion:
            return chordsWith(&CreateArrangementManager::getInversionChords);
        case Category::None:
            break;
    }

    return std::nullopt;
}

bool CreateArrangementManager::applyExtension(Uid arrangementUid, Extension option)
{
    return refillArrangement(arrangementUid, getExtensionChords(arrangementUid, option));
}

bool CreateArrangementManager::applyInversion(Uid arrangementUid, Inversion option)
{
    return refillArrangement(arrangementUid, getInversionChords(arrangementUid, option));
}

bool CreateArrangementManager::applyVariation(Uid arrangementUid, Variation option)
{
    return refillArrangement(arrangementUid, getVariationChords(arrangementUid, option));
}

bool CreateArrangementManager::applySubstitution(Uid arrangementUid, Substitution option)
{
    return refillArrangement(arrangementUid, getSubstitutionChords(arrangementUid, option));
}

bool CreateArrangementManager::applyVoicing(Uid arrangementUid, VoicingOption option)
{
    return refillArrangement(arrangementUid, getVoicingChords(arrangementUid, option));
}

// A chord set takes precedence over generated chords. With no set for the option, ninths for
// example are built as five-note chords on the scale.
std::optional<ChordList> CreateArrangementManager::getExtensionChords(Uid arrangementUid, Extension option) const
{
    const auto scale = services.browse.getSelectedScale();
    const auto hasFamily = !Utils::getScaleAndModeNames(scale).isEmpty();

    if (!hasFamily)
        return std::nullopt;

    auto chords = findVoicingsSetChords(arrangementUid, option);

    // Only a missing set leads here. A set that was found but gave no chords is not replaced by
    // generated ones.
    if (!chords)
        chords = getExtendedChords(scale, option, getTrackOctave(arrangementUid));

    // An empty list would clear the row, so it is turned into no value and the old chords stay.
    if (chords->empty())
        return std::nullopt;

    return chords;
}

// The same precedence as for extensions: a chord set if the option has one, otherwise triads
// inverted by rule.
std::optional<ChordList> CreateArrangementManager::getInversionChords(Uid arrangementUid, Inversion option) const
{
    const auto scale = services.browse.getSelectedScale();

    if (scale == nullptr)
        return std::nullopt;

    if (auto chords = findVoicingsSetChords(arrangementUid, option))
        return chords;

    return Utils::getInvertedTriads(scale, option, getTrackOctave(arrangementUid));
}

// The number behind the enumerator is used as the degree, so reordering Variation would change the
// chords. There is always a list, so the old clips are always cleared.
ChordList CreateArrangementManager::getVariationChords(Uid arrangementUid, Variation option) const
{
    const auto degree = static_cast<int>(option);
    return Utils::getChordsOnDegree(services.browse.getSelectedScale(), degree, getTrackOctave(arrangementUid));
}

std::optional<ChordList> CreateArrangementManager::getSubstitutionChords(Uid arrangementUid, Substitution option) const
{
    const auto scale = services.browse.getSelectedScale();

    if (scale == nullptr)
        return std::nullopt;

    const auto generator = std::ranges::find(substitutionGenerators, option, &SubstitutionGenerator::option);

    // Unlike a missing scale, which leaves the row alone, an option without a generator clears it.
    if (generator == substitutionGenerators.end())
        return ChordList {};

    return generator->generate(scale, getTrackOctave(arrangementUid));
}

std::optional<ChordList> CreateArrangementManager::getVoicingChords(Uid arrangementUid, VoicingOption option) const
{
    // Relies on open1 to open3 standing together in the enumeration; an option inserted between
    // them would be taken for an open voicing. The rest come from chord sets, and one without a
    // set leaves the row as it is.
    if (option >= VoicingOption::open1 && option <= VoicingOption::open3)
        return Utils::getOpenVoicingChords(services.browse.getSelectedScale(), option, getTrackOctave(arrangementUid));

    return findVoicingsSetChords(arrangementUid, option);
}

std::optional<ChordList>
CreateArrangementManager::findVoicingsSetChords(Uid arrangementUid, const ColourSettings::Subcategory& option) const
{
    const auto& options = ColourTables::optionsByVoicingsSet;
    // Compares whole variants, so the category has to match as well as the value: an Extension
    // never finds an Inversion that has the same number.
    const auto found = std::ranges::find(options, option);

    if (found == options.end())
        return std::nullopt;

    // The place in the table is the number of the chord set, so an option at position 4 reads set
    // 4. Reordering the table without the sets would give options each other's chords.
    const auto setIndex = static_cast<int>(found - options.begin());
    return Utils::getVoicingsChordSetRow(services.chordSets, services.browse.getSelectedScale(), setIndex,
                                         getTrackOctave(arrangementUid))
        .chords;
}

// No value keeps the row, while an empty list clears it. For an unknown uid the refill does
// nothing and the result is false.
bool CreateArrangementManager::refillArrangement(Uid arrangementUid, const std::optional<ChordList>& chords)
{
    if (!chords)
        return false;

    const auto arrangement = services.project.getArrangement(arrangementUid);
    refillRow(arrangement, *chords, Announce::eachClip);
    return arrangement != nullptr;
}

bool CreateArrangementManager::isScaleChordSetArrangement(Uid arrangementUid) const
{
    const auto arrangement = services.scaleChordSetArrangement.lock();
    return arrangement != nullptr && arrangement->getUid() == arrangementUid;
}

// For an arrangement that is neither the scale row nor a Colours row, the index handed on is
// notFound.
int CreateArrangementManager::getTrackOctave(Uid arrangementUid) const
{
    if (isScaleChordSetArrangement(arrangementUid))
        return services.browse.getOctave();

    return services.create.getColoursRowOctave(getColoursTrackIndex(arrangementUid));
}

// From a stored octave of 4 to a new one of 5 the shift is 12 semitones, and to 2 it is -24.
void CreateArrangementManager::setTrackOctave(Uid arrangementUid, int octave)
{
    // Counted from the stored octave, not from the lowest note: the bass of many voicings lies below the row's octave.
    const auto shift = (octave - getTrackOctave(arrangementUid)) * semitonesPerOctave;

    // The octave is stored only after the clips have moved. Storing it after a refused move would
    // make the next shift count from an octave the clips are not in.
    if (!transposeChordClips(services.project.getArrangement(arrangementUid), shift))
        return;

    if (isScaleChordSetArrangement(arrangementUid))
        services.browse.setOctave(octave);
    else
        services.create.setColoursRowOctave(getColoursTrackIndex(arrangementUid), octave);
}
} // namespace Orvanta::State
