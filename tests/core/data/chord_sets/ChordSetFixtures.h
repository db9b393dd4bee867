/*
 * Supplies the chord set tests with input and with readable results. Text helpers nest into one
 * another: entry makes one set's JSON, category wraps entries under a name, and catalogueOf joins
 * categories and feeds the parser from memory. The folder helpers name places below the test home,
 * and the remaining helpers reduce sets and chords to names and pitches that matchers can compare
 * and print.
 */
#pragma once

#include "core/data/chord_sets/ChordSets.h"
#include "core/data/tags/TagCatalogue.h"
#include "support/TemporaryHome.h"

#include <gmock/gmock.h>

namespace Orvanta::Testing
{
using Pitches = std::vector<int>;
using Texts = std::vector<juce::String>;

inline juce::String jsonArray(const juce::StringArray& elements)
{
    return "[" + elements.joinIntoString(",") + "]";
}

/** A catalogue entry. Each chord lists its semitones from middle C: "0,4,7". */
inline juce::String entry(const juce::String& name, const juce::String& subfolder,
                          juce::StringArray chords = { "0,4,7" }, const juce::String& type = "song")
{
    // The list was taken by value, so wrapping its chords in place leaves the caller's list alone.
    for (auto& chord : chords)
        chord = R"({"intervals":[)" + chord + "]}";

    // A new uuid is made on every call, so two entries with equal arguments are still different
    // sets.
    return R"({"name":)" + name.quoted() + R"(,"subfolder":)" + subfolder.quoted() + R"(,"type":)" + type.quoted()
           + R"(,"uuid":)" + juce::Uuid().toDashedString().quoted() + R"(,"voicings":)" + jsonArray(chords) + "}";
}

// The result is a bare "name":[...] member without braces. catalogueOf adds them around the main
// categories, but a caller must add them for the explore text.
inline juce::String category(const juce::String& name, const juce::StringArray& entries)
{
    return name.quoted() + ":" + jsonArray(entries);
}

inline std::shared_ptr<const Core::Data::ChordSetCatalogue> catalogueOf(const juce::StringArray& categories,
                                                                        const juce::StringArray& tagRows = {},
                                                                        const juce::String& explore = {})
{
    // The last argument makes the stream keep its own copy. Without it the stream would point into
    // the joined strings, temporaries that are gone before the catalogue reads them.
    const auto streamOf = [](const juce::String& text)
    { return juce::MemoryInputStream(text.toRawUTF8(), text.getNumBytesAsUTF8(), true); };

    auto mainJson = streamOf("{" + categories.joinIntoString(",") + "}");
    auto tagsJson = streamOf(jsonArray(tagRows));
    auto exploreJson = streamOf(explore);
    return std::make_shared<Core::Data::ChordSetCatalogue>(Core::Data::TagCatalogue(tagsJson), mainJson, exploreJson);
}

inline juce::File userFolder()
{
    return testHome().getChildFile("ChordSets");
}

inline juce::File detectionFolder()
{
    return testHome().getChildFile("Detection");
}

inline Texts textsOf(const juce::StringArray& array)
{
    return { array.begin(), array.end() };
}

inline Texts namesOf(const Core::Data::ChordSetPtrs& sets)
{
    Texts names;

    for (const auto& set : sets)
        names.push_back(set->getName());

    return names;
}

/** "C maj", whatever the voicing. */
inline Texts namesOf(const Core::MusicTheory::ChordList& chords)
{
    Texts names;

    for (const auto& chord : chords)
        names.push_back(chord->getRoot()->getFlatName() + " " + chord->getType()->getName());

    return names;
}

inline std::vector<Pitches> pitchesOf(const Core::MusicTheory::ChordList& chords)
{
    std::vector<Pitches> pitches;

    for (const auto& chord : chords)
        pitches.push_back(chord->getMidiPitches());

    return pitches;
}

inline Core::MusicTheory::ScalePtr scaleNamed(const juce::String& name)
{
    // Scales are looked up under their full name, so "G Major" asks for "G Major scale".
    return Core::MusicTheory::ScalesData::getInstance()->getScale(name + " scale");
}
} // namespace Orvanta::Testing
