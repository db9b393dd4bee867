/*
 * Builds small songs for tests and turns what they play into lists of notes that can be compared.
 * A new document starts with one arrangement and its master track, which the builder's methods
 * look up afresh on each call. Clips are created in the arrangement, then given their notes if
 * they have any, and attached to a track last. Rendering goes the other way: a track fills a MIDI
 * sequence, whose note-ons become sorted notes.
 */
#include "support/TestDocument.h"

namespace Orvanta::Testing
{
using namespace Core::Sequencer;

std::ostream& operator<<(std::ostream& stream, const PlayedNote& note)
{
    return stream << "key " << note.key << " at " << note.start << " for " << note.length << " velocity "
                  << note.velocity;
}

PlayedNotes toPlayedNotes(const juce::MidiMessageSequence& midi)
{
    return toPlayedNotes({ midi.begin(), midi.end() });
}

// The length comes from the note-off that the sequence has already matched to each note-on. A
// note-on without a match is kept and gets `openEndedLength` in place of a measured one.
PlayedNotes toPlayedNotes(std::span<const juce::MidiMessageSequence::MidiEventHolder* const> events)
{
    PlayedNotes notes;

    for (const auto* event : events)
    {
        if (!event->message.isNoteOn())
            continue;

        const auto start = event->message.getTimeStamp();
        const auto* off = event->noteOffObject;
        const auto length = off != nullptr ? off->message.getTimeStamp() - start : openEndedLength;
        notes.push_back({ start, event->message.getNoteNumber(), length, event->message.getVelocity() });
    }

    // Sorting makes two lists comparable even when notes that start together came in a different
    // order.
    std::ranges::sort(notes);
    return notes;
}

PlayedNotes render(const Track& track, double from, double length)
{
    juce::MidiMessageSequence midi;
    track.renderToMidiSequence(midi, Track::ownVelocities, from, length);
    return toPlayedNotes(midi);
}

Keys keysAt(const PlayedNotes& notes, double time)
{
    Keys keys;

    // The end is exclusive: a note at 1 for 2 counts at times 1 and 2.5 but not at 3, so of two
    // notes back to back only the later one is found at the seam.
    for (const auto& note : notes)
        if (note.start <= time && time < note.start + note.length)
            keys.push_back(static_cast<std::uint8_t>(note.key));

    // Sorted by pitch instead of by start time; a key that two notes hold at once appears twice.
    std::ranges::sort(keys);
    return keys;
}

// OwnedProject comes first among the bases because the builder is handed the project that it owns.
TestDocument::TestDocument(const Core::Data::ExpressionSets* expressions)
    : OwnedProject(expressions), DocumentBuilder(ownProject)
{
    const auto main = project.createArrangement({ .name = "Main", .identifier = "main" }, ActionContext::unrecorded());
    main->createTrack({ .isMaster = true, .name = "Chords" }, ActionContext::unrecorded());
}

void TestDocument::restore(const SerializedData& saved)
{
    // The history goes before the content is replaced, so no earlier step is left to be undone on
    // the restored song.
    undoManager.clearUndoHistory();
    runStep(project.deserialize(saved));
}

Arrangement& DocumentBuilder::arrangement() const
{
    // This is the first arrangement in the container's order, and there must be at least one,
    // since begin() is dereferenced unchecked.
    return *project.getArrangements().begin()->second;
}

Track& DocumentBuilder::master() const
{
    return *arrangement().getMasterTrack();
}

NoteSequence& DocumentBuilder::sequence(Uid clipUid) const
{
    return *arrangement().getClips().at(clipUid)->getNoteSequence();
}

Track& DocumentBuilder::addTrack(const Track::Config& config)
{
    return *arrangement().getTrack(arrangement().createTrack(config, ActionContext::userEdit()));
}

Uid DocumentBuilder::addChord(const Keys& keys, double start, double length)
{
    constexpr auto isChord = true;

    // The transaction spans creating, filling and attaching the clip, so that the three edits
    // belong to one undo step.
    const UndoManager::ScopedTransaction transaction(undoManager, "Add chord");
    const auto uid = arrangement().createClip("Chord", isChord, ActionContext::userEdit());
    // The clip must already be in the arrangement here, because its note sequence is looked up
    // there by uid.
    sequence(uid).setChord(keys, ActionContext::userEdit());
    master().attachClip(uid, start, length, ActionContext::userEdit());
    return uid;
}

std::vector<Uid> DocumentBuilder::addChords(const std::vector<Keys>& chords, double lengthOfEach)
{
    std::vector<Uid> uids;

    // The end is read again for each chord, after the one before was attached, so they follow
    // without gaps: on a master that ends at 8, two chords of length 4 start at 8 and 12.
    for (const auto& keys : chords)
        uids.push_back(addChord(keys, master().getEndTime(), lengthOfEach));

    return uids;
}

// Unlike a phrase, the clip is created without the detached option and gets no notes here.
Uid DocumentBuilder::addFollower(Track& track, double start, double length)
{
    const UndoManager::ScopedTransaction transaction(undoManager, "Add follower");
    const auto uid =
        arrangement().createClip({ Clip::ContentType::noteSequence, "Follower" }, {}, ActionContext::userEdit());
    track.attachClip(uid, start, length, ActionContext::userEdit());
    return uid;
}

Uid DocumentBuilder::addPhrase(Track& track, double start, double length, const PlayedNotes& notes)
{
    constexpr auto edit = ActionContext::userEdit();

    const UndoManager::ScopedTransaction transaction(undoManager, "Add phrase");
    const auto uid =
        arrangement().createClip({ Clip::ContentType::noteSequence, "Phrase" }, { .detached = true }, edit);

    for (const auto& note : notes)
        sequence(uid).createNote(
            { static_cast<std::uint8_t>(note.key), static_cast<std::uint8_t>(note.velocity), note.start, note.length },
            edit);

    track.attachClip(uid, start, length, edit);
    return uid;
}

std::vector<PlayedNotes> DocumentBuilder::renderAll() const
{
    std::vector<PlayedNotes> played;

    // Each track adds an entry even if it plays nothing, so an entry's position depends on the
    // order of arrangements and tracks alone.
    for (const auto& [uid, each] : project.getArrangements())
        for (const auto& track : each->getTracks())
            played.push_back(render(*track));

    return played;
}
} // namespace Orvanta::Testing
