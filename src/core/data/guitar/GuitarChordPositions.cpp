/*
 * Turns a JSON list of chord shapes into a lookup from root and chord type to playable fingerings.
 * The constructor does all the work: it reads each shape once, then tries it on each note of the
 * note table by sliding it up the neck. Shapes that fail a check are dropped without an error.
 * Lookups afterwards only read the finished map.
 */
#include "core/data/guitar/GuitarChordPositions.h"

#include "core/music_theory/tables/NotesData.h"

#include <GuitarResources.h>

#include <algorithm>

namespace Orvanta::Core::Data
{
using namespace MusicTheory;

namespace
{
constexpr int highestChartedFret = 11;

/** Empty unless the value is an array of integers alone. */
std::vector<int> readIntegers(const juce::var& value)
{
    const auto* array = value.getArray();

    // One wrong element voids the whole list, since leaving it out would shift the later entries
    // to other strings.
    if (array == nullptr || !std::ranges::all_of(*array, &juce::var::isInt))
        return {};

    return { array->begin(), array->end() };
}

std::optional<ChordPositionData> readShape(const juce::var& json)
{
    const auto& tonicString = json["tonicString"];
    const auto& transposable = json["transposable"];
    const auto& uuid = json["position_uuid"];

    // A missing "transposable" reads as void and counts as false.
    if (!tonicString.isInt() || !(transposable.isVoid() || transposable.isBool()) || !uuid.isString())
        return std::nullopt;

    ChordPositionData shape { .frets = readIntegers(json["frets"]),
                              .fingers = readIntegers(json["fingers"]),
                              .openFingers = readIntegers(json["openFingers"]),
                              .barres = readIntegers(json["barres"]),
                              .positionUuid = juce::Uuid(uuid.toString()),
                              .tonicString = tonicString,
                              .transposable = transposable };

    return shape.isValid() ? std::optional(std::move(shape)) : std::nullopt;
}

bool hasRootOn(const InstrumentData& instrument, const ChordPositionData& shape)
{
    // isValid() has ensured that tonicString is at least 1. This test also drops a shape whose
    // four lists are all empty, which isValid() lets through.
    return shape.tonicString <= std::min(instrument.numStrings, static_cast<int>(shape.frets.size()))
           && shape.frets[static_cast<size_t>(shape.tonicString - 1)] != ChordPositionData::none;
}
} // namespace

const GuitarChordPositions& GuitarChordPositions::getBuiltIn()
{
    static const auto builtIn = []
    {
        using namespace Resources::Guitar;
        juce::MemoryInputStream json(chord_positions_json, chord_positions_jsonSize, false);
        return GuitarChordPositions(json);
    }();

    return builtIn;
}

GuitarChordPositions::GuitarChordPositions(juce::InputStream& json)
{
    loadFromJson(json);
}

GuitarChordPositions::Positions GuitarChordPositions::getPositions(const juce::Uuid& rootNote,
                                                                   const juce::Uuid& chordType) const
{
    const auto found = positionsByRootAndType.find({ rootNote, chordType });
    return found != positionsByRootAndType.end() ? found->second : Positions {};
}

void GuitarChordPositions::loadFromJson(juce::InputStream& json)
{
    const auto parsed = juce::JSON::parse(json);

    if (const auto* entries = parsed.getArray())
        for (const auto& entry : *entries)
            addEntry(entry);
}

void GuitarChordPositions::addEntry(const juce::var& entry)
{
    const juce::Uuid chordType(entry["suffix_uuid"].toString());
    const auto* shapesJson = entry["positions"].getArray();

    if (chordType.isNull() || shapesJson == nullptr)
        return;

    std::vector<ChordPositionData> shapes;

    for (const auto& json : *shapesJson)
        if (const auto shape = readShape(json); shape && hasRootOn(*instrument, *shape))
            shapes.push_back(*shape);

    for (const auto& root : NotesData::getInstance()->getNotes())
    {
        Positions positions;

        for (const auto& shape : shapes)
            if (auto position = makePosition(shape, root->getPitch()))
                positions.push_back(std::make_shared<ChordPositionData>(std::move(*position)));

        // Each root shifts the shapes by its own distance, so they are sorted per root; equal keys
        // keep the order of the data.
        std::ranges::stable_sort(positions, {}, [](const auto& p) { return std::pair(p->startFret, p->tonicString); });
        // The first entry for a chord type wins; a repeated one changes nothing.
        positionsByRootAndType.try_emplace({ root->getUuid(), chordType }, std::move(positions));
    }
}

std::optional<ChordPositionData> GuitarChordPositions::makePosition(ChordPositionData shape, int rootPitchClass) const
{
    // The way to the root is 0 to 11 semitones up, never down. An open E major shape (0 2 2 1 0 0)
    // goes up 3 for G, with highest fret 5 and startFret 2; for D it would go up 10 to fret 12 and
    // is dropped.
    const auto distance = pitchClassOf(rootPitchClass - getRootOf(shape));

    if (distance != 0 && !shape.transposable)
        return std::nullopt;

    shape.transpose(distance);
    const auto highestFret = std::ranges::max(shape.frets);
    // isPlayableOn() reads startFret, so it has to be set first.
    shape.startFret = std::max(1, highestFret - instrument->fretWindow + 1);

    if (highestFret > highestChartedFret || !shape.isPlayableOn(*instrument))
        return std::nullopt;

    return shape;
}

int GuitarChordPositions::getRootOf(const ChordPositionData& shape) const
{
    const auto string = shape.tonicString - 1;
    // Cuts the octave off: "A2" becomes "A", and fret 3 on that string gives C.
    const auto openNote = NotesData::getInstance()->getNote(instrument->tuning[string].removeCharacters("0123456789"));
    return pitchClassOf(openNote->getPitch() + shape.frets[static_cast<size_t>(string)]);
}
} // namespace Orvanta::Core::Data
