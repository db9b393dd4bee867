/*
 * Checks how scenes give way to each other when they are created, split, moved, copied or deleted,
 * and what becomes of the chords beneath them. Scenes and chords are compared apart, both in bars,
 * because an edit may change one and leave the other.
 */
#include "support/TestDocument.h"

#include <gmock/gmock.h>

namespace Orvanta::Testing
{
using namespace Core::Sequencer;

using ::testing::ElementsAre;

namespace
{
/** An intro of C and G, and a verse of A minor. Each chord lasts a bar. */
struct SceneTest : ::testing::Test, TestDocument
{
    // Runs after the members below are initialised, so an undo in a test cannot reach the chords
    // and scenes of the fixture.
    SceneTest() { undoManager.clearUndoHistory(); }

    /** Such as "Intro 0-2", in bars. */
    std::vector<std::string> scenes() const
    {
        std::vector<std::string> lines;

        for (const auto uid : arrangement().getSceneUidsInInterval(0.0, 100 * bar))
        {
            const auto scene = arrangement().getScene(uid);
            lines.push_back((scene->getName() + " " + juce::String(juce::roundToInt(scene->getStart() / bar)) + "-"
                             + juce::String(juce::roundToInt(scene->getEnd() / bar)))
                                .toStdString());
        }

        return lines;
    }

    // Samples the keys at the start of each bar. A silent bar gives an empty entry, but silence
    // after the last clip gives none.
    std::vector<Keys> chordsByBar() const
    {
        std::vector<Keys> played;

        for (auto time = 0.0; time < master().getEndTime(); time += bar)
            played.push_back(keysAt(render(master()), time));

        return played;
    }

    const std::vector<Uid> chords = addChords({ cMajor, gMajor, aMinor });
    const Uid intro = arrangement().createScene(0.0, 2 * bar, "Intro", {});
    const Uid verse = arrangement().createScene(2 * bar, bar, "Verse", {});
    const Keys silence;
};
} // namespace

TEST_F(SceneTest, ANewSceneMakesRoomAndTakesANumberThatUndoDoesNotReturn)
{
    // The new scene covers bars 1 to 4, so the intro is cut to one bar and the verse disappears,
    // while the chords stay.
    arrangement().createSceneNamed(bar, 3 * bar, {}, {});
    EXPECT_THAT(scenes(), ElementsAre("Intro 0-1", "Scene 1 1-4"));
    EXPECT_THAT(chordsByBar(), ElementsAre(cMajor, gMajor, aMinor));

    undoManager.undo();
    arrangement().createSceneNamed(3 * bar, bar, {}, {});
    EXPECT_THAT(scenes(), ElementsAre("Intro 0-2", "Verse 2-3", "Scene 2 3-4"));
}

TEST_F(SceneTest, SplitsOnlyInsideAScene)
{
    // The bar lines at 0, 2 and 3 are edges of scenes, and the first time lies before them all.
    for (const auto time : { -bar, 0.0, 2 * bar, 3 * bar })
        EXPECT_EQ(arrangement().splitSceneAt(time, {}, {}), noUid) << time;

    // Bar 1 is inside the intro, but naming the intro in the second argument exempts it.
    EXPECT_EQ(arrangement().splitSceneAt(bar, { intro }, {}), noUid);
    EXPECT_FALSE(undoManager.canUndo());

    arrangement().splitSceneAt(bar, {}, ActionContext::unrecorded());
    EXPECT_THAT(scenes(), ElementsAre("Intro 0-1", "Intro 1-2", "Verse 2-3"));
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(SceneTest, IsDeletedWithOrWithoutItsClips)
{
    arrangement().deleteScene(verse, Arrangement::SceneContent::keep, {});
    arrangement().deleteScene(intro, Arrangement::SceneContent::remove, {});

    EXPECT_TRUE(scenes().empty());
    EXPECT_THAT(chordsByBar(), ElementsAre(silence, silence, aMinor));
}

TEST_F(SceneTest, MovesWithItsClipsOverWhatIsThere)
{
    // The intro lands on bars 1 and 2, where it replaces the verse and its A minor.
    arrangement().moveSceneAndContent(intro, bar, {});

    EXPECT_THAT(scenes(), ElementsAre("Intro 1-3"));
    EXPECT_THAT(chordsByBar(), ElementsAre(silence, cMajor, gMajor));
}

TEST_F(SceneTest, ADuplicateOverwritesItsTargetEvenWhereThatIsTheSource)
{
    EXPECT_EQ(arrangement().duplicateScene(intro, 0.0, {}), noUid);

    // Without a target the copy goes right behind its source, here over the verse.
    arrangement().duplicateScene(intro, std::nullopt, {});
    EXPECT_THAT(scenes(), ElementsAre("Intro 0-2", "Intro Copy 1 2-4"));
    EXPECT_THAT(chordsByBar(), ElementsAre(cMajor, gMajor, cMajor, gMajor));

    undoManager.undo();
    // The copy starts in the middle of its source. The source shrinks to bar 0, yet the copy still
    // holds both chords.
    const auto copy = arrangement().duplicateScene(intro, bar, {});
    EXPECT_THAT(scenes(), ElementsAre("Intro 0-1", "Intro Copy 1 1-3"));
    EXPECT_THAT(chordsByBar(), ElementsAre(cMajor, cMajor, gMajor));

    // Now the source is at bars 1 to 3. Its copy takes bars 0 and 1, which leaves the source only
    // bar 2 and its G.
    arrangement().duplicateScene(copy, 0.0, {});
    EXPECT_THAT(scenes(), ElementsAre("Intro Copy 2 0-2", "Intro Copy 1 2-3"));
    EXPECT_THAT(chordsByBar(), ElementsAre(cMajor, gMajor, gMajor));
}

TEST_F(SceneTest, AnInsertedCopyPushesEverythingLater)
{
    // Bar 1 is inside the intro, which is split there so that its second half can move.
    arrangement().insertScene(verse, bar, {});

    EXPECT_THAT(scenes(), ElementsAre("Intro 0-1", "Verse Copy 1 1-2", "Intro 2-3", "Verse 3-4"));
    EXPECT_THAT(chordsByBar(), ElementsAre(cMajor, aMinor, gMajor, aMinor));
}

TEST_F(SceneTest, NamesCopiesWithTheNextFreeNumber)
{
    arrangement().setSceneName(verse, "Intro Copy 2", {});

    // A trailing number is counted on from: after 1 comes 2, which the verse has taken, so 3
    // follows. A suffix such as "x" or "01" does not count as a number and stays part of the name.
    const std::pair<const char*, const char*> cases[] {
        { "Intro", "Intro Copy 1" },
        { "Intro Copy 1", "Intro Copy 3" },
        { "Intro Copy x", "Intro Copy x Copy 1" },
        { "Intro Copy 01", "Intro Copy 01 Copy 1" },
        { "7", "7 Copy 1" },
    };

    for (const auto& [name, copyName] : cases)
        EXPECT_EQ(arrangement().makeSceneCopyName(name), juce::String(copyName));
}

TEST_F(SceneTest, AClipBelongsToASceneOnlyWhenItLiesWhollyInside)
{
    EXPECT_EQ(arrangement().getSceneUidOfClip(chords[1]), intro);

    master().setClipLength(chords[1], bar + 1.0, {});
    EXPECT_EQ(arrangement().getSceneUidOfClip(chords[1]), std::nullopt);
}

TEST_F(SceneTest, SavesItsLengthUnderTheKeyOfItsEnd)
{
    // A bar is 3840, so the verse starts at 7680 and ends at 11520. The end key holds its length,
    // 3840.
    const SerializedData expected {
        { "uid", verse }, { "sceneName", "Verse" }, { "sceneStartTime", 7680.0 }, { "sceneEndTime", 3840.0 }
    };
    EXPECT_EQ(arrangement().getScene(verse)->serialize(), expected);
}
} // namespace Orvanta::Testing
