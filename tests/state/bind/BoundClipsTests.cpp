/*
 * Checks which clips and notes the model's snapshot offers after edits to the document. The tests
 * bind a zone, change scenes, clips or child tracks, and compare the rebuilt snapshot with clip
 * uids and note lists worked out by hand. Each look goes through the fixture's snapshot(), so an
 * edit needs no pump of its own.
 */
#include "BindFixture.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"

namespace Orvanta::Bind
{
namespace
{
using namespace Testing;
using namespace Core::Sequencer;
using BoundClips = BindTest;
using Mode = ChildTrackSlices::Mode;

// The length expected of a note that gets no note-off.
constexpr double held = -1.0;

TEST_F(BoundClips, AreThoseOfTheBoundSceneAndFollowEdits)
{
    const auto clips = addChords(3);
    bind(Zone::mainTrack);
    EXPECT_EQ(boundClipUids(), clips);

    auto& arrangement = document.arrangement();
    // The scene starts at bar 1 and lasts one bar. Chords are a bar long, so only the second lies
    // in it.
    const auto scene = arrangement.createScene(bar, bar, "Verse", {});
    arrangement.setBoundScene(scene, {});
    EXPECT_EQ(boundClipUids(), std::vector { clips[1] });

    // Now reaching from bar 1 to bar 5, the scene takes in the third chord too, while the first
    // still lies before it.
    arrangement.setSceneLength(scene, 4 * bar, {});
    EXPECT_EQ(boundClipUids(), (std::vector { clips[1], clips[2] }));

    // Moves the second chord behind the third but keeps it inside the scene, so only the order
    // changes.
    document.master().setClipStart(clips[1], 3 * bar, {});
    EXPECT_EQ(boundClipUids(), (std::vector { clips[2], clips[1] }));
}

TEST_F(BoundClips, OfDiscoverRunFromLeftToRight)
{
    auto bubbles = addSuggestions(5);
    // Has no effect on a bound suggestion lane: five suggestions stay five.
    model.setSuggestionsAppended(true);
    bind(Zone::suggestDiscover);
    EXPECT_EQ(boundClipUids(), (std::vector { bubbles[2], bubbles[3], bubbles[0], bubbles[1], bubbles[4] }));

    bubbles = addSuggestions(12);
    std::vector<Uid> expected;

    // The lane holds 17 suggestions by now, but 16 are bound: index 16 is left out.
    for (const auto bubble : { 15u, 12u, 14u, 6u, 8u, 10u, 2u, 3u, 0u, 1u, 4u, 5u, 7u, 9u, 11u, 13u })
        expected.push_back(bubbles[bubble]);

    EXPECT_EQ(boundClipUids(), expected);
}

TEST_F(BoundClips, AreFollowedByUpToEightSuggestions)
{
    addChords(6);
    model.setSuggestionsAppended(true);
    bind(Zone::mainTrack);

    const auto suggested = addSuggestions(11);
    // Six chords and eight of the eleven suggestions make 14 keys. The last, index 13, is
    // therefore suggestion 7.
    ASSERT_EQ(snapshot().keys.size(), 14u);
    EXPECT_EQ(snapshot().keys[6], 60);
    EXPECT_EQ(snapshot().getBoundClip(13).clipUid, suggested[7]);
    EXPECT_EQ(snapshot().getBoundClip(13).arrangementUid, suggestions->getUid());

    model.setSuggestionsAppended(false);
    EXPECT_EQ(snapshot().keys.size(), 6u);
}

TEST_F(BoundClips, HoldAPlainChordLoopAMotionAndPlayAPhraseOnce)
{
    const auto chord = addChords(1).front();
    // The note lasts a bar but its clip only a beat, so it is cut to a beat below.
    document.addPhrase(document.master(), bar, beat, { { 0.0, 50, bar } });
    bind(Zone::mainTrack);

    // A copy, because the arpeggio attached later makes the model rebuild its entries.
    const auto plain = snapshot().getBoundClip(0);
    EXPECT_EQ(toPlayedNotes(*plain.notes), (PlayedNotes { { 0.0, 60, held }, { 0.0, 64, held }, { 0.0, 67, held } }));
    EXPECT_TRUE(plain.hasNoNoteOff);
    EXPECT_LT(plain.resolution, 0.0);

    EXPECT_EQ(toPlayedNotes(*snapshot().getBoundClip(1).notes), (PlayedNotes { { 0.0, 50, beat } }));

    document.attach<Arpeggio::Transform>(chord, Arpeggio::PatternType::up);
    const auto arpeggio = snapshot().getBoundClip(0);
    EXPECT_EQ(toPlayedNotes(*arpeggio.notes).size(), 3u);
    EXPECT_FALSE(arpeggio.hasNoNoteOff);
    EXPECT_GT(arpeggio.resolution, 0.0);
    EXPECT_EQ(plain.notes->getNumEvents(), 3) << "a copy outlives the rebuild";
}

TEST_F(BoundClips, CarryWhatTheChildTracksPlayUnderThem)
{
    document.addChords({ cMajor, gMajor, aMinor });
    auto& pad = document.addTrack();
    auto& melody = document.addTrack();
    document.addFollower(pad, 0.0, 2 * bar);
    // The note sounds from beat 3 to beat 5 of the phrase. With four beats to the bar, the second
    // chord's slice gets its first beat, at 3, and the third chord's slice the other, at 0.
    const auto phrase = document.addPhrase(melody, bar, 2 * bar, { { 3 * beat, 80, 2 * beat } });
    model.bindChildTrack(pad.getUid());
    model.bindChildTrack(melody.getUid());

    // Takes a fresh snapshot on each call, so it also sees the mute set at the end.
    const auto notesOf = [this](std::size_t index, const Track& track)
    { return toPlayedNotes(*snapshot().getChildTrackSlices(index)->slices.at(track.getUid()).notes); };

    const auto first = *snapshot().getChildTrackSlices(0);
    EXPECT_EQ(notesOf(0, pad), (PlayedNotes { { 0.0, 60, held }, { 0.0, 64, held }, { 0.0, 67, held } }));
    // The follower covers the whole slice, so its notes are held and nothing closes it.
    EXPECT_FALSE(first.slices.at(pad.getUid()).closed);
    EXPECT_EQ(first.mode, Mode::none);
    EXPECT_EQ(first.length, bar);
    EXPECT_EQ(snapshot().getBoundClip(0).resolution, bar);

    const auto second = *snapshot().getChildTrackSlices(1);
    EXPECT_EQ(notesOf(1, melody), (PlayedNotes { { 3 * beat, 80, beat } }));
    EXPECT_EQ(notesOf(2, melody), (PlayedNotes { { 0.0, 80, beat } }));
    EXPECT_EQ(second.mode, Mode::closed);
    EXPECT_EQ(second.firstClosedTrackUid, melody.getUid());

    document.arrangement().getClip(phrase)->getProperties().set(Clip::Keys::mute, true, {});
    // The muted phrase leaves an empty note list, but the track keeps its entry, as at() would
    // throw without one.
    EXPECT_EQ(notesOf(1, melody), PlayedNotes {});
}

TEST_F(BoundClips, CloseASliceOnceASecondClipPlaysInIt)
{
    addChords(1);
    auto& track = document.addTrack();
    // One clip that ends before the chord does leaves the slice open.
    document.addFollower(track, 0.0, beat);
    model.bindChildTrack(track.getUid());
    EXPECT_EQ(snapshot().getChildTrackSlices(0)->mode, Mode::open);

    document.addFollower(track, 2 * beat, 2 * beat);
    // The reference is good for the checks below because no further snapshot is taken while it is
    // in use.
    const auto& record = *snapshot().getChildTrackSlices(0);
    EXPECT_EQ(record.mode, Mode::closed);
    // The second clip runs from beat 2 to the end of the bar, so its top note is two beats long
    // instead of held.
    EXPECT_EQ(toPlayedNotes(*record.slices.at(track.getUid()).notes).back(), (PlayedNote { 2 * beat, 67, 2 * beat }));
}
} // namespace
} // namespace Orvanta::Bind
