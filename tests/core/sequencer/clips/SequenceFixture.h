/*
 * Gives sequencer tests a document with an unplaced phrase and an unplaced chord, and helpers that
 * edit them as a user would and read back what they play. IdleTransform fills a place in a chain
 * under a chosen type, and SequenceLog turns an observer's calls into short strings in the order
 * they arrive. A test typically makes an edit, compares sorted notes, keys or events with what it
 * expects, and walks the history with undo and redo.
 */
#pragma once

#include "core/sequencer/transforms/modifiers/Octaves.h"
#include "core/sequencer/transforms/modifiers/Semitones.h"
#include "core/sequencer/transforms/modifiers/Velocity.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

namespace Orvanta::Testing
{
using namespace Core::Sequencer;
using Transforms::Modifiers::Octaves;
using Transforms::Modifiers::Semitones;
using Transforms::Modifiers::Velocity;

inline constexpr auto userEdit = ActionContext::userEdit();

/** Stands in a chain as any type, and leaves the notes alone. */
class IdleTransform : public Transform
{
public:
    IdleTransform(Uid uid, Project& owner, UndoManager& undoManager, bool serialize, TransformType typeToReport)
        : Transform(uid, owner, undoManager, serialize), type(typeToReport)
    {
    }

    TransformType getTypeIndex() const override { return type; }
    bool apply(TransformedNotes&) override { return true; }
    double getResolution() const override { return resolution; }

    // Public and writable, so that a test can change it after the transform is made; getResolution
    // reads it anew on each call.
    double resolution = noResolution;

private:
    const TransformType type;
};

/** Writes down what a sequence announces. */
class SequenceLog final : public NoteSequence::Observer
{
public:
    using Events = std::vector<std::string>;

    explicit SequenceLog(NoteSequence& sequence) : registration(*this, sequence) {}

    /** The events since the last call. */
    Events take() { return std::exchange(events, {}); }

    void onNoteSequenceChanged(NoteSequence&) override { events.emplace_back("changed"); }
    void onTransformsReapplied(NoteSequence&) override { events.emplace_back("reapplied"); }
    void onTransformListChanged(NoteSequence&) override { events.emplace_back("list"); }
    void onChordChanged(NoteSequence&) override { events.emplace_back("chord"); }
    void onSlaveChordChanged(NoteSequence&) override { events.emplace_back("slave"); }
    void onTransformedChordChanged(NoteSequence&) override { events.emplace_back("transformed"); }

private:
    // Declared before the registration, so that it exists before a first call can arrive and
    // outlives the registration on destruction.
    Events events;
    ScopedObserver<SequenceLog, NoteSequence> registration;
};

/** A document with a phrase and a chord that lie on no track, so that their chains start out empty. */
class SequenceFixture : public testing::Test, public TestDocument
{
protected:
    // The member initialisers below have already created both clips as user edits. Clearing the
    // history stops a test's undo from reaching them and makes canUndo start out false.
    SequenceFixture() { undoManager.clearUndoHistory(); }

    std::shared_ptr<Note> addNote(std::uint8_t key, double start, double length)
    {
        return phrase.createNote({ key, 110, start, length }, userEdit).lock();
    }

    static PlayedNotes played(const NoteSequence& source)
    {
        PlayedNotes notes;
        for (const auto& note : source.getTransformedNotes())
            notes.push_back({ note.start, note.key, note.length, note.velocity });

        // Sorted, so that comparisons do not depend on the order in which the chain leaves its
        // notes.
        std::ranges::sort(notes);
        return notes;
    }

    static Keys keysOf(const TransformedNotes& notes)
    {
        Keys keys;
        for (const auto& note : notes)
            keys.push_back(note.key);

        std::ranges::sort(keys);
        return keys;
    }

    /** Sets a parameter as a click on its control would. */
    static void turn(const Transform& transform, const char* id, float value)
    {
        transform.getAttachment(id)->setValueAsCompleteGesture(value);
    }

    // Zero steps do nothing. A failed assertion ends this helper but not the test that called it.
    void undo(int steps = 1)
    {
        while (steps-- > 0)
            ASSERT_TRUE(undoManager.undo());
    }

    void redo(int steps = 1)
    {
        while (steps-- > 0)
            ASSERT_TRUE(undoManager.redo());
    }

    // Members are initialised in the order declared, so the uids must stay above the references
    // that are looked up with them.
    const Uid phraseUid = arrangement().createClip({ Clip::ContentType::noteSequence }, {}, userEdit);
    const Uid chordUid = arrangement().createClip({ Clip::ContentType::noteSequence }, { .isChord = true }, userEdit);
    NoteSequence& phrase = sequence(phraseUid);
    NoteSequence& chord = sequence(chordUid);
};
} // namespace Orvanta::Testing
