#include "core/music_theory/tables/ChordsData.h"
#include "core/sequencer/transforms/modifiers/HumanizeTransform.h"
#include "core/sequencer/transforms/modifiers/Octaves.h"
#include "support/TestDocument.h"

#include <gmock/gmock.h>

namespace Orvanta::Testing
{
using namespace Core::Sequencer;

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Transforms::Modifiers::Octaves;

namespace
{
struct ArrangementTest : ::testing::Test, TestDocument, Arrangement::Observer
{
    static std::vector<Uid> uidsOf(const Arrangement::TrackList& tracks)
    {
        std::vector<Uid> uids;
        std::ranges::transform(tracks, std::back_inserter(uids), &Track::getUid);
        return uids;
    }

    std::vector<Uid> trackOrder() const { return uidsOf(arrangement().getTracks()); }

    void onTrackAdded(Arrangement&, Uid uid) override { heard.push_back("added " + std::to_string(uid)); }
    void onTrackReordered(Arrangement&, Uid uid) override { heard.push_back("reordered " + std::to_string(uid)); }
    void onBoundSceneChanged(Arrangement&, Uid uid) override { heard.push_back("bound " + std::to_string(uid)); }

    std::vector<std::string> heard;
    ScopedObserver<ArrangementTest, Arrangement> registration { *this, arrangement() };
};
} // namespace

TEST_F(ArrangementTest, PutsNewTracksWhereAskedAndRefusesASecondMaster)
{
    EXPECT_EQ(arrangement().createTrack({ .isMaster = true }, {}), noUid);

    arrangement().createTrack({}, {});
    arrangement().createTrackAfter({}, 1, {});
    arrangement().createTrackAtBegin({}, {});
    arrangement().createTrackAfter({}, 99, {});

    EXPECT_THAT(trackOrder(), ElementsAre(4, 1, 3, 2, 5));
    EXPECT_EQ(undoManager.getUndoDescriptions().size(), 4);
    EXPECT_THAT(uidsOf(arrangement().getNonMasterTracks()), ElementsAre(4, 3, 2, 5));
    EXPECT_THAT(uidsOf(arrangement().getTracksBetween(2, 1)), ElementsAre(1, 3, 2));
    EXPECT_THAT(uidsOf(arrangement().getTracksBetween(3, 3)), ElementsAre(3));
    EXPECT_THAT(arrangement().getTracksBetween(3, 99), IsEmpty());
}

TEST_F(ArrangementTest, AnnouncesAReorderAndItsUndoAndRedo)
{
    const auto top = arrangement().getTrack(arrangement().createTrackAtBegin({}, ActionContext::silent()));
    arrangement().createTrack({}, ActionContext::silent());

    arrangement().reorderTrack(arrangement().getMasterTrack(), 3, {});
    arrangement().reorderTrack(top, noUid, {});
    arrangement().reorderTrack(top, top->getUid(), {});
    EXPECT_FALSE(undoManager.canUndo());

    arrangement().reorderTrack(top, 3, {});
    EXPECT_THAT(trackOrder(), ElementsAre(1, 3, 2));
    undoManager.undo();
    EXPECT_THAT(trackOrder(), ElementsAre(2, 1, 3));
    undoManager.redo();
    EXPECT_THAT(heard, ElementsAre("reordered 2", "reordered 2", "reordered 2"));
}

TEST_F(ArrangementTest, ADeletedTrackTakesItsClipsAndTheirTransformsAlong)
{
    auto& track = addTrack();
    addFollower(track, 0.0, bar);

    arrangement().deleteTrack(track.getUid(), {});
    EXPECT_THAT(arrangement().getClips(), IsEmpty());
    EXPECT_THAT(project.serialize().getChildren("transforms"), IsEmpty());
}

TEST_F(ArrangementTest, FindsEveryClipByItsUidThroughEditsTheirUndoAndALoad)
{
    const auto findsEachAsTheMapHasIt = [this](const char* after)
    {
        const auto& clips = arrangement().getClips();
        const auto last = clips.empty() ? Uid {} : clips.rbegin()->first;

        for (Uid uid = 0; uid <= last + 1; ++uid)
        {
            const auto found = clips.find(uid);
            EXPECT_EQ(arrangement().getClip(uid), found != clips.end() ? found->second : nullptr) << after << uid;
        }
    };

    const auto chords = addChords({ cMajor, gMajor, aMinor });
    auto& track = addTrack();
    addFollower(track, 0.0, 3 * bar);
    findsEachAsTheMapHasIt("made ");

    arrangement().deleteClip(chords[1], {});
    ASSERT_EQ(arrangement().getClip(chords[1]), nullptr);
    findsEachAsTheMapHasIt("deleted ");

    undoManager.undo();
    ASSERT_NE(arrangement().getClip(chords[1]), nullptr);
    findsEachAsTheMapHasIt("undone ");

    undoManager.redo();
    findsEachAsTheMapHasIt("redone ");

    restore(project.serialize());
    findsEachAsTheMapHasIt("loaded ");
}

TEST_F(ArrangementTest, ClipsFollowAMasterTrackThatComesAfterThem)
{
    arrangement().deleteTrack(master().getUid(), {});
    auto& track = addTrack();
    addFollower(track, 0.0, bar);

    addTrack({ .isMaster = true });
    addChord(gMajor, 0.0, bar);
    EXPECT_EQ(keysAt(render(track), 0.0), gMajor);
}

TEST_F(ArrangementTest, MakesAChordClipFromAChordInOneStep)
{
    const auto chord = Core::MusicTheory::ChordsData::getInstance()->identifyChord({ 60, 64, 67 });
    const auto uid = arrangement().createClip(chord, {});

    EXPECT_EQ(arrangement().getClip(uid)->getName(), "Cmaj");
    EXPECT_EQ(sequence(uid).getChord()->getMidiPitches(), cMajor);
    EXPECT_EQ(undoManager.getUndoDescriptions(), juce::StringArray("Arrangement::createClip"));
}

TEST_F(ArrangementTest, ACopiedChordHasTheVelocitiesAndItsOwnTransformsAndIsOneUndoStep)
{
    const auto chord = addChord(cMajor, 0.0, bar);
    sequence(chord).setVelocity({ sequence(chord).getSortedNotes()[1] }, 40, {});
    transformOf<Octaves>(chord).setOctave(-1, {});
    project.createGlobalTransform<Humanize::Transform>({});
    undoManager.clearUndoHistory();

    const auto copy = arrangement().copyClip(arrangement().getClip(chord), {});
    EXPECT_EQ(undoManager.getUndoDescriptions().size(), 1);
    EXPECT_FALSE(sequence(copy).hasTransformOfType(TransformType::master));
    EXPECT_FALSE(sequence(copy).hasTransformOfType(TransformType::humanize));

    master().attachClip(copy, bar, bar, {});
    transformOf<Octaves>(chord).setOctave(2, {});
    EXPECT_EQ(render(master(), bar), (PlayedNotes { { 0, 48, bar }, { 0, 52, bar, 40 }, { 0, 55, bar } }));
}

TEST_F(ArrangementTest, ACopyOfADetachedChordKeepsItsRhythm)
{
    const auto chord = addChord(cMajor, 0.0, bar);
    sequence(chord).detachClip(true, {});
    sequence(chord).changeDelta({ sequence(chord).getSortedNotes().back() }, { .start = beat, .length = -2 * beat },
                                {});

    master().attachClip(arrangement().copyClip(arrangement().getClip(chord), {}), bar, bar, {});
    EXPECT_EQ(render(master(), bar), (PlayedNotes { { 0, 60, bar }, { 0, 64, bar }, { beat, 67, 2 * beat } }));
}

TEST_F(ArrangementTest, CleaningUpSparesWhatTheClipboardAndTheClipEditorHold)
{
    const auto chords = addChords({ cMajor, gMajor });
    const auto emptyScene = arrangement().createSceneNamed(bar, bar, {}, {});
    project.getClipboard().copy({ arrangement().getClip(chords[0]) });
    project.getClipEditor().startEdit({ arrangement().getUid(), chords[0] });
    master().detachClip(chords[0], {});
    master().detachClip(chords[1], {});

    arrangement().cleanupUnusedClips({});
    EXPECT_NE(arrangement().getClip(chords[0]), nullptr);
    EXPECT_EQ(arrangement().getClip(chords[1]), nullptr);
    EXPECT_EQ(arrangement().getClips().size(), 2u);
    EXPECT_EQ(arrangement().getScene(emptyScene), nullptr);

    // With no clip to delete, empty scenes stay.
    const auto newScene = arrangement().createSceneNamed(bar, bar, {}, {});
    arrangement().cleanupUnusedClips({});
    EXPECT_NE(arrangement().getScene(newScene), nullptr);
}

TEST_F(ArrangementTest, ABoundSceneOfAnotherTypeReadsAsNoneAndCanBeReplaced)
{
    const auto scene = arrangement().createScene(0.0, bar, "Intro", {});
    auto saved = arrangement().serialize();
    saved.set("properties", SerializedData { { "boundScene", "one" } });

    runStep(arrangement().deserialize(saved));
    EXPECT_EQ(arrangement().getBoundScene(), nullptr);

    arrangement().setBoundScene(scene, {});
    arrangement().setBoundScene(99, {});
    EXPECT_THAT(heard, ElementsAre("bound 0", "bound 1", "bound 0"));
}
} // namespace Orvanta::Testing
