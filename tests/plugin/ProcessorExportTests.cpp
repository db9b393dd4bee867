/*
 * Runs whole exports of songs to MIDI, audio and chord set files, and checks the workers that
 * share out the rendering. The audio cases start an export on a processor, pump until a callback
 * reports the end, then read the file back and compare it with values worked out beforehand.
 * Unless a test sets another tempo or rate, four quarter notes make a bar of two seconds, or 96000
 * samples at 48 kHz. Failure cases put the text "precious" in the target first and expect it
 * untouched, with no leftover file beside it. The last two tests drive the export thread directly
 * with a made-up render function, so that each sample is known.
 */
#include "core/data/chord_sets/ChordSets.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "platform/Files.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "playback/live/LivePlaybackEngine.h"
#include "plugin/DataFolders.h"
#include "plugin/export/ExportThread.h"
#include "plugin/export/RenderWorkers.h"
#include "support/AllocationCounter.h"
#include "support/FullDisk.h"
#include "support/NarrowedAffinity.h"
#include "support/Sanitizers.h"
#include "support/TemporaryHome.h"
#include "support/TestProcessor.h"

#include <gmock/gmock.h>

namespace Orvanta::Plugin
{
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
juce::File target(const char* name)
{
    return testHome().getChildFile(name);
}

/** A path that no one can write to, root included. */
juce::File blockedTarget()
{
    // An ordinary file stands where the path needs a folder, so neither the folder nor a file in
    // it can be made, whatever the rights of the user.
    target("a file").create();
    return target("a file").getChildFile("export");
}

// Exports, reads the file back and returns the notes of each track in file order. Any path in the
// options is replaced, so a caller only chooses the range and the track layout. Positions and
// lengths come back in ticks, 960 to the quarter note.
std::vector<PlayedNotes> exportTracks(TestProcessor& processor, MidiExportOptions options)
{
    options.file = target("song.mid");
    EXPECT_TRUE(processor->exportMidiFile(options));

    juce::FileInputStream stream(options.file);
    juce::MidiFile file;
    EXPECT_TRUE(file.readFrom(stream));
    EXPECT_EQ(file.getTimeFormat(), 960);

    std::vector<PlayedNotes> tracks;

    for (int index = 0; index < file.getNumTracks(); ++index)
        tracks.push_back(toPlayedNotes(*file.getTrack(index)));

    return tracks;
}

// Returns the whole file as float samples. A wrong rate or bit depth fails the test but still
// returns the audio, so callers that expect other than 48 kHz and 24 bits must say so.
juce::AudioBuffer<float> readWav(const juce::File& file, double expectedRate = 48000.0, unsigned expectedBits = 24)
{
    // The reader takes ownership of the released stream and deletes it, also when it cannot make
    // sense of the data.
    const std::unique_ptr<juce::AudioFormatReader> reader(
        juce::WavAudioFormat().createReaderFor(file.createInputStream().release(), true));

    // Googletest's fatal assertions need a function that returns void, so an exception is what
    // ends the test here before the null reader is used.
    if (reader == nullptr)
        throw std::runtime_error("Not a WAV file");

    EXPECT_EQ(reader->sampleRate, expectedRate);
    EXPECT_EQ(reader->bitsPerSample, expectedBits);

    juce::AudioBuffer<float> audio(static_cast<int>(reader->numChannels), static_cast<int>(reader->lengthInSamples));
    reader->read(&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

/** True when the export reported completion, false when it reported failure. The last is called on the first report
    of progress: the song is being rendered then. */
bool exportAudio(TestProcessor& processor, const AudioExportOptions& options,
                 std::function<void()> whileTheSongRenders = {})
{
    // Empty until one of the two callbacks has run, which lets the pump tell "not finished" from
    // "failed". It is a plain variable, so both callbacks have to arrive on the thread that pumps.
    std::optional<bool> succeeded;

    const auto onProgress = [&](float fraction)
    {
        // Only a fraction of 1 means the file is complete. A report below that can come many
        // times, and the exchange empties the function before calling it, so it runs once at most.
        if (fraction >= 1.0f)
            succeeded = true;
        else if (whileTheSongRenders)
            std::exchange(whileTheSongRenders, {})();
    };

    // An export that starts and fails later still returns true here and reports through the last
    // callback. A refusal to start is a test failure in this helper, so tests of that call
    // startAudioExport themselves.
    EXPECT_TRUE(processor->startAudioExport(options, onProgress, [&] { succeeded = false; }));
    EXPECT_TRUE(pumpUntil([&] { return succeeded.has_value(); }));
    return succeeded.value_or(false);
}
} // namespace

TEST(MidiExport, CountsFromTheLoopStartOrFromTheFirstNote)
{
    // The notes lie at quarter notes 5, 8 and 9 of the song: 60 one beat into the phrase at bar
    // one, 62 a bar into it, and 48 one beat into the phrase at bar two.
    TestProcessor processor;
    processor.addPhrase(processor.addTrack(), bar, 2 * bar, { { beat, 60, beat }, { bar, 62, beat } });
    processor.addPhrase(processor.addTrack(), 2 * bar, bar, { { beat, 48, beat } });
    auto& transport = processor->getTransport();

    // The loop from 4 to 8 puts note 60 at (5 - 4) * 960 = 960. Note 62 starts right on the loop's
    // end and is left out, and tracks without notes in the range still get their place in the
    // file.
    transport.setLoopPointInQuarterNotes(4.0f, 8.0f);
    EXPECT_THAT(exportTracks(processor, { .useLoopRange = true }),
                ElementsAre(IsEmpty(), PlayedNotes { { 960, 60, 959 } }, IsEmpty()));

    // Without the loop the first note moves to 0, so the others land at (8 - 5) * 960 = 2880 and
    // (9 - 5) * 960 = 3840.
    EXPECT_THAT(exportTracks(processor, { .singleTrack = true }),
                ElementsAre(PlayedNotes { { 0, 60, 959 }, { 2880, 62, 959 }, { 3840, 48, 959 } }));

    // A loop of no length cuts nothing and shifts nothing: the notes keep their song positions,
    // such as 5 * 960 = 4800.
    transport.setLoopPointInQuarterNotes(4.0f, 4.0f);
    EXPECT_THAT(exportTracks(processor, { .useLoopRange = true, .singleTrack = true }),
                ElementsAre(PlayedNotes { { 4800, 60, 959 }, { 7680, 62, 959 }, { 8640, 48, 959 } }));
}

TEST(MidiExport, EndsANoteShorterThanATickAfterItStarts)
{
    TestProcessor processor;
    // The first two notes share a key and touch at tick 960. Ending each note a tick early, 959
    // rather than 960 long, keeps the first one's end off the second one's start. The last note,
    // 0.25 of a tick long, must still get a length of 1.
    processor.addPhrase(processor.addTrack(), 0.0, bar, { { 0, 60, beat }, { beat, 60, beat }, { beat, 64, 0.25 } });

    EXPECT_THAT(exportTracks(processor, { .singleTrack = true }),
                ElementsAre(PlayedNotes { { 0, 60, 959 }, { 960, 60, 959 }, { 960, 64, 1 } }));
}

TEST(Exports, TellTheUserOfAFailureAndKeepTheOldFile)
{
    TestProcessor processor;
    const auto old = target("old");
    ASSERT_TRUE(Platform::replaceFileWithText(old, "precious").wasOk());

    // The song has no chords or notes yet, and an empty song counts as a failure before the old
    // file is touched.
    EXPECT_FALSE(processor->exportMidiFile({ .file = old }));
    processor.addChords({ cMajor });
    EXPECT_FALSE(processor->exportMidiFile({ .file = blockedTarget() }));
    EXPECT_FALSE(exportAudio(processor, { .file = blockedTarget() }));
    // The path is fine this time; 13 bits per sample is a depth that the export cannot write.
    EXPECT_FALSE(exportAudio(processor, { .file = old, .bitsPerSample = 13 }));
    processor->exportChordSet(blockedTarget(), ChordSetExportSource::mainTrack);

    EXPECT_EQ(old.loadFileAsString(), "precious");
    // One warning for each of the five failures above, in their order, so adding or moving a call
    // changes this list.
    EXPECT_EQ(processor.warnings,
              juce::StringArray("Failed to export MIDI", "Failed to export MIDI", "Failed to export audio",
                                "Failed to export audio", "Failed to create Chord Set XML file"));
}

TEST(AudioExport, KeepsTheOldFileWhereverAFullDiskCutsItShort)
{
    TestProcessor processor;
    processor.addChords({ cMajor }, beat);
    const auto file = target("exports/song.wav");
    // A first export that succeeds creates the folder and gives the size from which the amounts of
    // room below are taken.
    ASSERT_TRUE(exportAudio(processor, { .file = file }));
    const auto size = file.getSize();
    ASSERT_TRUE(Platform::replaceFileWithText(file, "precious").wasOk());

    // With anti-clip the song waits in a file of floats first, larger than the file it becomes.
    for (const auto antiClip : { false, true })
        for (const auto room : { juce::int64 { 20 }, size / 2, size - 1 })
        {
            // The disk is full only while this object lives. It is reset before the checks, so
            // that they and the next round's file do not run into it.
            std::optional<FullDisk> fullDisk(room);
            const auto succeeded = exportAudio(processor, { .file = file, .antiClip = antiClip });
            fullDisk.reset();

            EXPECT_FALSE(succeeded) << room << " anti-clip " << antiClip;
            EXPECT_EQ(file.loadFileAsString(), "precious") << room << " anti-clip " << antiClip;
            // A count of 1 is the old file alone, so an unfinished file left beside it would be
            // noticed.
            EXPECT_EQ(file.getParentDirectory().getNumberOfChildFiles(juce::File::findFiles), 1)
                << room << " anti-clip " << antiClip;
        }

    // Two anti-clip settings times three amounts of room, one warning each.
    EXPECT_EQ(processor.warnings.size(), 6);
}

TEST(ChordSetExport, ReachesTheLibraryWithTheChosenChordsInOrder)
{
    TestProcessor processor;
    // The later chord is added first, so the order expected in the file can only come from the
    // positions in the song.
    const auto last = processor.addChord(aMinor, 2 * bar, bar);
    processor.addChord(cMajor, 0.0, bar);
    const auto folder = getChordSetsFolder().getChildFile("Mine");

    processor->exportChordSet(folder.getChildFile("All.xml"), ChordSetExportSource::mainTrack);
    processor->saveChordSetFile(folder.getChildFile("One.xml"), processor.arrangement().getUid(), { last });

    // Collects the MIDI attribute of each note in file order, through the chords under the root
    // element, so both the choice of chords and their order show in one list.
    const auto keysIn = [&](const char* name)
    {
        Keys keys;
        const auto xml = juce::parseXML(folder.getChildFile(name));

        for (const auto* chord : xml->getChildIterator())
            for (const auto* note : chord->getChildIterator())
                keys.push_back(static_cast<std::uint8_t>(note->getIntAttribute("MIDI")));

        return keys;
    };

    // The chord at 0 comes first with 60, 64, 67, then the one at two bars with 69, 72, 76.
    EXPECT_EQ(keysIn("All.xml"), (Keys { 60, 64, 67, 69, 72, 76 }));
    EXPECT_EQ(keysIn("One.xml"), aMinor);
    EXPECT_EQ(processor->getChordSetLibrary().getUserSets().size(), 2u);
}

TEST(AudioExport, HoldsExactlyTheLoopAndHandsPlaybackBack)
{
    installDefaultSound();

    for (const auto runBy : { RunBy::standalone, RunBy::host })
    {
        TestProcessor processor(runBy);
        // Rate and block size differ from the export's 48 kHz, so the engines have to be prepared
        // anew for the export and set back after it.
        processor.prepare(44100.0, 4096);
        ASSERT_TRUE(processor.waitForSound(processor.master()));
        // Starts one beat into the loop, at sample 24000 of the export, and lasts past the loop's
        // end. That gives silence, an onset and a cut-off sound to check.
        processor.addChord(cMajor, bar + beat, bar);
        // Played before the loop is set, as the reference for the same playing after the export.
        const auto before = processor.play(3 * bar);

        processor->getTransport().setLoopPointInQuarterNotes(4.0f, 8.0f);
        processor->getTransport().setIsLooping(true);
        processor->getTransport().setTransportPosition(2.0);
        processor.settle();
        ASSERT_TRUE(exportAudio(processor, { .file = target("loop.wav"), .range = ExportRange::loop }));

        const auto audio = readWav(target("loop.wav"));
        // Four quarter notes at 120 a minute take 2 seconds, 96000 samples at 48 kHz, with no tail
        // added after the loop.
        ASSERT_EQ(audio.getNumSamples(), 96000);
        EXPECT_EQ(audio.getNumChannels(), 2);
        // Stops ten samples short of the onset at 24000 to leave a little leeway.
        EXPECT_LT(audio.getMagnitude(0, 23990), 0.0001f);
        EXPECT_GT(audio.getMagnitude(24000, 1000), 0.001f);
        // The chord is still held at the end of the loop, so the last 100 samples must sound
        // rather than fade or be padded.
        EXPECT_GT(audio.getMagnitude(95900, 100), 0.001f);

        processor.settle();
        EXPECT_TRUE(processor->getTransport().isLooping());
        EXPECT_EQ(processor->getTransport().getPositionInQuarterNotes(), 2.0);
        EXPECT_FALSE(processor->getTransport().isPlaying());
        EXPECT_FALSE(processor->isNonRealtime());

        // The reference was taken before looping was turned on, so it has to be off again for the
        // two to match.
        processor->getTransport().setIsLooping(false);
        EXPECT_EQ(processor.play(3 * bar), before);
    }
}

TEST(AudioExport, WritesTheSongAsItRendersAndHoldsOnlyAStretchOfItInMemory)
{
    // Held whole, a song's samples take 23 MB a minute; the export holds a stretch of a megabyte or two.
    constexpr std::int64_t mostBytes = 8 << 20;
    // Code built with a sanitizer renders several times slower.
    constexpr int minutes = underSanitizer ? 1 : 3;
    // A bar lasts two seconds, so 30 bars fill a minute. Three minutes are 8640000 samples per
    // channel, and the last 96000 of them are the final bar.
    constexpr double song = minutes * 30 * bar;
    constexpr int numFrames = minutes * 60 * 48000;
    constexpr int lastBar = numFrames - 96000;

    installDefaultSound();
    TestProcessor processor;
    ASSERT_TRUE(processor.waitForSound(processor.master()));
    processor.addChord(cMajor, 0.0, bar);
    processor.addChord(aMinor, song - bar, bar);

    for (const auto antiClip : { false, true })
    {
        // Each into a folder that is not there yet.
        const auto file = target(antiClip ? "anti-clip/song.wav" : "plain/song.wav");
        // The peak is reset first and the current use read next, so the difference below is what
        // the export adds. Reading the WAV back takes the whole song into memory and must come
        // after that check.
        resetHeapPeak();
        const auto before = heapBytesInUse();
        ASSERT_TRUE(exportAudio(processor, { .file = file, .antiClip = antiClip }));
        EXPECT_LT(heapPeakBytes() - before, mostBytes) << "anti-clip " << antiClip;

        const auto audio = readWav(file);
        ASSERT_EQ(audio.getNumSamples(), numFrames);
        EXPECT_GT(audio.getMagnitude(0, 4800), 0.01f);
        // Only the first and last bars hold a chord, so the middle shows whether stretches were
        // lost, repeated or written in the wrong place.
        EXPECT_LT(audio.getMagnitude(numFrames / 2, 48000), 0.0001f);
        EXPECT_GT(audio.getMagnitude(lastBar, 4800), 0.01f);
        EXPECT_EQ(file.getParentDirectory().getNumberOfChildFiles(juce::File::findFiles), 1);
    }
}

TEST(AudioExport, HoldsNothingOfWhatWasSoundingAndEndsThatAtTheHost)
{
    installDefaultSound();
    TestProcessor processor;
    ASSERT_TRUE(processor.waitForSound(processor.master()));
    processor.addChords({ cMajor });
    // The range has no notes of its own, so any sound in the file is left over from before the
    // export.
    processor->getTransport().setLoopPointInQuarterNotes(8.0f, 12.0f);
    processor->startPlayback();
    processor.run(beat);
    // A key pressed by hand and never released, on top of the chord that the transport is playing.
    processor.runBlock(juce::MidiMessage::noteOn(1, 100, 1.0f));

    ASSERT_TRUE(exportAudio(processor, { .file = target("rest.wav"), .range = ExportRange::loop }));

    const auto audio = readWav(target("rest.wav"));
    EXPECT_LT(audio.getMagnitude(0, audio.getNumSamples()), 0.0001f);

    Keys ended;

    // The first block after the export has to carry the note-offs, as the host would otherwise
    // hold the notes it was sent before.
    for (const auto event : processor.runBlock())
        if (event.getMessage().isNoteOff())
            ended.push_back(static_cast<std::uint8_t>(event.getMessage().getNoteNumber()));

    // A superset, as the block may also end other notes, such as the live key 100.
    EXPECT_THAT(ended, testing::IsSupersetOf(cMajor));
}

TEST(AudioExport, HoldsNothingThatIsPlayedLiveBeforeOrWhileItRuns)
{
    installDefaultSound();
    TestProcessor processor;
    ASSERT_TRUE(processor.waitForSound(processor.master()));
    // The two chords fill the first two bars, quarter notes 0 to 8, and the loop set below begins
    // where they end.
    const auto clips = processor.addChords({ cMajor, gMajor });
    const auto arrangementUid = processor.arrangement().getUid();
    auto& live = processor->getLivePlaybackEngine();

    // A latched chord through the arpeggio, which would strike its notes again and again.
    using namespace Core::Sequencer;
    processor.project.createGlobalTransform<Arpeggio::Transform>({}, Arpeggio::PatternType::up);
    processor.set(ParameterIds::globalMotionPower, 1);
    processor.set(ParameterIds::latch, 1);
    // Presses and releases go into separate blocks, so the keys are up by the time the bar below
    // runs and only the latch can keep the chord going.
    juce::MidiBuffer pressed, released;

    for (const auto key : cMajor)
    {
        pressed.addEvent(juce::MidiMessage::noteOn(1, key, 1.0f), 0);
        released.addEvent(juce::MidiMessage::noteOff(1, key), 0);
    }

    processor.runBlock(pressed);
    processor.runBlock(released);
    processor.clearSentMidi();
    processor.run(bar);
    // Makes sure that the arpeggio is really repeating after the release; without this the silence
    // below would prove nothing.
    ASSERT_GT(processor.getSentNotes().size(), cMajor.size());

    // Long, so that the export is still rendering when the views ask for more.
    processor->getTransport().setLoopPointInQuarterNotes(8.0f, 72.0f);
    const auto playMeanwhile = [&]
    {
        live.playClip(arrangementUid, clips[1], false);
        processor->getKeyboardState().noteOn(1, 72, 1.0f);
    };

    // The clip and the key are asked for once, at the first report of progress, when the export
    // already owns the engines.
    ASSERT_TRUE(exportAudio(processor, { .file = target("live.wav"), .range = ExportRange::loop }, playMeanwhile));

    const auto audio = readWav(target("live.wav"));
    EXPECT_LT(audio.getMagnitude(0, audio.getNumSamples()), 0.0001f);

    // Nor does what was asked meanwhile start once the export is over.
    processor.clearSentMidi();
    // A beat of blocks gives any request that was kept for later the time to show itself.
    processor.run(beat);
    EXPECT_TRUE(processor.getSentNotes().empty());
}

TEST(AudioExport, WorksBeforeAnyBlockHasRun)
{
    for (const auto runBy : { RunBy::standalone, RunBy::host })
    {
        TestProcessor processor(runBy, TestProcessor::Start::unprepared);
        processor.addChords({ cMajor });
        // The tempo has to reach the export from the parameter alone, as no block has run to pass
        // it on. One bar at 60 takes 4 seconds, hence 4 * 44100 samples.
        processor.set(ParameterIds::bpm, 60.0);

        ASSERT_TRUE(exportAudio(processor, { .file = target("song.wav"), .bitsPerSample = 16, .sampleRate = 44100.0 }));
        EXPECT_EQ(readWav(target("song.wav"), 44100.0, 16).getNumSamples(), 4 * 44100);
    }
}

TEST(AudioExport, KeepsTheHostOutAndHonoursItsNewSampleRateAfterwards)
{
    TestProcessor processor;
    processor.addChords({ cMajor, gMajor });
    float progress = 0.0f;

    ASSERT_TRUE(processor->startAudioExport({ .file = target("song.wav") }, [&](float value) { progress = value; }));
    // Refused while the first export runs, with a warning and a false return but without ending
    // the first.
    EXPECT_FALSE(processor->startAudioExport({ .file = target("other.wav") }, [](float) {}));
    EXPECT_EQ(processor.warnings, juce::StringArray("Failed to export audio"));
    // The host still asks for blocks during the export and gets no MIDI from them.
    EXPECT_TRUE(processor.runBlock().isEmpty());
    // The new rate arrives in the middle of the export. The file must stay at 48 kHz throughout,
    // and the host's rate takes effect only afterwards.
    processor.prepare(96000.0, 960);
    ASSERT_TRUE(pumpUntil([&] { return progress >= 1.0f; }));

    EXPECT_EQ(readWav(target("song.wav")).getNumSamples(), 4 * 48000);
    processor.settle();
    EXPECT_EQ(processor.play(2 * bar), render(processor.master()));
}

TEST(AudioExport, EndsWithinABlockOrAStretchOfTheFileWhenTheProcessorGoesAwayAndLeavesTheFileAsItWas)
{
    enum class GoesAway
    {
        whileRendering,
        whileWriting
    };

    // Each case says what the export is doing when the processor is destroyed. With several
    // threads there are four tracks, so that the threads have work to share.
    const struct
    {
        GoesAway when;
        int numTracks;
        int renderThreads;
        bool antiClip = false;
        // Which written chunk holds the export, counted from 1. With anti-clip the song is written
        // twice, some thirty chunks each time, so chunk 40 falls in the second pass.
        int heldChunk = 1;
    } cases[] { { GoesAway::whileRendering, 1, 1 },
                { GoesAway::whileRendering, 4, 3 },
                { GoesAway::whileWriting, 1, 1 },
                // Anti-clip renders into a file of floats, then writes the song again from it turned down.
                { GoesAway::whileRendering, 1, 1, true },
                { GoesAway::whileWriting, 1, 1, true },
                { GoesAway::whileWriting, 1, 1, true, 40 } };

    // Many blocks, and some thirty stretches of the file, after the one where the export is held.
    constexpr double song = 20 * bar;
    constexpr int heldBlock = 10;

    for (const auto& [when, numTracks, renderThreads, antiClip, heldChunk] : cases)
    {
        const auto file = target("exports/song.wav");
        ASSERT_TRUE(Platform::replaceFileWithText(file, "precious").wasOk());
        // Declared outside the processor's scope, as the hooks keep references to these counters
        // until the processor is gone.
        std::atomic<int> playingBlocks = 0, chunksWritten = 0, blocksAfterExit = 0, chunksAfterExit = 0;
        std::atomic<bool> isHeld = false;

        // Holds the export until it is asked to end, then counts what it still does.
        const auto holdOrCount = [&](std::atomic<int>& doneAfterExit, bool holdsHere)
        {
            // Once exit is asked for, each further call means that one more block or chunk was
            // finished in spite of it.
            if (juce::Thread::currentThreadShouldExit())
            {
                ++doneAfterExit;
                return;
            }

            // The exchange lets the hold happen once. The spin ends when the processor's
            // destructor asks the thread to exit, and the held block or chunk is not counted,
            // since it was done before the request.
            if (holdsHere && !isHeld.exchange(true))
                while (!juce::Thread::currentThreadShouldExit())
                    std::this_thread::yield();
        };

        {
            TestProcessor processor;
            processor.addChord(cMajor, song - bar, bar);

            for (int track = 1; track < numTracks; ++track)
                processor.addPhrase(processor.addTrack(), 0.0, song, { { 0.0, 60 + track, bar } });

            const auto& transport = processor->getTransport();
            processor->exportHooks.onBlockRendered = [&]
            {
                // Blocks before the transport runs do not count, because the && skips the
                // increment, so the hold falls on the tenth block of the song itself.
                const auto isSongBlock = transport.isPlaying() && ++playingBlocks == heldBlock;
                holdOrCount(blocksAfterExit, when == GoesAway::whileRendering && isSongBlock);
            };
            processor->exportHooks.onChunkWritten = [&]
            { holdOrCount(chunksAfterExit, when == GoesAway::whileWriting && ++chunksWritten == heldChunk); };

            ASSERT_TRUE(processor->startAudioExport(
                { .file = file, .antiClip = antiClip, .renderThreads = renderThreads }, {}));
            // The scope must not close before the export is held, or the processor could go away
            // at some other stage than the one the case names.
            ASSERT_TRUE(pumpUntil([&] { return isHeld.load(); }));
        }

        // Messages that the export had queued are delivered now, with the processor destroyed, and
        // must not reach into it.
        pumpPendingMessages();
        const auto caseName =
            std::to_string(renderThreads) + " threads, "
            + (when == GoesAway::whileWriting ? "writing chunk " + std::to_string(heldChunk) : "rendering")
            + (antiClip ? ", anti-clip" : "");
        // One block may already be under way when exit is asked for. Nothing may be written after
        // a stop during rendering, and at most one chunk after a stop during writing.
        EXPECT_LE(blocksAfterExit, 1) << caseName;
        EXPECT_LE(chunksAfterExit, when == GoesAway::whileWriting ? 1 : 0) << caseName;
        EXPECT_EQ(file.loadFileAsString(), "precious") << caseName;
        EXPECT_EQ(file.getParentDirectory().getNumberOfChildFiles(juce::File::findFiles), 1) << caseName;
    }
}

TEST(AudioExport, EndsAsAFailureWhenItsThreadCannotStartAndPlaysAgainAtOnce)
{
    TestProcessor processor;
    processor.addChords({ cMajor, gMajor });
    bool startWasAsked = false;
    // Stands in for starting the thread; returning false acts out a system that has no thread to
    // give.
    processor->exportHooks.startThread = [&](juce::Thread&)
    {
        startWasAsked = true;
        return false;
    };

    // The failure is told by the return value and the warning alone, so neither callback may run.
    EXPECT_FALSE(processor->startAudioExport(
        { .file = target("song.wav") }, [](float) { FAIL() << "Nothing runs"; },
        [] { FAIL() << "Nothing was started"; }));
    EXPECT_TRUE(startWasAsked);
    EXPECT_EQ(processor.warnings, juce::StringArray("Failed to export audio"));
    EXPECT_FALSE(processor->isNonRealtime());
    EXPECT_FALSE(processor->getAudioExportProgress().has_value());
    EXPECT_EQ(processor.play(2 * bar), render(processor.master()));
    // Needs a home in which no earlier test has written song.wav, as the name is shared.
    EXPECT_FALSE(target("song.wav").exists());

    // An empty hook brings back the normal start, and the same processor must then be able to
    // export.
    processor->exportHooks.startThread = {};
    EXPECT_TRUE(exportAudio(processor, { .file = target("song.wav") }));
}

TEST(AudioExport, EndsAsAFailureWhenTheRenderThrowsAndHandsTheEnginesBackWhole)
{
    // One case throws a standard exception with several threads at work. The others throw an int,
    // which a handler for std::exception would let through.
    const struct
    {
        int renderThreads;
        std::function<void()> fail;
        bool antiClip = false;
    } cases[] { { 3, [] { throw std::runtime_error("A plug-in gave up"); } },
                { 1, [] { throw 42; } },
                { 1, [] { throw 42; }, true } };

    for (const auto& [renderThreads, fail, antiClip] : cases)
    {
        TestProcessor processor;
        processor.addChords({ cMajor, gMajor });

        for (int track = 1; track < 4; ++track)
            processor.addPhrase(processor.addTrack(), 0.0, 2 * bar, { { beat, 60 + track, beat } });

        // The reference for the engines' state after the failure; it must not be empty, or the
        // comparison would hold for engines that play nothing.
        const auto before = processor.play(2 * bar);
        ASSERT_FALSE(before.empty());
        const auto file = target("song.wav");
        ASSERT_TRUE(Platform::replaceFileWithText(file, "precious").wasOk());
        const auto filesBefore = file.getParentDirectory().getNumberOfChildFiles(juce::File::findFiles);

        // Into the song, while the engines hold the export's workers.
        std::atomic<int> songBlocks = 0;
        const auto& transport = processor->getTransport();
        processor->exportHooks.onBlockRendered = [&]
        {
            // Counts only blocks with the transport running and throws on exactly the 20th, a
            // number it passes once.
            if (transport.isPlaying() && ++songBlocks == 20)
                fail();
        };

        EXPECT_FALSE(exportAudio(processor, { .file = file, .antiClip = antiClip, .renderThreads = renderThreads }));
        // A count above 20 would mean that the export went on rendering after the exception.
        EXPECT_EQ(songBlocks, 20);
        EXPECT_EQ(file.loadFileAsString(), "precious");
        EXPECT_EQ(file.getParentDirectory().getNumberOfChildFiles(juce::File::findFiles), filesBefore)
            << "anti-clip " << antiClip;
        EXPECT_EQ(processor.warnings, juce::StringArray("Failed to export audio")) << renderThreads;
        EXPECT_FALSE(processor->isNonRealtime());
        EXPECT_FALSE(processor->getAudioExportProgress().has_value());

        // The engines render this on the host's thread, with no worker of the export left to them.
        EXPECT_EQ(processor.play(2 * bar), before) << renderThreads;

        processor->exportHooks.onBlockRendered = {};
        EXPECT_TRUE(exportAudio(processor, { .file = file, .renderThreads = renderThreads }));
        EXPECT_EQ(readWav(file).getNumSamples(), 4 * 48000);
    }
}

TEST(RenderWorkers, RenderEveryTaskWhenTheSystemStartsFewerThreads)
{
    for (const auto threadsThatStart : { 0, 1 })
    {
        int started = 0;
        // Acts like std::thread, which throws this error when the system is short of threads. With
        // 0 the first attempt fails, with 1 the second.
        const auto startSome = [&](std::function<void()> function)
        {
            if (started++ == threadsThatStart)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));

            return std::thread(std::move(function));
        };

        RenderWorkers workers(4, startSome);
        std::array<std::atomic<int>, 50> runs {};
        // With no thread started, the caller has to run all 50 tasks itself; a task that waited
        // for a missing worker would hang here.
        workers.runTasks(static_cast<int>(runs.size()), [&](int index) { ++runs[static_cast<size_t>(index)]; });

        for (const auto& count : runs)
            EXPECT_EQ(count, 1) << threadsThatStart << " threads started";
    }
}

TEST(RenderWorkers, RunEveryTaskAndThrowOnTheCallersThreadWhenTasksThrow)
{
    RenderWorkers workers(4);
    std::array<std::atomic<int>, 64> runs {};
    const auto callersThread = std::this_thread::get_id();

    const auto countAndThrow = [&](int index)
    {
        ++runs[static_cast<size_t>(index)];

        // Nine of the 64 tasks throw: 3, 10, 17 and so on up to 59. The rest must still run, and
        // one exception must reach the caller.
        if (index % 7 == 3)
            throw std::runtime_error(std::to_string(index));
    };

    for (int round = 0; round < 20; ++round)
    {
        EXPECT_THROW(workers.runTasks(static_cast<int>(runs.size()), countAndThrow), std::runtime_error);
        EXPECT_EQ(std::this_thread::get_id(), callersThread);
    }

    // Twenty rounds, each task once a round, the throwing ones included.
    for (const auto& count : runs)
        EXPECT_EQ(count, 20);

    // And the next round that throws nothing ends as any other.
    std::atomic<int> quietRuns = 0;
    workers.runTasks(50, [&](int) { ++quietRuns; });
    EXPECT_EQ(quietRuns, 50);
}

TEST(RenderWorkers, GiveEachThreadItsOwnTasksRoundAfterRound)
{
    constexpr int numThreads = 4;
    constexpr int numRounds = 50;
    RenderWorkers workers(numThreads);
    // Each task writes only its own element, so no lock is needed as long as the arrays are read
    // after runTasks has returned.
    std::array<std::thread::id, numThreads> firstThreads;
    std::array<std::thread::id, numThreads> threads;
    std::atomic<int> arrived = 0;

    // Every task holds its thread until all have begun, so that no thread is free to take another's task.
    const auto recordAndWait = [&](int index)
    {
        threads[static_cast<size_t>(index)] = std::this_thread::get_id();
        ++arrived;
        // If one thread were given two tasks, it would wait for an arrival that never comes. The
        // time limit turns that hang into a failed check.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);

        // The count runs on over the rounds, so a round is complete at each multiple of four. A
        // waiter cannot miss that value, provided that runTasks returns only when its tasks have
        // ended.
        while (arrived % numThreads != 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
    };

    for (int round = 0; round < numRounds; ++round)
    {
        workers.runTasks(numThreads, recordAndWait);
        ASSERT_EQ(arrived, (round + 1) * numThreads) << "round " << round;

        if (round == 0)
            firstThreads = threads;

        EXPECT_EQ(threads, firstThreads) << "round " << round;
    }

    // The calling thread is one of the four and takes task 0 itself.
    EXPECT_EQ(firstThreads[0], std::this_thread::get_id());
}

TEST(RenderWorkers, LeaveOneOfTheCoresThatTheExportMayRunOnToTheRest)
{
    // The expected number is the cores less one, at most one per track and never below 1: 5 cores
    // and 3 tracks give min(4, 3) = 3, and a single core still gives 1.
    const struct
    {
        int cores;
        int tracks;
        int expected;
    } cases[] { { 1, 8, 1 }, { 2, 8, 1 }, { 3, 8, 2 }, { 3, 1, 1 }, { 5, 3, 3 } };

    // The affinity can only be narrowed, so cases that need more cores than this thread has are
    // skipped.
    for (const auto& [cores, tracks, expected] : cases)
        if (cores <= coresOfThisThread())
            EXPECT_EQ(onCores(cores, [tracks] { return RenderWorkers::threadsFor(tracks); }), expected)
                << cores << " cores, " << tracks << " tracks";
}

TEST(AudioExport, SoundsTheSameOnAnyNumberOfThreads)
{
    installDefaultSound();
    TestProcessor processor;
    processor.prepare(44100.0, 256);
    // The starts differ, and a third of a beat is off the beat grid, so the tracks have different
    // work at any moment.
    const struct
    {
        Keys chord;
        double start;
    } tracks[] { { cMajor, 0.0 }, { gMajor, beat / 3 }, { aMinor, beat }, { Keys { 36, 43 }, bar / 2 } };

    for (const auto& [chord, start] : tracks)
    {
        PlayedNotes notes;

        for (const auto key : chord)
            notes.push_back({ start, key, bar });

        processor.addPhrase(processor.addTrack(), 0.0, 2 * bar, notes);
    }

    processor.addChord(Keys { 65, 69, 72 }, bar, bar);

    for (const auto& track : processor.arrangement().getTracks())
        ASSERT_TRUE(processor.waitForSound(*track));

    // 32 bits keep the samples as floats, so no rounding to whole numbers hides a small difference
    // between two exports.
    const auto exportOn = [&](int numThreads)
    {
        const auto file = target(("threads" + std::to_string(numThreads) + ".wav").c_str());
        EXPECT_TRUE(exportAudio(processor, { .file = file, .bitsPerSample = 32, .renderThreads = numThreads }));
        return readWav(file, 48000.0, 32);
    };

    // The first export starts from what was sounding before; the others all start from what it leaves.
    exportOn(1);
    const auto alone = exportOn(1);
    ASSERT_GT(alone.getMagnitude(0, alone.getNumSamples()), 0.01f);

    // Fewer threads than tracks, then more.
    for (const auto numThreads : { 3, 8 })
    {
        const auto sideBySide = exportOn(numThreads);
        ASSERT_EQ(sideBySide.getNumSamples(), alone.getNumSamples());

        // Compared exactly, without a tolerance. Float sums depend on their order, so the mix must
        // not follow the order in which the threads happen to finish.
        for (int channel = 0; channel < alone.getNumChannels(); ++channel)
            EXPECT_TRUE(std::equal(alone.getReadPointer(channel), alone.getReadPointer(channel) + alone.getNumSamples(),
                                   sideBySide.getReadPointer(channel)))
                << numThreads << " threads, channel " << channel;
    }
}

TEST(AudioExport, AntiClipOnlyTurnsDownWhatWouldClip)
{
    // A peak of 2 with anti-clip halves everything, 0.25 to 0.125. Without it the quiet sample
    // stays, and a peak of 0.5 must not be raised to full level.
    const struct
    {
        float peak;
        bool antiClip;
        float expectedQuietLevel;
    } cases[] { { 2.0f, true, 0.125f }, { 2.0f, false, 0.25f }, { 0.5f, true, 0.25f } };

    for (const auto& row : cases)
    {
        const auto renderBlock = [&](juce::AudioBuffer<float>& audio, juce::MidiBuffer&, Playback::EngineWorkers*)
        {
            audio.setSample(0, 0, 0.25f);
            // The loud sample is negative and on the other channel, so the peak must be taken by
            // size and one gain used for both channels.
            audio.setSample(1, 1, -row.peak);
        };

        bool isWritten = false;
        // Construction alone starts the work. The thread is declared after the flag and so is
        // destroyed before it, which keeps the callback's reference valid.
        const ExportThread thread({ .file = target("song.wav"), .antiClip = row.antiClip },
                                  { 1.0, 2, 480, renderBlock, [] {}, [] { return 120.0; } },
                                  { [](float) {}, [&](const juce::Result&) { isWritten = true; } });
        ASSERT_TRUE(pumpUntil([&] { return isWritten; }));

        EXPECT_NEAR(readWav(target("song.wav")).getSample(0, 0), row.expectedQuietLevel, 0.0001f) << row.peak;
    }
}

TEST(AudioExport, AntiClipTurnsAllOfALongSongDownByItsOneLoudestSample)
{
    // Some six stretches of the file, the loudest sample in the fifth: what is written before it hears of it too.
    constexpr double quarterNotes = 16.0;
    constexpr int loudestFrame = 300000;
    constexpr int blockSize = 480;

    // A ramp from -0.4 to just under 0.4 that repeats every 997 frames. That length does not fit
    // the block of 480, so a block lost, doubled or moved shows up as wrong samples.
    const auto sampleAt = [](int frame, int channel)
    { return frame == loudestFrame && channel == 1 ? -3.0f : 0.8f * static_cast<float>(frame % 997) / 997.0f - 0.4f; };

    for (const auto antiClip : { false, true })
    {
        // Stays at -1 until the export starts the song, which sets it to 0; from then on it counts
        // the rendered frames.
        std::atomic<int> frame = -1;
        const auto renderBlock = [&](juce::AudioBuffer<float>& audio, juce::MidiBuffer&, Playback::EngineWorkers*)
        {
            // Silence till the song starts; its first block only starts the transport.
            if (frame < 0)
                return;

            for (int index = 0; index < audio.getNumSamples(); ++index, ++frame)
                for (int channel = 0; channel < audio.getNumChannels(); ++channel)
                    audio.setSample(channel, index, sampleAt(frame - blockSize, channel));
        };

        // Set only when the result is a success, so a failed export makes the pump below time out.
        bool isWritten = false;
        const ExportThread thread({ .file = target("song.wav"), .bitsPerSample = 32, .antiClip = antiClip },
                                  { quarterNotes, 2, blockSize, renderBlock, [&] { frame = 0; }, [] { return 120.0; } },
                                  { [](float) {}, [&](const juce::Result& result) { isWritten = result.wasOk(); } });
        ASSERT_TRUE(pumpUntil([&] { return isWritten; }));

        const auto written = readWav(target("song.wav"), 48000.0, 32);
        ASSERT_EQ(written.getNumSamples(), 8 * 48000);
        // 16 quarter notes at 120 a minute are 8 seconds. The peak of 3 is kept as it is in a
        // float file, and turned down to exactly 1 with anti-clip.
        EXPECT_EQ(written.getMagnitude(0, written.getNumSamples()), antiClip ? 1.0f : 3.0f);
        // Multiplied by the rounded third rather than divided by 3, as the two can differ in the
        // last bit and the comparison below is exact.
        const auto gain = antiClip ? 1.0f / 3.0f : 1.0f;
        int differing = 0;

        // Counts the differences over 768000 samples, so that a fault gives one message instead of
        // one for each sample.
        for (int channel = 0; channel < 2; ++channel)
            for (int index = 0; index < written.getNumSamples(); ++index)
                differing += written.getSample(channel, index) != sampleAt(index, channel) * gain;

        EXPECT_EQ(differing, 0) << "anti-clip " << antiClip;
        EXPECT_EQ(target("song.wav").getParentDirectory().getNumberOfChildFiles(juce::File::findFiles), 1);
    }
}
} // namespace Orvanta::Plugin
