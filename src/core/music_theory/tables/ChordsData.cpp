/*
 * Builds every chord type on every root once and serves chords from that table or makes them on
 * request. The constructor draws on the note and type tables, so those are loaded first. Lookups
 * by name resolve root and type separately, while a search lets ChordTypeData parse the text and
 * then combines the roots and types it allows. Callers receive chords of their own, not the
 * entries of the table.
 */
#include "core/music_theory/tables/ChordsData.h"

#include "core/music_theory/TheoryNames.h"
#include "core/music_theory/tables/ChordTypeData.h"
#include "core/music_theory/tables/NotesData.h"

#include <algorithm>

namespace Orvanta::Core::MusicTheory
{
namespace
{
/** The type of two notes that an interval's name stands for, in any case; null for other text. */
ChordTypePtr makeIntervalType(const juce::String& name, const Note& root)
{
    // Runs from the unison to the octave inclusive. The two pitches start at the root's own: for a
    // root at 2 and the name for 7 semitones they are 2 and 9.
    for (int semitones = 0; semitones <= semitonesPerOctave; ++semitones)
    {
        if (const auto intervalName = TheoryNames::nameOfInterval(semitones); name.equalsIgnoreCase(intervalName))
        {
            const auto pitch = root.getPitch();
            return std::make_shared<ChordType>(intervalName, std::vector { pitch, pitch + semitones }, pitch);
        }
    }

    return nullptr;
}
} // namespace

const ChordsData* ChordsData::getInstance()
{
    static const ChordsData instance;
    return &instance;
}

ChordsData::ChordsData()
{
    const auto& types = ChordTypeData::getInstance()->getChordTypes();

    for (const auto& root : NotesData::getInstance()->getNotes())
    {
        auto& chords = chordsByRoot[pitchClassIndex(root->getPitch())];
        chords.reserve(types.size());

        for (const auto& type : types)
            chords.emplace_back(root, type);
    }

    // Comes last, when the chords of all roots are in place.
    indexShapes();
}

ChordPtr ChordsData::getChord(const juce::String& rootName, const juce::String& typeName) const
{
    const auto root = NotesData::getInstance()->getNote(rootName);

    if (root == nullptr)
        return nullptr;

    auto type = ChordTypeData::getInstance()->getChordType(typeName);

    // Interval names are tried only after the type table, so a chord type wins where both know the
    // name.
    if (type == nullptr)
        type = makeIntervalType(typeName, *root);

    return type != nullptr ? std::make_shared<Chord>(root, type) : nullptr;
}

ChordPtr ChordsData::getChord(const juce::String& fullName) const
{
    // Only the first blank splits, so "C# min 7" gives "C#" and "min 7". Without a blank the whole
    // text is taken as the root and the type name is empty.
    return getChord(fullName.upToFirstOccurrenceOf(" ", false, false),
                    fullName.fromFirstOccurrenceOf(" ", false, false));
}

ChordList ChordsData::getChordsWithRoot(const NotePtr& root) const
{
    ChordList chords;

    // The pitch serves as an array index, so a null root or a pitch outside the pitch classes
    // gives an empty list.
    if (root != nullptr && isPitchClass(root->getPitch()))
        for (const auto& chord : chordsByRoot[pitchClassIndex(root->getPitch())])
            chords.push_back(std::make_shared<Chord>(chord));

    return chords;
}

ChordPtr ChordsData::getRestChord() const
{
    return std::make_shared<Chord>(
        Chord::Fields { .root = NotesData::getInstance()->getRestNote(),
                        .type = ChordTypeData::getInstance()->getRestType(),
                        .voicing = std::make_shared<Voicing>(std::vector<int> {}, Voicing::Source::rest) });
}

ChordList ChordsData::searchChords(const juce::String& query, std::size_t maximumCount, int octave) const
{
    const auto* notes = NotesData::getInstance();
    const auto* typeTable = ChordTypeData::getInstance();
    const auto parsed = typeTable->parseChordName(query);

    // The parser returns a root without types only when nothing follows the root, so "C" means
    // every type on C.
    const auto isRootAlone = parsed.root.isNotEmpty() && parsed.types.empty();
    const auto& types = isRootAlone ? typeTable->getChordTypes() : parsed.types;
    ChordList found;

    for (const auto& root : notes->getNotes())
    {
        // Without a root in the query all roots pass, and the types found are listed root by root.
        if (parsed.root.isNotEmpty() && root != notes->getNote(parsed.root))
            continue;

        for (const auto& type : types)
        {
            found.push_back(std::make_shared<Chord>(root, type, octave));

            // The limit is not applied to a root alone, which gives the complete list. Otherwise
            // the search stops in mid-root: with 3 types and a limit of 5, the second root
            // contributes 2.
            if (!isRootAlone && found.size() >= maximumCount)
                return found;
        }
    }

    return found;
}
} // namespace Orvanta::Core::MusicTheory
