/*
 * Builds the catalogue in the constructor from two JSON streams and does not change it afterwards.
 * Each entry becomes a ChordSet, entries without chords are dropped, and the rest get their
 * position in their list as index. Entries of the main stream also have their moods looked up and
 * are filed under group names, while Explore sets are just listed. The statistics come last, as
 * they are built from the filled catalogue.
 */
#include "core/data/chord_sets/ChordSetCatalogue.h"

#include "core/data/tags/BuiltInTags.h"
#include "core/data/tags/TagCatalogue.h"
#include "core/music_theory/tables/ScalesData.h"

#include <ChordSetsResources.h>

namespace Orvanta::Core::Data
{
using namespace MusicTheory;

namespace
{
// A voicing with fewer offsets is skipped; a set that keeps no voicing is dropped in
// readEntries().
constexpr int fewestNotesInChord = 2;
constexpr auto fallbackVoicingsScale = "C Major scale";

std::vector<VoicingPtr> readVoicings(const juce::var& json, Voicing::Source source)
{
    std::vector<VoicingPtr> voicings;

    if (const auto* array = json.getArray())
        for (const auto& voicing : *array)
            if (const auto* offsets = voicing["intervals"].getArray(); offsets && offsets->size() >= fewestNotesInChord)
                voicings.push_back(
                    std::make_shared<Voicing>(std::vector<int>(offsets->begin(), offsets->end()), source));

    return voicings;
}

// The type serves twice: as the set's own type and as the tag that gives every voicing its source.
// The index stays notInCatalogue until the set is added to a list.
ChordSet readEntry(const juce::String& category, const juce::var& entry)
{
    const auto type = entry["type"].toString();

    return { .name = entry["name"].toString(),
             .voicings = readVoicings(entry["voicings"], Voicing::sourceFromTag(type)),
             .category = category,
             .subcategory = entry["subfolder"].toString(),
             .uuid = juce::Uuid(entry["uuid"].toString()),
             .type = type,
             .catalogueCategory = entry["category"].toString(),
             .source = entry["source"].toString() };
}

/** The entries that have chords, in file order. */
std::vector<ChordSet> readEntries(juce::InputStream& json)
{
    const auto parsed = juce::JSON::parse(json);
    std::vector<ChordSet> sets;

    if (auto* categories = parsed.getDynamicObject())
        for (const auto& [category, value] : categories->getProperties())
            if (const auto* entries = value.getArray())
                for (const auto& entry : *entries)
                    sets.push_back(readEntry(category.toString(), entry));

    // Dropped before any index is given out, so that the positions have no gaps.
    std::erase_if(sets, [](const ChordSet& set) { return set.voicings.empty(); });
    return sets;
}

juce::StringArray findMoods(const TagCatalogue& tags, const ChordSet& entry)
{
    juce::StringArray moods;

    // Rows are found by name and category, then narrowed by sub-category in any case. Several rows
    // may match and repeat a mood; addToMoods() files the set once all the same.
    for (const auto& row : tags.findRows({ entry.name }, entry.category))
        if (row.subCategory.equalsIgnoreCase(entry.subcategory))
            moods.addArray(splitTags(row.moods));

    return moods;
}

/** "Drive Time (I-V-vi-IV)" is shown as "Drive Time" under its progression. */
void fileUnderProgression(ChordSet& entry)
{
    entry.category = ChordSetCategory::commonProgressions;
    // The progression has to be taken before the name is cut, since the cut removes it. A name
    // without a bracket stays whole and gets an empty subcategory.
    entry.subcategory = entry.name.fromFirstOccurrenceOf("(", false, false).upToFirstOccurrenceOf(")", false, false);
    entry.name = entry.name.upToFirstOccurrenceOf(" (", false, false);
}
} // namespace

std::shared_ptr<const ChordSetCatalogue> ChordSetCatalogue::getBuiltIn()
{
    // A static local is initialised once even if several threads get here together; the others
    // wait for it. The streams and tags are needed only while the constructor runs.
    static const auto builtIn = []
    {
        using namespace Resources::ChordSets;
        juce::MemoryInputStream mainJson(chordsets_json, chordsets_jsonSize, false);
        juce::MemoryInputStream exploreJson(explorechords_json, explorechords_jsonSize, false);
        juce::MemoryInputStream tagsJson(getBuiltInTags());
        return std::make_shared<const ChordSetCatalogue>(TagCatalogue(tagsJson), mainJson, exploreJson);
    }();

    return builtIn;
}

ChordSetCatalogue::ChordSetCatalogue(const TagCatalogue& tags, juce::InputStream& mainJson,
                                     juce::InputStream& exploreJson)
{
    loadBuiltInCatalogue(tags, mainJson);
    loadExploreCatalogue(exploreJson);
    // Has to follow both loads, because it is handed this catalogue and would otherwise find the
    // lists still empty.
    chordStatistics.build(*this);
}

ChordSetPtr ChordSetCatalogue::getVoicingsSet(int index) const
{
    return getVoicingsEntry(index).set;
}

ScaleId ChordSetCatalogue::getVoicingsScale(int index) const
{
    return getVoicingsEntry(index).scale;
}

ChordSetCatalogue::VoicingsSet ChordSetCatalogue::getVoicingsEntry(int index) const
{
    // An index outside the list, negative ones included, gives a null set and a default scale id.
    return juce::isPositiveAndBelow(index, voicingsSets.size()) ? voicingsSets[static_cast<size_t>(index)]
                                                                : VoicingsSet {};
}

void ChordSetCatalogue::loadBuiltInCatalogue(const TagCatalogue& tags, juce::InputStream& json)
{
    for (auto& entry : readEntries(json))
    {
        // These are named "<progression> <word>", and the progression is their subcategory already.
        if (entry.category == ChordSetCategory::uncommon)
            entry.name = entry.name.fromFirstOccurrenceOf(" ", false, false);

        // Looked up before the entry is moved away and before addCatalogueChordSet() may rename
        // it, so a progression is searched for as "Drive Time (I-V-vi-IV)", not as "Drive Time".
        // An uncommon one is searched for by its shortened name.
        const auto moods = findMoods(tags, entry);
        const auto set = entry.category == ChordSetCategory::voicings ? addVoicingsChordSet(std::move(entry))
                                                                      : addCatalogueChordSet(std::move(entry));
        addToMoods(set, moods);
    }

    // Sorted once, after the last set is in. The two progression groups are not sorted and keep
    // the order of the entries.
    songSets.sortNamesIgnoringCase();
    artistSets.sortNamesIgnoringCase();
    setsByMood.sortNames();
}

void ChordSetCatalogue::loadExploreCatalogue(juce::InputStream& json)
{
    for (auto& entry : readEntries(json))
    {
        // The size before the insertion is the position that the set is about to take.
        entry.index = static_cast<int>(exploreSets.size());
        exploreSets.push_back(std::make_shared<ChordSet>(std::move(entry)));
    }
}

ChordSetPtr ChordSetCatalogue::addCatalogueChordSet(ChordSet entry)
{
    entry.index = static_cast<int>(catalogueSets.size());

    // Goes by the subcategory, and sets the category that findGroupsOf() is asked for below, so it
    // has to come first. It must also precede the move into a shared set, which is const from then
    // on.
    if (entry.subcategory == ChordSetCategory::commonProgressions)
        fileUnderProgression(entry);

    // The reference points into the vector and holds because nothing more is added to it before
    // the return.
    const auto& set = catalogueSets.emplace_back(std::make_shared<ChordSet>(std::move(entry)));

    // A set whose category has no groups is still found in catalogue order through getSets().
    if (auto* groups = findGroupsOf(set->category))
        groups->add(set->subcategory, set);

    return set;
}

ChordSetPtr ChordSetCatalogue::addVoicingsChordSet(ChordSet entry)
{
    entry.index = static_cast<int>(voicingsSets.size());
    // Worked out while the entry still has its voicings: it is moved from below. No scale is found
    // for chords without notes, and the fallback then stands in, as the id is read from the scale
    // in either case.
    auto scale = findChordSetScale(entry.getChords(defaultOctave));

    if (scale == nullptr)
        scale = ScalesData::getInstance()->getScale(fallbackVoicingsScale);

    voicingsSets.push_back({ .set = std::make_shared<ChordSet>(std::move(entry)), .scale = scale->getId() });
    return voicingsSets.back().set;
}

ChordSetGroups* ChordSetCatalogue::findGroupsOf(const juce::String& category)
{
    // Community sets share the groups of the artist sets, so equal subcategories of both end up in
    // one group. Categories not listed here give null.
    const std::pair<const char*, ChordSetGroups*> groupsByCategory[] {
        { ChordSetCategory::songSets, &songSets },
        { ChordSetCategory::artistSets, &artistSets },
        { ChordSetCategory::community, &artistSets },
        { ChordSetCategory::commonProgressions, &commonProgressions },
        { ChordSetCategory::uncommon, &uncommonProgressions },
    };

    for (const auto& [name, groups] : groupsByCategory)
        if (category == name)
            return groups;

    return nullptr;
}

void ChordSetCatalogue::addToMoods(const ChordSetPtr& set, const juce::StringArray& moods)
{
    for (const auto& mood : moods)
        if (findByUuid(setsByMood.getSets(mood), set->uuid) == nullptr)
            setsByMood.add(mood, set);
}
} // namespace Orvanta::Core::Data
