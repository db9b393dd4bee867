#include "support/TestDocument.h"

#include <gmock/gmock.h>

namespace Orvanta::Testing
{
using namespace Core::Sequencer;

namespace
{
struct ClipClipboardTest : ::testing::Test, TestDocument
{
    bool copy(std::initializer_list<Uid> uids)
    {
        std::set<std::shared_ptr<Clip>> clips;

        for (const auto uid : uids)
            clips.insert(arrangement().getClip(uid));

        return clipboard.copy(clips);
    }

    ClipClipboard& clipboard = project.getClipboard();
    Track& track = addTrack();
    const Uid chord = addChord(cMajor, bar, bar);
    const Uid phrase = addPhrase(track, bar + beat, beat, { { 0.0, 84, beat } });
};
} // namespace

TEST_F(ClipClipboardTest, PastesEachClipOntoItsOwnTrackAsItWasWhenCopied)
{
    ASSERT_TRUE(copy({ chord, phrase }));
    sequence(chord).setChord(gMajor, {});

    EXPECT_TRUE(clipboard.paste(track, -bar, {}));
    EXPECT_TRUE(clipboard.paste(track, bar + 2 * beat, {}));

    const auto chords = render(master());
    EXPECT_EQ(keysAt(chords, 0.0), cMajor);
    EXPECT_EQ(keysAt(chords, bar), gMajor);
    EXPECT_EQ(keysAt(chords, bar + 2 * beat), cMajor);
    EXPECT_EQ(render(track),
              (PlayedNotes { { beat, 84, beat }, { bar + beat, 84, beat }, { bar + 3 * beat, 84, beat } }));
    EXPECT_EQ(undoManager.getUndoDescription(), "Paste Clips");
}

TEST_F(ClipClipboardTest, CopyingLeavesTheHistoryAlone)
{
    sequence(chord).setVelocity(sequence(chord).getSortedNotes(), 50, {});
    undoManager.undo();
    undoManager.undo();
    const auto steps = undoManager.getUndoDescriptions();

    ASSERT_TRUE(copy({ chord }));
    EXPECT_EQ(undoManager.getUndoDescriptions(), steps);
    EXPECT_EQ(undoManager.getRedoDescriptions().size(), 2);
}

TEST_F(ClipClipboardTest, OnlyMasterClipsGoToAnotherArrangementAndOnlyToItsMasterTrack)
{
    const auto other = project.createArrangement({}, {});
    const auto plainUid = other->createTrack({}, {});
    const auto masterUid = other->createTrack({ .isMaster = true }, {});
    other->deleteTrack(plainUid, {});
    auto& otherMaster = *other->getMasterTrack();

    copy({ chord, phrase });
    EXPECT_FALSE(clipboard.paste(otherMaster, 0.0, {}));

    copy({ chord });
    EXPECT_FALSE(clipboard.canPaste(other->getUid(), other->createTrack({}, {})));
    EXPECT_TRUE(clipboard.canPaste(other->getUid(), masterUid));
    EXPECT_TRUE(clipboard.paste(otherMaster, 0.0, {}));
    EXPECT_EQ(keysAt(render(otherMaster), 0.0), cMajor);
}

TEST_F(ClipClipboardTest, EmptiesOnAnUnusableSelectionAndWhenItsArrangementGoes)
{
    const auto canPaste = [&] { return clipboard.canPaste(arrangement().getUid(), master().getUid()); };
    const auto other = project.createArrangement({}, {});
    const auto otherMaster = other->getTrack(other->createTrack({ .isMaster = true }, {}));
    const auto foreign = other->getClip(other->createClip("Chord", true, {}));

    ASSERT_TRUE(copy({ chord }));
    EXPECT_FALSE(clipboard.copy({ foreign }));
    EXPECT_FALSE(canPaste());

    otherMaster->attachClip(foreign->getUid(), 0.0, bar, {});
    EXPECT_FALSE(clipboard.copy({ foreign, arrangement().getClip(chord) }));
    ASSERT_TRUE(clipboard.copy({ foreign }));
    EXPECT_TRUE(canPaste());

    while (project.getArrangement(other->getUid()) != nullptr)
        undoManager.undo();

    EXPECT_FALSE(canPaste());
}
} // namespace Orvanta::Testing
