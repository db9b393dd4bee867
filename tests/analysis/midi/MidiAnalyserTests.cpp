#include "analysis/midi/MidiAnalyser.h"

#include "core/music_theory/Chord.h"
#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace juce
{
// One pass of JUCE's message loop: every message posted by then, and those that they post meanwhile.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Orvanta::Core::Analysis
{
namespace
{
using namespace Orvanta::Testing;
using juce::MidiMessage;
using Played = std::vector<MidiMessage>;

MidiMessage on(int key)
{
    return MidiMessage::noteOn(1, key, std::uint8_t { 100 });
}

MidiMessage off(int key)
{
    return MidiMessage::noteOff(1, key);
}

/** A detection track, and what the analyser says of the keys. */
class Detection final : public MidiAnalyser::Observer
{
public:
    Detection() { analyser.setArrangement(document.arrangement().shared_from_this()); }

    /** One block each. Every message of these kinds is answered with one chord or none. */
    void play(const Played& messages)
    {
        const auto expected = heard.size() + messages.size();

        for (const auto& message : messages)
            analyser.processMidi(juce::MidiBuffer(message));

        ASSERT_TRUE(pumpUntil([&] { return heard.size() >= expected; }));
    }

    std::vector<Keys> recordedChords() const
    {
        std::vector<Keys> chords;

        for (const auto uid : document.master().getClipUidsSortedByStart())
        {
            auto keys = document.sequence(uid).getChord()->getMidiPitches();
            std::sort(keys.begin(), keys.end());
            chords.push_back(keys);
        }

        return chords;
    }

    void chordDetected(const MusicTheory::ChordPtr& chord) override { heard.push_back(chord); }

    /** While `holds`, a read waits on its thread before the file is read, until it is let go or stopped. */
    struct ReadGate
    {
        std::atomic<bool> holds { false };
        std::atomic<int> numWaiting { 0 }, numStopped { 0 };

        void operator()(const std::function<bool()>& shouldStop)
        {
            if (!holds)
                return;

            ++numWaiting;

            while (holds && !shouldStop())
                std::this_thread::sleep_for(std::chrono::microseconds(100));

            if (shouldStop())
                ++numStopped;

            --numWaiting;
        }
    };

    /** Asks for the file and runs the message loop until the first step that changes the row or plays a note, or the
        end of the file. */
    bool analyseUntilFirstStep(const juce::File& file)
    {
        const auto row = recordedChords();

        if (!analyser.analyseMidiFile(file))
            return false;

        while (analyser.isAnalysingFile() && recordedChords() == row && analyser.getNumFileNotesPlayed() == 0)
            if (!juce::dispatchNextMessageOnSystemQueue(true))
                std::this_thread::sleep_for(std::chrono::microseconds(200));

        return true;
    }

    TestDocument document;
    ReadGate gate;
    MidiAnalyser analyser { document.undoManager, [this](const auto& shouldStop) { gate(shouldStop); } };
    MusicTheory::ChordList heard;

private:
    Sequencer::ScopedObserver<Detection, MidiAnalyser> observer { *this, analyser };
};

TEST(MidiDetection, RecordsOneClipForEachChordPlayed)
{
    const struct
    {
        const char* what;
        Played played;
        std::vector<Keys> chords;
    } cases[] {
        { "keys pressed one by one", { on(60), on(64), on(67) }, { cMajor } },
        { "a chord released and another pressed",
          { on(60), on(64), on(67), off(60), off(64), off(67), on(65), on(69), on(72) },
          { cMajor, { 65, 69, 72 } } },
        { "a new pitch class for a released key",
          { on(60), on(64), on(67), off(64), on(65) },
          { cMajor, { 60, 65, 67 } } },
        { "a released key pressed an octave higher",
          { on(60), on(64), on(67), off(64), on(76) },
          { cMajor, { 60, 67, 76 } } },
        { "a key in another octave of a held one", { on(60), on(64), on(67), on(72) }, { { 60, 64, 67, 72 } } },
        { "a key released and pressed again", { on(60), on(64), on(67), off(64), on(64) }, { cMajor } },
        { "all notes off", { on(60), on(64), MidiMessage::allNotesOff(1), on(67) }, { { 60, 64 }, { 67 } } },
    };

    for (const auto& [what, played, chords] : cases)
    {
        Detection detection;
        detection.analyser.setRecordingState(true);
        detection.play(played);

        EXPECT_EQ(detection.recordedChords(), chords) << what;

        const auto& track = detection.document.master();
        const auto uids = track.getClipUidsSortedByStart();

        for (std::size_t i = 0; i < uids.size(); ++i)
        {
            EXPECT_EQ(track.getClipStart(uids[i]), static_cast<double>(i) * bar) << what;
            EXPECT_EQ(track.getClipLength(uids[i]), bar) << what;
        }
    }
}

TEST(MidiDetection, NamesTheKeysHeldWithoutRecording)
{
    Detection detection;
    detection.play({ on(60), on(64), on(67), off(67), off(64), off(60) });

    ASSERT_EQ(detection.heard.size(), 6u);
    EXPECT_EQ(detection.heard[2]->getName(), "Cmaj");
    EXPECT_EQ(detection.heard[3]->getMidiPitches(), (std::vector { 60, 64 }));
    EXPECT_EQ(detection.heard.back(), nullptr);
    EXPECT_TRUE(detection.document.arrangement().getClips().empty());
}

TEST(MidiDetection, EachTakeIsOneUndoStepAndTheLatestRequestWins)
{
    Detection detection;
    auto& analyser = detection.analyser;
    auto& history = detection.document.undoManager;

    analyser.setRecordingState(true);
    detection.play({ on(60), on(64), on(67), off(60), off(64), off(67) });

    // Both within one tick: the take ends and the next begins.
    analyser.setRecordingState(false);
    analyser.setRecordingState(true);
    detection.play({ on(65), on(69), on(72), off(65), off(69), off(72) });

    // Both within one tick: recording stops, and drops what it has not taken in yet.
    analyser.setRecordingState(true);
    analyser.setRecordingState(false);

    const auto before = detection.heard.size();
    const auto isKeyHeardAfterTheStop = [&]
    {
        analyser.processMidi(juce::MidiBuffer(on(62)));
        analyser.processMidi(juce::MidiBuffer(off(62)));
        return detection.heard.size() > before;
    };

    ASSERT_TRUE(pumpUntil(isKeyHeardAfterTheStop));

    detection.document.addChord(aMinor, 5 * bar, bar);
    EXPECT_EQ(detection.recordedChords(), (std::vector<Keys> { cMajor, { 65, 69, 72 }, aMinor }));

    // The edit after the takes is an undo step of its own.
    history.undo();
    EXPECT_EQ(detection.recordedChords(), (std::vector<Keys> { cMajor, { 65, 69, 72 } }));
    EXPECT_EQ(history.getUndoDescription(), MidiAnalyser::recordingTransactionName);
    history.undo();
    EXPECT_EQ(detection.recordedChords(), (std::vector<Keys> { cMajor }));
    history.undo();
    EXPECT_TRUE(detection.recordedChords().empty());
}

class MidiFileDetection : public testing::Test
{
protected:
    using Note = std::tuple<int, int, int>;

    MidiFileDetection()
    {
        detection.analyser.onMidiFileAnalysed = [this] { ++numAnalysed; };
        detection.document.addChord(aMinor, 0.0, bar);
    }

    /** Each track is a list of key, start and end in ticks. */
    void write(const std::vector<std::vector<Note>>& tracks)
    {
        juce::MidiFile midiFile;
        midiFile.setTicksPerQuarterNote(static_cast<int>(beat));

        for (const auto& notes : tracks)
        {
            juce::MidiMessageSequence sequence;

            for (const auto& [key, start, end] : notes)
            {
                sequence.addEvent(on(key), start);
                sequence.addEvent(off(key), end);
            }

            midiFile.addTrack(sequence);
        }

        file.deleteFile();
        juce::FileOutputStream stream(file);
        ASSERT_TRUE(midiFile.writeTo(stream));
    }

    /** One track of these events, as bytes, since JUCE's own messages cannot hold a key of 128 or more. */
    void writeBytes(const std::vector<std::uint8_t>& events)
    {
        juce::MemoryOutputStream stream;
        stream.write("MThd", 4);
        stream.writeIntBigEndian(6);
        stream.writeShortBigEndian(0); // one track
        stream.writeShortBigEndian(1);
        stream.writeShortBigEndian(static_cast<short>(beat));
        stream.write("MTrk", 4);
        stream.writeIntBigEndian(static_cast<int>(events.size()));
        stream.write(events.data(), events.size());
        ASSERT_TRUE(file.replaceWithData(stream.getData(), stream.getDataSize()));
    }

    /** C and G major in turn, a bar each, each chord's keys struck so many ticks apart. */
    static std::vector<Note> alternatingCAndG(int numChords, int ticksBetweenKeys)
    {
        const auto barTicks = static_cast<int>(bar);
        std::vector<Note> notes;

        for (int index = 0; index < numChords; ++index)
        {
            const auto& keys = index % 2 == 0 ? cMajor : gMajor;

            for (std::size_t i = 0; i < keys.size(); ++i)
                notes.emplace_back(keys[i], index * barTicks + static_cast<int>(i) * ticksBetweenKeys,
                                   (index + 1) * barTicks);
        }

        return notes;
    }

    /** The row as long as that with A minors, and a file of one C major to detect over it. */
    void writeOneChordOverALongRow(int rowLength)
    {
        for (int index = 1; index < rowLength; ++index)
            detection.document.addChord(aMinor, index * bar, bar);

        write({ { { 60, 0, 960 }, { 64, 0, 960 }, { 67, 0, 960 } } });
    }

    /** Undoes what the file has done so far, and sees it end there with that row and nothing of it kept. */
    void undoTheFileWhileItComesIn(const std::vector<Keys>& rowThatComesBack)
    {
        ASSERT_TRUE(detection.analyser.isAnalysingFile());
        ASSERT_TRUE(detection.document.undoManager.undo());
        ASSERT_TRUE(pumpUntil([&] { return !detection.analyser.isAnalysingFile(); }));
        EXPECT_EQ(detection.recordedChords(), rowThatComesBack);
        EXPECT_EQ(numAnalysed, 0) << "nothing of the file is kept";
    }

    /** What the passes of the message loop did until the file ended. */
    struct Passes
    {
        std::size_t mostNotesInAPass = 0, notesPlayed = 0;
        int withNotes = 0, ofLastNote = 0, ofEnd = 0;
    };

    Passes deliverTheRest()
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        const auto& analyser = detection.analyser;
        Passes passes { .notesPlayed = analyser.getNumFileNotesPlayed() };

        for (int pass = 1; analyser.isAnalysingFile() && std::chrono::steady_clock::now() < giveUp; ++pass)
        {
            const auto before = analyser.getNumFileNotesPlayed();

            if (!juce::dispatchNextMessageOnSystemQueue(true))
                std::this_thread::sleep_for(std::chrono::microseconds(200));

            // The end, which forgets the file's notes, plays none.
            const auto played = analyser.isAnalysingFile() ? analyser.getNumFileNotesPlayed() - before : 0;
            passes.notesPlayed += played;
            passes.mostNotesInAPass = std::max(passes.mostNotesInAPass, played);

            if (played > 0)
            {
                ++passes.withNotes;
                passes.ofLastNote = pass;
            }

            if (!detection.analyser.isAnalysingFile())
                passes.ofEnd = pass;
        }

        return passes;
    }

    const juce::File file = testHome().getChildFile("chords.mid");
    Detection detection;
    int numAnalysed = 0;
};

TEST_F(MidiFileDetection, PlaysTheBusiestTrackAsOneUndoStep)
{
    const std::vector<Note> cThenF { { 60, 0, 960 },    { 64, 0, 960 },    { 67, 0, 960 },
                                     { 65, 960, 1920 }, { 69, 960, 1920 }, { 72, 960, 1920 } };
    auto withNoteWithoutLength = cThenF;
    withNoteWithoutLength.emplace_back(62, 0, 0);
    const std::vector<Note> cThenFStruckAgain { { 60, 0, 960 },    { 64, 0, 960 },    { 67, 0, 960 },
                                                { 60, 960, 1920 }, { 65, 960, 1920 }, { 69, 960, 1920 } };

    const struct
    {
        const char* what;
        std::vector<std::vector<Note>> tracks;
        Keys second;
    } cases[] {
        { "releases before the presses of the same tick", { cThenF }, { 65, 69, 72 } },
        { "a note that ends where it begins", { withNoteWithoutLength }, { 65, 69, 72 } },
        { "the track with the most notes", { { { 57, 0, 960 } }, cThenF }, { 65, 69, 72 } },
        { "a key struck again where it was released", { cThenFStruckAgain }, { 60, 65, 69 } },
    };

    for (const auto& [what, tracks, second] : cases)
    {
        // The A minor of the fixture first, then the chords of the case before.
        const auto before = detection.recordedChords();
        ASSERT_FALSE(before.empty()) << what;
        write(tracks);
        // A slow machine may end a step between the notes of one tick, the chord growing in the next: what the file
        // plays is the row once its delivery ends.
        EXPECT_TRUE(detection.analyseUntilFirstStep(file)) << what;
        ASSERT_TRUE(pumpUntil([&] { return !detection.analyser.isAnalysingFile(); })) << what;
        EXPECT_EQ(detection.recordedChords(), (std::vector<Keys> { cMajor, second })) << what;

        // The chords that the file replaced come back with one undo.
        auto& history = detection.document.undoManager;
        EXPECT_EQ(history.getUndoDescription(), MidiAnalyser::fileTransactionName) << what;
        history.undo();
        EXPECT_EQ(detection.recordedChords(), before) << what;
        history.redo();
        EXPECT_EQ(detection.recordedChords(), (std::vector<Keys> { cMajor, second })) << what;
    }

    EXPECT_EQ(numAnalysed, 4);
}

TEST_F(MidiFileDetection, ReadsTheFileAwayFromTheMessageThreadAndLetsGoOfAReadThatIsNoLongerWanted)
{
    write({ { { 60, 0, 960 }, { 64, 0, 960 }, { 67, 0, 960 } } });
    auto& analyser = detection.analyser;
    auto& gate = detection.gate;
    const auto isReadWaiting = [&] { return gate.numWaiting == 1; };

    // The call returns before the file is read, and the row stays as it was while the read takes.
    gate.holds = true;
    ASSERT_TRUE(analyser.analyseMidiFile(file));
    ASSERT_TRUE(pumpUntil(isReadWaiting));
    EXPECT_EQ(detection.recordedChords(), std::vector<Keys> { aMinor });
    EXPECT_TRUE(analyser.isAnalysingFile());
    EXPECT_FALSE(analyser.analyseMidiFile(file)) << "a second file while the first is read";

    const auto runSomePasses = []
    {
        for (int pass = 0; pass < 10; ++pass)
            juce::dispatchNextMessageOnSystemQueue(true);
    };

    runSomePasses();
    EXPECT_EQ(detection.recordedChords(), std::vector<Keys> { aMinor });

    gate.holds = false;
    ASSERT_TRUE(pumpUntil([&] { return !analyser.isAnalysingFile(); }));
    EXPECT_EQ(detection.recordedChords(), std::vector<Keys> { cMajor });
    EXPECT_EQ(numAnalysed, 1);

    // A read stopped, as by the load of a song, ends at its next stage, unheard, and the next file is read after it.
    write({ { { 67, 0, 960 }, { 71, 0, 960 }, { 74, 0, 960 } } });
    gate.holds = true;
    ASSERT_TRUE(analyser.analyseMidiFile(file));
    ASSERT_TRUE(pumpUntil(isReadWaiting));
    analyser.stopFileAnalysis();
    EXPECT_FALSE(analyser.isAnalysingFile());
    ASSERT_TRUE(pumpUntil([&] { return gate.numWaiting == 0; }));
    EXPECT_EQ(gate.numStopped, 1);
    gate.holds = false;
    runSomePasses();
    EXPECT_EQ(detection.recordedChords(), std::vector<Keys> { cMajor });
    EXPECT_EQ(numAnalysed, 1);

    ASSERT_TRUE(detection.analyseUntilFirstStep(file));
    ASSERT_TRUE(pumpUntil([&] { return !analyser.isAnalysingFile(); }));
    EXPECT_EQ(detection.recordedChords(), std::vector<Keys> { gMajor });
    EXPECT_EQ(numAnalysed, 2);

    // An analyser deleted while its read runs has stopped the read, whose thread runs none of its code after.
    gate.holds = true;
    auto gone = std::make_unique<MidiAnalyser>(detection.document.undoManager,
                                               [&](const auto& shouldStop) { gate(shouldStop); });
    gone->setArrangement(detection.document.arrangement().shared_from_this());
    ASSERT_TRUE(gone->analyseMidiFile(file));
    ASSERT_TRUE(pumpUntil(isReadWaiting));
    gone.reset();
    EXPECT_EQ(gate.numWaiting, 0) << "a read still running";
    EXPECT_EQ(gate.numStopped, 2);

    gate.holds = false;
    ASSERT_TRUE(pumpUntil([&] { return gate.numWaiting == 0; }));
}

TEST_F(MidiFileDetection, DeliversALongFileInStepsAndKeepsEveryChordInOrder)
{
    // The song of C, G, Am and F a bar each, with each chord's keys struck one after another, so that steps also end
    // inside a chord that is still growing.
    const std::vector<Keys> song { cMajor, gMajor, aMinor, { 65, 69, 72 } };
    constexpr int numChords = 2000;
    const auto barTicks = static_cast<int>(bar);
    std::vector<Note> notes;
    std::vector<Keys> expected;

    for (int index = 0; index < numChords; ++index)
    {
        const auto& keys = song[static_cast<std::size_t>(index) % song.size()];
        const auto start = index * barTicks;

        for (std::size_t i = 0; i < keys.size(); ++i)
            notes.emplace_back(keys[i], start + static_cast<int>(i) * 10, start + barTicks);

        expected.push_back(keys);
    }

    write({ notes });

    std::size_t chordsAtTheEnd = 0;
    detection.analyser.onMidiFileAnalysed = [&]
    {
        ++numAnalysed;
        chordsAtTheEnd = detection.recordedChords().size();
    };

    const auto namedBefore = detection.heard.size();
    ASSERT_TRUE(detection.analyseUntilFirstStep(file));
    EXPECT_TRUE(detection.analyser.isAnalysingFile());
    EXPECT_FALSE(detection.analyser.analyseMidiFile(file)) << "a second file while the first comes in";

    EXPECT_LT(detection.recordedChords().size(), numChords / 2u) << "the first step delivers only a part";
    const auto passes = deliverTheRest();

    EXPECT_GE(passes.withNotes, 3) << "the chords come in several steps";

    // What the end sets off, saving and finding the key of all the chords, does not lengthen the last chord's pass.
    EXPECT_GT(passes.ofEnd, passes.ofLastNote);
    EXPECT_EQ(detection.recordedChords(), expected);
    EXPECT_EQ(numAnalysed, 1);
    EXPECT_EQ(chordsAtTheEnd, static_cast<std::size_t>(numChords));

    // The chord named is that of the keys held, which the notes of a file coming in would replace step by step.
    EXPECT_EQ(detection.heard.size(), namedBefore) << "the file's notes are not named";
    detection.play({ on(60), off(60) });
    EXPECT_EQ(detection.heard.back(), nullptr) << "the keys are named again after the file";

    auto& history = detection.document.undoManager;
    EXPECT_EQ(history.getUndoDescription(), MidiAnalyser::fileTransactionName);
    history.undo();
    EXPECT_EQ(detection.recordedChords(), std::vector<Keys> { aMinor });
}

TEST_F(MidiFileDetection, PlaysALongPassageThatWritesNoNewChordInStepsToo)
{
    // C major held for the whole file, and a tremolo on its top C: each press and release names a chord, and only the
    // first press writes, by growing the chord.
    constexpr int numStrokes = 50000, strokeTicks = 4;
    std::vector<Note> notes { { 60, 0, 2 * numStrokes * strokeTicks + 10 },
                              { 64, 0, 2 * numStrokes * strokeTicks + 10 },
                              { 67, 0, 2 * numStrokes * strokeTicks + 10 } };

    for (int stroke = 0; stroke < numStrokes; ++stroke)
        notes.emplace_back(72, 2 * stroke * strokeTicks + 1, (2 * stroke + 1) * strokeTicks + 1);

    write({ notes });
    const auto numNotes = 2 * notes.size();

    ASSERT_TRUE(detection.analyseUntilFirstStep(file));
    EXPECT_LT(detection.analyser.getNumFileNotesPlayed(), numNotes / 2) << "the first step plays only a part";

    const auto passes = deliverTheRest();
    EXPECT_GE(passes.withNotes, 3);
    EXPECT_LT(passes.mostNotesInAPass, numNotes / 2);
    EXPECT_EQ(passes.notesPlayed, numNotes) << "every note played";
    EXPECT_EQ(detection.recordedChords().size(), 1u);
    EXPECT_EQ(numAnalysed, 1);
}

TEST_F(MidiFileDetection, ClearsALongRowInStepsOfItsOwnBeforeTheFilesChords)
{
    // Thousands of clips take far longer to delete than one step of the delivery may last.
    constexpr int numOld = 3000;
    writeOneChordOverALongRow(numOld);

    // Until the file's first chord, every clip on the row is an old one.
    std::size_t oldClipsBesideTheFirstChord = 0;

    ASSERT_TRUE(detection.analyseUntilFirstStep(file));
    EXPECT_GT(detection.recordedChords().size(), 1u) << "the first step deletes only a step's worth of the row";

    const auto isDone = [&]
    {
        if (const auto chords = detection.recordedChords(); std::ranges::count(chords, cMajor) > 0)
            oldClipsBesideTheFirstChord =
                std::max(oldClipsBesideTheFirstChord, static_cast<std::size_t>(std::ranges::count(chords, aMinor)));

        return !detection.analyser.isAnalysingFile();
    };

    ASSERT_TRUE(pumpUntil(isDone));
    EXPECT_EQ(detection.recordedChords(), std::vector<Keys> { cMajor });
    EXPECT_EQ(oldClipsBesideTheFirstChord, 0u);
    EXPECT_EQ(numAnalysed, 1);

    // Clearing and chords are the file's one undo step.
    auto& history = detection.document.undoManager;
    EXPECT_EQ(history.getUndoDescription(), MidiAnalyser::fileTransactionName);
    history.undo();
    EXPECT_EQ(detection.recordedChords(), std::vector<Keys>(numOld, aMinor));
}

TEST_F(MidiFileDetection, AnUndoWhileALongRowIsClearedEndsTheFileAndKeepsTheRowThatCameBack)
{
    constexpr int numOld = 3000;
    writeOneChordOverALongRow(numOld);
    detection.document.undoManager.clearUndoHistory();
    ASSERT_TRUE(detection.analyseUntilFirstStep(file));
    ASSERT_LT(detection.recordedChords().size(), static_cast<std::size_t>(numOld));
    undoTheFileWhileItComesIn(std::vector<Keys>(numOld, aMinor));
}

TEST_F(MidiFileDetection, AnUndoWhileTheChordsComeInEndsTheFileAndLeavesTheRowThatCameBack)
{
    // Each chord's keys struck one after another, so that a step can end inside a chord that is still growing.
    write({ alternatingCAndG(600, 10) });
    detection.document.undoManager.clearUndoHistory();
    ASSERT_TRUE(detection.analyseUntilFirstStep(file));
    ASSERT_TRUE(pumpUntil([&] { return detection.recordedChords().size() > 20; }));
    undoTheFileWhileItComesIn({ aMinor });
}

TEST_F(MidiFileDetection, LeavesOutTheNotesOfADamagedFileThatNameNoKey)
{
    // C major on the first beat, with a press and a release of key 188 among its own (960 ticks is 0x87 0x40).
    writeBytes({ 0x00, 0x90, 0x3c, 0x64, 0x00, 0x40, 0x64, 0x00, 0x43, 0x64, 0x00, 0x90, 0xbc, 0x64, 0x87, 0x40, 0x80,
                 0x3c, 0x40, 0x00, 0x40, 0x40, 0x00, 0x43, 0x40, 0x00, 0x80, 0xbc, 0x40, 0x00, 0xff, 0x2f, 0x00 });

    EXPECT_TRUE(detection.analyseUntilFirstStep(file));
    ASSERT_TRUE(pumpUntil([&] { return !detection.analyser.isAnalysingFile(); }));
    EXPECT_EQ(detection.recordedChords(), std::vector<Keys> { cMajor });
}

TEST_F(MidiFileDetection, ReadsAChordPastTheRangeOfAnInt)
{
    // Nine empty texts, each the longest delta time after the last, then C major: some 2400 million ticks in.
    std::vector<std::uint8_t> events;

    for (int i = 0; i < 9; ++i)
        events.insert(events.end(), { 0xff, 0xff, 0xff, 0x7f, 0xff, 0x01, 0x00 });

    events.insert(events.end(), { 0x00, 0x90, 0x3c, 0x64, 0x00, 0x40, 0x64, 0x00, 0x43, 0x64, 0x87, 0x40, 0x80,
                                  0x3c, 0x40, 0x00, 0x40, 0x40, 0x00, 0x43, 0x40, 0x00, 0xff, 0x2f, 0x00 });
    writeBytes(events);

    EXPECT_TRUE(detection.analyseUntilFirstStep(file));
    ASSERT_TRUE(pumpUntil([&] { return !detection.analyser.isAnalysingFile(); }));
    EXPECT_EQ(detection.recordedChords(), std::vector<Keys> { cMajor });
}

TEST_F(MidiFileDetection, AFileWithoutNotesChangesNothing)
{
    const auto check = [&](const char* what)
    {
        EXPECT_TRUE(detection.analyseUntilFirstStep(file)) << what;
        EXPECT_FALSE(detection.analyser.isAnalysingFile()) << what;
        EXPECT_EQ(detection.recordedChords(), std::vector<Keys> { aMinor }) << what;
        EXPECT_NE(detection.document.undoManager.getUndoDescription(), MidiAnalyser::fileTransactionName) << what;
        EXPECT_EQ(numAnalysed, 0) << what;
    };

    check("missing");
    file.replaceWithText("not a MIDI file");
    check("not MIDI");
    write({ {}, {} });
    check("empty tracks");
    writeBytes({ 0x00, 0x90, 0xbc, 0x64, 0x87, 0x40, 0x80, 0xbc, 0x40, 0x00, 0xff, 0x2f, 0x00 });
    check("only a note of key 188");
}
} // namespace
} // namespace Orvanta::Core::Analysis
