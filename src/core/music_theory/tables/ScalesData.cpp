/*
 * Loads scale types from JSON, builds each of them on each note of the notes table, and carries
 * voicings and pitches into scales. The types must be loaded before the scales are built. A type's
 * index is its position in the list, and the scales on each root keep that order, which lets
 * getScale() find one by position. Degree patterns are looked up by degree number, whereas
 * conversion between two scales goes by Roman numeral.
 */
#include "core/music_theory/tables/ScalesData.h"

#include "core/music_theory/Voicing.h"
#include "core/music_theory/tables/NotesData.h"
#include "core/music_theory/tables/TableHelpers.h"

#include <TheoryResources.h>

#include <algorithm>

namespace Orvanta::Core::MusicTheory
{
namespace
{
juce::StringArray splitStyles(const juce::String& text)
{
    auto words = juce::StringArray::fromTokens(text, ",", "");

    for (auto& word : words)
        word = word.trimStart();

    return words;
}

// No entry is refused: a missing text becomes empty and a missing number 0. The family is put in
// lower case, so spellings that differ only in case share one key.
ScaleType::Definition readDefinition(const juce::var& entry, int index)
{
    return { .index = index,
             .uuid = TableHelpers::readUuid(entry),
             .name = entry["name"].toString(),
             .formula = TableHelpers::readTexts(entry["formula"]),
             .priority = entry["priority"],
             .altNames = TableHelpers::readTexts(entry["alt names"]),
             .styles = splitStyles(entry["style"].toString()),
             .parentScale = entry["parent scale"].toString().toLowerCase(),
             .degree = entry["degree"],
             .modDisplayName = entry["modDisplayName"].toString().toLowerCase() };
}

/** Takes and gives semitones above the scale's root; nothing when the target lacks the degree. */
std::optional<int> convertOffset(int offset, const Scale& from, const Scale& to)
{
    const auto interval = offset % semitonesPerOctave;

    const auto numeralIn = [interval](const Scale& scale)
    { return scale.getRomanNumeral(pitchClassOf(scale.getRoot()->getPitch() + interval)); };

    const auto numeral = numeralIn(from);

    if (interval < 0 || numeral.isEmpty() || numeral == numeralIn(to))
        return offset;

    // The whole octaves stay and only the part within the octave is exchanged. If the numeral of E
    // in C major belongs to Eb in a target on C, 64 becomes 64 - 4 + 3 = 63.
    if (const auto note = to.getNoteForRomanNumeral(numeral))
        return offset - interval + to.getRoot()->getIntervalTo(*note);

    return std::nullopt;
}

int getOctaveCorrection(int rootDifference, ScalesData::RootShift shift)
{
    // From C to A the difference of 9 is corrected by -12 to -3, and from A to C -9 becomes 3. A
    // difference of exactly 6 either way is left alone.
    if (shift == ScalesData::RootShift::withinOctave || std::abs(rootDifference) <= Interval::tritone)
        return 0;

    return rootDifference > 0 ? -semitonesPerOctave : semitonesPerOctave;
}
} // namespace

const ScalesData* ScalesData::getInstance()
{
    static const auto instance =
        TableHelpers::load<ScalesData>(Resources::Theory::scales_json, Resources::Theory::scales_jsonSize);
    return &instance;
}

ScalesData::ScalesData(juce::InputStream& json)
{
    loadScaleTypes(json);
    buildScales();
}

void ScalesData::loadScaleTypes(juce::InputStream& json)
{
    const auto entries = juce::JSON::parse(json);

    for (const auto& entry : TableHelpers::membersOf(entries))
    {
        // The size before the insertion is the position that the type will take. Skipping an entry
        // after this would break the lookup by position.
        const auto type = std::make_shared<ScaleType>(readDefinition(entry.value, static_cast<int>(scaleTypes.size())));

        scaleTypes.push_back(type);
        parentScales.insert(type->getParentScale());
        modesByParent[type->getParentScale()][type->getDegree()] = type;
        styles.insert(type->getStyles().begin(), type->getStyles().end());
    }
}

void ScalesData::buildScales()
{
    for (const auto& root : NotesData::getInstance()->getNotes())
    {
        for (const auto& type : scaleTypes)
        {
            const auto& scale = scales.emplace_back(std::make_shared<Scale>(root, type));
            scalesById[scale->getId()] = scale;
            scalesByRoot[pitchClassIndex(root->getPitch())].push_back(scale);

            for (const auto& name : { scale->getName(), scale->getFlatName(), scale->getSharpName() })
                scalesByName[name] = scale;
        }
    }
}

ScalePtr ScalesData::getScale(const juce::String& name) const
{
    return TableHelpers::findOrEmpty(scalesByName, name);
}

ScalePtr ScalesData::getScale(const ScaleId& id) const
{
    return TableHelpers::findOrEmpty(scalesById, id);
}

// The null is static because a reference is returned. Comparing addresses refuses a type from
// elsewhere whose index happens to be in range, and a negative index becomes a huge one that fails
// the size test.
const ScalePtr& ScalesData::getScale(const Note& root, const ScaleType& type) const
{
    static const ScalePtr none;
    const auto& onRoot = scalesByRoot[pitchClassIndex(root.getPitch())];
    const auto index = static_cast<std::size_t>(type.getIndex());
    return index < onRoot.size() && onRoot[index]->getScaleType().get() == &type ? onRoot[index] : none;
}

ScalesData::Modes ScalesData::getModesOfScale(const juce::String& parentScale) const
{
    return TableHelpers::findOrEmpty(modesByParent, parentScale);
}

NoteList ScalesData::getNotesOfVoicing(const Voicing& voicing, Repeats repeats)
{
    const auto start = pitchClassOf(voicing.getTranspose()) + voicing.getRoot();
    return NotesData::getInstance()->getNotesOfPitches(transposed(voicing.getPitches(), start), repeats);
}

NoteList ScalesData::getNotesOfDegrees(const Voicing& voicing, const Scale& scale, Repeats repeats)
{
    return NotesData::getInstance()->getNotesOfPitches(realiseDegrees(voicing, scale), repeats);
}

std::vector<int> ScalesData::realiseDegrees(const Voicing& voicing, const Scale& scale)
{
    std::vector<int> pitches;

    for (const auto value : voicing.getPitches())
    {
        const auto [octave, degree] = getOctaveAndDegree(value);

        // The note brings its own pitch class, so a higher degree can come out lower: in A major,
        // degree 1 of octave 0 gives 9, but degree 3, a C#, gives 1. The result therefore need not
        // ascend.
        if (const auto& note = scale.getNoteForDegree(degree))
            pitches.push_back(octave * semitonesPerOctave + note->getPitch());
    }

    return pitches;
}

ScalesData::OctaveAndDegree ScalesData::getOctaveAndDegree(int patternValue)
{
    // 16 gives octave 1 and degree 3, and -1 gives octave -1 and degree 7, because the octave is
    // rounded down.
    constexpr std::array degreesByPitchClass { 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7, 7 };
    return { .octave = NotesData::getOctave(patternValue),
             .degree = degreesByPitchClass[pitchClassIndex(patternValue)] };
}

int ScalesData::getNaturalDegree(int pitch)
{
    const auto& whiteKeys = NotesData::pitchClassesOfLetters;
    const auto key = std::ranges::find(whiteKeys, pitch % semitonesPerOctave);
    return key != whiteKeys.end() ? static_cast<int>(key - whiteKeys.begin()) + 1 : -1;
}

std::vector<int> ScalesData::convertPitchesToScale(const std::vector<int>& pitches, const ScalePtr& from,
                                                   const ScalePtr& to, RootShift shift)
{
    std::vector<int> converted;
    converted.reserve(pitches.size());
    convertPitchesToScale(pitches, from, to, shift, converted);
    return converted;
}

void ScalesData::convertPitchesToScale(std::span<const int> pitches, const ScalePtr& from, const ScalePtr& to,
                                       RootShift shift, std::vector<int>& converted)
{
    // The list is emptied before the pitches are read, so the span must not refer to its elements.
    converted.clear();

    if (from == nullptr || to == nullptr)
    {
        converted.assign(pitches.begin(), pitches.end());
        return;
    }

    const auto fromRoot = from->getRoot()->getPitch();
    const auto toRoot = to->getRoot()->getPitch();
    // Between major scales from C to A, this is 9 within the octave and 9 - 12 = -3 for the
    // nearest root, so 60 lands on 69 or 57.
    const auto move = toRoot + getOctaveCorrection(toRoot - fromRoot, shift);

    for (const auto pitch : pitches)
        if (const auto offset = convertOffset(pitch - fromRoot, *from, *to))
            converted.push_back(*offset + move);

    // Only neighbours are compared for repeats, so the sort must come first. Repeats arise when a
    // pitch outside the first scale keeps its distance and meets a converted degree.
    std::ranges::sort(converted);
    const auto repeated = std::ranges::unique(converted);
    converted.erase(repeated.begin(), repeated.end());
}
} // namespace Orvanta::Core::MusicTheory
