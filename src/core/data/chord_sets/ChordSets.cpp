/*
 * Looks up loaded chord sets by uuid, names them for the browser, and makes chord lists and new
 * sets from them. The constructor fills the user and detection lists that the lookups share with
 * the catalogue. A set made here joins none of these lists until its file is written and its
 * folder loaded.
 */
#include "core/data/chord_sets/ChordSets.h"

#include "core/music_theory/tables/ChordsData.h"

namespace Orvanta::Core::Data
{
using namespace MusicTheory;

namespace
{
struct BrowseCategory
{
    const char* category;
    const char* shownAs;
};

// Two categories share the name for artists, so a shown name does not always lead back to one
// category.
constexpr std::array browseCategories {
    BrowseCategory { .category = ChordSetCategory::songSets, .shownAs = BrowseCategoryName::genres },
    BrowseCategory { .category = ChordSetCategory::uncommon, .shownAs = BrowseCategoryName::uncommonProgressions },
    BrowseCategory { .category = ChordSetCategory::artistSets, .shownAs = BrowseCategoryName::artists },
    BrowseCategory { .category = ChordSetCategory::community, .shownAs = BrowseCategoryName::artists },
};

// Voicings count semitones from middle C: with that at 60, the pitches 60, 64 and 67 become 0, 4
// and 7.
VoicingPtr makeUserVoicing(const Chord& chord)
{
    return std::make_shared<Voicing>(transposed(chord.getMidiPitches(), -middleC), Voicing::Source::userChordSet);
}
} // namespace

ChordSets::ChordSets(const juce::File& userFolder, const juce::File& detectionFolder,
                     std::shared_ptr<const ChordSetCatalogue> catalogueToUse)
    : catalogue(std::move(catalogueToUse))
{
    // The user folder is read first, so a detection that repeats a user set's uuid is the one
    // given a new uuid.
    load(userFolder, detectionFolder);
}

ChordSetPtr ChordSets::findChordSet(const juce::Uuid& uuid) const
{
    // The first match wins, the catalogue's before the user's and the detections'.
    for (const auto* sets : { &catalogue->getSets(), &user.sets, &detection.sets })
        if (auto set = findByUuid(*sets, uuid))
            return set;

    return nullptr;
}

bool ChordSets::containsChordSet(const juce::Uuid& uuid) const
{
    return findByUuid(user.sets, uuid) != nullptr || findByUuid(detection.sets, uuid) != nullptr;
}

juce::String ChordSets::getBrowseCategory(const ChordSet& set)
{
    for (const auto& [category, shownAs] : browseCategories)
        if (set.category == category)
            return shownAs;

    return set.category;
}

juce::String ChordSets::getBrowseCategoryPath(const ChordSet& set, const juce::String& separator)
{
    // With "/" between them, a song set "Ballad" gives "Genres/Pop/Ballad" in the subcategory
    // "Pop", and "Genres/Ballad" without one.
    const auto subcategory = set.subcategory.isEmpty() ? juce::String() : set.subcategory + separator;
    return getBrowseCategory(set) + separator + subcategory + set.name;
}

ChordList ChordSets::getChordsInScale(const ChordSet& set, const ScalePtr& target, const ScalePtr& source, int octave,
                                      ScalesData::RootShift shift)
{
    ChordList chords;

    for (const auto& voicing : set.voicings)
    {
        const Chord written(source, voicing, octave, 0);
        const auto pitches = ScalesData::convertPitchesToScale(written.getMidiPitches(), source, target, shift);

        // A chord left out leaves no gap, so indices into the result may differ from those into
        // the set's voicings.
        if (!pitches.empty())
            chords.push_back(ChordsData::getInstance()->identifyChord(pitches));
    }

    return chords;
}

ChordSetPtr ChordSets::createUserChordSet(const juce::File& file, const ChordList& chords, const juce::String& name,
                                          const juce::Uuid& proposedUuid) const
{
    ChordSet set { .name = name.isNotEmpty() ? name : file.getFileNameWithoutExtension(),
                   .uuid = makeUnusedUuid(proposedUuid),
                   .fileName = file.getFileName(),
                   .file = file };

    for (const auto& chord : chords)
        if (chord != nullptr)
            set.voicings.push_back(makeUserVoicing(*chord));

    return std::make_shared<ChordSet>(std::move(set));
}

juce::Uuid ChordSets::makeUnusedUuid(juce::Uuid proposed) const
{
    // A free uuid comes back unchanged; a taken one is replaced by random ones until one is free.
    while (containsChordSet(proposed))
        proposed = juce::Uuid();

    return proposed;
}
} // namespace Orvanta::Core::Data
