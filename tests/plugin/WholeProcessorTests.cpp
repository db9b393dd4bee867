/*
 * Runs whole processors through random use, steady looping and destruction in different orders,
 * and checks rules that hold whatever is playing: notes end, samples are finite, a loop allocates
 * nothing and one instance does not disturb another. composeSong supplies the material for all
 * three tests. In the first, RestlessUser changes the processor between rendered blocks while the
 * test watches its audio output and the MIDI it has sent. The event counts guard against a silent
 * run, which would otherwise pass.
 */
#include "playback/engines/PlaybackEngineManager.h"
#include "support/AllocationCounter.h"
#include "support/TemporaryHome.h"
#include "support/TestProcessor.h"

#include <gmock/gmock.h>

#include <random>

namespace Orvanta::Plugin
{
using namespace Testing;
using Core::Sequencer::ActionContext;
using ParamType = Playback::PlaybackEngine::ParamType;
namespace Ids = ParameterIds;

namespace
{
// The largest block the random test can ask for, so it is also the size passed to prepare.
constexpr int maxBlockSize = 4096;

void composeSong(TestProcessor& processor)
{
    processor.addChords({ cMajor, gMajor, aMinor, cMajor }, beat);
    processor.addFollower(processor.addTrack(), 0.0, bar);
    processor.addPhrase(processor.addTrack(), 0.0, bar, { { 0.0, 48, 3 * beat }, { 2 * beat, 50, 2 * beat } });
}

/** The (channel, key) pairs whose last event is a note-on. */
std::set<std::pair<int, int>> findHangingNotes(const juce::MidiMessageSequence& midi)
{
    // A set, not a count: two note-ons for one key followed by one note-off leave nothing held.
    // JUCE reports a note-on of velocity 0 as a note-off, so that form ends a note too.
    std::set<std::pair<int, int>> held;

    for (const auto* event : midi)
    {
        const std::pair note(event->message.getChannel(), event->message.getNoteNumber());

        if (event->message.isNoteOn())
            held.insert(note);
        else if (event->message.isNoteOff())
            held.erase(note);
    }

    return held;
}

bool isFinite(const juce::AudioBuffer<float>& audio)
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        if (!std::all_of(audio.getReadPointer(channel), audio.getReadPointer(channel) + audio.getNumSamples(),
                         [](float sample) { return std::isfinite(sample); }))
            return false;

    return true;
}

// Draws its actions from a seeded mt19937, whose sequence the C++ standard fixes, so a failing
// seed can be replayed.
class RestlessUser final
{
public:
    RestlessUser(TestProcessor& processorToUse, unsigned seed) : processor(processorToUse), random(seed) {}

    // Gives 0 to limit - 1. The limit must be positive, because it is the divisor.
    int below(int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); }

    void doAnything()
    {
        // The track and its engine are looked up again for each action, so no reference outlives
        // an undo or a restore that changes the tracks. The arrangement must hold at least one
        // track.
        auto& transport = processor->getTransport();
        const auto& tracks = processor.arrangement().getTracks();
        auto& track = *tracks[static_cast<size_t>(below(static_cast<int>(tracks.size())))];
        auto& engine = *processor->getPlaybackEngineManager()->findEngineForTrack(track.getUid());
        auto& parameters = processor->getParameterManager();

        // One of 16 entries is drawn evenly; starting is listed twice, so it comes up twice as
        // often as stopping. Arguments are drawn inside the chosen entry. The loop start lies in 0
        // to 1919 and its end in 1920 to 3839, so the end always follows the start. Positions run
        // from 0 to 3.75 in steps of 0.25.
        const std::function<void()> actions[] {
            [&] { processor->startPlayback(); },
            [&] { processor->startPlayback(); },
            [&] { transport.stop(); },
            [&] { transport.setTransportPosition(below(16) / 4.0); },
            [&] { transport.setIsLooping(below(3) > 0); },
            [&] { transport.setLoopPointsInTicks(below(1920), 1920 + below(1920)); },
            [&] { engine.setParameterValue(ParamType::mute, anySwitch()); },
            [&] { engine.setParameterValue(ParamType::solo, anySwitch()); },
            [&] { engine.setOutputChannel(below(4)); },
            [&] { parameters.setValue(Ids::hostBypass, anySwitch()); },
            [&] { parameters.setValue(Ids::globalMotionPower, anySwitch()); },
            [&] { parameters.setValue(Ids::bpm, static_cast<float>(80 + below(160))); },
            [&] { moveLastClip(track); },
            [&] { processor.undoManager.undo(); },
            [&] { saved = processor.save(); },
            [&] { processor->setStateInformation(saved.getData(), static_cast<int>(saved.getSize())); },
        };

        actions[below(static_cast<int>(std::size(actions)))]();
    }

private:
    // On in one draw out of four, so that mute, solo and bypass are mostly off and the song stays
    // audible for much of the run.
    float anySwitch() { return below(4) == 0 ? 1.0f : 0.0f; }

    void moveLastClip(Core::Sequencer::Track& track)
    {
        // A track without clips is left alone. The new start is one of beats 0 to 3.
        if (const auto clips = track.getClipUidsSortedByStart(); !clips.empty())
            track.setClipStart(clips.back(), below(4) * beat, ActionContext::userEdit());
    }

    TestProcessor& processor;
    std::mt19937 random;
    // Filled at construction, so a restore drawn before the first save still has a state to load.
    // It relies on processor being declared above it.
    juce::MemoryBlock saved = processor.save();
};
} // namespace

TEST(WholeProcessor, EndsEveryNoteWhateverTheUserDoes)
{
    installDefaultSound();
    // Summed over all seeds and tested at the end, since a run that sent no notes would have none
    // hanging.
    int numEvents = 0;

    for (unsigned seed = 1; seed <= 6; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Odd seeds run standalone and even ones under a host, three of each.
        TestProcessor processor(seed % 2 == 0 ? RunBy::host : RunBy::standalone);
        processor.prepare(TestProcessor::defaultSampleRate, maxBlockSize);
        composeSong(processor);
        // Forgets the composing steps, so a random undo reaches back to the finished song but not
        // into its making.
        processor.undoManager.clearUndoHistory();
        RestlessUser user(processor, seed);

        for (int step = 1; step <= 200; ++step)
        {
            user.doAnything();

            // Zero to eleven blocks, so several actions can fall between two blocks.
            for (int block = user.below(12); block > 0; --block)
            {
                // The inner draw picks a power of two from 1 to 4096, the outer one a size up to
                // it: an exponent of 3 gives 1 to 8 samples, 12 gives 1 to 4096. Small blocks are
                // therefore much more common than an even draw would make them.
                processor.runBlock({}, 1 + user.below(1 << user.below(13)));
                ASSERT_TRUE(isFinite(processor.output));
            }

            pumpPendingMessages();

            if (step % 20 == 0)
            {
                // Stopping and settling come before the check, because a note still sounding
                // during playback is no fault. Clearing the recorded MIDI limits the next check to
                // the next 20 steps, and restarting from the beginning gives those steps something
                // to play.
                processor->getTransport().stop();
                processor.settle();
                ASSERT_THAT(findHangingNotes(processor.sentMidi), testing::IsEmpty()) << "step " << step;
                numEvents += processor.sentMidi.getNumEvents();
                processor.clearSentMidi();
                processor->getTransport().rewindToStart();
                processor->startPlayback();
            }
        }
    }

    EXPECT_GT(numEvents, 200);
}

TEST(WholeProcessor, AllocatesNothingWhileASongLoops)
{
    installDefaultSound();

    for (const auto runBy : { RunBy::standalone, RunBy::host })
    {
        TestProcessor processor(runBy);
        composeSong(processor);
        processor.set(Ids::metronomeEnabled, 1);
        // Waiting for the sound and playing one bar first keeps start-up work out of the counted
        // stretch.
        ASSERT_TRUE(processor.waitForSound(processor.master()));
        processor->getTransport().setLoopPointInQuarterNotes(0.0f, 4.0f);
        processor->getTransport().setIsLooping(true);
        processor->startPlayback();
        processor.run(bar);

        // Reserved outside the counted code, since a buffer growing under the processor's events
        // would be counted as an allocation. Clearing it between blocks keeps the storage.
        juce::MidiBuffer midi;
        midi.ensureSize(4096);
        int numEvents = 0;

        const auto playTwoBars = [&]
        {
            for (int block = 0; block < 400; ++block)
            {
                midi.clear();
                processor->processBlock(processor.output, midi);
                numEvents += midi.getNumEvents();
            }
        };

        EXPECT_EQ(countAllocations(playTwoBars), 0u);
        // Shows that the loop really produced notes while nothing was allocated.
        EXPECT_GT(numEvents, 40);
    }
}

TEST(WholeProcessor, InstancesGoInAnyOrderWhileExportingOrRestoring)
{
    installDefaultSound();
    // Has to start sorted: next_permutation then visits all six orders and reports found as false
    // when it wraps round.
    std::array order { 0u, 1u, 2u };

    do
    {
        // Optionals let the test destroy the instances in the chosen order while the survivor
        // lives on.
        std::array<std::optional<TestProcessor>, 3> instances;
        TestProcessor survivor;
        composeSong(survivor);
        const auto expected = survivor.play(bar);
        const auto state = survivor.save();

        for (auto& instance : instances)
            instance.emplace().restore(state);

        // Instance 0 exports, 1 exports and restores, and 2 only restores. Nothing waits for this
        // work, so it may still be under way when its instance goes. The exports write to
        // different files.
        ASSERT_TRUE((*instances[0])->startAudioExport({ .file = testHome().getChildFile("a.wav") }, [](float) {}));
        ASSERT_TRUE((*instances[1])->startAudioExport({ .file = testHome().getChildFile("b.wav") }, [](float) {}));

        for (const auto index : { 1u, 2u })
            (*instances[index])->setStateInformation(state.getData(), static_cast<int>(state.getSize()));

        for (const auto index : order)
        {
            instances[index].reset();
            // Delivers messages the destroyed instance may have left in the queue before the next
            // one goes.
            pumpPendingMessages();
        }

        EXPECT_EQ(survivor.play(bar), expected);
    } while (std::ranges::next_permutation(order).found);
}
} // namespace Orvanta::Plugin
