/*
 * Loads the chord types from JSON once and answers lookups by name or by interval list. Loading
 * fills three containers that share the same type objects: the list in data order, a map by name
 * and an index keyed by the text of each interval variant. Nothing changes them afterwards, which
 * is why lookups take no lock. The static helpers convert between degree names, semitones and such
 * keys, and need no instance.
 */
#include "core/music_theory/tables/ChordTypeData.h"

#include "core/music_theory/TheoryNames.h"
#include "core/music_theory/tables/TableHelpers.h"

#include <TheoryResources.h>

#include <algorithm>

namespace Orvanta::Core::MusicTheory
{
namespace
{
// Members that the JSON lacks read as void values, so a type without notation is not minor and has
// an empty superscript.
ChordType::Definition readDefinition(const juce::var& entry, int index)
{
    const auto optional = TableHelpers::elementsOf(entry["optional"]);
    const auto& notation = entry["notation"];

    return { .index = index,
             .uuid = TableHelpers::readUuid(entry),
             .name = entry["name"].toString(),
             .formula = TableHelpers::readTexts(entry["formula"]),
             .optionalPositions = { optional.begin(), optional.end() },
             .isMinor = notation["isMinor"],
             .superscript = notation["superscript"].toString() };
}
} // namespace

const ChordTypeData* ChordTypeData::getInstance()
{
    // A function-local static is built once, even when several threads make the first call
    // together.
    static const auto instance =
        TableHelpers::load<ChordTypeData>(Resources::Theory::chords_json, Resources::Theory::chords_jsonSize);
    return &instance;
}

// The rest and undetermined types have no intervals and are not entered in the list or the maps,
// so lookups and searches do not come upon them.
ChordTypeData::ChordTypeData(juce::InputStream& json)
    : restType(std::make_shared<ChordType>(restTypeName, std::vector<int> {}, 0)),
      undeterminedType(std::make_shared<ChordType>(ChordType::undeterminedName, std::vector<int> {}, 0))
{
    loadChordTypes(json);
}

void ChordTypeData::loadChordTypes(juce::InputStream& json)
{
    const auto entries = juce::JSON::parse(json);
    int index = 0;

    for (const auto& entry : TableHelpers::membersOf(entries))
    {
        // The index counts skipped entries too, so it is the place in the data and not necessarily
        // the position in chordTypes.
        auto definition = readDefinition(entry.value, index++);

        if (definition.uuid.isNull())
            continue;

        const auto& type = chordTypes.emplace_back(std::make_shared<ChordType>(std::move(definition)));
        // With equal names the first type stays, as emplace() does not overwrite. The interval
        // index below does the opposite.
        chordTypesByName.emplace(type->getName(), type);

        for (const auto& variant : type->getVariants())
            if (!variant.empty())
                intervalIndex[intervalsToKey(variant)] = type;
    }
}

ChordTypePtr ChordTypeData::getChordType(const juce::String& name) const
{
    return TableHelpers::findOrEmpty(chordTypesByName, name);
}

ChordTypePtr ChordTypeData::getChordTypeByIntervals(const std::vector<int>& intervals) const
{
    // The key keeps order and octave, so 0, 4, 7 does not match 4, 0, 7 or 0, 4, 19 unless a
    // variant lists them.
    return TableHelpers::findOrEmpty(intervalIndex, intervalsToKey(intervals));
}

int ChordTypeData::degreeToSemitones(const juce::String& degree)
{
    static const auto semitonesByName = []
    {
        std::unordered_map<juce::String, int> table;

        for (const auto& [name, semitones] : TheoryNames::degrees)
            table.emplace(name, semitones);

        return table;
    }();

    // An unknown degree gives the same 0 as the root, so callers cannot tell the two apart.
    return TableHelpers::findOrEmpty(semitonesByName, degree);
}

juce::String ChordTypeData::semitonesToDegree(int semitones)
{
    // Searches a table of its own with the preferred names, so a degree turned into semitones and
    // back need not keep its spelling.
    const auto found = std::ranges::find(TheoryNames::preferredDegrees, semitones, &TheoryNames::Degree::semitones);
    return found != TheoryNames::preferredDegrees.end() ? found->name : "";
}

std::vector<int> ChordTypeData::formulaToIntervals(const juce::StringArray& formula)
{
    // The result has the length and order of the formula; unknown degrees stay in it as 0.
    std::vector<int> intervals(static_cast<std::size_t>(formula.size()));
    std::ranges::transform(formula, intervals.begin(), degreeToSemitones);
    return intervals;
}

juce::String ChordTypeData::intervalsToKey(const std::vector<int>& intervals)
{
    juce::String key;

    // The separator keeps keys distinct: without it, 1, 11 and 11, 1 would both read "111".
    for (const auto interval : intervals)
        key << (key.isEmpty() ? "" : "-") << interval;

    return key;
}

std::vector<int> ChordTypeData::readIntervalsXml(const juce::XmlElement& element)
{
    std::vector<int> intervals;

    if (element.getTagName().equalsIgnoreCase("INTERVALS"))
        for (int i = 0; i < element.getNumAttributes(); ++i)
            intervals.push_back(element.getIntAttribute("note" + juce::String(i)));

    return intervals;
}
} // namespace Orvanta::Core::MusicTheory
