#pragma once

#include "core/data/chord_sets/ChordSetGroups.h"
#include "core/data/chord_sets/ChordStatistics.h"
#include "core/music_theory/ScaleId.h"

namespace Orvanta::Core::Data
{
class TagCatalogue;

/** The chord sets that come with the program, filed as the browser shows them, and what the suggestions have learnt
    from them. A lookup that finds nothing gives null. Immutable; any thread. */
class ChordSetCatalogue final
{
public:
    /** The compiled-in catalogue, read once per process. */
    static std::shared_ptr<const ChordSetCatalogue> getBuiltIn();

    /** Each stream holds a JSON object of categories with their entries; one that does not adds nothing. */
    ChordSetCatalogue(const TagCatalogue& tags, juce::InputStream& mainJson, juce::InputStream& exploreJson);

    /** Every set that can be browsed, in catalogue order: all but the Voicings and Explore sets. */
    const ChordSetPtrs& getSets() const { return catalogueSets; }

    const ChordSetGroups& getSongSets() const { return songSets; }

    /** The artist and the community sets together. */
    const ChordSetGroups& getArtistSets() const { return artistSets; }

    const ChordSetGroups& getCommonProgressions() const { return commonProgressions; }
    const ChordSetGroups& getUncommonProgressions() const { return uncommonProgressions; }
    const ChordSetGroups& getSetsByMood() const { return setsByMood; }

    const ChordSetPtrs& getExploreSets() const { return exploreSets; }

    ChordSetPtr getVoicingsSet(int index) const;

    /** The scale that a Voicings set is written in. */
    MusicTheory::ScaleId getVoicingsScale(int index) const;

    const Suggest::ChordStatistics& getChordStatistics() const { return chordStatistics; }

private:
    struct VoicingsSet
    {
        ChordSetPtr set {};
        MusicTheory::ScaleId scale {};
    };

    void loadBuiltInCatalogue(const TagCatalogue& tags, juce::InputStream& json);
    void loadExploreCatalogue(juce::InputStream& json);
    ChordSetPtr addCatalogueChordSet(ChordSet entry);
    ChordSetPtr addVoicingsChordSet(ChordSet entry);
    ChordSetGroups* findGroupsOf(const juce::String& category);
    void addToMoods(const ChordSetPtr& set, const juce::StringArray& moods);
    VoicingsSet getVoicingsEntry(int index) const;

    ChordSetPtrs catalogueSets;
    ChordSetGroups songSets, artistSets, commonProgressions, uncommonProgressions, setsByMood;
    std::vector<VoicingsSet> voicingsSets;
    ChordSetPtrs exploreSets;
    Suggest::ChordStatistics chordStatistics;

    JUCE_DECLARE_NON_COPYABLE(ChordSetCatalogue)
};
} // namespace Orvanta::Core::Data
