/*
 * Plays short phrases through the track engines and compares the MIDI that comes out, sample by
 * sample, with lists of text lines. startPlaying places a clip and starts the transport; play then
 * renders in blocks, returns what the host gets and leaves what the port gets in atPort. Positions
 * begin at 0 in each call while the transport runs on, so a later call's numbers are the song
 * position minus what was played before. A tick is 25 samples, so a note of 100 ticks lasts 2500.
 */
#include "playback/engines/EngineTest.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"

namespace Orvanta::Playback
{
namespace
{
using testing::ElementsAre;
using testing::IsEmpty;
using Lines = std::vector<std::string>;

/** "480 on 60", with " ch5" after it unless the channel is 1. */
void describe(const juce::MidiBuffer& midi, int firstSample, Lines& lines)
{
    for (const auto event : midi)
    {
        const auto message = event.getMessage();
        // A note-on with velocity 0 counts as a note-off here. Whatever is neither is labelled cc,
        // and the second byte is then the controller's number, not a key.
        const auto* kind = message.isNoteOn() ? " on " : message.isNoteOff() ? " off " : " cc ";
        const auto channel = message.getChannel() == 1 ? "" : " ch" + std::to_string(message.getChannel());
        lines.push_back(std::to_string(firstSample + event.samplePosition) + kind + std::to_string(event.data[1])
                        + channel);
    }
}

class EngineMidi : public EngineTest
{
protected:
    /** What the host gets, in samples from the start of the call. The MIDI goes into the first block. */
    Lines play(int numSamples, const juce::MidiBuffer& midi = {})
    {
        constexpr int blockSize = 512;
        Lines lines;
        atPort.clear();

        for (int done = 0; done < numSamples; done += blockSize)
        {
            processBlock(std::min(blockSize, numSamples - done), done == 0 ? midi : juce::MidiBuffer());
            describe(manager->getMidiOutputBuffer(), done, lines);
            describe(portMidi, done, atPort);
        }

        return lines;
    }

    void startPlaying(const PlayedNotes& notes)
    {
        clip = addPhrase(track, 0.0, 4 * bar, notes);
        transport.start(0.0);
    }

    Track& track = addTrack();
    PlaybackEngine& engine = engineOf(track);
    Uid clip = 0;
    Lines atPort;
};

TEST_F(EngineMidi, PlaysNotesOnTheirSamplesAndEndsAKeyBeforeStrikingItAgain)
{
    // Key 60 ends at tick 100, sample 2500, where it starts again, and the off must come first or
    // it would cut the new note. The note of 0.001 ticks rounds to no samples, yet its on still
    // precedes its off.
    startPlaying({ { 0, 60, 100 }, { 100, 60, 50 }, { 30, 64, 0.001 } });

    EXPECT_THAT(play(5000),
                ElementsAre("0 on 60", "750 on 64", "750 off 64", "2500 off 60", "2500 on 60", "3750 off 60"));
}

TEST_F(EngineMidi, EnginesThatHoldTheirSequencesBackPlayNothingUntilTheyRenderEachTrackOnce)
{
    startPlaying({ { 10, 60, 100 }, { 200, 62, 20 } });
    replaceManager(EngineSequences::heldBack);
    const auto saved = manager->serialize();

    // A restore into a manager that holds back, and an edit meanwhile, wait for the render too.
    manager->deserialize(saved)();
    addPhrase(track, 0.0, bar, { { 240, 64, 100 } });
    EXPECT_THAT(play(500), IsEmpty());

    manager->renderHeldBackSequences();
    EXPECT_FALSE(manager->holdsSequencesBack());
    // 500 samples have passed unheard, so key 62 at tick 200 comes at 5000 - 500 = 4500. Key 60
    // began at 250 and is not struck late.
    EXPECT_THAT(play(6000), ElementsAre("4500 on 62", "5000 off 62", "5500 on 64"));
}

TEST_F(EngineMidi, RendersItsTrackWithoutAnAllocationForEachNote)
{
    const auto allocationsToRender = [&](int numNotes)
    {
        PlayedNotes notes;

        for (int index = 0; index < numNotes; ++index)
            notes.push_back({ index * 10.0, 48 + index % 24, 20.0 });

        auto& played = addTrack();
        addPhrase(played, 0.0, numNotes * 10.0, notes);
        return countAllocations([&] { engineOf(played).updateSequence(); });
    };

    // A long song's tracks have hundreds of thousands of notes to render at a load.
    const auto few = allocationsToRender(24);
    // 256 times the notes is eight doublings, so 8 more allocations leave room for a buffer that
    // doubles as it grows, but not for one allocation per note.
    EXPECT_LE(allocationsToRender(24 * 256), few + 8);
}

TEST_F(EngineMidi, ALoopWrapCutsWhatReachesOverItAndGoesOnFromTheLoopStart)
{
    transport.setLoopPointsInTicks(0, 60);
    transport.setIsLooping(true);
    startPlaying({ { 0, 60, 100 }, { 10, 64, 10 } });

    // The transport rounds the sample of the wrap down.
    using testing::AnyOf;
    EXPECT_THAT(play(1600), ElementsAre("0 on 60", "250 on 64", "500 off 64", AnyOf("1499 off 60", "1500 off 60"),
                                        AnyOf("1499 on 60", "1500 on 60")));
}

TEST_F(EngineMidi, TwoClipsThatStartAKeyTogetherHoldItUntilTheLongerEnds)
{
    addPhrase(track, 0.0, bar, { { 0, 60, 200 } });
    startPlaying({ { 0, 60, 50 } });

    // The shorter note would end at 1250, but its off waits until 5000, so the host gets as many
    // offs as ons and the key is not cut early.
    EXPECT_THAT(play(6000), ElementsAre("0 on 60", "0 on 60", "5000 off 60", "5000 off 60"));
}

TEST_F(EngineMidi, ANoteLeftBehindByALocateIsEndedOnceAndSparesTheNextOfItsKey)
{
    startPlaying({ { 0, 60, beat }, { 4 * beat + 100, 60, 100 } });
    play(512);
    transport.setTransportPosition(4.0);

    // The jump lands 100 ticks before the second note, hence 2500. That note's off is not spent on
    // the one left behind, so it still lasts its 100 ticks.
    EXPECT_THAT(play(6000), ElementsAre("512 off 60", "2500 on 60", "5000 off 60"));
}

TEST_F(EngineMidi, AnEditKeepsTheNotesThatStillSoundAndEndsTheOthers)
{
    addPhrase(track, 0.0, bar, { { 0, 64, 100 } });
    startPlaying({ { 0, 60, 100 } });
    play(500);
    track.detachClip(clip, ActionContext::userEdit());

    EXPECT_THAT(play(3000), ElementsAre("0 off 60", "2000 off 64"));
}

TEST_F(EngineMidi, AnEditIsHeardOnceItsStepIsCompleteAndAnUndoAtOnce)
{
    using Core::Sequencer::UndoManager;
    startPlaying({ { 0, 60, 100 }, { 60, 64, 10 } });
    auto& history = track.getUndoManager();
    EXPECT_THAT(play(500), ElementsAre("0 on 60"));

    {
        const UndoManager::ScopedTransaction transaction(history, "Take away");
        track.detachClip(clip, ActionContext::userEdit());
        // Until the step closes the old sequence goes on, so the missing clip does not yet end key
        // 60.
        EXPECT_THAT(play(500), IsEmpty());
    }

    EXPECT_THAT(play(250), ElementsAre("0 off 60"));

    history.undo();
    // 1250 samples have gone by, so key 64 at tick 60 comes at 1500 - 1250 = 250. Key 60 is back
    // in the clip too, but is not struck again in its middle.
    EXPECT_THAT(play(1000), ElementsAre("250 on 64", "500 off 64"));
}

TEST_F(EngineMidi, AnEditThatStaysOpenAcrossMessagesIsHeardAsItGoes)
{
    startPlaying({ { 0, 60, 100 } });
    play(500);
    const Core::Sequencer::UndoManager::ScopedTransaction drag(track.getUndoManager(), "Drag");
    track.detachClip(clip, ActionContext::userEdit());
    // Running the message loop lets the edit through although its step is still open; a long drag
    // would otherwise stay unheard until it ends.
    pumpPendingMessages();

    EXPECT_THAT(play(500), ElementsAre("0 off 60"));
}

TEST_F(EngineMidi, AResetEndsOldNotesButNotThoseThatArriveWithIt)
{
    engine.requestReset();
    EXPECT_THAT(play(1024, {}), IsEmpty());

    for (const auto& expected : { Lines { "0 on 60" }, Lines { "0 off 60", "0 on 60" } })
    {
        manager->requestReset(track.getUid());
        manager->addMidiInput(track.getUid(), midiOf({ { 0, on(60) } }));
        EXPECT_EQ(play(512), expected);
    }

    // Key 61 is not sounding, so its off is dropped. Sample 700 is past the first block of 512, so
    // that event has to wait for the second.
    engine.queueMidi(midiOf({ { 0, off(61) }, { 700, off(60) } }));
    EXPECT_THAT(play(1024), ElementsAre("700 off 60"));
}

TEST_F(EngineMidi, TheBlocksMidiGoesToTheMasterTrackAndOnlyAllNotesOffToTheOthers)
{
    engine.setOutputChannel(2);
    startPlaying({ { 0, 48, bar } });

    EXPECT_THAT(play(512, midiOf({ { 7, on(60) } })), ElementsAre("0 on 48 ch2", "7 on 60"));
    EXPECT_TRUE(keyboard.isKeyOn(KeyLayer::arrangementPlayback, 48));

    // Notes from the last block end at 0, ahead of the message, while key 62, struck at 5 in this
    // block, can end only at 9.
    EXPECT_THAT(play(512, midiOf({ { 5, on(62) }, { 9, juce::MidiMessage::allNotesOff(1) } })),
                ElementsAre("0 off 60", "0 off 48 ch2", "5 on 62", "9 off 62", "9 cc 123", "9 cc 123 ch2"));
    EXPECT_FALSE(keyboard.isKeyOn(KeyLayer::arrangementPlayback, 48));
}

TEST_F(EngineMidi, ABlockWithoutSamplesLosesNoNoteOff)
{
    play(512, midiOf({ { 0, on(60) } }));
    processBlock(0, midiOf({ { 0, off(60) } }));

    EXPECT_THAT(play(512), ElementsAre("0 off 60"));
}

TEST_F(EngineMidi, LeavingTheLiveInputTrackEndsItsNotes)
{
    manager->setMidiInputTrack(track.getUid());
    manager->addMidiInput(track.getUid(), midiOf({ { 3, on(60) } }));
    manager->setMidiInputTrack(track.getUid());
    EXPECT_THAT(play(1024), ElementsAre("3 on 60"));

    manager->setMidiInputTrack(0);
    EXPECT_THAT(play(1024), ElementsAre("0 off 60"));
}

TEST_F(EngineMidi, TheLiveInputOverrideSilencesOnlyTheMasterTracksOwnNotes)
{
    addChords({ { 72 }, { 74 } }, beat);
    startPlaying({ { beat + 100, 48, bar } });
    EXPECT_THAT(play(500), ElementsAre("0 on 72"));

    manager->setLiveInputOverride(true);
    // Key 74, due at 24000 - 500 = 23500, is missing because of the override; the other track's
    // key 48 still comes, at 26500 - 500.
    EXPECT_THAT(play(2 * samplesPerBeat, midiOf({ { 4, on(60) } })), ElementsAre("0 off 72", "4 on 60", "26000 on 48"));
}

TEST_F(EngineMidi, AHeldLiveNoteIsEndedOnceWhereItWasStarted)
{
    // Looked up at each call, since restoreEngines replaces the manager and a kept reference would
    // point to a destroyed engine. The member engine is left out of this test for the same reason.
    const auto chords = [this]() -> PlaybackEngine& { return engineOf(master()); };
    const auto plain = manager->serialize();

    // restoreEngines brings back engines but not tracks, so the row that deletes one has to stay
    // last.
    const std::pair<const char*, std::function<void()>> changes[] {
        { "mute", [&] { chords().setParameterValue(ParamType::mute, 1.0f); } },
        { "solo", [&] { engineOf(track).setParameterValue(ParamType::solo, 1.0f); } },
        { "channel", [&] { chords().setOutputChannel(5); } },
        { "no channel", [&] { chords().setOutputChannel(0); } },
        { "device", [&] { chords().setMidiOutputName(portId); } },
        { "restore", [&] { restoreEngines(plain); } },
        { "delete", [&] { arrangement().deleteTrack(master().getUid(), ActionContext::userEdit()); } },
    };

    for (const auto& [name, change] : changes)
    {
        restoreEngines(plain);
        ASSERT_THAT(play(512, midiOf({ { 0, on(60) } })), ElementsAre("0 on 60")) << name;

        change();
        EXPECT_THAT(play(1024), ElementsAre("0 off 60")) << name;
        EXPECT_THAT(play(512, midiOf({ { 0, off(60) } })), IsEmpty()) << name;
    }
}

TEST_F(EngineMidi, EnginesShareAPortWhichClosesWithItsLastUser)
{
    auto& chords = engineOf(master());
    ASSERT_EQ(manager->getMidiOutputDevices().size(), 1);

    for (auto* each : { &chords, &engine })
        each->setMidiOutputName(portId);

    engine.setOutputChannel(3);
    startPlaying({ { 0, 48, bar } });
    EXPECT_THAT(play(512, midiOf({ { 1, on(60) } })), IsEmpty());
    EXPECT_THAT(atPort, ElementsAre("0 on 48 ch3", "1 on 60"));
    EXPECT_EQ(ports.countOpenPorts(), 1);

    isExternalMidiOutputDisabled = true;
    // Switching external output off still sends the port the offs for what it holds, while the new
    // note reaches neither side.
    EXPECT_THAT(play(512, midiOf({ { 1, on(62) } })), IsEmpty());
    EXPECT_THAT(atPort, ElementsAre("0 off 60", "0 off 48 ch3"));

    isExternalMidiOutputDisabled = false;
    chords.setMidiOutputName("unplugged");
    EXPECT_THAT(play(512, midiOf({ { 1, on(64) } })), IsEmpty());
    EXPECT_THAT(atPort, IsEmpty());

    engine.setMidiOutputName("DAW");
    EXPECT_EQ(ports.countOpenPorts(), 0);
}
} // namespace
} // namespace Orvanta::Playback
