/*
 * Plays random edits, transport moves and block sizes, and checks that notes end, samples stay
 * finite and ordinary blocks do not allocate. Between blocks doAnything changes something; play
 * then renders a block and passes what reached the host and the port to one ledger each. At the
 * end playPastTheLastNote runs through the song, after which the ledgers must be empty. The random
 * choices come from one generator, which only the test's own thread uses.
 */
#include "playback/engines/EngineTest.h"
#include "support/AllocationCounter.h"

#include <random>
#include <thread>

namespace Orvanta::Playback
{
namespace
{
/** The notes that a receiver has been sent and not yet been told to end. */
class NoteLedger final
{
public:
    // Counts per channel and key: after two note-ons and one note-off of the same key, one note is
    // still held.
    void read(const juce::MidiBuffer& midi, int numSamples)
    {
        for (const auto event : midi)
        {
            const auto message = event.getMessage();
            const auto note = std::pair(message.getChannel(), message.getNoteNumber());
            EXPECT_TRUE(juce::isPositiveAndBelow(event.samplePosition, numSamples));

            // JUCE treats a note-on of velocity 0 as a note-off, so it lands in the other branch.
            if (message.isNoteOn())
            {
                ++held[note];
                ++numStarted;
            }
            else if (message.isNoteOff() && --held[note] == 0)
            {
                // Erased at exactly zero. A note-off without a note-on takes the count to -1,
                // which stays in the map and so shows up as well.
                held.erase(note);
            }
        }
    }

    std::map<std::pair<int, int>, int> held;
    int numStarted = 0;
};

/** Every track plays the test instrument, whose output is the number of notes that it holds, or the sampler. */
class RandomPlaying : public EngineTest
{
protected:
    static constexpr int songBeats = 4;

    RandomPlaying()
    {
        startsWithoutSound = false;
        addChords({ cMajor, gMajor, aMinor, cMajor }, beat);
        addFollower(addTrack(), 0.0, bar);
        addTrack();
    }

    // Gives 0 to limit - 1. The limit must be above zero, as it is the divisor.
    int below(int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); }
    float anySwitch() { return below(4) == 0 ? 1.0f : 0.0f; }
    // A grid of eighths of a beat, from 0 to 31/8 beats, so the end of the song is never chosen.
    double anyTick() { return below(songBeats * 8) * beat / 8; }
    // Draws the power first, so that tiny blocks are as common as large ones: an exponent of 0
    // gives 1 sample, one of 12 gives 1 to 4096.
    int anyBlockSize() { return 1 + below(1 << below(13)); }

    Track& anyTrack()
    {
        const auto& tracks = arrangement().getTracks();
        return *tracks[static_cast<std::size_t>(below(static_cast<int>(tracks.size())))];
    }

    /** Few keys and a coarse grid, so that notes collide. Some are shorter than a sample. */
    void addAnyPhrase(Track& track)
    {
        PlayedNotes notes;

        // Three keys on the coarse grid. Lengths are 0.01 ticks or 4/32 to 35/32 of a beat, so a
        // late note can reach past beat 4.
        for (int count = 0; count < 8; ++count)
            notes.push_back({ anyTick(), 60 + below(3), below(4) == 0 ? 0.01 : beat / 8 + anyTick() / 4 });

        addPhrase(track, 0.0, bar, notes);
    }

    void edit(Track& track)
    {
        // The master's last chord moves, to beat 3 at most, so that one beat of it still fits into
        // the song. Other tracks gain phrases until they have three clips and then lose their
        // first, which keeps their number bounded.
        if (const auto clips = track.getClipUidsSortedByStart(); track.isMaster() && !clips.empty())
            track.setClipStart(clips.back(), std::min(anyTick(), 3 * beat), ActionContext::userEdit());
        else if (clips.size() > 2)
            track.detachClip(clips.front(), ActionContext::userEdit());
        else
            addAnyPhrase(track);
    }

    // Adds a track for the one deleted, so there is always one for anyTrack to pick.
    void replaceLastTrack()
    {
        arrangement().deleteTrack(arrangement().getTracks().back()->getUid(), ActionContext::userEdit());
        addAnyPhrase(addTrack());
    }

    void doAnything()
    {
        auto& engine = engineOf(anyTrack());

        const std::function<void()> actions[] {
            // Listed twice, so that the transport runs more of the time.
            [&] { transport.start(); },
            [&] { transport.start(); },
            [&] { below(4) == 0 ? transport.startWithCountIn() : transport.stop(); },
            [&] { transport.setTransportPosition(anyTick() / beat); },
            [&] { transport.setIsLooping(below(3) > 0); },
            [&]
            {
                // The length is 0 to 2047 ticks, so empty loops occur too.
                const auto start = static_cast<int>(anyTick());
                transport.setLoopPointsInTicks(start, start + below(1 << below(12)));
            },
            [&] { engine.setParameterValue(ParamType::mute, anySwitch()); },
            [&] { engine.setParameterValue(ParamType::solo, anySwitch()); },
            [&] { engine.setOutputChannel(below(4)); },
            [&] { engine.setMidiOutputName(below(2) == 0 ? portId : "DAW"); },
            [&] { isExternalMidiOutputDisabled = below(4) == 0; },
            [&] { manager->setLiveInputOverride(below(4) == 0); },
            [&] { engine.requestReset(); },
            [&] {
                // The note-on comes at sample 49 at the latest and the note-off at 50 to 5054.
                // That can lie past the end of the block, and the engine then has to keep it for a
                // later one.
                engine.queueMidi(midiOf({ { below(50), on(61) }, { 50 + below(5000), off(61) } }));
            },
            [&] { edit(anyTrack()); },
            [&] { below(4) == 0 ? replaceLastTrack() : edit(anyTrack()); },
        };

        actions[below(static_cast<int>(std::size(actions)))]();
    }

    void play(int numSamples, const juce::MidiBuffer& midi = {})
    {
        // A port that closes between blocks is sent its note-offs there and then.
        atPort.read(portMidi, 1);
        processBlock(numSamples, midi);
        atHost.read(manager->getMidiOutputBuffer(), numSamples);
        atPort.read(portMidi, numSamples);
        // Cleared once read, so that what is found before the next block can only have been sent
        // in between.
        portMidi.clear();

        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
            ASSERT_TRUE(std::all_of(audio.getReadPointer(channel), audio.getReadPointer(channel) + numSamples,
                                    [](float sample) { return std::isfinite(sample); }));
    }

    /** Presses or releases a key of the player's keyboard. */
    juce::MidiBuffer anyLiveMidi(int numSamples)
    {
        if (below(8) > 0)
            return {};

        // isKeyDown stays as it is, so the player's next event may release a note that has already
        // been ended.
        if (below(20) == 0)
            return midiOf({ { below(numSamples), juce::MidiMessage::allNotesOff(1) } });

        isKeyDown = !isKeyDown;
        return midiOf({ { below(numSamples), isKeyDown ? on(60) : off(60) } });
    }

    /** Without a stop or a reset, which would hide a hanging note. */
    void playPastTheLastNote()
    {
        transport.setIsLooping(false);
        transport.start();
        // Releases the player's key if it is down, and clears the flag for the next seed.
        play(1, std::exchange(isKeyDown, false) ? midiOf({ { 0, off(60) } }) : juce::MidiBuffer());

        // At least three blocks, even if the position already lies past the end. A missing
        // position counts as 0 and keeps the loop going.
        for (int block = 0; block < 3 || transport.getPositionInfo().getPpqPosition().orFallback(0.0) < songBeats;
             ++block)
            play(maxBlockSize);

        // One block more, for note-offs that are still due when the end is reached.
        play(maxBlockSize);
    }

    std::mt19937 random;
    NoteLedger atHost, atPort;
    bool isKeyDown = false;
};

TEST_F(RandomPlaying, EveryNoteOnGetsItsNoteOff)
{
    const auto instrument = install(TestPlugin::instrument);

    for (unsigned seed = 1; seed <= 40; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Tracks, clips and engine settings carry over from one seed to the next, so repeating a
        // failure may take the earlier seeds as well.
        random.seed(seed);
        transport.setTransportPosition(0.0);

        auto& chords = engineOf(master());
        chords.setInstrumentId(instrument);

        for (int block = 0; block < 400; ++block)
        {
            if (below(3) == 0)
                doAnything();

            const auto numSamples = anyBlockSize();
            play(numSamples, anyLiveMidi(numSamples));
        }

        // The random actions may have muted the chords or soloed another track. The output level
        // would then be zero even with a note hanging in the instrument.
        chords.setParameterValue(ParamType::mute, 0.0f);
        chords.setParameterValue(ParamType::solo, 1.0f);
        playPastTheLastNote();

        ASSERT_THAT(atHost.held, testing::IsEmpty());
        ASSERT_THAT(atPort.held, testing::IsEmpty());
        ASSERT_EQ(chords.getOutputLevel(0), 0.0f) << "the instrument still holds a note";
        chords.setParameterValue(ParamType::solo, 0.0f);
    }

    // Guards against a run that passes because hardly anything was played.
    EXPECT_GT(atHost.numStarted, 500);
    EXPECT_GT(atPort.numStarted, 500);
}

TEST_F(RandomPlaying, AStopEndsEveryNote)
{
    transport.start();
    play(512);
    // The ledger has one entry per channel and key, however often the key was started.
    ASSERT_EQ(atHost.held.size(), cMajor.size());

    transport.stop();
    play(512);
    EXPECT_THAT(atHost.held, testing::IsEmpty());
}

TEST_F(RandomPlaying, TracksComeAndGoWhileAnotherThreadRenders)
{
    transport.setLoopPointsInTicks(0, static_cast<int>(bar));
    transport.setIsLooping(true);
    transport.start();

    std::atomic<int> numBlocks { 0 };

    // Until the join, the ledgers and the port's buffer belong to this thread, since play reads
    // and clears them.
    std::jthread audioThread(
        [&](const std::stop_token& token)
        {
            for (; !token.stop_requested(); ++numBlocks)
            {
                play(512);
                std::this_thread::yield();
            }
        });

    for (int round = 0; round < 30; ++round)
    {
        replaceLastTrack();
        edit(anyTrack());
        engineOf(anyTrack()).setInstrumentId(below(2) == 0 ? pianoId : padId);

        // Waits for another block to finish, so that the rounds cannot all go by without any
        // rendering between them.
        for (const auto seen = numBlocks.load(); numBlocks == seen;)
            std::this_thread::yield();
    }

    audioThread.request_stop();
    audioThread.join();
    // The loop is switched off and rendering goes on from the test's thread, so that held notes
    // get their ends.
    playPastTheLastNote();

    EXPECT_GT(atHost.numStarted, 0);
    EXPECT_THAT(atHost.held, testing::IsEmpty());
}

TEST_F(RandomPlaying, AnOrdinaryBlockAllocatesNothing)
{
    auto& track = *arrangement().getTracks().back();
    engineOf(track).setMidiOutputName(portId);
    transport.setLoopPointsInTicks(0, static_cast<int>(beat));
    transport.setIsLooping(true);
    transport.start();
    waitForLoader(*library);

    const auto live = midiOf({ { 0, on(72) }, { 0, juce::MidiMessage::controllerEvent(1, 1, 64) }, { 90, off(72) } });

    for (int block = 0; block < 300; ++block)
    {
        // Parameter changes, queued MIDI and edits stay outside the count, but the block that
        // takes them up is inside it.
        engineOf(track).setParameterValue(ParamType::release, static_cast<float>(1 + block));
        engineOf(track).queueMidi(live);

        if (block % 50 == 0)
            edit(track);

        const auto numSamples = anyBlockSize();
        ASSERT_EQ(countAllocations([&] { processBlock(numSamples, live); }), 0u) << block;
        atPort.read(portMidi, numSamples);
    }

    EXPECT_GT(atPort.numStarted, 0);
    // Shows that sound was made, so the zero counts do not come from idle engines.
    EXPECT_GT(masterBus().getMaxLevel(), 0.0f);

    // JUCE's hosting code sizes its event lists on first use.
    engineOf(master()).setInstrumentId(install(TestPlugin::instrument));
    masterBus().setInsertId(install(TestPlugin::effect), 0);

    const auto playTheLoop = [&]
    {
        // The loop is one beat long, so this goes round it twice.
        for (int done = 0; done < 2 * samplesPerBeat; done += maxBlockSize)
            processBlock(maxBlockSize, live);
    };

    // An uncounted run, in which those lists grow to the size the loop needs.
    playTheLoop();
    EXPECT_EQ(countAllocations(playTheLoop), 0u);
}
} // namespace
} // namespace Orvanta::Playback
