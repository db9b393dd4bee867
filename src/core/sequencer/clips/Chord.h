#pragma once

#include "core/music_theory/Handles.h"
#include "core/sequencer/clips/TransformedNote.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Orvanta::Core::Sequencer
{
/** The chord that some notes of a sequence form, and the scale it is read in. Either may be missing.
    Message thread only. */
class Chord final
{
public:
    explicit Chord(MusicTheory::ChordPtr chord);

    /** Identifies the pitches; none, or ones that match nothing, give the rest chord. */
    explicit Chord(const std::vector<std::uint8_t>& pitches);

    /** The chord that played keys are heard as, known by its root and type alone (ChordsData::identifyRootAndType):
        it has no MusicTheory::Chord and no pitches, and making it allocates nothing, as on the audio thread. */
    static Chord hear(std::span<const int> pitches);

    void setScale(MusicTheory::ScalePtr newScale) { scale = std::move(newScale); }
    const MusicTheory::ScalePtr& getScale() const { return scale; }

    /** Empty while there is no scale, unless that is allowed. */
    MusicTheory::ChordPtr getChord(bool allowWithoutScale) const;

    MusicTheory::NotePtr getRootNote() const;
    MusicTheory::ChordTypePtr getChordType() const;
    std::vector<std::uint8_t> getMidiPitches() const;

    /** The name as the scale spells it, without a bass note. */
    juce::String getDisplayName() const;

    juce::AttributedString getRomanNumeralLabel(const juce::Font& numeralFont, const juce::Font& qualityFont) const;

    int countNotesOutsideScale() const;
    bool isDiatonic() const;
    bool isRootInScale() const;

    /** True when there are as many notes as pitches and every note's key is one of the pitches. */
    bool matchesNotes(const TransformedNotes& notes) const;

private:
    MusicTheory::ChordPtr chord;
    MusicTheory::ScalePtr scale;

    /** Of a chord that is only heard. */
    MusicTheory::NotePtr heardRoot;
    MusicTheory::ChordTypePtr heardType;
};
} // namespace Orvanta::Core::Sequencer
