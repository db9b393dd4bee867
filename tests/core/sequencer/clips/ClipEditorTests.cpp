#include "core/sequencer/clips/SequenceFixture.h"

namespace Orvanta::Testing
{
class ClipEditing : public SequenceFixture
{
protected:
    ClipEditing() { undoManager.clearUndoHistory(); }

    void editChordTo(const Keys& keys)
    {
        ASSERT_TRUE(editor.startEdit(clipId));
        const UndoManager::ScopedSuspend suspension(undoManager);
        sequence(clipId.clipUid).setChord(keys, userEdit);
    }

    Keys heard() const { return keysAt(render(master()), bar); }

    ClipEditor& editor = project.getClipEditor();
    const ClipEditor::ClipId clipId { arrangement().getUid(), addChord(cMajor, bar, bar) };
};

TEST_F(ClipEditing, ACommittedEditIsOneUndoStep)
{
    editChordTo(gMajor);
    const auto backupUid = editor.getBackupClip()->getUid();
    EXPECT_TRUE(editor.holdsClip(clipId.arrangementUid, backupUid));
    EXPECT_FALSE(editor.isEditedClip(*editor.getBackupClip()));
    EXPECT_TRUE(editor.isEditedClip(*editor.getEditedClip()));

    EXPECT_EQ(editor.validateEdits(), clipId);
    EXPECT_EQ(heard(), gMajor);
    EXPECT_EQ(arrangement().getClip(backupUid), nullptr);
    EXPECT_EQ(undoManager.getUndoDescriptions(), juce::StringArray { "ClipEditor::validateEdits" });

    undo();
    EXPECT_EQ(heard(), cMajor);
    redo();
    EXPECT_EQ(heard(), gMajor);
}

TEST_F(ClipEditing, ACancelledEditLeavesTheBackupAndNoHistory)
{
    editChordTo(gMajor);

    EXPECT_EQ(editor.cancelEdits().clipUid, master().getClipUidAt(bar));
    EXPECT_EQ(heard(), cMajor);
    EXPECT_EQ(arrangement().getClip(clipId.clipUid), nullptr);
    EXPECT_FALSE(undoManager.canUndo());
    EXPECT_FALSE(editor.isActive());
}

TEST_F(ClipEditing, EarlierStepsOutliveTheClipThatACancelDeletes)
{
    sequence(clipId.clipUid).setChord(aMinor, userEdit);
    turn(transformOf<Velocity>(clipId.clipUid), Velocity::Keys::scale, 0.5f);
    editChordTo(gMajor);
    editor.cancelEdits();

    undo(2);
    redo(2);
    EXPECT_EQ(heard(), aMinor);
}

TEST_F(ClipEditing, GoesIdleWhenItsClipIsGone)
{
    EXPECT_FALSE(editor.startEdit({ clipId.arrangementUid, 99 }));

    editChordTo(gMajor);
    master().detachClip(clipId.clipUid, userEdit);
    EXPECT_EQ(editor.cancelEdits(), clipId);
    EXPECT_TRUE(editor.isActive());

    arrangement().deleteClip(clipId.clipUid, userEdit);
    EXPECT_EQ(editor.validateEdits(), ClipEditor::ClipId {});
    EXPECT_FALSE(editor.isActive());
}
} // namespace Orvanta::Testing
