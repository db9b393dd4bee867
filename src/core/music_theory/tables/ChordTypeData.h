#pragma once

#include "core/music_theory/ChordType.h"

#include <map>
#include <unordered_map>

namespace Orvanta::Core::MusicTheory
{
/** The chord types, found by name, by intervals or from what a user types. A lookup that finds nothing gives null.
    Immutable; any thread. */
class ChordTypeData final
{
public:
    struct ParsedChordName
    {
        /** Empty when the text does not begin with a root. */
        juce::String root;

        /** What the rest of the text may mean, best first. */
        std::vector<ChordTypePtr> types;
    };

    enum class MatchLevel
    {
        none,
        prefix,
        exact
    };

    static constexpr auto restTypeName = "Rest";

    /** The table of the process, loaded from the compiled-in data on first use. Never null. */
    static const ChordTypeData* getInstance();

    /** Reads a JSON object of chord types, skipping those without a uuid. */
    explicit ChordTypeData(juce::InputStream& json);

    /** In the order of the data, without the rest type. */
    const std::vector<ChordTypePtr>& getChordTypes() const { return chordTypes; }

    /** Case matters. */
    ChordTypePtr getChordType(const juce::String& name) const;

    /** The type that has exactly this list among its variants; the last in the table where several do. */
    ChordTypePtr getChordTypeByIntervals(const std::vector<int>& intervals) const;

    const ChordTypePtr& getRestType() const { return restType; }

    /** The type of a chord that no type of the table fits, when it is not worth naming; ChordType::isUndetermined(). */
    const ChordTypePtr& getUndeterminedType() const { return undeterminedType; }

    /** 3 for "b3"; 0 for an unknown name. */
    static int degreeToSemitones(const juce::String& degree);

    /** "b3" for 3; empty for a number that has no name. */
    static juce::String semitonesToDegree(int semitones);

    static std::vector<int> formulaToIntervals(const juce::StringArray& formula);

    /** "0-4-7". */
    static juce::String intervalsToKey(const std::vector<int>& intervals);

    /** The values of the attributes note0, note1 and so on of an INTERVALS element; nothing for any other element. */
    static std::vector<int> readIntervalsXml(const juce::XmlElement& element);

    /** Splits a name as musicians write it: "Eb min7", "C major 7", "F#m7(b5)", "sus4". */
    ParsedChordName parseChordName(const juce::String& text) const;

    /** The types whose name or superscript is the text, then those where it begins with the text. */
    std::vector<ChordTypePtr> matchChordTypes(const juce::String& typeText) const;

    /** The capital letter that the text begins with and the flat or sharp sign after it, or nothing. */
    static juce::String getRootPrefix(const juce::String& text);

    /** Turns "major", "dimin" and the like into the words that type names use. */
    static juce::String expandQualityWords(const juce::String& text);

    /** The query holds no blanks or parentheses. */
    static MatchLevel matchLevel(const ChordType& type, const juce::String& query);

private:
    void loadChordTypes(juce::InputStream& json);

    std::vector<ChordTypePtr> chordTypes;
    ChordTypePtr restType;
    ChordTypePtr undeterminedType;
    std::map<juce::String, ChordTypePtr> chordTypesByName;
    std::unordered_map<juce::String, ChordTypePtr> intervalIndex;

    JUCE_DECLARE_NON_COPYABLE(ChordTypeData)
};
} // namespace Orvanta::Core::MusicTheory
