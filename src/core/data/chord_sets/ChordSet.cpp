/*
 * Turns a set into chords, a transposed copy or a chord-set document, and checks documents that
 * come from outside. Sets are shared and const, so a change is made on a copy before that is
 * handed out. Writing and checking both go through ChordSetXml, which knows the tags and versions.
 */
#include "core/data/chord_sets/ChordSet.h"

#include "core/data/chord_sets/ChordSetXml.h"
#include "core/music_theory/analysis/ScaleAnalyser.h"
#include "platform/BoundedReading.h"
#include "platform/Files.h"

#include <algorithm>

namespace Orvanta::Core::Data
{
using namespace MusicTheory;

ChordList ChordSet::getChords(int octave) const
{
    ChordList chords;
    chords.reserve(voicings.size());

    for (const auto& voicing : voicings)
        chords.push_back(std::make_shared<Chord>(voicing, octave));

    return chords;
}

ChordSetPtr ChordSet::withTransposition(const ChordSetPtr& set, int semitones)
{
    if (set == nullptr)
        return nullptr;

    // The copied list still points at the voicings of the original, so each one is replaced rather
    // than altered. The transposition is set, not added: asking for 3 semitones on a set at 2
    // gives 3.
    auto copy = std::make_shared<ChordSet>(*set);
    copy->transposition = semitones;

    for (auto& voicing : copy->voicings)
        voicing = std::make_shared<Voicing>(voicing->getPitches(), voicing->getSource(), voicing->getRoot(), semitones);

    return copy;
}

std::unique_ptr<juce::XmlElement> ChordSet::createXml(const ChordSetPtr& set)
{
    if (set == nullptr)
        return nullptr;

    auto xml = ChordSetXml::create(set->uuid);

    // The name is left out when the file name already tells it: "Night" in a file "Night.x" gets
    // no name attribute.
    if (set->name.isNotEmpty() && set->name != set->fileName.upToLastOccurrenceOf(".", false, false))
        ChordSetXml::setName(*xml, set->name);

    ChordSetXml::addChords(*xml, set->voicings);

    return xml;
}

bool ChordSet::isValidChordSetXml(const juce::XmlElement* xml)
{
    // The null test comes first because the others dereference the document.
    return xml != nullptr && ChordSetXml::isCurrent(*xml) && ChordSetXml::getUuidText(*xml).isNotEmpty()
           && ChordSetXml::hasWellFormedChords(*xml);
}

bool ChordSet::isChordSetFile(const juce::File& file)
{
    return isValidChordSetXml(Platform::parseXmlFile(file, Platform::ReadLimits::chordSet).get());
}

ChordSetPtr findByUuid(const ChordSetPtrs& sets, const juce::Uuid& uuid)
{
    const auto found = std::ranges::find(sets, uuid, &ChordSet::uuid);
    return found != sets.end() ? *found : nullptr;
}

ScalePtr findChordSetScale(const ChordList& chords)
{
    ScaleAnalyser analyser;
    analyser.setChords(chords);
    analyser.findBestMode();

    const auto results = analyser.getResults();
    return results->empty() ? nullptr : results->front().scale;
}
} // namespace Orvanta::Core::Data
