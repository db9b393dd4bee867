/*
 * Checks the way from live playing to a clip on a track. Some tests run the whole processor: they
 * arm a track, start playback, feed notes through audio blocks and stop, and then look at the
 * clip, the undo history and where live input is routed. Others skip the recorder and place a
 * ready-made RecordedTake on a track of a TestDocument, to pin down how a take is aligned to the
 * grid and merged with existing clips.
 */
#include "playback/recording/MidiSequenceRecorder.h"
#include "plugin/document/RecordedTake.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

namespace Orvanta::Plugin
{
using namespace Testing;
using Routing = PluginAudioProcessor::LiveInputRouting;
using Source = PluginAudioProcessor::LiveInputSource;

namespace
{
/** A take from `start` to `end`, in beats, with one note of half a beat at its start. */
RecordedTake makeTake(double start, double end)
{
    auto midi = std::make_shared<juce::MidiMessageSequence>();
    midi->addEvent(juce::MidiMessage::noteOn(1, 72, juce::uint8 { 110 }), start * beat);
    midi->addEvent(juce::MidiMessage::noteOff(1, 72), (start + 0.5) * beat);
    // Links the note-on to its note-off, which is what gives the note a length in a
    // MidiMessageSequence.
    midi->updateMatchedPairs();
    // The events are timed in ticks, but the bounds of the take and of its one part stay in beats.
    return { { { midi, start, end } }, start, end };
}

/** Records key 72 on the second beat of the song, and leaves the transport running. */
void recordNote(TestProcessor& processor, const Core::Sequencer::Track& track)
{
    processor->armRecorder(track.getUid());
    processor->startPlayback();
    // The first bar is the count-in and the extra beat is the first of the song, so the note falls
    // on beat 2, at one beat from the start.
    processor.run(bar + beat);
    processor.runBlock(juce::MidiMessage::noteOn(1, 72, juce::uint8 { 100 }));
    processor.run(beat);
    processor.runBlock(juce::MidiMessage::noteOff(1, 72));
}
} // namespace

TEST(Recording, TurnsWhatIsPlayedAfterTheCountInIntoOneUndoableClip)
{
    TestProcessor processor;
    processor.addChords({ cMajor });
    auto& track = processor.addTrack({ .detached = true });

    recordNote(processor, track);
    EXPECT_EQ(processor->getLiveInputRouting(), (Routing { track.getUid(), Source::recorder }));

    processor->getTransport().stop();
    // The recorder finishes over further blocks and messages, so both have to keep running until
    // it is idle.
    ASSERT_TRUE(pumpUntil(
        [&]
        {
            processor.runBlock();
            return processor->getRecorder().getState() == MidiSequenceRecorder::State::idle;
        }));

    const auto notes = render(track);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].key, 72);
    EXPECT_EQ(notes[0].velocity, 100);
    EXPECT_NEAR(notes[0].start, beat, 1.0);
    // The note ends halfway through the bar, yet the clip is drawn out to the bar's end.
    EXPECT_EQ(track.getEndTime(), bar);
    EXPECT_EQ(processor->getLiveInputRouting(), Routing {});

    EXPECT_EQ(processor.undoManager.getUndoDescription(), "Record User Track");
    processor.undoManager.undo();
    EXPECT_TRUE(track.getPlacedClips().empty());
    processor.undoManager.redo();
    EXPECT_EQ(render(track), notes);
}

TEST(Recording, ATakeInProgressDoesNotLandInARestoredProject)
{
    TestProcessor processor;
    const auto& track = processor.addTrack({ .detached = true });
    const auto uid = track.getUid();
    const auto state = processor.save();

    recordNote(processor, track);
    processor.restore(state);
    processor->getTransport().stop();
    processor.run(beat);

    // The restore replaces the arrangement's tracks, so the reference from before must not be used
    // again. The track is looked up by its uid.
    EXPECT_TRUE(processor.arrangement().getTrack(uid)->getPlacedClips().empty());
    EXPECT_EQ(processor->getLiveInputRouting(), Routing {});
}

TEST(Recording, AnArmedTrackTakesTheLiveInputFromTheChosenOne)
{
    TestProcessor processor;
    const auto chosen = processor.addTrack().getUid();
    const auto armed = processor.addTrack({ .detached = true }).getUid();

    processor->setLiveInputTrack(chosen);
    processor->armRecorder(armed);
    EXPECT_EQ(processor->getLiveInputRouting(), (Routing { armed, Source::recorder }));

    processor->stopRecording();
    EXPECT_EQ(processor->getLiveInputRouting(), (Routing { chosen, Source::userChoice }));

    // Choosing the master track leaves no routing at all, and does not keep the earlier choice.
    processor->setLiveInputTrack(processor.master().getUid());
    EXPECT_EQ(processor->getLiveInputRouting(), Routing {});
}

TEST(Recording, TheClipReachesToTheGridOnBothSides)
{
    const struct
    {
        // The start is rounded down to the grid and the end up. From 1.2 to 4.1 on a grid of 3 the
        // clip covers beats 0 to 6, which is 5760 ticks at 960 a beat. The last case already lies
        // on its grid and keeps its bounds.
        double start, end, grid, clipStart, clipLength;
    } cases[] { { 1.2, 4.1, 3.0, 0.0, 5760.0 }, { 0.5, 0.6, 1.0, 0.0, 960.0 }, { 5.0, 8.0, 4.0, 3840.0, 3840.0 } };

    for (const auto& [start, end, grid, clipStart, clipLength] : cases)
    {
        TestDocument document;
        auto& track = document.addTrack({ .detached = true });
        makeTake(start, end).placeOn(track, grid);

        ASSERT_EQ(track.getPlacedClips().size(), 1u);
        EXPECT_EQ(track.getPlacedClips()[0].start, clipStart);
        EXPECT_EQ(track.getPlacedClips()[0].length, clipLength);
    }
}

TEST(Recording, MergesOnlyWhatTheClipsUnderTheTakePlayed)
{
    TestDocument document;
    auto& track = document.addTrack({ .detached = true });

    // From beat 2 to beat 6. The user has trimmed away the last note, and half of the one before.
    document.addPhrase(
        track, 2 * beat, bar,
        { { 0.0, 50, beat }, { 2 * beat, 52, beat }, { 3 * beat, 53, 2 * beat }, { 5 * beat, 55, beat } });
    const auto before = render(track);

    makeTake(4.0, 8.0).placeOn(track, 4.0);

    // The take covers beats 4 to 8, so the old clip keeps only key 50, and keys 52 and 53 move
    // into the recorded clip beside 72. Key 53 keeps the one beat that was heard, not its full
    // two, and the trimmed 55 does not come back.
    EXPECT_EQ(
        render(track),
        (PlayedNotes {
            { 2 * beat, 50, beat }, { 4 * beat, 52, beat }, { 4 * beat, 72, beat / 2 }, { 5 * beat, 53, beat } }));
    ASSERT_EQ(track.getPlacedClips().size(), 2u);
    // The arrangement owns no more clips than the track places, so the merge leaves no unplaced
    // clip behind.
    EXPECT_EQ(document.arrangement().getClips().size(), 2u);
    EXPECT_EQ(document.arrangement().getClip(track.getPlacedClips()[1].clipUid)->getName(), "Recorded");

    document.undoManager.undo();
    EXPECT_EQ(render(track), before);
}

TEST(Recording, LeavesATrackThatFollowsTheChordsAlone)
{
    TestDocument document;
    // Added without the detached option, so this track follows the chords, and the take must be
    // dropped without making a clip.
    auto& track = document.addTrack();
    makeTake(0.0, 4.0).placeOn(track, 4.0);

    EXPECT_TRUE(document.arrangement().getClips().empty());
}
} // namespace Orvanta::Plugin
