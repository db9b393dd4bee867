/*
 * Stores a sequence's notes by uid and turns edits into actions handed to perform. Most edits
 * first match the given selection against the stored notes, so stale or repeated entries drop out.
 * Chords whose chain has an active in-place modifier take separate chord-destructive actions when
 * notes are added, deleted or moved in key. addNoteSelection, removeNoteSelection and replaceNotes
 * alter the map itself and end in finishNoteChange, which brings the output up to date and tells
 * observers.
 */
#include "core/sequencer/clips/NoteSequence.h"

#include "core/sequencer/base/Ticks.h"
#include "core/sequencer/clips/actions/ChordDestructiveActions.h"
#include "core/sequencer/clips/actions/NoteActions.h"
#include "platform/FloatComparison.h"

#include <unordered_set>

namespace Orvanta::Core::Sequencer
{
namespace
{
constexpr auto createNoteName = "NoteSequence::createNote";
constexpr auto setLengthName = "NoteSequence::setLength";

bool liesWithin(const Note& note, double time)
{
    // Both edges are excluded, with a tolerance: for a note from 2 to 4, time 3 lies within, but
    // 2, 4 and times a rounding error away from them do not. Splitting therefore never leaves a
    // sliver.
    return time > note.start && time < note.getEnd() && !Platform::approximatelyEqual(time, note.start)
           && !Platform::approximatelyEqual(time, note.getEnd());
}
} // namespace

std::shared_ptr<Note> NoteSequence::getNote(Uid uid) const
{
    const auto found = notes.find(uid);
    return found != notes.end() ? found->second : nullptr;
}

NoteList NoteSequence::getNotes() const
{
    NoteList result;
    result.reserve(notes.size());
    for (const auto& [uid, note] : notes)
        result.push_back(note);

    return result;
}

NoteList NoteSequence::getSortedNotes() const
{
    auto sorted = getNotes();
    // Orders by key, then velocity; start time plays no part. Notes as (64, 50), (60, 90), (60,
    // 40) come out as (60, 40), (60, 90), (64, 50).
    std::ranges::stable_sort(sorted, {}, [](const auto& note) { return std::pair(note->key, note->velocity); });
    return sorted;
}

NoteList NoteSequence::getNotesOf(const TransformedNotes& selection) const
{
    NoteList sources;
    // Several transformed notes can stem from one source, and a source may be gone. findHeldNotes
    // removes the repeats and nulls: sources 3, 3 and 7, with 7 no longer held, give just note 3.
    for (const auto& note : selection)
        sources.push_back(getNote(note.sourceUid));

    return findHeldNotes(sources);
}

NoteList NoteSequence::findHeldNotes(const NoteList& selection) const
{
    NoteList held;
    std::unordered_set<Uid> seen;

    for (const auto& selected : selection)
        if (selected != nullptr && seen.insert(selected->getUid()).second)
            if (auto note = getNote(selected->getUid()))
                held.push_back(std::move(note));

    return held;
}

NoteList NoteSequence::findNotesOnKey(std::uint8_t key, double start, double end) const
{
    NoteList found;
    for (const auto& [uid, note] : notes)
        if (note->key == key && note->start < end && note->getEnd() > start)
            found.push_back(note);

    return found;
}

std::shared_ptr<Note> NoteSequence::makeNote(const NoteData& data)
{
    // The note is not yet part of the sequence; an action has to add it. Its uid is used up either
    // way.
    return std::make_shared<Note>(nextNoteUid++, TimeInterval(data.start, data.length), data.key, data.velocity);
}

std::shared_ptr<Note> NoteSequence::makeNote(const NoteData& data, Uid uid)
{
    nextNoteUid = std::max(nextNoteUid, uid);
    return makeNote(data);
}

std::weak_ptr<Note> NoteSequence::createNote(NoteData data, const ActionContext& context)
{
    // Chord notes are always open-ended, whatever length was asked for. In other sequences an
    // open-ended note is refused and an empty pointer returned.
    if (isChord())
        data.length = openEndedLength;
    else if (data.length == openEndedLength)
        return {};

    // In a detached clip the applied transforms adjust the data before the note is made, so what
    // gets stored is the adjusted note and not the values passed in.
    if (isDetached())
        for (const auto& transform : getAttachedTransformList())
            if (transform->shouldApply())
                transform->applyToNote(data);

    const auto note = makeNote(data);

    if (isChordDestructive())
        perform(std::make_unique<NoteSequenceChordDestructiveAddAction>(*this, NoteList { note }, context),
                "NoteSequence::NoteSequenceChordDestructiveAddAction");
    else
        perform(std::make_unique<NoteAddAction>(*this, NoteList { note }, context), createNoteName);

    return note;
}

NoteList NoteSequence::copySelection(const NoteList& selection, const ActionContext& context)
{
    NoteList copies;
    // Copies get new uids but keep key, velocity and timing, so they lie exactly over their
    // originals. Entries are read directly, so the selection must not contain null.
    for (const auto& note : selection)
        copies.push_back(makeNote({ note->key, note->velocity, note->start, note->length }));

    perform(std::make_unique<NoteAddAction>(*this, copies, context), "NoteSequence::copySelection");
    return copies;
}

void NoteSequence::deleteSelection(const NoteList& selection, const ActionContext& context)
{
    perform(std::make_unique<NoteRemoveAction>(*this, findHeldNotes(selection), context),
            "NoteSequence::deleteSelection");
}

void NoteSequence::deleteChordNotes(const TransformedNotes& selection, const ActionContext& context)
{
    if (isChordDestructive())
        perform(std::make_unique<NoteSequenceChordDestructiveDeleteAction>(*this, selection, context),
                "NoteSequence::NoteSequenceChordDestructiveDeleteAction");
    else
        deleteSelection(getNotesOf(selection), context);
}

void NoteSequence::changeDelta(const NoteList& selection, const NoteDelta& delta, const ActionContext& context)
{
    perform(std::make_unique<NoteChangeDeltaAction>(*this, findHeldNotes(selection), delta, context),
            "NoteSequence::changeDelta");
}

void NoteSequence::changeDelta(const TransformedNotes& selection, NoteDelta delta, const ActionContext& context)
{
    // Chord notes have no timing of their own to shift, so only key and velocity changes remain.
    if (isChord())
        delta.start = delta.length = 0.0;

    // A delta that leaves the key alone goes to the source notes even when the chord is
    // destructive.
    if (delta.key != 0 && isChordDestructive())
        perform(std::make_unique<NoteSequenceChordDestructiveDeltaAction>(*this, selection, delta.key, context),
                "NoteSequence::NoteSequenceChordDestructiveDeltaAction");
    else
        changeDelta(getNotesOf(selection), delta, context);
}

void NoteSequence::setVelocity(const NoteList& selection, std::uint8_t velocity, const ActionContext& context)
{
    perform(std::make_unique<NoteSetVelocityAction>(*this, findHeldNotes(selection), velocity, context),
            "NoteSequence::setVelocity");
}

Uid NoteSequence::splitNote(Uid uid, double time, const ActionContext& context)
{
    const auto note = getNote(uid);
    // noUid tells the caller that nothing was split.
    if (time < 0.0 || note == nullptr || !liesWithin(*note, time))
        return noUid;

    // Not through createNote, which would take a detached clip's modifiers out of this note a second time.
    const auto secondPart = makeNote({ note->key, note->velocity, time, note->getEnd() - time });

    perform(std::make_unique<NoteSetLengthAction>(*this, NoteList { note }, time - note->start, context),
            setLengthName);
    // Joins the transaction of the shortening, so one undo restores the whole note.
    perform(std::make_unique<NoteAddAction>(*this, NoteList { secondPart }, context.withoutNewTransaction()),
            createNoteName);
    return secondPart->getUid();
}

void NoteSequence::clearKeyRange(double start, double length, std::uint8_t key, const ActionContext& context)
{
    // Groups the splits and deletions below into one undo step.
    const UndoManager::ScopedTransaction transaction(getUndoManager(), "NoteSequence::clearKeyRange", context);
    const auto end = start + length;

    // A note running into the range keeps the part before it. Clearing 2 to 5 splits a note from 0
    // to 3 at 2, and the part from 2 to 3 is deleted.
    if (const auto acrossStart = findNotesOnKey(key, start, start); !acrossStart.empty())
        if (const auto secondPart = getNote(splitNote(acrossStart.back()->getUid(), start, context)))
            deleteSelection({ secondPart }, context);

    if (const auto acrossEnd = findNotesOnKey(key, end, end); !acrossEnd.empty())
    {
        // Here the first part goes and the new second part stays: clearing 2 to 5 splits a note
        // from 4 to 8 at 5 and deletes 4 to 5. The original uid belongs to the deleted part.
        splitNote(acrossEnd.back()->getUid(), end, context);
        deleteSelection({ acrossEnd.back() }, context);
    }

    // Comes after the splits, since the overlap test also matches a note that merely crosses an
    // edge and would remove all of it.
    if (const auto inside = findNotesOnKey(key, start, end); !inside.empty())
        deleteSelection(inside, context);
}

void NoteSequence::copyNotesFrom(const NoteSequence& source, double sourceStart, double destinationStart,
                                 std::optional<double> sourceEnd, std::optional<double> destinationEnd,
                                 const ActionContext& context)
{
    // Copying onto itself would cut up the very notes being read.
    if (&source == this)
        return;

    const UndoManager::ScopedTransaction transaction(getUndoManager(), "NoteSequence::copyNotesFrom", context);
    constexpr auto unbounded = std::numeric_limits<double>::infinity();

    // The sorting decides overlaps: of two source notes on one key, the louder is copied later and
    // clears the quieter one from its range.
    for (const auto& note : source.getSortedNotes())
    {
        const auto start = destinationStart - sourceStart + note->start;
        // Room is what is left before the nearer of the two ends. With sourceStart 4,
        // destinationStart 16, sourceEnd 8 and destinationEnd 19, a note at 6 lands on 18 and has
        // min(2, 1) = 1.
        const auto room =
            std::min(sourceEnd.value_or(unbounded) - note->start, destinationEnd.value_or(unbounded) - start);
        // A note that begins before sourceStart is left out entirely, even if it sounds into the
        // range.
        if (note->start < sourceStart || room <= 0.0)
            continue;

        const auto length = std::min(note->length, room);
        // Clearing must come first, or it would remove the note just created.
        clearKeyRange(start, length, note->key, context);
        createNote({ note->key, note->velocity, start, length }, context);
    }
}

void NoteSequence::addNotesFromMidi(const juce::MidiMessageSequence& midi, double offset)
{
    for (const auto* event : midi)
    {
        const auto& noteOn = event->message;
        // A note-on without a matched note-off has no length to work from and is skipped.
        if (!noteOn.isNoteOn() || event->noteOffObject == nullptr)
            continue;

        const auto key = static_cast<std::uint8_t>(noteOn.getNoteNumber());
        const auto length = event->noteOffObject->message.getTimeStamp() - noteOn.getTimeStamp();
        // The offset moves only the start, since the length is a difference of two timestamps.
        // Notes of zero length are dropped.
        if (length > 0.0)
            createNote({ key, noteOn.getVelocity(), noteOn.getTimeStamp() + offset, length },
                       ActionContext::userEdit());
    }
}

void NoteSequence::addNoteSelection(const ActionContext& context, const NoteList& selection)
{
    // A uid already in the map keeps its present note, because emplace does not overwrite.
    for (const auto& note : selection)
        notes.emplace(note->getUid(), note);

    finishNoteChange(context);
}

void NoteSequence::removeNoteSelection(const ActionContext& context, const NoteList& selection)
{
    for (const auto& note : selection)
        notes.erase(note->getUid());

    finishNoteChange(context);
}

void NoteSequence::replaceNotes(const ActionContext& context, const NoteList& newNotes)
{
    notes.clear();
    // Finishing once, after the new notes are in, means nobody is notified of the emptied
    // sequence.
    addNoteSelection(context, newNotes);
}

void NoteSequence::finishNoteChange(const ActionContext& context)
{
    // A chord's chain cannot wait to be read: running it is what tells observers about the new chords.
    if (context.reapplyTransforms && isChord())
        reapplyTransforms();
    else if (context.reapplyTransforms)
        markOutputStale();

    if (context.notify)
        notifyObservers(&Observer::onNoteSequenceChanged, *this);
}
} // namespace Orvanta::Core::Sequencer
