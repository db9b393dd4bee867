#pragma once

#include "core/AppConstants.h"
#include "core/music_theory/Chord.h"

#include <juce_core/juce_core.h>

namespace Orvanta::Core::Data
{
struct ChordSet;

using ChordSetPtr = std::shared_ptr<const ChordSet>;
using ChordSetPtrs = std::vector<ChordSetPtr>;

/** The values of ChordSet::category. */
namespace ChordSetCategory
{
inline constexpr auto voicings = "Voicings";
inline constexpr auto songSets = "Song Sets";
inline constexpr auto artistSets = "Artist Sets";
inline constexpr auto community = "Community";
inline constexpr auto uncommon = "Uncommon";
inline constexpr auto commonProgressions = "Common Progressions";
inline constexpr auto explore = "Explore";
inline constexpr auto user = AppConstants::userCategory;
inline constexpr auto detect = AppConstants::detectCategory;
} // namespace ChordSetCategory

/** A named list of voiced chords, from the catalogue or from a file. Sets are shared as ChordSetPtr and so never
    change: any thread may read one, and it stays good after the library has reloaded its folder. */
struct ChordSet
{
    static constexpr int notInCatalogue = -1;

    const juce::String& getName() const { return name; }

    /** A new chord for each voicing. */
    MusicTheory::ChordList getChords(int octave) const;

    /** A copy that sounds that many semitones above the stored voicings. Null for null. */
    static ChordSetPtr withTransposition(const ChordSetPtr& set, int semitones);

    /** The document of a chord-set file, without the notes that a file cannot hold. Null for null. */
    static std::unique_ptr<juce::XmlElement> createXml(const ChordSetPtr& set);

    /** Whether a document is a chord set of a current version, with chords and no doubtful note. */
    static bool isValidChordSetXml(const juce::XmlElement* xml);

    static bool isChordSetFile(const juce::File& file);

    juce::String name {};

    /** One for each chord, in semitones from middle C. */
    std::vector<MusicTheory::VoicingPtr> voicings {};

    /** One of ChordSetCategory; empty for a set that is yet to be saved. */
    juce::String category {};

    /** The genre, playing style or progression of a built-in set; the sub-folder of a user's. */
    juce::String subcategory {};

    juce::Uuid uuid = juce::Uuid::null();

    /** The position among the Voicings sets, among the Explore sets, or among all other built-in sets. */
    int index = notInCatalogue;

    /** Says how the voicings are read ("song", "voicing"). For an Explore set, its mood: "bright", "dark", "neutral".
     */
    juce::String type {};

    juce::String catalogueCategory {};
    juce::String source {};

    /** Both are empty for a built-in set. */
    juce::String fileName {};
    juce::File file {};

    int transposition = 0;
};

/** The first of the sets that has the uuid, or null. */
ChordSetPtr findByUuid(const ChordSetPtrs& sets, const juce::Uuid& uuid);

/** The mode that the chords of a set fit best; null when they have no notes. */
MusicTheory::ScalePtr findChordSetScale(const MusicTheory::ChordList& chords);
} // namespace Orvanta::Core::Data
