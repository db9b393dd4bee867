/*
 * Creates, checks, reads and converts the XML of chord sets. A document stores absolute MIDI
 * pitches, while a voicing holds semitones from middle C, so writing adds middle C and reading
 * takes it off again. Notes outside the storable range are skipped when voicings are written and
 * when chords are read, and a chord left without notes is skipped with them. Checking for
 * well-formed chords is a separate step that readChords() does not perform.
 */
#include "core/data/chord_sets/ChordSetXml.h"

#include "core/music_theory/Pitch.h"
#include "core/music_theory/tables/ChordTypeData.h"
#include "platform/Files.h"

#include <algorithm>

namespace Orvanta::Core::Data::ChordSetXml
{
using namespace MusicTheory;

namespace
{
namespace Tag
{
constexpr auto chordSet = "CHORDSET";
constexpr auto chord = "CHORD";
constexpr auto note = "NOTE";
constexpr auto legacyVoicings = "VOICINGS";
constexpr auto legacyIntervals = "INTERVALS";
} // namespace Tag

namespace Attribute
{
constexpr auto version = "version";
constexpr auto uuid = "uuid";
constexpr auto name = "name";
constexpr auto midi = "MIDI";
} // namespace Attribute

// Versions are compared as text: new documents get this one, and isCurrent() accepts it and the
// newer one, nothing in between or beyond.
constexpr auto writtenVersion = "2";
constexpr auto newestReadableVersion = "3";
// With middle C at 60, an offset of -48 gives pitch 12 and is kept, while -49 gives 11 and is
// skipped.
constexpr int lowestStoredPitch = 12;

// Tags may come in any case, on which XmlElement::hasTagName() asserts.
bool hasTag(const juce::XmlElement& xml, juce::StringRef tag)
{
    return xml.getTagName().equalsIgnoreCase(tag);
}

// Direct children only, in document order. The pointers belong to the parent and are good only as
// long as it is.
std::vector<const juce::XmlElement*> childrenOf(const juce::XmlElement& parent, juce::StringRef tag)
{
    std::vector<const juce::XmlElement*> children;

    for (const auto* child : parent.getChildIterator())
        if (hasTag(*child, tag))
            children.push_back(child);

    return children;
}

// Pitches are worked out in 64 bits because a damaged file may hold any integer.
juce::int64 pitchOfOffset(juce::int64 offset)
{
    return middleC + offset;
}

bool isStoredPitch(juce::int64 pitch)
{
    return pitch >= lowestStoredPitch && pitch <= highestMidiPitch;
}

// Applies no range test, unlike makeChordElement(): each offset becomes a note, and an empty list
// a chord without notes.
void addChordOfOffsets(juce::XmlElement& xml, const std::vector<int>& offsets)
{
    auto* chord = xml.createNewChildElement(Tag::chord);

    for (const auto offset : offsets)
        chord->createNewChildElement(Tag::note)->setAttribute(Attribute::midi, juce::String(pitchOfOffset(offset)));
}

bool isWellFormedNote(const juce::XmlElement* note)
{
    const auto text = note->getStringAttribute(Attribute::midi).trim();
    const auto pitch = text.getIntValue();
    // Turning the number back into text catches what getIntValue() lets through: "60x" and "060"
    // both read as 60 but differ from "60", and an empty text reads as 0 but differs from "0".
    // Spaces around the number are allowed.
    return pitch >= 0 && pitch <= highestMidiPitch && text == juce::String(pitch);
}

bool isWellFormedChord(const juce::XmlElement* chord)
{
    const auto notes = childrenOf(*chord, Tag::note);
    // The test for emptiness is needed because all_of() is true for an empty list.
    return !notes.empty() && std::ranges::all_of(notes, isWellFormedNote);
}
} // namespace

bool hasFileExtension(std::string_view path)
{
    constexpr std::string_view extension = fileExtension;
    // Changes ASCII letters only, whatever the locale; other bytes have to match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The size is tested first, as the subtraction would wrap around for a path shorter than the
    // extension.
    return path.size() >= extension.size()
           && std::ranges::equal(path.substr(path.size() - extension.size()), extension, {}, lower, lower);
}

std::unique_ptr<juce::XmlElement> create(const juce::Uuid& uuid)
{
    auto xml = std::make_unique<juce::XmlElement>(Tag::chordSet);
    xml->setAttribute(Attribute::version, writtenVersion);
    setUuid(*xml, uuid);
    return xml;
}

bool isCurrent(const juce::XmlElement& xml)
{
    const auto version = xml.getStringAttribute(Attribute::version);
    return hasTag(xml, Tag::chordSet) && (version == writtenVersion || version == newestReadableVersion);
}

bool isLegacy(const juce::XmlElement& xml)
{
    // An unknown version alone does not make a document legacy: it must also have the old voicings
    // element.
    return hasTag(xml, Tag::chordSet) && !isCurrent(xml) && !childrenOf(xml, Tag::legacyVoicings).empty();
}

std::unique_ptr<juce::XmlElement> convertLegacyChordSetXml(const juce::XmlElement& legacy)
{
    // A default-made Uuid is random, so converting the same document twice gives two different
    // sets. The name is not carried over; a caller that wants it can use setName().
    auto xml = create(juce::Uuid());

    for (const auto* voicings : childrenOf(legacy, Tag::legacyVoicings))
        for (const auto* intervals : childrenOf(*voicings, Tag::legacyIntervals))
            addChordOfOffsets(*xml, ChordTypeData::readIntervalsXml(*intervals));

    return xml;
}

juce::String getName(const juce::XmlElement& xml)
{
    return xml.getStringAttribute(Attribute::name);
}

void setName(juce::XmlElement& xml, const juce::String& name)
{
    xml.setAttribute(Attribute::name, name);
}

juce::String getUuidText(const juce::XmlElement& xml)
{
    // Given as text, so that a missing uuid shows as an empty string.
    return xml.getStringAttribute(Attribute::uuid);
}

void setUuid(juce::XmlElement& xml, const juce::Uuid& uuid)
{
    xml.setAttribute(Attribute::uuid, uuid.toDashedString());
}

namespace
{
/** Null for a voicing of which no note can be stored. */
std::unique_ptr<juce::XmlElement> makeChordElement(const Voicing& voicing)
{
    // Shared rather than made anew for each element and note.
    static const juce::String chordTag { Tag::chord }, noteTag { Tag::note };
    static const juce::Identifier midi { Attribute::midi };

    const auto& offsets = voicing.getPitches();
    auto chord = std::make_unique<juce::XmlElement>(chordTag);

    // Each put in at the front, from the last: an element added at the end walks every element before it.
    for (auto offset = offsets.rbegin(); offset != offsets.rend(); ++offset)
        if (const auto pitch = pitchOfOffset(*offset); isStoredPitch(pitch))
        {
            auto note = std::make_unique<juce::XmlElement>(noteTag);
            note->setAttribute(midi, juce::String(pitch));
            // The parent takes ownership of the element, hence the release().
            chord->prependChildElement(note.release());
        }

    // The move is spelt out because a conditional expression does not move a local by itself.
    return chord->getFirstChildElement() != nullptr ? std::move(chord) : nullptr;
}
} // namespace

void addChord(juce::XmlElement& xml, const Voicing& voicing)
{
    if (auto chord = makeChordElement(voicing))
        xml.addChildElement(chord.release());
}

void addChords(juce::XmlElement& xml, const std::vector<VoicingPtr>& voicings)
{
    // Goes from last to first and prepends, so the chords end up in the order of the voicings,
    // ahead of any children already there. Null voicings and those without a storable note leave
    // no element, so there may be fewer chords than voicings.
    for (auto voicing = voicings.rbegin(); voicing != voicings.rend(); ++voicing)
        if (*voicing != nullptr)
            if (auto chord = makeChordElement(**voicing))
                xml.prependChildElement(chord.release());
}

std::vector<VoicingPtr> readChords(const juce::XmlElement& xml)
{
    std::vector<VoicingPtr> voicings;

    for (const auto* chord : childrenOf(xml, Tag::chord))
    {
        std::vector<int> offsets;

        for (const auto* note : childrenOf(*chord, Tag::note))
            if (const auto pitch = note->getIntAttribute(Attribute::midi); isStoredPitch(pitch))
                offsets.push_back(pitch - middleC);

        // Skipping a chord moves the later ones up, so a voicing's position may differ from that
        // of its element.
        if (!offsets.empty())
            voicings.push_back(std::make_shared<Voicing>(std::move(offsets), Voicing::Source::user));
    }

    return voicings;
}

bool hasWellFormedChords(const juce::XmlElement& xml)
{
    const auto chords = childrenOf(xml, Tag::chord);
    // One bad note refuses the whole document, where readChords() would merely pass over a pitch
    // out of range.
    return !chords.empty() && std::ranges::all_of(chords, isWellFormedChord);
}

juce::Result write(const juce::XmlElement& xml, const juce::File& file)
{
    // Failure is reported only through the result, which the caller has to look at.
    return Platform::replaceFileWithText(file, xml.toString());
}
} // namespace Orvanta::Core::Data::ChordSetXml
