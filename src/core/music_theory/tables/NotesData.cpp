/*
 * Loads the table of notes from JSON and answers lookups by pitch class, name and identifier. Each
 * complete entry becomes one shared Note, entered in a list and three indexes, so different
 * lookups lead to the same object and callers may compare notes by address. The rest note is made
 * in code and enters none of these.
 */
#include "core/music_theory/tables/NotesData.h"

#include "core/music_theory/tables/TableHelpers.h"

#include <TheoryResources.h>

namespace Orvanta::Core::MusicTheory
{
namespace
{
constexpr auto restNoteUuid = "cb717a24-bd0f-4c20-bbdd-aabf81e8be24";

/** Null for an entry that is incomplete. */
NotePtr readNote(const juce::var& entry)
{
    const auto uuid = TableHelpers::readUuid(entry);
    const auto& pitch = entry["pitch"];
    const auto& isAccidental = entry["isAccidental"];
    const auto& name = entry["name"];
    const auto& flatName = entry["flatName"];
    const auto& sharpName = entry["sharpName"];

    const auto hasNames = name.isString() && flatName.isString() && sharpName.isString();

    // The type of the pitch is tested before its range, so only real integers are converted. A
    // pitch written as 1.0 is parsed as a double, and its entry is refused.
    if (uuid.isNull() || !hasNames || !isAccidental.isBool() || !pitch.isInt() || !isPitchClass(pitch))
        return nullptr;

    return std::make_shared<Note>(Note::Definition { .uuid = uuid,
                                                     .pitch = pitch,
                                                     .isAccidental = isAccidental,
                                                     .name = name,
                                                     .flatName = flatName,
                                                     .sharpName = sharpName });
}
} // namespace

const NotesData* NotesData::getInstance()
{
    static const auto instance =
        TableHelpers::load<NotesData>(Resources::Theory::notes_json, Resources::Theory::notes_jsonSize);
    return &instance;
}

NotesData::NotesData(juce::InputStream& json)
    : restNote(std::make_shared<Note>(Note::Definition { .uuid = juce::Uuid(restNoteUuid) }))
{
    loadNotes(json);
}

void NotesData::loadNotes(juce::InputStream& json)
{
    const auto entries = juce::JSON::parse(json);

    for (const auto& entry : TableHelpers::elementsOf(entries))
    {
        const auto note = readNote(entry);

        if (note == nullptr)
            continue;

        notes.push_back(note);
        // A later entry with the same pitch replaces the earlier one here, yet both stay in the
        // list. A pitch class without an entry leaves a null slot, which getNoteOfPitch() hands
        // out as it is.
        notesByPitch[pitchClassIndex(note->getPitch())] = note;
        notesByUuid[note->getUuid()] = note;

        for (const auto& name : { note->getName(), note->getFlatName(), note->getSharpName() })
            notesByName[name] = note;
    }
}

NotePtr NotesData::getNote(int pitchClass) const
{
    return isPitchClass(pitchClass) ? getNoteOfPitch(pitchClass) : nullptr;
}

NotePtr NotesData::getNote(const juce::String& name) const
{
    return TableHelpers::findOrEmpty(notesByName, name);
}

NotePtr NotesData::getNote(const juce::Uuid& uuid) const
{
    return TableHelpers::findOrEmpty(notesByUuid, uuid);
}

NoteList NotesData::getNotesOfPitches(const std::vector<int>& pitches, Repeats repeats) const
{
    NoteList result;
    result.reserve(pitches.size());
    PitchClassSet seen;

    // Repeats are judged by pitch class, not by pitch: 60, 64, 72 give C, E when they are skipped
    // and C, E, C when they are kept.
    for (const auto pitch : pitches)
    {
        if (repeats == Repeats::keep || !seen[pitchClassIndex(pitch)])
            result.push_back(getNoteOfPitch(pitch));

        seen.set(pitchClassIndex(pitch));
    }

    return result;
}

int NotesData::indexOfLetter(const juce::String& spelledNote)
{
    // Only the beginning counts, and so does case: "Db" gives 1, while "db" and an empty text give
    // -1.
    for (std::size_t i = 0; i < letters.size(); ++i)
        if (spelledNote.startsWith(letters[i]))
            return static_cast<int>(i);

    return -1;
}
} // namespace Orvanta::Core::MusicTheory
