/*
 * Checks what a track does with its clips: placing, trimming, splitting, moving, rendering and
 * restoring them, and which transforms a clip gains or loses by being placed. Many tests make an
 * edit, compare what is heard or listed, then undo and sometimes redo it. The number of undo calls
 * must match the number of recorded edits, so an edit added to such a test usually needs another
 * undo.
 */
#include "core/sequencer/transforms/modifiers/HumanizeTransform.h"
#include "core/sequencer/transforms/modifiers/Octaves.h"
#include "core/sequencer/transforms/modifiers/Semitones.h"
#include "core/sequencer/transforms/motions/BassFollow.h"
#include "support/TestDocument.h"

#include <gmock/gmock.h>

#include <functional>

namespace Orvanta::Testing
{
using namespace Core::Sequencer;

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Transforms::Modifiers::Octaves;

namespace
{
// Fills a bar of four beats with one note on each, so a cut, moved or missing beat shows up as a
// key out of place.
const PlayedNotes scaleRun { { 0, 60, beat }, { beat, 62, beat }, { 2 * beat, 64, beat }, { 3 * beat, 65, beat } };

struct TrackTest : ::testing::Test, TestDocument
{
    std::vector<TransformType> typesOf(Uid clipUid) const
    {
        std::vector<TransformType> types;
        std::ranges::transform(sequence(clipUid).getAttachedTransformList(), std::back_inserter(types),
                               &Transform::getTypeIndex);
        return types;
    }

    /** The key that starts on each beat, 0 for none. */
    std::vector<int> melody() const
    {
        // There is one slot for each beat up to the end of the track. A start between beats is
        // rounded down, a later note on the same beat replaces the earlier one, and at() throws
        // for a note that starts beyond the end.
        std::vector<int> keys(static_cast<std::size_t>(track.getEndTime() / beat));

        for (const auto& note : render(track))
            keys.at(static_cast<std::size_t>(note.start / beat)) = note.key;

        return keys;
    }

    // Placing the phrase and taking it off again leaves a clip that can be attached later by its
    // uid.
    Uid addUnplacedRun()
    {
        const auto uid = addPhrase(track, 0.0, bar, scaleRun);
        track.detachClip(uid, {});
        return uid;
    }

    Track& track = addTrack();
};
} // namespace

TEST_F(TrackTest, GivesEachKindOfClipItsTransforms)
{
    using enum TransformType;

    // The expected order is that of the attached list, so a change in the order of the chain fails
    // here too.
    EXPECT_THAT(typesOf(addChord(cMajor, 0.0, bar)),
                ElementsAre(TransformType::master, semitones, velocity, voicing, octaves, inversion, chordDensity));
    EXPECT_THAT(typesOf(addFollower(track, 0.0, bar)),
                ElementsAre(TransformType::master, voicing, inversion, octaves, pitch, humanize, velocity));
    EXPECT_THAT(typesOf(addPhrase(track, bar, bar, scaleRun)),
                ElementsAre(TransformType::master, semitones, timing, octaves, humanize, velocity));
}

TEST_F(TrackTest, ABassLineStartsAnOctaveDownAndKeepsItsMotionWhenAMoveToTheMasterTrackIsUndone)
{
    const auto clip = arrangement().createClip("Bass", false, {});
    // The motion is attached before the clip has a track. The placement that follows adds the
    // octave transform, already set to -1.
    attach<BassFollow>(clip);
    track.attachClip(clip, 0.0, bar, {});
    EXPECT_EQ(transformOf<Octaves>(clip).getOctave(), -1);
    const auto chain = typesOf(clip);

    track.detachClip(clip, {});
    master().attachClip(clip, 0.0, bar, {});
    EXPECT_FALSE(sequence(clip).hasTransformOfType(TransformType::bassFollow));

    // Takes back the placement on the master track and then the removal from the first track. The
    // bass motion has to return at its old place in the chain.
    undoManager.undo();
    undoManager.undo();
    EXPECT_EQ(typesOf(clip), chain);
}

TEST_F(TrackTest, ADetachedTrackKeepsTheChordsThatAClipLandsUnder)
{
    const auto chord = addChord(cMajor, 0.0, bar);
    auto& detachedTrack = addTrack({ .detached = true });
    const auto clip = addFollower(track, 0.0, bar);

    track.detachClip(clip, {});
    detachedTrack.attachClip(clip, 0.0, bar, {});
    // The chord changes after the clip has landed. The detached track goes on playing the C major
    // it landed under.
    sequence(chord).setChord(gMajor, {});
    EXPECT_EQ(keysAt(render(detachedTrack), 0.0), cMajor);

    // Undoes the chord change, the placement and the removal, which puts the clip back on the
    // ordinary track. There it follows the chord again, as the A minor below shows.
    for (int i = 0; i < 3; ++i)
        undoManager.undo();

    sequence(chord).setChord(aMinor, {});
    EXPECT_EQ(keysAt(render(track), 0.0), aMinor);
}

TEST_F(TrackTest, RedoFindsTheModifiersThatThePlacementMade)
{
    const auto clip = arrangement().createClip("Chord", true, {});
    sequence(clip).setChord(cMajor, {});
    attach<Transforms::Modifiers::Semitones>(clip);
    master().attachClip(clip, 0.0, bar, {});
    // This edit concerns a transform that the placement made. After undo and redo it must find
    // that transform again, or the octave would be lost.
    transformOf<Octaves>(clip).setOctave(1, {});

    // One step stays done, and the loop below replays the others in order.
    while (undoManager.getUndoDescriptions().size() > 1)
        undoManager.undo();

    while (undoManager.canRedo())
        undoManager.redo();

    // C major at 60, 64 and 67, raised by 12.
    EXPECT_THAT(keysAt(render(master()), 0.0), ElementsAre(72, 76, 79));
}

TEST_F(TrackTest, AClipThatComesBackTakesOnGlobalTransformsMadeMeanwhile)
{
    const auto chord = addChord(cMajor, 0.0, bar);
    arrangement().deleteClip(chord, {});

    {
        // Keeps the new transform out of the history, so that the undo below brings back the clip
        // instead of removing the transform.
        const UndoManager::ScopedSuspend suspend(undoManager);
        project.createGlobalTransform<Humanize::Transform>({});
    }

    undoManager.undo();
    EXPECT_TRUE(sequence(chord).hasTransformOfType(TransformType::humanize));
}

TEST_F(TrackTest, UndoingAPlacementThatChangedNothingChangesNothing)
{
    const auto clip = addPhrase(track, 0.0, bar, scaleRun);

    // The clip is already on this track, so the call leaves it where it is. Its undo must not take
    // off the earlier placement.
    track.attachClip(clip, bar, beat, {});
    EXPECT_EQ(render(track), scaleRun);
    undoManager.undo();
    EXPECT_EQ(render(track), scaleRun);

    // The clip was not on the master track, and the undo must not put it there.
    master().detachClip(clip, {});
    undoManager.undo();
    EXPECT_FALSE(master().hasClip(clip));
}

TEST_F(TrackTest, AClipStillFollowsWhenItIsPlacedOnItsNewTrackBeforeLeavingTheOld)
{
    addChord(cMajor, 0.0, bar);
    const auto clip = addFollower(track, 0.0, bar);
    auto& other = addTrack();

    // For a moment the clip is on both tracks. Leaving the old one must not cut its link to the
    // chords.
    other.attachClip(clip, 0.0, bar, {});
    track.detachClip(clip, {});
    EXPECT_EQ(keysAt(render(other), 0.0), cMajor);
}

TEST_F(TrackTest, FindsTheClipsThatOverlapAnIntervalButNotThoseThatTouchIt)
{
    // Placed in reverse order, so the first check also shows that the result is sorted by start.
    const auto late = addFollower(track, 2 * bar, bar);
    const auto early = addFollower(track, 0.0, bar + 0.25);

    EXPECT_THAT(track.getClipUidsInInterval(0.0, 3 * bar), ElementsAre(early, late));
    EXPECT_THAT(track.getClipUidsInInterval(2 * bar + beat, beat), ElementsAre(late));
    // The early clip reaches 0.25 into the second bar and counts. The late one starts just where
    // the interval ends and does not.
    EXPECT_THAT(track.getClipUidsInInterval(bar, bar), ElementsAre(early));
    // With a tolerance of 1.0 the overlap of 0.25 is too small to count.
    EXPECT_THAT(track.getClipUidsInInterval(bar, bar, 1.0), IsEmpty());
    // A clip includes its start but not its end.
    EXPECT_EQ(track.getClipUidAt(2 * bar), late);
    EXPECT_EQ(track.getClipUidAt(3 * bar), noUid);
}

TEST_F(TrackTest, KeepsItsClipsInOrderOfStartThenUidThroughEveryKindOfEdit)
{
    std::vector<Uid> uids;

    for (int index = 0; index < 6; ++index)
        uids.push_back(addFollower(track, index * bar, bar));

    const auto listed = [this]
    {
        std::vector<std::tuple<Uid, double, double>> entries;

        for (const auto& placed : track.getPlacedClips())
            entries.emplace_back(placed.clipUid, placed.start, placed.length);

        return entries;
    };
    const auto before = listed();

    // Six recorded edits follow, matched by the six undos at the end. The first puts a clip at the
    // same start as uids[3], where the uid decides the order.
    track.setClipStart(uids[0], 3 * bar, {});
    track.setClipStart(uids[5], 0.0, {});
    track.setClipLength(uids[1], beat, {});
    track.detachClip(uids[4], {});
    track.detachClip(uids[2], {});
    track.attachClip(uids[2], 4 * bar, bar, {});

    using Entry = std::tuple<Uid, double, double>;
    EXPECT_THAT(listed(),
                ElementsAre(Entry { uids[5], 0.0, bar }, Entry { uids[1], bar, beat }, Entry { uids[0], 3 * bar, bar },
                            Entry { uids[3], 3 * bar, bar }, Entry { uids[2], 4 * bar, bar }));
    // The shortened clip ends one beat into the bar, so nothing lies at the third.
    EXPECT_EQ(track.getClipUidAt(bar + 2 * beat), noUid);

    for (int step = 0; step < 6; ++step)
        undoManager.undo();

    EXPECT_EQ(listed(), before);
}

TEST_F(TrackTest, KnowsItsEndThroughEveryKindOfEdit)
{
    std::vector<Uid> uids;

    for (int index = 0; index < 3; ++index)
        uids.push_back(addFollower(track, index * bar, bar));

    // Declared outside the table because one step fills it and a later one reads it.
    SerializedData saved;

    // Each step builds on the state the one before it left, so their order cannot change. The
    // first pair of undos takes back the split and the lengthening, the second pair the placement
    // and the removal. Serializing records nothing and needs no undo.
    const struct
    {
        const char* edit;
        std::function<void()> make;
        double end;
    } steps[] {
        { "as placed", [] {}, 3 * bar },
        { "the last made shorter", [&] { track.setClipLength(uids[2], beat, {}); }, 2 * bar + beat },
        { "the first moved past it", [&] { track.setClipStart(uids[0], 5 * bar, {}); }, 6 * bar },
        { "saved", [&] { saved = track.serialize(); }, 6 * bar },
        { "the last taken off", [&] { track.detachClip(uids[0], {}); }, 2 * bar + beat },
        { "placed again early", [&] { track.attachClip(uids[0], 0.0, bar, {}); }, 2 * bar + beat },
        { "one made longer", [&] { track.setClipLength(uids[1], 3 * bar, {}); }, 4 * bar },
        { "split", [&] { track.splitClipAt(2 * bar, {}); }, 4 * bar },
        { "undone twice", [&] { undoManager.undo(), undoManager.undo(); }, 2 * bar + beat },
        { "undone twice more", [&] { undoManager.undo(), undoManager.undo(); }, 6 * bar },
        { "redone", [&] { undoManager.redo(); }, 2 * bar + beat },
        { "restored as saved", [&] { runStep(track.deserialize(saved)); }, 6 * bar },
        { "emptied",
          [&]
          {
              for (const auto uid : track.getClipUidsSortedByStart())
                  track.detachClip(uid, {});
          },
          0.0 },
    };

    for (const auto& [edit, make, end] : steps)
    {
        make();
        EXPECT_EQ(track.getEndTime(), end) << edit;
    }
}

TEST_F(TrackTest, RendersARangeFromWhereItBeginsAndLeavesOutMutedClips)
{
    addPhrase(track, bar, bar, scaleRun);
    const auto muted = addPhrase(track, 0.0, bar, scaleRun);
    arrangement().getClip(muted)->getProperties().set(Clip::Keys::mute, true, {});

    // The muted clip still counts for the length of the track but gives no notes, hence four
    // zeros.
    EXPECT_THAT(melody(), ElementsAre(0, 0, 0, 0, 60, 62, 64, 65));
    // The range starts halfway through the second note, which is cut to its remaining half beat
    // and begins at 0. The third note enters half a beat later and is cut by the end of the range.
    EXPECT_EQ(render(track, bar + 1.5 * beat, beat), (PlayedNotes { { 0, 62, beat / 2 }, { beat / 2, 64, beat / 2 } }));
}

TEST_F(TrackTest, TrimmingADetachedClipLeavesItsNotesInPlaceThroughUndoAndRedo)
{
    const auto clip = addPhrase(track, 2 * beat, bar, scaleRun);

    // The value acts as a time on the track: 3 beats cuts off the first note, which starts at 2
    // beats, and leaves the others in place.
    track.setClipContentOffset(clip, 3 * beat, {});
    EXPECT_THAT(melody(), ElementsAre(0, 0, 0, 62, 64, 65));

    // Time 0 lies before the content, so the clip opens only as far as its first note and its
    // offset becomes 0.
    track.setClipContentOffset(clip, 0.0, {});
    EXPECT_THAT(melody(), ElementsAre(0, 0, 60, 62, 64, 65));
    EXPECT_EQ(track.getClipContentOffset(clip), 0.0);

    undoManager.undo();
    EXPECT_THAT(melody(), ElementsAre(0, 0, 0, 62, 64, 65));
    undoManager.redo();
    EXPECT_THAT(melody(), ElementsAre(0, 0, 60, 62, 64, 65));
}

TEST_F(TrackTest, ShiftsOctavesUpToTheirLimitOutsideTheHistory)
{
    addPhrase(track, 0.0, beat, scaleRun);
    undoManager.clearUndoHistory();

    track.shiftOctaves(2);
    track.shiftOctaves(2);
    // Two shifts of two octaves would give 60 + 48 = 108. The result stops at three octaves, 60 +
    // 36 = 96.
    EXPECT_THAT(melody(), ElementsAre(96));
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(TrackTest, SplittingChangesNothingThatIsHeard)
{
    const auto clip = addPhrase(track, 0.0, bar, scaleRun);

    // A split at either edge would leave an empty part, so none is made.
    EXPECT_EQ(track.splitClipAt(0.0, {}), noUid);
    EXPECT_EQ(track.splitClipAt(bar, {}), noUid);

    const auto second = track.splitClipAt(beat, {});
    // This time falls in the second part, so the third follows it in the order.
    const auto third = track.splitClipAt(3 * beat, {});
    EXPECT_THAT(track.getClipUidsSortedByStart(), ElementsAre(clip, second, third));
    EXPECT_EQ(render(track), scaleRun);
}

TEST_F(TrackTest, NotesCarryOnAfterInsertedTime)
{
    addPhrase(track, 0.0, bar, scaleRun);
    // The insertion point is inside the clip, which is divided there. Its last two notes move on
    // by a beat.
    track.insertTime(2 * beat, beat, {});
    EXPECT_THAT(melody(), ElementsAre(60, 62, 0, 64, 65));
}

TEST_F(TrackTest, ACopiedRangePlaysWhatTheRangePlayed)
{
    addPhrase(track, 0.0, bar, scaleRun);
    // Beats 1 and 2 are copied to beat 3, where they replace the 65 and extend the track to five
    // beats.
    track.copyClipsInIntervalsAtTime(beat, 2 * beat, 3 * beat, Track::noGrid, {});
    EXPECT_THAT(melody(), ElementsAre(60, 62, 64, 62, 64));
}

TEST_F(TrackTest, AMovedRangeLeavesAGapAndReplacesWhatIsAtItsDestination)
{
    addPhrase(track, 0.0, bar, scaleRun);
    track.moveClipsInInterval({ .length = beat, .from = beat, .to = 3 * beat, .clearDestination = true }, {});
    EXPECT_THAT(melody(), ElementsAre(60, 0, 64, 62));
}

TEST_F(TrackTest, ClearingARangeWithoutRecordingRecordsNoneOfItsSplits)
{
    addPhrase(track, 0.0, bar, scaleRun);
    undoManager.clearUndoHistory();

    track.clearInterval(beat, 2 * beat, {}, Track::noGrid, ActionContext::unrecorded());
    EXPECT_THAT(melody(), ElementsAre(60, 0, 0, 65));
    // The head and the tail remain. The piece between them has left the arrangement as well as the
    // track.
    EXPECT_EQ(arrangement().getClips().size(), 2u);
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(TrackTest, PlacesEveryClipOfAGroupAlsoThoseThatStartTogether)
{
    // Both start at one bar. The first plays the three opening notes, the second skips three beats
    // of content and plays the last.
    const std::map<Uid, Track::ClipPlacement> group {
        { addUnplacedRun(), { bar, 3 * beat, 0.0 } },
        { addUnplacedRun(), { bar, beat, 3 * beat } },
    };
    addPhrase(track, 0.0, beat, { { 0.0, 72, beat } });

    track.attachClip(group, 0.0, Track::GroupLayout::endToEnd, {});
    // Laid end to end the group takes four beats, which pushes the 72 from beat 0 to beat 4.
    EXPECT_THAT(melody(), ElementsAre(60, 62, 64, 65, 72));

    undoManager.undo();
    track.attachClip(group, 0.0, Track::GroupLayout::keepRelativePositions, {});
    // With their positions kept, both clips begin at 0 and sound together. The group is three
    // beats long, so the 72 moves to beat 3.
    EXPECT_THAT(keysAt(render(track), 0.0), ElementsAre(60, 65));
    EXPECT_THAT(keysAt(render(track), 3 * beat), ElementsAre(72));
}

TEST_F(TrackTest, ARestoreKeepsTheFirstPlacementOfEachKnownClip)
{
    const auto clip = addUnplacedRun();
    const auto entry = [](Uid uid, double start)
    {
        const SerializedData interval { { "timeStart", start }, { "timeLength", beat } };
        return SerializedData { { "uid", uid }, { "clipMetaData", SerializedData { { "timeInterval", interval } } } };
    };

    auto saved = track.serialize();
    // The unknown uid 99 is dropped, and of the two entries for the clip the one at the first beat
    // is kept. The clip lasts a beat there, so only its first note is heard.
    saved.set("attachedClips", std::vector { entry(99, 0.0), entry(clip, beat), entry(clip, bar) });
    runStep(track.deserialize(saved));

    EXPECT_THAT(track.getClipUidsSortedByStart(), ElementsAre(clip));
    EXPECT_THAT(melody(), ElementsAre(0, 60));
}
} // namespace Orvanta::Testing
