#pragma once

#include "core/music_theory/Voicing.h"

#include <string_view>

/** The document in a chord-set file. Any thread but the audio thread.

        <CHORDSET version="2" uuid="..." name="only when it differs from the file's">
          <CHORD>
            <NOTE MIDI="60"/> ...

    Legacy files have another version, or none, and hold semitones from middle C:

        <CHORDSET name="...">
          <VOICINGS>
            <INTERVALS note0="0" note1="4" note2="7"/> ...
*/
namespace Orvanta::Core::Data::ChordSetXml
{
inline constexpr auto fileExtension = ".xml";
inline constexpr auto filePattern = "*.xml";

/** Whether the path has the extension of a chord-set file, as juce::File::hasFileExtension() tells it, from the path
    alone. */
bool hasFileExtension(std::string_view path);

/** A document without chords. */
std::unique_ptr<juce::XmlElement> create(const juce::Uuid& uuid);

bool isCurrent(const juce::XmlElement& xml);

/** A document of an unknown version is legacy only when it has the legacy chords; it may also be a newer one. */
bool isLegacy(const juce::XmlElement& xml);

/** The chords of a legacy document in the current form, under a fresh uuid and without a name. */
std::unique_ptr<juce::XmlElement> convertLegacyChordSetXml(const juce::XmlElement& legacy);

juce::String getName(const juce::XmlElement& xml);
void setName(juce::XmlElement& xml, const juce::String& name);

juce::String getUuidText(const juce::XmlElement& xml);
void setUuid(juce::XmlElement& xml, const juce::Uuid& uuid);

/** Files carry the MIDI pitches 12 to 127. Both ways, other notes are left out, and so is a chord that has no more.
    One chord goes after the document's other elements; many go before them, in their order. */
void addChord(juce::XmlElement& xml, const MusicTheory::Voicing& voicing);
void addChords(juce::XmlElement& xml, const std::vector<MusicTheory::VoicingPtr>& voicings);
std::vector<MusicTheory::VoicingPtr> readChords(const juce::XmlElement& xml);

/** Whether there are chords, each has notes, and each note is a MIDI pitch in plain decimal form. */
bool hasWellFormedChords(const juce::XmlElement& xml);

/** Replaces the file with the document, as UTF-8 with CRLF line ends. */
[[nodiscard]] juce::Result write(const juce::XmlElement& xml, const juce::File& file);
} // namespace Orvanta::Core::Data::ChordSetXml
