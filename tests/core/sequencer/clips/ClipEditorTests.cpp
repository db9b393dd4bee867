/*
 * Edits a chord clip through the clip editor and compares what the master track renders once the
 * edit is committed, cancelled, undone or redone. An edit opens with startEdit, the chord is then
 * changed without being recorded, and validateEdits or cancelEdits closes it. Committing turns the
 * whole edit into one undo step, while cancelling puts the chord back and adds none.
 */
#include "core/sequencer/clips/SequenceFixture.h"

namespace Orvanta::Testing
{
class ClipEditing : public SequenceFixture
{
protected:
    // The members are initialised first, and placing the chord there is itself recorded; clearing
    // the history lets a test count only its own steps.
    ClipEditing() { undoManager.clearUndoHistory(); }

    void editChordTo(const Keys& keys)
    {
        ASSERT_TRUE(editor.startEdit(clipId));
        // The change of the chord stays out of the history here, so that the one step comes from
        // validateEdits.
        const UndoManager::ScopedSuspend suspension(undoManager);
        sequence(clipId.clipUid).setChord(keys, userEdit);
    }

    void undoAll() { undo(undoManager.getUndoDescriptions().size()); }

    Keys heard() const { return keysAt(render(master()), bar); }

    ClipEditor& editor = project.getClipEditor();
    const ClipEditor::ClipId clipId { arrangement().getUid(), addChord(cMajor, bar, bar) };
};

TEST_F(ClipEditing, ACommittedEditIsOneUndoStep)
{
    editChordTo(gMajor);
    EXPECT_TRUE(editor.isEditedClip(*editor.getEditedClip()));

    EXPECT_EQ(editor.validateEdits(), clipId);
    EXPECT_EQ(heard(), gMajor);
    EXPECT_EQ(undoManager.getUndoDescriptions(), juce::StringArray { "ClipEditor::validateEdits" });

    undo();
    EXPECT_EQ(heard(), cMajor);
    redo();
    EXPECT_EQ(heard(), gMajor);
}

TEST_F(ClipEditing, ACancelledEditLeavesTheChordAsItWasAndNoHistory)
{
    editChordTo(gMajor);

    EXPECT_EQ(editor.cancelEdits().clipUid, master().getClipUidAt(bar));
    EXPECT_EQ(heard(), cMajor);
    EXPECT_FALSE(undoManager.canUndo());
    EXPECT_FALSE(editor.isActive());
}

TEST_F(ClipEditing, EarlierStepsStillUndoAndRedoAfterAnEdit)
{
    // With a modifier at work an edit replaces the notes and the modifiers; without one it changes a note in place.
    const struct
    {
        bool isCommitted;
        float octave;
        Keys before;
        Keys last;
    } cases[] {
        { true, 0.0f, { 60, 64 }, { 60, 63 } },
        { true, 1.0f, { 72, 76 }, { 72, 75 } },
        { false, 0.0f, { 60, 64 }, { 60, 64 } },
        { false, 1.0f, { 72, 76 }, { 72, 76 } },
    };

    const auto heardFirst = [this] { return keysAt(render(master()), 0.0); };

    for (const auto& [isCommitted, octave, before, last] : cases)
    {
        SCOPED_TRACE(testing::Message() << "committed " << isCommitted << ", octave " << octave);
        const auto uid = addChord({ 60, 64 }, 0.0, bar);
        turn(transformOf<Octaves>(uid), Octaves::Keys::octave, octave);

        ASSERT_TRUE(editor.startEdit({ clipId.arrangementUid, uid }));
        const TransformedNotes top { sequence(uid).getSortedTransformedChordNotes().back() };
        // Only the top note moves: 64 to 63 as entered, or 76 to 75 when the octave is at work.
        sequence(uid).changeDelta(top, { .key = -1 }, ActionContext::unrecorded());

        if (isCommitted)
        {
            editor.validateEdits();
            // Brings a committed edit back to the state a cancelled one is in, so the checks below
            // serve both.
            undo();
        }
        else
        {
            editor.cancelEdits();
        }

        EXPECT_EQ(heardFirst(), before);
        undoAll();
        // Placing the chord was recorded too, so undoing the rest empties the first bar, and the
        // redo has to rebuild the chord, its octave and a committed edit from nothing.
        ASSERT_EQ(heardFirst(), Keys {});

        redo(undoManager.getRedoDescriptions().size());
        EXPECT_EQ(heardFirst(), last);
        undoAll();
    }
}

TEST_F(ClipEditing, CancellingKeepsAGlobalTransformMadeMeanwhile)
{
    editChordTo(gMajor);
    const auto uid = project.createGlobalTransform<Octaves>(userEdit);
    turn(*project.getTransform(uid).lock(), Octaves::Keys::octave, 1.0f);

    editor.cancelEdits();
    EXPECT_EQ(heard(), (Keys { 72, 76, 79 }));
}

TEST_F(ClipEditing, GoesIdleWhenItsClipIsGone)
{
    EXPECT_FALSE(editor.startEdit({ clipId.arrangementUid, 99 }));

    editChordTo(gMajor);
    master().detachClip(clipId.clipUid, userEdit);
    EXPECT_EQ(editor.cancelEdits(), clipId);
    // A detached clip still exists, so the editor stays active; it goes idle once the clip is
    // deleted and the edit is closed.
    EXPECT_TRUE(editor.isActive());

    arrangement().deleteClip(clipId.clipUid, userEdit);
    EXPECT_EQ(editor.validateEdits(), ClipEditor::ClipId {});
    EXPECT_FALSE(editor.isActive());
}
} // namespace Orvanta::Testing
