/*
 * Chooses the scale that a pattern of notes is taken to be in. A pattern listed by path gets the
 * scale written there; for others the notes are analysed, with a preference for cMajor and aMinor
 * among the leading results. Without notes the id stays empty.
 */
#include "core/data/expressions/DefaultExpressionScales.h"

#include "core/music_theory/analysis/ScaleAnalyser.h"
#include "core/music_theory/tables/NotesData.h"
#include "core/music_theory/tables/ScalesData.h"

#include <map>
#include <span>

namespace Orvanta::Core::Data::DefaultExpressionScales
{

using namespace MusicTheory;

namespace
{
constexpr size_t numPlausibleResults = 11;

/** Patterns of one folder whose names differ only in their last word. */
struct Series
{
    const char* path;
    const char* lastWords;
    const char* scale;
};

constexpr std::array listedSeries {
    Series { "Bass/EDM Bass", "1 2 3 4 5 6 7 8 9 10", cMajor },
    Series { "Bass/Funk", "7 9 12", cMinor },
    Series { "Bass/Funk", "13 14 15", cMajor },
    Series { "Bass/House", "5 6 9 10 13", cMinor },
    Series { "Bass/Jazz", "7", cMinor },
    Series { "Bass/Jazz", "1 2 3 4 5 6 8 9 10", cMajor },
    Series { "Bass/Melodic Bass", "5 7", cMajor },
    Series { "Bass/Pop", "3 5 6 8 10 11", cMinor },
    Series { "Bass/Pop", "1", cMajor },
    Series { "Bass/Rock", "4 6 8", cMinor },
    Series { "Bass/Synthwave", "4 5 6 7 9 11 13 14 15 16", cMinor },
    Series { "Bass/Synthwave", "1 2 3 8 10 12", cMajor },
    Series { "Bass/Trance", "4 5 6 7 9 11 13 16", cMinor },
    Series { "Bass/Trance", "12 14 15", cMajor },
    Series { "Bass/Urban", "2 6", cMinor },
    Series { "Bass/Urban", "3 12", cMajor },
    Series { "Melody/Riff", "A F I M", cMinor },
    Series { "Melody/Riff", "O", cMajor },
    Series { "Phrases/Avant Garde", "1 2 3 4 5 6 7 8 9 10", cMajor },
    Series { "Phrases/Chordal", "6 9", aMinor },
};

std::map<juce::String, const char*> listScalesByPath()
{
    std::map<juce::String, const char*> scales;

    // "Bass/Funk" with "7 9 12" makes the keys "Bass/Funk 7", "Bass/Funk 9" and "Bass/Funk 12". A
    // path listed twice would take the later scale.
    for (const auto& series : listedSeries)
        for (const auto& lastWord : juce::StringArray::fromTokens(series.lastWords, " ", {}))
            scales[juce::String(series.path) + " " + lastWord] = series.scale;

    return scales;
}

ScaleId guessScale(const std::vector<int>& noteNumbers)
{
    NoteList notes;

    for (const auto noteNumber : noteNumbers)
        notes.push_back(NotesData::getInstance()->getNoteOfPitch(noteNumber));

    ScaleAnalyser analyser;
    analyser.setNotes(std::move(notes));
    analyser.analyseModes();
    const auto results = analyser.getResults();

    if (results->empty())
        return {};

    // The first result with one of these two names wins over those ahead of it: cMajor in third
    // place is chosen, in twelfth it is not looked at. The minimum keeps the span within a shorter
    // list.
    for (const auto& result : std::span(*results).first(std::min(results->size(), numPlausibleResults)))
        if (result.scale->getName() == cMajor || result.scale->getName() == aMinor)
            return result.scale->getId();

    return results->front().scale->getId();
}
} // namespace

ScaleId idOf(const juce::String& scaleName)
{
    // The name must be one that the table holds.
    return ScalesData::getInstance()->getScale(scaleName)->getId();
}

ScaleId detectDefaultScale(const std::vector<int>& noteNumbers, const juce::String& folder, const juce::String& name)
{
    // Comes before the lookup, so a listed pattern without notes has no scale either.
    if (noteNumbers.empty())
        return {};

    // Built once, on the first call that has notes.
    static const auto scalesByPath = listScalesByPath();
    // Folder "Bass" and name "Funk 7" meet the key "Bass/Funk 7".
    const auto listed = scalesByPath.find(folder + "/" + name);
    return listed != scalesByPath.end() ? idOf(listed->second) : guessScale(noteNumbers);
}

} // namespace Orvanta::Core::Data::DefaultExpressionScales
