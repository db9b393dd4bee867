/*
 * Turns the archive's JSON patterns into finished sets in two stages. Each pattern is first read
 * on its own into a mutable draft: its name is cleaned, its tags are looked up under the cleaned
 * name, and its key is settled. Then parseArchive splits the drafts into passages, minor versions
 * and main sets, links and adjusts them, and freezes them as shared const objects. Whatever
 * changes a main set must therefore run before numberAndShare, and the split relies on the minor
 * mark that the name rules write.
 */
#include "core/data/expressions/ExpressionImport.h"

#include "core/data/expressions/DefaultExpressionScales.h"
#include "core/data/expressions/ExpressionTrees.h"
#include "core/data/tags/TagCatalogue.h"

#include <algorithm>
#include <map>
#include <span>

namespace Orvanta::Core::Data::ExpressionImport
{

namespace
{
namespace Scales = DefaultExpressionScales;

using Drafts = std::vector<ExpressionSet>;

constexpr auto passagesFolder = "Passages";
// Marks a minor version in a cleaned name. The split in parseArchive and the lookup in
// linkRelativeMinors both depend on it.
constexpr auto minorMark = "_minor";

/** An ending by which a pattern's name tells its key or its mode. */
struct NameSuffix
{
    const char* text;
    const char* replacement;
    // Null when the ending tells the mode but not the key, which is then left to
    // detectDefaultScale.
    const char* scale;
};

// The first that fits is the only one applied. The space before a word keeps "Epic Major" from ending in "C Major".
constexpr std::array nameSuffixes {
    NameSuffix { " C Major", "", Scales::cMajor }, NameSuffix { " C Minor", minorMark, Scales::cMinor },
    NameSuffix { " major", "", nullptr },          NameSuffix { " maj", "", nullptr },
    NameSuffix { "_major", "", nullptr },          NameSuffix { " C minorminor", minorMark, nullptr },
    NameSuffix { " min", minorMark, nullptr },     NameSuffix { " Minor", minorMark, nullptr },
};

/** A subfolder whose minor sets are all written in one key. */
struct MinorKey
{
    const char* folder;
    const char* subfolder;
    const char* scale;
};

constexpr std::array minorKeys {
    MinorKey { "Phrases", "Avant Garde", Scales::aMinor },
    MinorKey { "Bass", "Melodic Bass", Scales::cMinor },
    MinorKey { "Bass", "Sidechain Bass", Scales::cMinor },
    MinorKey { "Bass", "Triplet Bass", Scales::cMinor },
};

// Gives an empty range for anything that is not an array, so a missing list reads as no elements.
// The span points into the value, which must outlive it.
std::span<const juce::var> elementsOf(const juce::var& value)
{
    const auto* array = value.getArray();
    return array == nullptr ? std::span<const juce::var>() : std::span(array->begin(), array->end());
}

MetaData readMetaData(const juce::var& json)
{
    MetaData metaData { .ticksPerBeat = json["ticksPerBeat"], .lastPosition = json["lastPosition"] };

    // Without a timeSignature object, the 4/4 of MetaData's defaults stays.
    if (const auto& timeSignature = json["timeSignature"]; timeSignature.isObject())
    {
        metaData.numerator = timeSignature["numerator"];
        metaData.denominator = timeSignature["denominator"];
    }

    for (const auto& noteNumber : elementsOf(json["allNotesNumber"]))
        metaData.allNotesNumber.push_back(noteNumber);

    return metaData;
}

ExpressionEvent readEvent(const juce::var& json)
{
    // Making an identifier takes a lock and a search, and the archive holds tens of thousands of events.
    static const std::pair<juce::Identifier, int ExpressionEvent::*> members[] {
        { "noteId", &ExpressionEvent::noteId },         { "noteIndex", &ExpressionEvent::noteIndex },
        { "noteNumber", &ExpressionEvent::noteNumber }, { "velocity", &ExpressionEvent::velocity },
        { "position", &ExpressionEvent::position },     { "position_offset", &ExpressionEvent::position_offset },
        { "duration", &ExpressionEvent::duration },     { "duration_offset", &ExpressionEvent::duration_offset },
    };

    ExpressionEvent event;

    // A member that the JSON lacks reads as 0.
    for (const auto& [name, member] : members)
        event.*member = json[name];

    return event;
}

ExpressionsData readExpressionsData(const juce::var& json)
{
    ExpressionsData data { .metaData = readMetaData(json["metaData"]) };

    // The events are the second member, whatever it is called.
    if (auto* object = json.getDynamicObject(); object != nullptr && object->getProperties().size() > 1)
        for (const auto& event : elementsOf(object->getProperties().getValueAt(1)))
            data.events.push_back(readEvent(event));

    return data;
}

// "Night-Walk C Minor" becomes "Night Walk C Minor", matches " C Minor" and ends as "Night
// Walk_minor" in C minor. " C Minor" has to stand before " Minor" in the table, or the name would
// keep a stray "C". "Epic Major" just loses its ending and gets no key here.
void applyNameRules(ExpressionSet& set)
{
    set.name = set.name.replaceCharacter('-', ' ').trimEnd();

    const auto suffix = std::ranges::find_if(nameSuffixes, [&set](const auto& candidate)
                                             { return set.name.endsWithIgnoreCase(candidate.text); });

    if (suffix == nameSuffixes.end())
        return;

    set.name = set.name.dropLastCharacters(juce::String(suffix->text).length()).trimEnd() + suffix->replacement;

    if (suffix->scale != nullptr)
        set.scale = Scales::idOf(suffix->scale);
}

bool hasThirdLevel(const ExpressionSet& set)
{
    return set.subfolder.startsWith("Common")
           && (set.folder == "Phrases" || set.folder == "Performances" || set.folder == "Bass");
}

// Takes moods and genres from the first row that has either, so both come from the same row. The
// set is looked up under three spellings: "Bass Groove" also as "Groove", and "6/8 Waltz" also as
// "6/8 Phrase Waltz".
void applyTags(ExpressionSet& set, const TagCatalogue& catalogue)
{
    const juce::StringArray names { set.name, set.name.replace("Bass ", ""), set.name.replace("6/8", "6/8 Phrase") };

    for (const auto& row : catalogue.findRows(names, set.folder))
    {
        if (set.mood.isEmpty() && set.genre.isEmpty())
        {
            set.mood = row.moods;
            set.genre = row.genres;
        }
    }
}

ExpressionSet readPattern(const juce::var& json, const TagCatalogue& catalogue)
{
    ExpressionSet set { .uuid = juce::Uuid(json["uuid"].toString().removeCharacters("-")),
                        .name = json["name"].toString(),
                        .folder = json["folder"].toString(),
                        .subfolder = json["subfolder"].toString(),
                        .expressionsData = readExpressionsData(json["expressionsData"]),
                        .octaveDiff = json["octaveDiff"] };
    // The tags, the third level and the key detection all use the cleaned name, so this comes
    // first.
    applyNameRules(set);
    applyTags(set, catalogue);

    // The first word of the name becomes the folder: "Arp Up 2" is filed under "Arp". Without a
    // space, the whole name does.
    if (hasThirdLevel(set))
        set.optionalFolder = set.name.upToFirstOccurrenceOf(" ", false, false);

    if (set.scale.isNull())
        set.scale = Scales::detectDefaultScale(set.expressionsData.metaData.allNotesNumber, set.folder, set.name);

    return set;
}

Drafts readPatterns(juce::InputStream& archive, const TagCatalogue& catalogue)
{
    juce::ZipFile zip(archive);
    Drafts sets;

    // Sets keep the order of the archive, on which the order of the main list rests. An entry that
    // cannot be opened or holds no JSON object is skipped.
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        if (!zip.getEntry(i)->filename.endsWith(".json"))
            continue;

        if (const std::unique_ptr<juce::InputStream> entry { zip.createStreamForEntry(i) })
            if (const auto json = juce::JSON::parse(*entry); json.getDynamicObject() != nullptr)
                sets.push_back(readPattern(json, catalogue));
    }

    return sets;
}

// A main set finds its minor version by folder, subfolder and its own name plus the mark: "Groove"
// looks for "Groove_minor" beside it. If two minors share a path, the later one wins. A minor that
// no main set asks for is dropped with the map.
void linkRelativeMinors(Drafts& sets, Drafts minorSets)
{
    std::map<std::tuple<juce::String, juce::String, juce::String>, ExpressionSetPtr> minorsByPath;

    for (auto& minor : minorSets)
    {
        // Overrides the key that the name or the notes gave, and must do so before the set is
        // moved into a const object.
        for (const auto& key : minorKeys)
            if (minor.folder == key.folder && minor.subfolder == key.subfolder)
                minor.scale = Scales::idOf(key.scale);

        const auto shared = std::make_shared<const ExpressionSet>(std::move(minor));
        minorsByPath[{ shared->folder, shared->subfolder, shared->name }] = shared;
    }

    for (auto& set : sets)
        if (const auto minor = minorsByPath.find({ set.folder, set.subfolder, set.name + minorMark });
            minor != minorsByPath.end())
            set.relativeMinorSet = minor->second;
}

/** A melody that is named like its subfolder sets the key for the others in it. */
void inheritMelodyScales(Drafts& sets)
{
    // Two passes, so that the leading melody may stand anywhere in the list. Names are already
    // cleaned: "Sunset C Major" in the subfolder "Sunset" counts as its leader, and its C major
    // replaces whatever key the other melodies there had. Of two such leaders, the first one
    // counts.
    std::map<juce::String, MusicTheory::ScaleId> scalesBySubfolder;

    for (const auto& set : sets)
        if (set.getType() == ExpressionType::melody && set.name == set.subfolder)
            scalesBySubfolder.emplace(set.subfolder, set.scale);

    for (auto& set : sets)
        if (set.getType() == ExpressionType::melody && set.name != set.subfolder)
            if (const auto scale = scalesBySubfolder.find(set.subfolder); scale != scalesBySubfolder.end())
                set.scale = scale->second;
}

// Bass, melody, bass get index 0, 1, 2 and indexInType 0, 0, 1. Passages are all counted under
// ExpressionType::none, so their two numbers are equal.
ExpressionSetList numberAndShare(Drafts drafts)
{
    ExpressionSetList sets;
    std::map<ExpressionType, int> countsByType;

    for (auto& set : drafts)
    {
        set.index = static_cast<int>(sets.size());
        set.indexInType = countsByType[set.getType()]++;
        sets.push_back(std::make_shared<const ExpressionSet>(std::move(set)));
    }

    return sets;
}
} // namespace

ExpressionContents parseArchive(juce::InputStream& archive, juce::InputStream& catalogue)
{
    Drafts mainSets, minorSets, passages;

    for (auto& set : readPatterns(archive, TagCatalogue(catalogue)))
    {
        // The order of the tests matters: a passage stays a passage even with the minor mark in
        // its name, and minors are taken out before main sets are kept. Of the rest, a set whose
        // folder names no type is left out.
        if (set.folder == passagesFolder)
            passages.push_back(std::move(set));
        else if (set.name.contains(minorMark))
            minorSets.push_back(std::move(set));
        else if (set.getType() != ExpressionType::none)
            mainSets.push_back(std::move(set));
    }

    std::ranges::stable_sort(passages, ExpressionTrees::comesFirstNaturally, &ExpressionSet::name);
    linkRelativeMinors(mainSets, std::move(minorSets));
    inheritMelodyScales(mainSets);

    ExpressionContents contents { .mainList = numberAndShare(std::move(mainSets)),
                                  .passages = numberAndShare(std::move(passages)) };
    ExpressionTrees::build(contents);
    return contents;
}

} // namespace Orvanta::Core::Data::ExpressionImport
