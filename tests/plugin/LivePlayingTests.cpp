/*
 * Plays clips, bound keys and plain keys through a whole plug-in processor, block by block, and
 * checks the MIDI it leaves for the host. Each test changes settings through `processor`, runs
 * blocks, and then reads the recorded output through `struck()`, what was begun, or `sounding()`,
 * what is still held. Requests to the live engine are followed by a block before their effect is
 * read, while reports to observers are awaited by pumping the message thread. The last tests send
 * random keys and edits, on one thread and then on two, and expect silence at the end.
 */
#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "playback/keyboard/KeyboardStateManager.h"
#include "playback/live/LivePlaybackEngine.h"
#include "plugin/services/BindZones.h"
#include "state/bind/Model.h"
#include "support/AllocationCounter.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace Orvanta::Playback
{
namespace
{
using namespace Testing;
using namespace Core::Sequencer;
using juce::MidiMessage;
namespace Ids = ParameterIds;

// With the main track bound, the first key plays the first chord of the fixture's song, C major,
// and the second plays the second, A minor over C.
constexpr std::uint8_t firstBoundKey = 48, secondBoundKey = 50;
constexpr double eighth = beat / 2;
// Shares 60 and 64 with `cMajor`, so going from one chord to the other moves just 67 to 69. The
// tests of common notes and of retriggering depend on that.
const Keys aMinorOverC { 60, 64, 69 };

// Puts all events at sample 0, the presses ahead of the releases, since a MidiBuffer keeps events
// of the same time in the order they were added. A key given in both lists is therefore pressed
// and then released, and a change of chord overlaps instead of leaving a gap.
juce::MidiBuffer keyEvents(const Keys& pressed, const Keys& released = {})
{
    juce::MidiBuffer midi;

    for (const auto key : pressed)
        midi.addEvent(MidiMessage::noteOn(1, key, 1.0f), 0);

    for (const auto key : released)
        midi.addEvent(MidiMessage::noteOff(1, key), 0);

    return midi;
}

/** A host's callback of one parameter. Armed, it keeps the next thread that calls it, and with it JUCE's lock of the
    parameter, inside until released, as a host's worker that saves a state there would. */
class HostCallbackThatHolds final : private juce::AudioProcessorParameter::Listener
{
public:
    // The parameter is kept by reference and has to outlive this object.
    explicit HostCallbackThatHolds(juce::RangedAudioParameter& parameterToWatch) : parameter(parameterToWatch)
    {
        parameter.addListener(this);
    }

    ~HostCallbackThatHolds() override
    {
        // A held thread has JUCE's lock of the listeners, which `removeListener` takes too, so it
        // has to be let go first or the removal would wait for it.
        release();
        parameter.removeListener(this);
    }

    // Holds one call. The callback clears the flag as it reads it, so later calls pass straight
    // through until this is called again.
    void arm() { armed = true; }

    [[nodiscard]] bool waitUntilHeld() { return entered.wait(longerThanAnyCallTakesMs); }
    // The event resets itself when a wait returns. A release with no thread held stays pending and
    // would let the next armed call through at once.
    void release() { released.signal(); }

    /** The plain value that the host last heard of, on whichever thread. */
    float lastHeard() const { return heard.load(); }

    // Bounds each wait, so a failing test ends instead of hanging. It matters when an assertion
    // leaves the test early: a worker thread declared after this object is joined before the
    // destructor here could release it.
    static constexpr int longerThanAnyCallTakesMs = 10000;

private:
    void parameterValueChanged(int, float normalised) override
    {
        // Stored before the hold, so `lastHeard()` already gives the new value while the thread is
        // still inside.
        heard = parameter.convertFrom0to1(normalised);

        if (armed.exchange(false))
        {
            entered.signal();
            released.wait(longerThanAnyCallTakesMs);
        }
    }

    void parameterGestureChanged(int, bool) override {}

    juce::RangedAudioParameter& parameter;
    std::atomic<bool> armed = false;
    std::atomic<float> heard = -1.0f;
    juce::WaitableEvent entered, released;
};

// The song is two chords of a bar each, with the fixture itself listening to the live engine.
struct LivePlaying : testing::Test, LivePlaybackEngine::Observer
{
    void livePlaybackChanged(Uid, Uid, Uid clipUid, RequestKind kind) override { changes.emplace_back(clipUid, kind); }

    void press(const Keys& keys) { processor.runBlock(keyEvents(keys)); }
    void release(const Keys& keys) { processor.runBlock(keyEvents({}, keys)); }
    void bindMainTrack() { processor.set(Ids::bindZone, static_cast<int>(Bind::Zone::mainTrack)); }

    // The request is taken up by the block that follows. Calling `live.playClip` directly, without
    // a block, lets a later request replace it unheard.
    void playClip(Uid clipUid, bool asWritten = false)
    {
        live.playClip(processor.arrangement().getUid(), clipUid, asWritten);
        processor.runBlock();
    }

    void stopPreview()
    {
        live.stopPreview(noUid, noUid);
        processor.runBlock();
    }

    /** Upwards, in eighths. */
    void switchOnArpeggio()
    {
        // The transform has to exist and the motion's power be on before keys are arpeggiated;
        // settling lets both reach the engine before the next block.
        processor.project.createGlobalTransform<Arpeggio::Transform>({}, Arpeggio::PatternType::up);
        processor.set(Ids::globalMotionPower, 1);
        processor.settle();
    }

    /** A track that follows the chords and plays along with the bound keys. */
    Track& addBoundTrack()
    {
        // The follower covers both bars of the song, so the track has notes for either bound
        // chord. A bound chord is then heard twice, once from the main track and once from this
        // one.
        auto& track = processor.addTrack();
        processor.addFollower(track, 0.0, 2 * bar);
        processor->getBindModel().bindChildTrack(track.getUid());
        processor.settle();
        return track;
    }

    /** What the host has been left holding, once for each track that plays it. */
    Keys sounding() const
    {
        // Counts a key once per note-on, since two tracks can hold the same one: after two
        // note-ons and one note-off of 60, one 60 remains. The result comes out in ascending
        // order, with repeats side by side.
        std::multiset<std::uint8_t> keys;

        for (const auto* event : processor.sentMidi)
        {
            const auto key = static_cast<std::uint8_t>(event->message.getNoteNumber());

            if (event->message.isNoteOn())
                keys.insert(key);
            else if (event->message.isNoteOff() && keys.contains(key))
                keys.erase(keys.find(key));
        }

        return { keys.begin(), keys.end() };
    }

    /** In the order of their note-ons. */
    Keys struck() const
    {
        Keys keys;

        for (const auto* event : processor.sentMidi)
            if (event->message.isNoteOn())
                keys.push_back(static_cast<std::uint8_t>(event->message.getNoteNumber()));

        return keys;
    }

    // Declared first because the members below are initialised from it, and destroyed last for the
    // same reason.
    TestProcessor processor;
    LivePlaybackEngine& live = processor->getLivePlaybackEngine();
    const std::vector<Uid> clips = processor.addChords({ cMajor, aMinorOverC });

    std::vector<std::pair<Uid, RequestKind>> changes;
    // Declared last, so it stops observing before `changes` and the processor are destroyed.
    ScopedObserver<LivePlaying, LivePlaybackEngine> observer { *this, live };
};

TEST_F(LivePlaying, APadSoundsUntilItIsReleased)
{
    // No block runs before the next request, so this chord is never struck.
    live.playClip(processor.arrangement().getUid(), clips[1], false);
    playClip(clips[0]);
    // A uid that belongs to no clip leaves the playing chord alone.
    playClip(9999);
    // Twice the length of the clip: a held pad sounds past its end, and the progress stays at 1
    // until the stop, after which it reads -1.
    processor.run(2 * bar);
    EXPECT_EQ(struck(), cMajor);
    EXPECT_EQ(sounding(), cMajor);
    EXPECT_TRUE(processor->getKeyboardStateManager().isKeyOn(KeyLayer::livePlayback, 64));
    ASSERT_TRUE(pumpUntil([&] { return !changes.empty(); }));
    EXPECT_EQ(live.getPlaybackProgress(), 1.0f);

    stopPreview();
    EXPECT_EQ(sounding(), Keys {});
    ASSERT_TRUE(pumpUntil([&] { return changes.size() > 1; }));
    EXPECT_EQ(changes, (decltype(changes) { { clips[0], RequestKind::preview }, { noUid, RequestKind::none } }));
    EXPECT_EQ(live.getPlaybackProgress(), -1.0f);
}

TEST_F(LivePlaying, ALatchedPadStopsWhenPressedAgainOrWhenTheSongStarts)
{
    processor.set(Ids::latch, 1);
    playClip(clips[0]);
    // Under latch, neither letting go of the pad nor a reschedule ends the chord; pressing the
    // same pad again does.
    stopPreview();
    live.requestReschedule(false);
    processor.runBlock();
    EXPECT_EQ(sounding(), cMajor);

    playClip(clips[0]);
    EXPECT_EQ(sounding(), Keys {});

    playClip(processor.addChords({ { 41, 45, 48 } }).front());
    processor->getTransport().start();
    processor.run(beat);
    EXPECT_EQ(sounding(), cMajor) << "only the song's own chord";
}

TEST_F(LivePlaying, ATrackPreviewReportsItsClipAndEndsByItself)
{
    live.playTrack(processor.arrangement().getUid(), processor.master().getUid());
    // One and a half of the song's two bars gives a progress of 0.75, inside the second chord.
    processor.run(1.5 * bar);
    EXPECT_EQ(sounding(), aMinorOverC);
    EXPECT_TRUE(pumpUntil([&] { return live.getPlaybackState().clipUid == clips[1]; }));
    EXPECT_NEAR(live.getPlaybackProgress(), 0.75f, 0.01f);

    processor.run(bar);
    EXPECT_EQ(sounding(), Keys {});
    ASSERT_TRUE(pumpUntil([&] { return changes.size() > 1; }));
    // The preview of a track is reported without a clip, and passing from its first clip to its
    // second adds no entry. The current clip is read from the playback state instead.
    EXPECT_EQ(changes, (decltype(changes) { { noUid, RequestKind::preview }, { noUid, RequestKind::none } }));
}

TEST_F(LivePlaying, AChordStruckAsTheSongStartsPlaysOn)
{
    bindMainTrack();
    auto& transport = processor->getTransport();

    const auto strikeAsTheSongStarts = [&](const Keys& keys, double ticks)
    {
        // Past the song's end, where it plays nothing of its own.
        transport.setTransportPosition(4 * 4.0);
        transport.start();
        // Cleared after the start and before the press, so that what is heard comes from the
        // strike alone. It is read before the release for the same reason.
        processor.clearSentMidi();
        press(keys);
        processor.run(ticks);
        const auto heard = sounding();

        release(keys);
        transport.stop();
        processor.settle();
        return heard;
    };

    EXPECT_EQ(strikeAsTheSongStarts({ secondBoundKey }, beat), aMinorOverC);

    switchOnArpeggio();
    // The steps fall at 0 and 1 eighths, so after one and a half the second note upwards, 64, is
    // sounding.
    EXPECT_EQ(strikeAsTheSongStarts(aMinorOverC, 1.5 * eighth), Keys { 64 });
}

TEST_F(LivePlaying, PlayQuantizeWaitsForTheNextBeatOrChord)
{
    processor.set(Ids::playQuantize, 1);

    // A beat is 24000 samples here and a chord four beats, 96000. Ten samples of the new grid have
    // gone by when the clip is requested, which leaves 23990 and 95990.
    for (const auto& [toChordDuration, wait] : { std::pair { 0, 23990 }, { 1, 95990 } })
    {
        processor.set(Ids::playQuantizeTo, toChordDuration);

        // The grid starts anew in the block in which the transport stops.
        processor->getTransport().start();
        processor.settle();
        processor->getTransport().stop();
        processor.runBlock({}, 10);
        // Times in `sentMidi` are measured from here, so the start time of its first event is the
        // wait itself.
        processor.clearSentMidi();

        playClip(clips[0]);
        processor.run(bar);
        ASSERT_EQ(struck(), cMajor);
        EXPECT_EQ(processor.sentMidi.getStartTime(), wait);
        stopPreview();
    }
}

TEST_F(LivePlaying, FollowModeDoesNotRestrikeCommonNotes)
{
    // Without retrigger, 60 and 64 sound on and 69 alone is struck; with it, all three are struck
    // again. Either way 67 ends, so the held notes are the same.
    for (const auto& [retrigger, expected] : { std::pair { 0, Keys { 69 } }, { 1, aMinorOverC } })
    {
        processor.set(Ids::retrigger, retrigger);
        playClip(clips[0], true);
        processor.run(beat);

        // Splits the note-ons at the change of chord, so that those of the first are not compared.
        const auto before = struck().size();
        playClip(clips[1], true);
        const auto all = struck();
        EXPECT_EQ(Keys(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), expected);
        EXPECT_EQ(sounding(), aMinorOverC);
        stopPreview();
    }
}

TEST_F(LivePlaying, APreviewOnAnotherTrackIsSentOnceAndEndsTheOneBefore)
{
    const auto phrase = processor.addPhrase(processor.addTrack(), 0.0, bar, { { 0.0, 40, bar } });
    playClip(clips[0]);
    playClip(phrase);
    processor.run(beat);
    // The 40 appears once, although the phrase is on another track than the chord before it.
    EXPECT_EQ(struck(), (Keys { 60, 64, 67, 40 }));
    EXPECT_EQ(sounding(), Keys { 40 });

    stopPreview();
    EXPECT_EQ(sounding(), Keys {});
}

TEST_F(LivePlaying, ABoundKeyPlaysItsChordWithTheBoundTracksAndDoesNotAllocate)
{
    bindMainTrack();
    addBoundTrack();
    press({ firstBoundKey });
    EXPECT_EQ(sounding(), (Keys { 60, 60, 64, 64, 67, 67 }));

    // Both events fall in one block, the new key before the old one's release, which then must not
    // end the new chord.
    processor.runBlock(keyEvents({ secondBoundKey }, { firstBoundKey }));
    EXPECT_EQ(sounding(), (Keys { 60, 60, 64, 64, 69, 69 }));

    release({ secondBoundKey });
    EXPECT_EQ(sounding(), Keys {});

    auto midi = keyEvents({ firstBoundKey, 72 });
    // Reserved outside the count, so that growing this test's own buffer is not taken for an
    // allocation by the block.
    midi.ensureSize(2048);
    EXPECT_EQ(countAllocations([&] { processor->processBlock(processor.output, midi); }), 0u);
}

TEST_F(LivePlaying, ALatchedBoundKeyIsStoppedByItsOwnKey)
{
    bindMainTrack();
    processor.set(Ids::latch, 1);
    press({ firstBoundKey });
    release({ firstBoundKey });
    EXPECT_EQ(sounding(), cMajor);

    press({ firstBoundKey });
    EXPECT_EQ(sounding(), Keys {});
}

TEST_F(LivePlaying, AReleasedChordStopsWhenItsQuantizedSuccessorIsReleasedToo)
{
    bindMainTrack();
    press({ firstBoundKey });
    // Switched on after the first chord has begun, so that only the second has to wait for the
    // grid.
    processor.set(Ids::playQuantize, 1);
    press({ secondBoundKey });
    release({ firstBoundKey });
    EXPECT_EQ(sounding(), cMajor);

    release({ secondBoundKey });
    // Long enough to reach the point where the second chord would have begun. Its key was let go
    // while it waited, so it is never struck.
    processor.run(bar);
    EXPECT_EQ(sounding(), Keys {});
    EXPECT_EQ(struck(), cMajor);
}

TEST_F(LivePlaying, AReleaseEndsWhatItsPressBegan)
{
    bindMainTrack();
    press({ firstBoundKey, 72 });
    // Moves the bound keys while two keys are down. The release has to end the notes begun at the
    // press, not those the key would play now.
    processor.set(Ids::bindOctave, 4);
    release({ firstBoundKey, 72 });
    EXPECT_EQ(sounding(), Keys {}) << "the bound keys moved";

    press({ 40 });
    switchOnArpeggio();
    live.requestReschedule(true);
    release({ 40 });
    EXPECT_EQ(sounding(), Keys {}) << "the motion came on";
}

TEST_F(LivePlaying, TheMasterTrackIsLeftHoldingNothingWhenAnotherTakesTheInput)
{
    playClip(clips[0]);
    press({ 40 });
    processor->setLiveInputTrack(processor.addTrack().getUid());
    release({ 40 });
    stopPreview();
    // Three notes of the chord and the key 40: moving the input to another track strikes nothing
    // again.
    EXPECT_EQ(struck().size(), 4u);
    EXPECT_EQ(sounding(), Keys {});
}

TEST_F(LivePlaying, AMutedChordOnlySteersTheKeysLock)
{
    bindMainTrack();
    addBoundTrack();
    processor.set(Ids::globalKeysLockPower, 1);
    processor.set(Ids::globalKeysLockType, 3);
    const auto boundKeys = processor->getBindModel().getBoundKeys();
    press({ boundKeys[0] });
    // Set while the first bound chord sounds, so the mute has to end it as well as keep the next
    // one silent.
    processor.set(Ids::keysLockChordMute, 1);
    EXPECT_EQ(sounding(), Keys {});

    press({ boundKeys[1] });
    press({ 60, 62, 64 });
    // Lets go of the bound keys only. The three played keys are still down and keep the notes of A
    // minor over C that they were given: 60, 62 and 64 sound as 60, 64 and 69.
    release(boundKeys);
    EXPECT_EQ(sounding(), aMinorOverC);
}

TEST_F(LivePlaying, HeldKeysPlayThroughTheMotionWhichFollowsOrStartsAgain)
{
    switchOnArpeggio();

    // The change comes at 1.5 eighths, after 60 and 64. Following, the pattern goes on with 69 at
    // 2 and 60 at 3. Starting again, it plays 60 at 1.5, 64 at 2.5 and 69 at 3.5. The run ends at
    // 3.7 eighths, before another step in either case.
    for (const auto& [retrigger, expected] :
         { std::pair { 0, Keys { 60, 64, 69, 60 } }, { 1, Keys { 60, 64, 60, 64, 69 } } })
    {
        processor.set(Ids::retrigger, retrigger);
        processor.clearSentMidi();
        press(cMajor);
        processor.run(1.5 * eighth);
        processor.runBlock(keyEvents({ 69 }, { 67 }));
        processor.run(2.2 * eighth);
        release(aMinorOverC);
        EXPECT_EQ(struck(), expected);
        EXPECT_EQ(sounding(), Keys {});
    }
}

TEST_F(LivePlaying, ALatchedChordPlaysOnUntilTheNext)
{
    switchOnArpeggio();
    processor.set(Ids::latch, 1);

    for (const auto& chord : { cMajor, gMajor })
    {
        processor.clearSentMidi();
        press(chord);
        release(chord);
        // Takes in the steps at 0, 1 and 2 eighths, one for each note of the chord. The keys are
        // already up, and the second chord replaces the first without a stop between them.
        processor.run(2.5 * eighth);
        EXPECT_EQ(struck(), chord);
    }
}

TEST_F(LivePlaying, TheDefaultMotionPlaysHeldKeysUnlessItIsKeptForBoundChordsOrATrackHasTheInput)
{
    const auto play = [&]
    {
        processor.clearSentMidi();
        press(cMajor);
        processor.run(2 * bar);
        release(cMajor);
        return struck();
    };

    processor.set(Ids::globalMotionPower, 1);
    processor.settle();
    // Held keys without a motion give one note-on each, so more than three shows that the motion
    // plays them.
    EXPECT_GT(play().size(), cMajor.size());

    processor.set(Ids::chordsOnly, 1);
    EXPECT_EQ(play(), cMajor);

    processor.set(Ids::chordsOnly, 0);
    processor->setLiveInputTrack(processor.addTrack().getUid());
    EXPECT_EQ(play(), cMajor);
}

TEST_F(LivePlaying, AKeyReleasedAtTheSampleOfItsPressPlaysNothing)
{
    processor.runBlock(keyEvents({ 60, 64 }, { 60 }));
    // The press is dropped too, not sent and then ended at once; 64, struck at the same sample, is
    // unaffected.
    EXPECT_EQ(struck(), Keys { 64 });
}

TEST_F(LivePlaying, AMessageWithADataByteOutOfRangeOrCutShortReachesNothing)
{
    // What a host may hand over: a key, velocity, controller or value of 128 or more, or a message without its last
    // bytes. The key of 200 would sound as 72 in the live engine, and reach the host as 200.
    const std::vector<std::vector<std::uint8_t>> malformed { { 0x90, 200, 100 }, { 0x80, 200, 0 },  { 0x91, 72, 200 },
                                                             { 0x90, 72 },       { 0x90 },          { 0xb0, 200, 1 },
                                                             { 0xb0, 123, 200 }, { 0xe0, 0, 255 },  { 0xc0, 200 },
                                                             { 0xd0, 128 },      { 0xa0, 250, 250 } };
    // Stays down through all the messages, to show at the end that none of them released it.
    press({ 60 });

    for (const auto& bytes : malformed)
    {
        processor.clearSentMidi();
        // A valid note shares the block with each malformed message, which shows that the message
        // alone is dropped and not the block.
        juce::MidiBuffer midi(MidiMessage::noteOn(1, 64, 1.0f));
        midi.addEvent(bytes.data(), static_cast<int>(bytes.size()), 0);
        // Makes sure the malformed message did get into the buffer; otherwise the test would pass
        // without trying it.
        ASSERT_EQ(midi.getNumEvents(), 2);

        processor.runBlock(midi);
        release({ 64 });
        EXPECT_EQ(struck(), Keys { 64 }) << juce::String::toHexString(bytes.data(), static_cast<int>(bytes.size()));
    }

    EXPECT_TRUE(processor->getKeyboardState().isNoteOn(1, 60)) << "an all-notes-off with a value of 200";
    release({ 60 });
    EXPECT_EQ(sounding(), Keys {});
}

TEST_F(LivePlaying, AKeyswitchTogglesItsZoneAndIsNotHeard)
{
    for (const auto& [id, value] :
         { std::pair { Ids::mainTabs, 1 }, { Ids::createMode, 1 }, { Ids::createModulationMode, 2 } })
        processor.set(id, value);

    processor->getKeyboardStateManager().setKey(38, KeyLayer::triggerKey, true);

    // The first press selects the zone and the second goes back to none; the releases change
    // nothing.
    for (const auto zone : { 12.0f, 0.0f })
    {
        press({ 38 });
        release({ 38 });
        EXPECT_EQ(processor.get(Ids::bindZone), zone);
    }

    EXPECT_EQ(struck(), Keys {});

    // For the zones of this page the index is the zone less 10, so 12 gives 2 and 16 gives 6,
    // while 9 and 17 lie outside and give -1.
    for (const auto& [zone, index] : { std::pair { 9, -1 }, { 12, 2 }, { 16, 6 }, { 17, -1 } })
        EXPECT_EQ(processor->getBindZoneIndexInCreatePage(zone), index);
}

// The keyswitch sets a host parameter on the audio thread. A host's worker may be inside its own callback of that
// parameter meanwhile, holding JUCE's lock of it (to save a state for its undo, say, or as it hands one over): the
// block must not wait for it. The host still hears of the zone, and the bind model follows it; pressed twice, in one
// block or before the message thread has run, the keyswitch selects its zone and then none.
TEST_F(LivePlaying, AKeyswitchOnTheAudioThreadDoesNotWaitForAHostsCallbackOfTheZone)
{
    using Bind::Zone;
    constexpr auto switchKey = 38;
    constexpr auto switchedZone = static_cast<float>(Zone::createModalIntTrack3);
    constexpr auto hostsZone = static_cast<float>(Zone::chordSet);
    constexpr auto noZone = static_cast<float>(Zone::none);

    for (const auto& [id, value] :
         { std::pair { Ids::mainTabs, 1 }, { Ids::createMode, 1 }, { Ids::createModulationMode, 2 } })
        processor.set(id, value);

    processor->getKeyboardStateManager().setKey(switchKey, KeyLayer::triggerKey, true);
    ASSERT_EQ(processor->getBindZoneForKeyswitch(switchKey - 36), static_cast<int>(switchedZone));

    const auto lane = Plugin::findArrangementOfZone(*processor, Zone::createModalIntTrack3);
    ASSERT_NE(lane, nullptr);
    // Gives the lane a chord to bind, since a lane without clips would leave the snapshot empty
    // and its uid unseen.
    lane->getMasterTrack()->attachClip(lane->createClip("Chord", true, {}), 0.0, bar, {});
    processor.settle();

    const auto boundLaneUid = [&]
    {
        const auto& snapshot = processor->getBindModel().getSnapshots().read();
        return snapshot.entries.empty() ? noUid : snapshot.getBoundClip(0).arrangementUid;
    };
    ASSERT_EQ(boundLaneUid(), noUid);

    auto& parameter = *processor->getParameterManager().getParameter(Ids::bindZone);
    HostCallbackThatHolds host(parameter);

    // Each press at a sample of its own, released at the next.
    const auto blockOfPresses = [&](int numPresses)
    {
        juce::MidiBuffer midi;

        for (auto press = 0; press < numPresses; ++press)
        {
            // Two presses give on at 0, off at 1, on at 2 and off at 3, so each is a separate
            // toggle.
            midi.addEvent(MidiMessage::noteOn(1, switchKey, 1.0f), 2 * press);
            midi.addEvent(MidiMessage::noteOff(1, switchKey), 2 * press + 1);
        }

        return midi;
    };

    // The zones read on the audio thread as each block returns, before the message thread runs.
    const auto runOnTheAudioThread = [&](std::initializer_list<int> pressesOfEachBlock)
    {
        std::vector<float> zones;
        juce::WaitableEvent returned;
        std::jthread audio(
            [&]
            {
                for (const auto numPresses : pressesOfEachBlock)
                {
                    processor.runBlock(blockOfPresses(numPresses));
                    zones.push_back(processor.get(Ids::bindZone));
                }

                returned.signal();
            });

        // The wait comes before the release, so a block stuck behind the host's callback shows up
        // as a timeout. The release then follows in either case, so that the join can return;
        // `zones` is read after the join alone.
        const auto returnedInTime = returned.wait(HostCallbackThatHolds::longerThanAnyCallTakesMs);
        host.release();
        audio.join();
        EXPECT_TRUE(returnedInTime) << "the block waited for the host's callback";
        return zones;
    };

    // Armed before the worker starts, which then stops inside the callback for its own zone with
    // the lock held.
    host.arm();
    std::jthread hostsWorker([&] { parameter.setValueNotifyingHost(parameter.convertTo0to1(hostsZone)); });
    ASSERT_TRUE(host.waitUntilHeld());

    // The audio thread reads the new zone at once, while the host is still inside the callback for
    // the old one.
    EXPECT_EQ(runOnTheAudioThread({ 1 }), std::vector { switchedZone });
    hostsWorker.join();
    EXPECT_TRUE(pumpUntil([&] { return host.lastHeard() == switchedZone; })) << host.lastHeard();
    processor.settle();
    EXPECT_EQ(processor.get(Ids::bindZone), switchedZone);
    EXPECT_EQ(parameter.convertFrom0to1(parameter.getValue()), switchedZone);
    EXPECT_EQ(boundLaneUid(), lane->getUid());

    // From the switched zone, two presses in one block go to none and back, and the single press
    // of the next block goes to none. No message runs between the blocks, so each toggle has to
    // start from the value the audio thread set last.
    EXPECT_EQ(runOnTheAudioThread({ 2, 1 }), (std::vector { switchedZone, noZone }));
    EXPECT_TRUE(pumpUntil([&] { return host.lastHeard() == noZone; })) << host.lastHeard();
    processor.settle();
    EXPECT_EQ(processor.get(Ids::bindZone), noZone);
    EXPECT_EQ(boundLaneUid(), noUid);
    EXPECT_EQ(struck(), Keys {});
}

TEST_F(LivePlaying, ARestoreOrAPanicEndsALatchedChord)
{
    const auto state = processor.save();
    processor.set(Ids::latch, 1);
    playClip(clips[0]);
    processor->requestAllNotesOff();
    processor.runBlock();
    // With latch on, pressing the pad of a playing chord would stop it, so hearing the chord shows
    // that the panic had ended the first one.
    playClip(clips[0]);
    EXPECT_EQ(sounding(), cMajor) << "had it still been playing, this would have stopped it";

    processor.restore(state);
    processor.settle();
    EXPECT_EQ(sounding(), Keys {});
}

//======================================================================================================================
struct RandomLivePlaying : LivePlaying, testing::WithParamInterface<int>
{
    /** Plays on the calling thread, and ends with every key released. */
    void playRandomKeys(juce::Random& random, const std::function<bool()>& goesOn)
    {
        // Keys 46 to 65 take in the two bound keys as well as keys around the chords' own notes.
        constexpr int lowestKey = 46, numKeys = 20;
        std::set<std::uint8_t> held;

        while (goesOn())
        {
            const auto length = 1 + random.nextInt(TestProcessor::defaultBlockSize);
            juce::MidiBuffer midi;

            // The first event lies anywhere in twice the block's length, so about half the blocks
            // have none. Half the steps are zero, which puts several events on one sample, even a
            // press and release of the same key.
            for (auto sample = random.nextInt(2 * length); sample < length;
                 sample += random.nextBool() ? 0 : random.nextInt(2 * length))
            {
                const auto key = static_cast<std::uint8_t>(lowestKey + random.nextInt(numKeys));

                // A held key is released and another is pressed while fewer than four are down;
                // with four down the event is skipped. `held` thus matches what was sent and names
                // the keys to release at the end.
                if (held.erase(key) > 0)
                    midi.addEvent(MidiMessage::noteOff(1, key), sample);
                else if (held.size() < 4 && held.insert(key).second)
                    midi.addEvent(MidiMessage::noteOn(1, key, 0.8f), sample);
            }

            processor.runBlock(midi, length);
        }

        release({ held.begin(), held.end() });
    }

    void changeSomething(juce::Random& random)
    {
        // Each number is the count of values to draw from, starting at 0: 5 gives 0 to 4.
        constexpr std::pair<const char*, int> settings[] {
            { Ids::bindZone, 5 },
            { Ids::bindMode, 4 },
            { Ids::globalKeysLockPower, 2 },
            { Ids::globalKeysLockType, 6 },
            { Ids::keysLockChordMute, 2 },
            { Ids::latch, 2 },
            { Ids::retrigger, 2 },
            { Ids::playQuantize, 2 },
            { Ids::globalMotionPower, 2 },
            { Ids::chordsOnly, 2 },
            { Ids::globalMotionArpTiming, 6 },
        };

        const auto* scaleName = random.nextBool() ? "D Major scale" : "F Major scale";
        const auto pattern = static_cast<Arpeggio::PatternType>(random.nextInt(8));
        // Two choices lie beyond the table: the first picks a scale, the last makes a new
        // arpeggio.
        const auto choice = static_cast<std::size_t>(random.nextInt(static_cast<int>(std::size(settings)) + 2));

        if (choice < std::size(settings))
            processor->getParameterManager().setValue(settings[choice].first,
                                                      static_cast<float>(random.nextInt(settings[choice].second)));
        else if (choice == std::size(settings))
            processor->getBrowse().setSelectedScale(
                Core::MusicTheory::ScalesData::getInstance()->getScale(scaleName)->getId());
        else
            processor.project.createGlobalTransform<Arpeggio::Transform>({}, pattern);

        pumpPendingMessages();
    }

    void SetUp() override
    {
        bindMainTrack();
        addBoundTrack();
    }

    /** Latch is only touched when it is on, since any change of it stops everything and so would hide a hung chord. */
    void expectSilence()
    {
        processor.settle();

        if (processor.get(Ids::latch) > 0.0f)
            processor.set(Ids::latch, 0);

        processor.runBlock();
        EXPECT_EQ(sounding(), Keys {});
    }

    // Separate generators, because with two threads the audio thread draws the keys and the
    // message thread the edits; a shared one would be a race.
    juce::Random keys { GetParam() }, edits { GetParam() + 1000 };
};

TEST_P(RandomLivePlaying, LeavesNoNoteHanging)
{
    // Stops at the first round that fails, so a hung note is not reported again by the rounds
    // after it.
    for (int round = 0; round < 25 && !HasFailure(); ++round)
    {
        processor.clearSentMidi();

        playRandomKeys(keys,
                       [&, blocksLeft = 120]() mutable
                       {
                           if (edits.nextInt(12) == 0)
                               changeSomething(edits);

                           // Counted down before the test, so 119 random blocks run, and the final
                           // release makes 120.
                           return --blocksLeft > 0;
                       });

        expectSilence();
    }
}

TEST_P(RandomLivePlaying, LeavesNoNoteHangingWithTheAudioOnItsOwnThread)
{
    std::atomic<int> numEdits { 0 }, numBlocks { 0 };
    constexpr int editsToMake = 100, blocksPerEdit = 10;

    // Relaxed, so that keeping the threads in step hides no race from a sanitizer.
    const auto goesOn = [&]
    {
        // Keeps the audio from running more than about two edits ahead, while the loop below keeps
        // the edits from overtaking the blocks. The two conditions cannot hold together, so the
        // threads never wait for each other.
        while (numBlocks.load(std::memory_order_relaxed)
               > (numEdits.load(std::memory_order_relaxed) + 2) * blocksPerEdit)
            std::this_thread::yield();

        return numBlocks.fetch_add(1, std::memory_order_relaxed) < editsToMake * blocksPerEdit;
    };

    std::thread audio([&] { playRandomKeys(keys, goesOn); });

    // The count goes up after the edit is done, which then lets the audio thread go on.
    for (int edit = 0; edit < editsToMake; numEdits.store(++edit, std::memory_order_relaxed))
    {
        while (numBlocks.load(std::memory_order_relaxed) < edit * blocksPerEdit)
            pumpPendingMessages();

        changeSomething(edits);
    }

    // The recorded MIDI belongs to the audio thread until here; afterwards this thread may read it
    // and run blocks itself.
    audio.join();
    EXPECT_FALSE(struck().empty());
    expectSilence();
}

// The end is exclusive: the seeds are 1, 2 and 3.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomLivePlaying, testing::Range(1, 4));
} // namespace
} // namespace Orvanta::Playback
