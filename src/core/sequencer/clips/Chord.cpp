/*
 * Answers questions about a chord from one of two sources: an identified chord, or just the root
 * and type left by hear(). Root and type fall back to the heard ones, while pitches, names and
 * numerals need the identified chord and come back empty without it. The scale is set separately,
 * and the roman numeral and the membership tests give an empty or false answer until it is there.
 */
#include "core/sequencer/clips/Chord.h"

#include "core/music_theory/Scale.h"
#include "core/music_theory/analysis/ChordRelations.h"
#include "core/music_theory/tables/ChordsData.h"

namespace Orvanta::Core::Sequencer
{
Chord::Chord(MusicTheory::ChordPtr identified) : chord(std::move(identified)) {}

Chord::Chord(const std::vector<std::uint8_t>& pitches)
    : chord(MusicTheory::ChordsData::getInstance()->identifyChord({ pitches.begin(), pitches.end() }))
{
}

Chord Chord::hear(std::span<const int> pitches)
{
    auto [root, type] = MusicTheory::ChordsData::getInstance()->identifyRootAndType(pitches);
    // The null handle picks the constructor that identifies nothing, so chord stays null and the
    // getters use the heard values.
    Chord heard { MusicTheory::ChordPtr() };
    heard.heardRoot = std::move(root);
    heard.heardType = std::move(type);
    return heard;
}

MusicTheory::ChordPtr Chord::getChord(bool allowWithoutScale) const
{
    return scale != nullptr || allowWithoutScale ? chord : nullptr;
}

MusicTheory::NotePtr Chord::getRootNote() const
{
    return chord != nullptr ? chord->getRoot() : heardRoot;
}

MusicTheory::ChordTypePtr Chord::getChordType() const
{
    return chord != nullptr ? chord->getType() : heardType;
}

std::vector<std::uint8_t> Chord::getMidiPitches() const
{
    std::vector<std::uint8_t> pitches;
    if (chord != nullptr)
        for (const auto pitch : chord->getMidiPitches())
            pitches.push_back(static_cast<std::uint8_t>(pitch));

    return pitches;
}

juce::String Chord::getDisplayName() const
{
    if (chord == nullptr)
        return {};

    // A lone C reads "C Unison"; a rest is ruled out first and takes its name from the chord
    // below.
    if (!chord->isRest() && chord->getNotes().size() == 1)
        return chord->getNotes().front()->getName() + " Unison";

    return scale != nullptr ? chord->getName(scale) : chord->getName();
}

juce::AttributedString Chord::getRomanNumeralLabel(const juce::Font& numeralFont, const juce::Font& qualityFont) const
{
    if (chord == nullptr || scale == nullptr)
        return {};

    return scale->createRomanNumeralLabel(chord, numeralFont, qualityFont);
}

int Chord::countNotesOutsideScale() const
{
    return MusicTheory::countNotesOutsideScale(chord, scale);
}

bool Chord::isDiatonic() const
{
    return chord != nullptr && scale != nullptr && scale->containsChord(chord);
}

bool Chord::isRootInScale() const
{
    const auto root = getRootNote();
    return root != nullptr && scale != nullptr && std::ranges::find(scale->getNotes(), root) != scale->getNotes().end();
}

bool Chord::matchesNotes(const TransformedNotes& notes) const
{
    const auto pitches = getMidiPitches();
    const auto isAmongPitches = [&](const auto& note) { return std::ranges::find(pitches, note.key) != pitches.end(); };
    // Order plays no part: pitches 60, 64, 67 match keys 67, 60, 64, but keys 60, 64, 72 fail on
    // 72 and a fourth note fails on size.
    return pitches.size() == notes.size() && std::ranges::all_of(notes, isAmongPitches);
}
} // namespace Orvanta::Core::Sequencer
