/*
 * Exercises a project through its own calls, its arrangement and its tracks, and checks the
 * outcome by the notes rendered, by what undo and redo bring back, and by what a save holds. The
 * fixture is itself a TestDocument, so the tests use its project and undo history directly, and
 * make further documents where they need a copy or another song. A PayloadCache keeps written
 * forms between saves; the tests that use one write again after each edit and demand the same
 * result as a save made from nothing. Cost is judged by the cache's own counts, on a short row
 * against a long one.
 */
#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/arrangement/PayloadCache.h"
#include "core/sequencer/base/PropertyArchive.h"
#include "core/sequencer/transforms/TransformFactory.h"
#include "core/sequencer/transforms/modifiers/HumanizeTransform.h"
#include "core/sequencer/transforms/modifiers/Octaves.h"
#include "core/sequencer/transforms/motions/BassFollow.h"
#include "core/sequencer/transforms/motions/Divisi.h"
#include "core/sequencer/transforms/voicing/VoicingTransform.h"
#include "support/MessageLoop.h"
#include "support/TestDocument.h"

#include <gmock/gmock.h>

#include <random>
#include <ranges>

namespace Orvanta::Testing
{
using namespace Core::Sequencer;

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using Transforms::Modifiers::Octaves;

namespace
{
// Googletest builds a new fixture for each test, and with it a new document, so uids and undo
// steps do not carry over from one test to the next.
struct ProjectTest : ::testing::Test, TestDocument
{
    /** What the kept forms write, which must be what a whole save does. */
    SerializedData writeKept(PayloadCache& cache) const
    {
        // The bytes are made only after forgetUnused(), so the payload has to stay usable once the
        // cache has let go of entries.
        const auto payload = project.serializeToPayload(cache);
        cache.forgetUnused();
        auto written = PropertyArchive::fromBinary(payload.toBinary());
        // An EXPECT, as an ASSERT cannot stand in a function that returns a value. The caller gets
        // the written map even when it differs.
        EXPECT_TRUE(written == project.serialize());
        return written;
    }

    /** The uids of the transforms that the kept forms write, in their order. */
    std::vector<Uid> writeTransformUids(PayloadCache& cache) const
    {
        // Goes through writeKept(), so whoever asks for uids also has the whole save compared.
        const auto written = writeKept(cache);
        std::vector<Uid> uids;

        for (const auto& transform : written.getChildren("transforms"))
            uids.push_back(transform.get<Uid>(SerializedKeys::uid));

        return uids;
    }

    // What one write took, in counts rather than time, so that the limits in the tests hold on a
    // machine of any speed.
    struct Cost
    {
        std::size_t bytesMade = 0, membersLookedAt = 0;
    };

    // The same edit measured twice in one song. The long row also holds what the short one had and
    // what the first edit did to it.
    struct CostsOfAnEdit
    {
        Cost shortRow, longRow;
    };

    /** What writing the song from the kept forms costs after `edit`, on a row of `shortLength` chords and on one of
        1000 more, each written from its kept forms before the edit. */
    CostsOfAnEdit costsOfAnEdit(std::size_t shortLength, const std::function<void()>& edit)
    {
        PayloadCache cache;

        // Every call takes the counts, also those whose result is dropped, so that the work of
        // filling the cache is not charged to the edit that follows.
        const auto written = [&]
        {
            writeKept(cache);
            const auto bytesMade = cache.takeBytesMade();
            return Cost { bytesMade, cache.takeNumberLookedAt() };
        };

        // The edit runs just before the measured write, with nothing else changed since the last
        // one.
        const auto costOfTheEdit = [&]
        {
            edit();
            return written();
        };

        // With a length of 4 and an edit that adds a chord, the first edit turns 4 chords into 5,
        // the next line but two makes them 1005, and the second edit 1006.
        addChords(std::vector<Keys>(shortLength, cMajor));
        written();
        const auto shortRow = costOfTheEdit();

        addChords(std::vector<Keys>(1000, cMajor));
        written();
        return { shortRow, costOfTheEdit() };
    }
};
} // namespace

TEST_F(ProjectTest, AnEmptyClipFollowsTheMasterChordsThroughAChangeAndItsUndo)
{
    const auto chords = addChords({ cMajor, gMajor });
    auto& track = addTrack();
    addFollower(track, 0.0, 2 * bar);

    // Each note is its start, key and length. The follower's clip is given no notes of its own, so
    // the C chord of the first bar and the G chord of the second can only come from the master's
    // row.
    const PlayedNotes cThenG { { 0, 60, bar },   { 0, 64, bar },   { 0, 67, bar },
                               { bar, 67, bar }, { bar, 71, bar }, { bar, 74, bar } };
    EXPECT_EQ(render(track), cThenG);

    // Only the second chord changes, so the first bar shows that the other chord's part is left as
    // it was.
    sequence(chords[1]).setChord(aMinor, {});
    EXPECT_EQ(keysAt(render(track), 0.0), cMajor);
    EXPECT_EQ(keysAt(render(track), bar), aMinor);

    undoManager.undo();
    EXPECT_EQ(render(track), cThenG);
}

TEST_F(ProjectTest, UndoAndRedoOfAnArrangementKeepTheObjectAndItsUidIsNeverReused)
{
    // Held by the test throughout, so that the comparison after the redo is one of pointers: the
    // same object has to come back, not an equal one.
    const auto created = project.createArrangement({}, {});

    undoManager.undo();
    EXPECT_EQ(project.getArrangement(created->getUid()), nullptr);
    undoManager.redo();
    EXPECT_EQ(project.getArrangement(created->getUid()), created);
    undoManager.undo();
    // The arrangement has just been undone and its uid no longer resolves, yet the next one must
    // get a higher uid, since a redo or a held reference could still mean the old one.
    EXPECT_GT(project.createArrangement({}, {})->getUid(), created->getUid());
}

TEST_F(ProjectTest, DeletingASharedTransformIsOneUndoStep)
{
    const auto chords = addChords({ cMajor, gMajor });
    auto& octaves = attach<Octaves>(chords[0]);
    const auto uid = octaves.getUid();
    octaves.setOctave(1, {});
    // The second chord gets the transform by uid, so both chains now share one object and a
    // deletion has to reach both.
    sequence(chords[1]).attachTransform(uid, {});
    const auto raised = renderAll();

    project.deleteTransform(uid, {});
    EXPECT_TRUE(project.getTransform(uid).expired());
    // Both chords are back at their plain keys, which shows that the deletion took the transform
    // out of each chain and not just out of the project.
    EXPECT_EQ(keysAt(render(master()), 0.0), cMajor);
    EXPECT_EQ(keysAt(render(master()), bar), gMajor);

    undoManager.undo();
    // Compares addresses: the undo must bring back the very object, which is why the reference
    // taken before the deletion can still be used. The render then shows that both chords hold it
    // again with its octave.
    EXPECT_EQ(project.getTransform<Octaves>(uid).lock().get(), &octaves);
    EXPECT_EQ(renderAll(), raised);
}

TEST_F(ProjectTest, AGlobalTransformPlaysOnTheMasterTracksThatAcceptItsKind)
{
    const auto chord = addChord(cMajor, 0.0, bar);
    const auto follower = addFollower(addTrack(), 0.0, bar);
    // Switched off before the global transforms exist, so that the humanizing one is made and
    // listed by the project without entering the chord's chain.
    arrangement().setShouldApplyGlobalMotionTransform(false);

    // Keeps the setup above out of the undo steps that the end of the test walks back through.
    undoManager.beginNewTransaction();
    const auto voicing = project.createGlobalTransform<Voicing::Transform>({});
    const auto humanize = project.createGlobalTransform<Humanize::Transform>({});
    // Read again after the switches change, so this has to be a reference to the clip's present
    // chain and not a copy.
    const auto& chain = sequence(chord).getAttachedTransformUids();

    EXPECT_THAT(project.getGlobalTransformUids(), ElementsAre(voicing, humanize));
    EXPECT_EQ(project.getGlobalTransform<Humanize::Transform>().lock()->getUid(), humanize);
    EXPECT_THAT(chain, Contains(voicing));
    EXPECT_THAT(chain, Not(Contains(humanize)));
    // The follower lies on a track that is not a master, so a global transform must pass it by
    // although its kind is switched on.
    EXPECT_THAT(sequence(follower).getAttachedTransformUids(), Not(Contains(voicing)));

    arrangement().setShouldApplyGlobalMotionTransform(true);
    arrangement().setShouldApplyGlobalVoiceGroupingTransform(false);
    EXPECT_THAT(chain, Contains(humanize));
    EXPECT_THAT(chain, Not(Contains(voicing)));

    // Three undos have to lead back past the making of both global transforms, whose uids must
    // then be gone from the project's list.
    for (int i = 0; i < 3; ++i)
        undoManager.undo();

    EXPECT_TRUE(project.getGlobalTransformUids().empty());
}

TEST_F(ProjectTest, AGlobalMotionReplacesTheEarlierMotionAlone)
{
    const auto chord = addChord(cMajor, 0.0, bar);
    const auto humanize = project.createGlobalTransform<Humanize::Transform>({});
    project.createGlobalTransform<BassFollow>({});
    // Takes the place of the BassFollow made just before. The list goes from humanize and
    // BassFollow to humanize and Divisi: the transform of another kind keeps its place, and the
    // chord's motion is the new one.
    const auto divisi = project.createGlobalTransform<Divisi>({});

    EXPECT_THAT(project.getGlobalTransformUids(), ElementsAre(humanize, divisi));
    EXPECT_EQ(sequence(chord).getMotionTransform().lock()->getUid(), divisi);
}

TEST_F(ProjectTest, AnnouncesTheScaleAndItsUndoButNotARepeat)
{
    struct Listener : Project::Observer
    {
        void onScaleChanged(Project&, const Core::MusicTheory::ScaleId& id) override { heard.push_back(id); }
        std::vector<Core::MusicTheory::ScaleId> heard;
    } listener;

    // Declared after the listener, so it is destroyed first and the project never holds an
    // observer that is gone.
    const ScopedObserver<Listener, Project> registration(listener, project);
    // Both parts are random, so the id differs from the default one that the undo is expected to
    // announce.
    const Core::MusicTheory::ScaleId id { juce::Uuid(), juce::Uuid() };

    project.setScaleId(id);
    // Setting the same id again must stay silent. Of the three calls, only the first and the undo
    // are heard, the undo with the default id the project began with.
    project.setScaleId(id);
    undoManager.undo();

    EXPECT_THAT(listener.heard, ElementsAre(id, Core::MusicTheory::ScaleId()));
}

TEST_F(ProjectTest, ALongSongFollowsANewScaleInPiecesThatEndInTheLatestAndAreNoUndoSteps)
{
    using Core::MusicTheory::ScalesData;
    // Three pieces' worth of chords, so that one piece cannot cover the row and the test can look
    // in while the work is half done.
    const auto chords = addChords(std::vector<Keys>(3 * Project::ScaleFollowers::followersPerPiece, cMajor));
    const auto& followers = project.getScaleFollowers();
    const auto scale = [](const char* name) { return ScalesData::getInstance()->getScale(juce::String(name)); };
    const auto countIn = [&](const char* name) {
        return std::ranges::count_if(chords,
                                     [&](Uid uid) { return sequence(uid).getChord()->getScale() == scale(name); });
    };
    // Adding the chords made undo steps too. Without them the count further down is that of the
    // scale changes alone.
    undoManager.clearUndoHistory();

    project.setScaleId(scale("D Major scale")->getId());
    EXPECT_TRUE(followers.isAnnouncing());
    // Some chords but not all: the first piece is done within setScaleId() itself, and the rest
    // waits for the message loop, which has not run yet.
    EXPECT_GT(countIn("D Major scale"), 0);
    EXPECT_LT(countIn("D Major scale"), std::ssize(chords));

    // Another change on the way starts over, and every chord ends in the scale chosen last.
    project.setScaleId(scale("E Major scale")->getId());
    // Runs the message loop until the pieces are through. An ASSERT, as the counts below mean
    // nothing before that.
    ASSERT_TRUE(pumpUntil([&] { return !followers.isAnnouncing(); }));
    EXPECT_EQ(countIn("E Major scale"), std::ssize(chords));
    // One step for each of the two setScaleId() calls. The pieces that ran in between added none.
    EXPECT_EQ(undoManager.getUndoDescriptions().size(), 2);

    undoManager.undo();
    // The undo changes the scale, so the chords follow it in pieces as well and the loop has to
    // run again before they are counted.
    ASSERT_TRUE(pumpUntil([&] { return !followers.isAnnouncing(); }));
    EXPECT_EQ(countIn("D Major scale"), std::ssize(chords));
}

TEST_F(ProjectTest, AScaleCanBeChosenAfterRestoringOneOfAnotherType)
{
    // A scale id can be read from text: two uuids with a comma between them.
    const Core::MusicTheory::ScaleId chosen(juce::Uuid().toString() + "," + juce::Uuid().toString());
    auto saved = project.serialize();
    // Puts a boolean where the id belongs, as a damaged or foreign save might. Restoring it must
    // not keep a later choice from taking hold.
    saved.set("properties", SerializedData { { "scaleId", true } });
    restore(saved);

    project.setScaleId(chosen);
    EXPECT_EQ(project.getScaleId().toString(), chosen.toString());
}

TEST_F(ProjectTest, LeavesOutOfTheSaveWhatIsNotToBeSaved)
{
    const auto preview = project.createArrangement({ .serialize = false }, {});
    // The preview gets a master track and a placed clip, so that a save which skipped only the
    // arrangement itself could still let something of its content through.
    const auto track = preview->getTrack(preview->createTrack({ .isMaster = true }, {}));
    track->attachClip(preview->createClip("Preview", true, {}), 0.0, bar, {});

    const auto saved = project.serialize();
    // The one arrangement is the document's own. It has no clips here, so a transform in the save
    // could only come from the preview.
    EXPECT_EQ(saved.getChildren("arrangements").size(), 1u);
    EXPECT_TRUE(saved.getChildren("transforms").empty());
}

TEST_F(ProjectTest, ARestoredClipKeepsADoubledPitchAndTheOrderOfItsChain)
{
    const auto chord = addChord(cMajor, 0.0, bar);
    // The chord already has key 60, so the clip now holds 60 twice, and four notes in all. A save
    // that kept notes by pitch alone would lose one.
    sequence(chord).createNote({ .key = 60, .velocity = 30 }, {});
    auto chain = sequence(chord).getAttachedTransformList();
    // The first transform stays in front and the rest is turned round, so the order differs from
    // the one the clip was made with and cannot come back by chance.
    std::reverse(chain.begin() + 1, chain.end());
    sequence(chord).replaceTransforms({}, chain);

    TestDocument copy;
    copy.restore(project.serialize());
    EXPECT_EQ(copy.renderAll(), renderAll());
    EXPECT_EQ(copy.sequence(chord).getNotes().size(), 4u);
    EXPECT_EQ(copy.sequence(chord).getAttachedTransformUids(), sequence(chord).getAttachedTransformUids());
}

TEST_F(ProjectTest, ClipsWithTheirTransformsAndTrackCanBeTakenOverFromAnotherProject)
{
    const auto chord = addChord(cMajor, 0.0, bar);
    transformOf<Octaves>(chord).setOctave(1, {});
    const auto& chain = sequence(chord).getAttachedTransformUids();

    SerializedData sent;
    // Transforms and clips go into the same map, which the other project then reads twice, once
    // for each kind.
    project.serializeTransforms(sent, { chain.begin(), chain.end() });
    arrangement().serializeClips(sent, { chord });

    TestDocument other;
    // Only makes a step; the transforms arrive when it is run below. The global transform is made
    // in between, so it is there when the clips come in.
    const auto transformsStep = other.project.deserializeTransforms(sent);
    const auto global = other.project.createGlobalTransform<Humanize::Transform>({});
    const auto clipsStep = other.arrangement().deserializeClips(sent, Arrangement::GlobalTransforms::attach);

    // All three steps are made before the first one runs. They run in this order because the
    // clips' chains name transforms by uid, and the track places clips by uid.
    for (const auto& step : { transformsStep, clipsStep, other.master().deserialize(master().serialize()) })
        runStep(step);

    // Stretching the clip shows that the track's placement arrived under the same uid. The second
    // bar then sounds the chord an octave up: 60, 64 and 67 become 72, 76 and 79.
    other.master().setClipLength(chord, 2 * bar, {});
    EXPECT_THAT(keysAt(render(other.master()), bar), ElementsAre(72, 76, 79));
    // The clip came without this transform, which belongs to the receiving project.
    // GlobalTransforms::attach is what adds it to the chain.
    EXPECT_THAT(other.sequence(chord).getAttachedTransformUids(), Contains(global));
}

// A load hands its map over, to be let go of as the song is made from it.
TEST_F(ProjectTest, ASongRestoredFromAMapHandedOverIsTheSameAndTheMapKeepsNoneOfItsParts)
{
    // The song has something of each kind that a save holds: chords, a named track with a
    // follower, a transform given to a clip, a scene and a global transform.
    addChords({ cMajor, gMajor, aMinor });
    auto& track = addTrack({ .name = "Pad" });
    attach<Humanize::Transform>(addFollower(track, 0.0, 3 * bar));
    arrangement().createSceneNamed(0.0, bar, {}, {});
    project.createGlobalTransform<BassFollow>({});
    const auto saved = project.serialize();

    TestDocument kept;
    // Restored from a map that stays with the caller, as the measure for the ways of restoring
    // that follow.
    kept.restore(saved);

    TestDocument handedOver;
    // A copy is handed over, since the original is still needed for the comparisons.
    auto map = saved;
    runStep(handedOver.project.deserialize(std::move(map)));

    EXPECT_EQ(handedOver.project.serialize(), saved);
    EXPECT_EQ(handedOver.renderAll(), kept.renderAll());
    EXPECT_EQ(handedOver.project.getGlobalTransformUids(), project.getGlobalTransformUids());
    // Looks into the map after the move on purpose: its transforms and arrangements, the bulk of a
    // song, must be gone from it once the step has run.
    EXPECT_TRUE(map.getChildren("transforms").empty());
    EXPECT_TRUE(map.getChildren("arrangements").empty());

    // And from its text in either form, whose transforms and arrangements are read as they are restored.
    for (const auto& text :
         { PropertyArchive::toJson(saved), PropertyArchive::toBase64(PropertyArchive::toBinary(saved)).toStdString() })
    {
        // A new document for each form, so that the second text is not restored over what the
        // first one made.
        TestDocument read;
        runStep(read.project.deserialize(Project::readText(text)));

        EXPECT_EQ(read.project.serialize(), saved);
        EXPECT_EQ(read.renderAll(), kept.renderAll());
        EXPECT_EQ(read.project.getGlobalTransformUids(), project.getGlobalTransformUids());
    }
}

TEST_F(ProjectTest, ARestoredProjectFollowsItsChordsAndHandsOutFreshUids)
{
    const auto chord = addChord(cMajor, 0.0, bar);
    auto& track = addTrack({ .name = "Pad" });
    const auto follower = addFollower(track, 0.0, bar);
    // The track's default factory is part of what it saves, and so of the comparison of both
    // tracks' serialized forms below.
    track.setDefaultTransformFactory(makeTransformFactory<Octaves>(project, true, {}));
    const auto scene = arrangement().createSceneNamed(0.0, bar, {}, {});
    const auto global = project.createGlobalTransform<Humanize::Transform>({});

    TestDocument copy;
    copy.restore(project.serialize());
    auto& restored = copy.arrangement();

    EXPECT_EQ(restored.getTrack(track.getUid())->serialize(), track.serialize());
    // Restoring is not an edit, so there must be nothing to undo afterwards.
    EXPECT_FALSE(copy.undoManager.canUndo());
    EXPECT_THAT(copy.project.getGlobalTransformUids(), ElementsAre(global));

    // Changes the chord in the copy alone. That its follower changes too shows that the restored
    // clips are linked to each other and not merely equal to the saved ones.
    copy.sequence(chord).setChord(gMajor, {});
    EXPECT_EQ(keysAt(render(*restored.getTrack(track.getUid())), 0.0), gMajor);

    // A new uid has to lie above every one that came with the save, or a new clip, track, scene or
    // transform would take the place of a restored one.
    EXPECT_GT(restored.reserveClipUid(), follower);
    EXPECT_GT(restored.reserveTrackUid(), track.getUid());
    EXPECT_GT(restored.createScene(bar, bar, {}, {}), scene);
    EXPECT_GT(copy.project.reserveTransformUid(), global);
}

// The global transforms are written after all the others, from forms kept apart, which must follow their changes, their
// replacement by another of their kind, and transforms that come after them.
TEST_F(ProjectTest, TheKeptFormsWriteTheGlobalTransformsLastThroughTheirChanges)
{
    PayloadCache cache;
    addChords({ cMajor, gMajor });
    const auto humanize = project.createGlobalTransform<Humanize::Transform>({});
    project.createGlobalTransform<BassFollow>({});

    const auto expectWrittenAsAWhole = [&](const std::string& after)
    {
        SCOPED_TRACE(after);
        const auto uids = writeTransformUids(cache);
        const auto globals = project.getGlobalTransformUids();
        // Keeps the subtraction below from going under zero, as both sizes are unsigned, and
        // demands at least one transform that is not global.
        ASSERT_GE(uids.size(), globals.size() + 1);
        // With 8 uids written and 2 global ones, the first 6 are dropped and the last 2 must be
        // the project's list, in its order.
        EXPECT_TRUE(std::ranges::equal(uids | std::views::drop(uids.size() - globals.size()), globals));
    };

    expectWrittenAsAWhole("the first write");

    // Unrecorded, so the change leaves no undo step. The kept form has to notice it all the same.
    project.getTransform(humanize).lock()->getProperties().set(Humanize::Transform::Keys::depth, 0.25f,
                                                               ActionContext::unrecorded());
    expectWrittenAsAWhole("a change of a global one");

    // Transforms made now come later than the global ones, yet have to be written before them, so
    // an append at the end would be wrong.
    addChords({ aMinor });
    expectWrittenAsAWhole("a chord after it");

    // Swaps the BassFollow for another transform. The kept form of the old one must not be written
    // any more, while the humanizing one stays in front.
    const auto replacement = project.createGlobalTransform<Divisi>({});
    EXPECT_THAT(project.getGlobalTransformUids(), ElementsAre(humanize, replacement));
    expectWrittenAsAWhole("the global motion's replacement");

    project.getTransform(replacement)
        .lock()
        ->getProperties()
        .set(Transform::Keys::bypass, true, ActionContext::unrecorded());
    expectWrittenAsAWhole("a change of the replacement");
}

// Each chord that a drop moves leaves the registry and comes back as a new transform; a transform deleted and undone
// comes back under its own uid.
TEST_F(ProjectTest, TheKeptFormsWriteEveryTransformInOrderThroughDropsTheirUndoAndARestoredTransform)
{
    PayloadCache cache;
    const auto chords = addChords({ cMajor, gMajor, aMinor, cMajor, gMajor, aMinor });
    addFollower(addTrack(), 0.0, 8 * bar);
    auto& octaves = attach<Octaves>(chords[0]);

    // This song has no global transforms, so the whole list must be in the order of uids. The
    // count then fails if a kept form is written for a transform that the project no longer knows.
    const auto expectWrittenInOrder = [&](const std::string& after)
    {
        SCOPED_TRACE(after);
        const auto uids = writeTransformUids(cache);
        EXPECT_TRUE(std::ranges::is_sorted(uids));
        EXPECT_EQ(uids.size(),
                  std::ranges::count_if(uids, [&](Uid uid) { return !project.getTransform(uid).expired(); }));
    };

    const auto drop = [&](double by)
    {
        const UndoManager::ScopedTransaction transaction(undoManager, "drop");

        // Every chord is taken off before the first is put back, so that none lands on a neighbour
        // still to be moved.
        for (const auto uid : chords)
            master().detachClip(uid, ActionContext::userEdit());

        // The third chord, index 2, lands on bar 3 when moved by 1. One transaction spans both
        // loops, so a drop is a single undo step.
        for (std::size_t index = 0; index < chords.size(); ++index)
            master().attachClip(chords[index], (static_cast<double>(index) + by) * bar, bar, ActionContext::userEdit());
    };

    expectWrittenInOrder("the first write");
    const auto before = renderAll();

    for (const auto by : { 2.0, 4.0, 1.0 })
    {
        drop(by);
        expectWrittenInOrder("a drop");
    }

    project.deleteTransform(octaves.getUid(), {});
    expectWrittenInOrder("a deleted transform");

    // One undo for the deleted transform and one for each of the three drops, which leads back to
    // the song rendered before them.
    for (int step = 0; step < 4; ++step)
    {
        ASSERT_TRUE(undoManager.undo());
        expectWrittenInOrder("an undo");
    }

    EXPECT_EQ(renderAll(), before);
}

// A row that grows by a chord at a time, as detection fills it, must not be written anew with each one, nor walked.
TEST_F(ProjectTest, AChordAddedToALongRowIsWrittenFromTheKeptFormsOfTheOthers)
{
    // The short row has 4 chords before its edit, and the long one over 1000.
    const auto [shortRow, longRow] = costsOfAnEdit(4, [this] { addChords({ gMajor }); });

    EXPECT_GT(shortRow.bytesMade, 0u);
    // Leaves room for half as much again: had the short row made 400 bytes, the long one would
    // have to stay below 600.
    EXPECT_LT(longRow.bytesMade, shortRow.bytesMade + shortRow.bytesMade / 2);
    // A count of 0 would let the next comparison hold without showing anything.
    EXPECT_GT(shortRow.membersLookedAt, 0u);
    EXPECT_LE(longRow.membersLookedAt, shortRow.membersLookedAt);
}

// A row is cleared from its end, a clip at a time, and each step is written from what is kept of the rest: whatever the
// edits, in whatever order, the kept forms write what the same song written anew does, byte for byte. The song written
// anew is a twin made by the same edits, as the kept forms follow the changes of the one they were made of. This song
// is written after every edit, another twin after a few at a time, so that the edits between two writes add up; and the
// transforms written are those the clips hold and the global ones, in the order of their uids and the global ones last,
// which no twin can vouch for.
TEST_F(ProjectTest, TheKeptFormsWriteWhatAWholeSaveDoesThroughAnyRunOfEditsAtEitherEndOfARow)
{
    TestDocument twin, seldomWritten;

    // All three get the same calls in the same order, and so the same uids, without which their
    // bytes could not be compared.
    for (auto* document : { static_cast<TestDocument*>(this), &twin, &seldomWritten })
    {
        document->addChords(std::vector<Keys>(12, cMajor));
        document->addFollower(document->addTrack(), 0.0, 8 * bar);
        document->project.createGlobalTransform<Humanize::Transform>({});
    }

    // A cache follows one song: the revisions it watches note their stamps for it alone.
    PayloadCache everyEdit, everyFewEdits;

    const auto row = [](const TestDocument& document) { return document.master().getClipUidsSortedByStart(); };
    const auto deleteChords = [](TestDocument& document, const std::vector<Uid>& uids)
    {
        // Makes the deletion one undo step, however many chords it takes.
        const UndoManager::ScopedTransaction transaction(document.undoManager, "Delete");

        for (const auto uid : uids)
            document.arrangement().deleteClip(uid, ActionContext::userEdit());
    };
    const auto lastOf = [&](const TestDocument& document, std::size_t count)
    {
        // The last chord comes first, so a deletion works backwards from the end. Asking for 3 of
        // a row of 2 gives both.
        const auto uids = row(document);
        return std::vector(uids.rbegin(), uids.rbegin() + static_cast<std::ptrdiff_t>(std::min(count, uids.size())));
    };
    // Needs at least one chord, or the remainder would divide by zero. The loop below sees to that
    // by only appending while the row is short.
    const auto someChord = [&](const TestDocument& document, std::size_t pick)
    { return row(document)[pick % row(document).size()]; };

    // The first entry must stay one that appends a chord, as the loop picks it by its index for a
    // row that has become too short.
    const struct
    {
        const char* name;
        std::function<void(TestDocument&, std::size_t pick)> edit;
    } edits[] {
        { "a chord appended", [](TestDocument& document, std::size_t) { document.addChords({ gMajor }); } },
        { "a bar's worth appended",
          [](TestDocument& document, std::size_t) { document.addChords(std::vector<Keys>(8, aMinor)); } },
        { "the last chord deleted",
          [&](TestDocument& document, std::size_t) { deleteChords(document, lastOf(document, 1)); } },
        { "the last three deleted in one edit",
          [&](TestDocument& document, std::size_t) { deleteChords(document, lastOf(document, 3)); } },
        { "the first chord deleted",
          [&](TestDocument& document, std::size_t) { deleteChords(document, { row(document).front() }); } },
        { "a chord in the middle deleted",
          [&](TestDocument& document, std::size_t pick) { deleteChords(document, { someChord(document, pick) }); } },
        { "the last deleted and two appended in one edit",
          [&](TestDocument& document, std::size_t)
          {
              const UndoManager::ScopedTransaction transaction(document.undoManager, "Replace");
              deleteChords(document, lastOf(document, 1));
              document.addChords({ aMinor, gMajor });
          } },
        { "the row cleared from its end, then chords appended",
          [&](TestDocument& document, std::size_t)
          {
              // Two chords are left after this, so the next two steps each append one before other
              // edits are drawn again.
              deleteChords(document, lastOf(document, row(document).size()));
              document.addChords({ cMajor, aMinor });
          } },
        { "a chord moved", [&](TestDocument& document, std::size_t pick)
          { document.master().setClipStart(someChord(document, pick), 64 * bar, ActionContext::userEdit()); } },
        { "a transform given to the last chord",
          [&](TestDocument& document, std::size_t) { document.attach<Octaves>(row(document).back()); } },
        { "an undo", [](TestDocument& document, std::size_t) { document.undoManager.undo(); } },
        { "two undos",
          [](TestDocument& document, std::size_t) { document.undoManager.undo(), document.undoManager.undo(); } },
        { "a redo", [](TestDocument& document, std::size_t) { document.undoManager.redo(); } },
        { "a transform taken from a chord near the end",
          [&](TestDocument& document, std::size_t pick)
          {
              const auto uids = lastOf(document, 4);
              const auto* sequence = document.arrangement().getClip(uids[pick % uids.size()])->getNoteSequence();

              // Takes the first transform that is neither the master one nor global, and returns
              // at once, as the deletion changes the chain. A chord without one is left alone.
              for (const auto& transform : sequence->getAttachedTransformList())
                  if (transform->getTypeIndex() != TransformType::master && !transform->isGlobal())
                      return document.project.deleteTransform(transform->getUid(), ActionContext::userEdit());
          } },
        { "the song restored from its save",
          [&](TestDocument& document, std::size_t)
          {
              // As the processor does: what a restore writes is no edit that the kept forms could follow.
              if (&document == this)
                  everyEdit.clear();
              else if (&document == &seldomWritten)
                  everyFewEdits.clear();

              // The twin needs no clearing above, as each write of it starts from an empty cache.
              document.restore(document.project.serialize());
          } },
    };

    const auto writtenTransformsAreTheSongs = [&](const SerializedData& written)
    {
        std::vector<Uid> uids, held;

        for (const auto& transform : written.getChildren("transforms"))
            uids.push_back(transform.get<Uid>(SerializedKeys::uid));

        for (const auto& [uid, clip] : arrangement().getClips())
            if (const auto* sequence = clip->getNoteSequence())
                for (const auto& transform : sequence->getAttachedTransformList())
                    held.push_back(transform->getUid());

        const auto globals = project.getGlobalTransformUids();
        held.insert(held.end(), globals.begin(), globals.end());
        // How many of the uids written come before the global ones: 8 if there are 10 with 2
        // global. The smaller size is subtracted, so a list that is too short gives 0 and not a
        // huge number.
        const auto others = uids.size() - std::min(uids.size(), globals.size());

        // The part before the global ones is sorted by uid, the tail is the global list itself,
        // and nothing that a clip holds is left out.
        return std::ranges::is_sorted(uids.begin(), uids.begin() + static_cast<std::ptrdiff_t>(others))
               && std::ranges::equal(uids | std::views::drop(others), globals)
               && std::ranges::all_of(held, [&](Uid uid) { return std::ranges::find(uids, uid) != uids.end(); });
    };

    // A fixed seed makes every run take the same edits, so a failure can be had again.
    std::mt19937 random(52);
    std::string story;

    for (int step = 0; step < 600 && !HasFailure(); ++step)
    {
        const auto pick = static_cast<std::size_t>(random());
        // The remainder picks the edit and the quotient is passed on as the pick, so the choice of
        // chord does not hang on that of the edit. With 15 edits, 50 gives the one at index 5, a
        // chord in the middle deleted, and a pick of 3, the fourth chord of a row that long.
        const auto& [name, edit] = edits[row(*this).size() < 4 ? 0 : pick % std::size(edits)];
        edit(*this, pick / std::size(edits));
        edit(twin, pick / std::size(edits));
        edit(seldomWritten, pick / std::size(edits));
        story += std::string(name) + ", ";

        // An empty cache each time, so that nothing kept can find its way into the measure.
        PayloadCache anew;
        const auto whole = twin.project.serializeToPayload(anew).toBinary();

        const auto kept = project.serializeToPayload(everyEdit).toBinary();
        everyEdit.forgetUnused();
        ASSERT_TRUE(kept == whole) << "after: " << story;

        // True at steps 4, 9, 14 and so on, so five edits add up between two writes.
        if (step % 5 == 4)
        {
            const auto keptOverAFewEdits = seldomWritten.project.serializeToPayload(everyFewEdits).toBinary();
            everyFewEdits.forgetUnused();
            ASSERT_TRUE(keptOverAFewEdits == whole) << "written every few edits, after: " << story;
        }

        // Both sides above come from serializeToPayload(). This holds them to serialize(), which
        // takes no cache, so that a fault they share would show.
        const auto written = PropertyArchive::fromBinary(whole);
        ASSERT_TRUE(written == project.serialize()) << "after: " << story;
        ASSERT_TRUE(writtenTransformsAreTheSongs(written)) << "after: " << story;
    }
}

// A row that loses its last chord, as a clearing takes it from the end, must not be written anew, nor walked.
TEST_F(ProjectTest, AChordTakenFromTheEndOfALongRowIsWrittenFromTheKeptFormsOfTheOthers)
{
    // The row goes from 8 chords to 7, then to 1007, and the second deletion leaves 1006.
    const auto [shortRow, longRow] = costsOfAnEdit(
        8, [this] { arrangement().deleteClip(master().getClipUidsSortedByStart().back(), ActionContext::userEdit()); });

    EXPECT_LE(longRow.membersLookedAt, shortRow.membersLookedAt);
    // A fixed limit besides the comparison: a walk along a row of over 1000 chords could not stay
    // below it.
    EXPECT_LT(longRow.membersLookedAt, 100u);
}

} // namespace Orvanta::Testing
