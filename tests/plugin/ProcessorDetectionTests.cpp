/*
 * Exercises chord detection from input to undo history inside a running test processor. MIDI keys,
 * audio files and side-chain samples go in, and the tests read back the clips on the detection
 * track, the undo steps, the selected scale and the saved chord sets. Detection owns the processor
 * and reads the track, and Take builds on it with a running MIDI recording plus material for user
 * edits in between. Chords arrive asynchronously, so a test first pumps messages until a condition
 * holds and then compares. Several tests also check that the analyser is still busy at the moment
 * they interfere, since otherwise they would pass without having tested the overlap.
 */
#include "analysis/audio/AnalysisEngine.h"
#include "analysis/audio/FileAnalysis.h"
#include "analysis/audio/TestAudio.h"
#include "analysis/detection/AudioAnalyser.h"
#include "analysis/detection/DetectionChordSetManager.h"
#include "analysis/detection/DetectionTrack.h"
#include "analysis/midi/MidiAnalyser.h"
#include "core/data/chord_sets/ChordSets.h"
#include "core/music_theory/Chord.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/music_theory/tables/ScalesData.h"
#include "playback/engines/PlaybackEngine.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "state/browse/Browse.h"
#include "state/create/CreateArrangementManager.h"
#include "support/AllocationCounter.h"
#include "support/TemporaryHome.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

namespace Orvanta::Plugin
{
namespace
{
using namespace Orvanta::Testing;
namespace Ids = ParameterIds;

/** A processor at a sample rate, and the chords on its detection track. */
class Detection
{
public:
    explicit Detection(double sampleRate = TestProcessor::defaultSampleRate)
    {
        // A block is a hundredth of a second: 441 samples at 44100 Hz, 480 at 48000 Hz.
        // feedSideChain reads the size back from the processor.
        processor.prepare(sampleRate, static_cast<int>(sampleRate / 100.0));
        processor.settle();
    }

    // Reads the arrangement anew on each call, so the list is a snapshot in order of start, not of
    // arrival. The pointers are followed unchecked: every clip on the master track must have a
    // note sequence that holds a chord.
    Core::MusicTheory::ChordList chords() const
    {
        constexpr auto allowWithoutScale = true;
        const auto& arrangement = *processor->getAnalyseArrangement();
        Core::MusicTheory::ChordList found;

        for (const auto uid : arrangement.getMasterTrack()->getClipUidsSortedByStart())
            found.push_back(arrangement.getNoteSequence(uid)->getChord()->getChord(allowWithoutScale));

        return found;
    }

    juce::String names() const { return namesOf(chords()); }

    /** So many C majors on the detection track, and their clips in the order of their starts. */
    std::vector<Core::Sequencer::Uid> fillRow(std::size_t length)
    {
        // The chords are all alike, so only the returned uids can show whether the same clips came
        // back after an undo.
        auto& row = *processor->getAnalyseArrangement();
        const auto chord = Core::MusicTheory::ChordsData::getInstance()->identifyChord({ 60, 64, 67 });

        for (std::size_t i = 0; i < length; ++i)
            Core::Analysis::DetectionTrack::appendChord(row, chord, Core::Analysis::DetectionTrack::toTicks(4.0));

        return row.getMasterTrack()->getClipUidsSortedByStart();
    }

    // Returns what is on the track once the analyser has finished, whether or not the file
    // contributed to it. For a file without chords that is the row from before.
    juce::String analyse(const juce::File& file)
    {
        auto& analyser = processor->getAudioAnalyser();
        analyser.analyseFile(file);
        // An ASSERT returns without a value and cannot stand in a method that returns a string, so
        // a timeout is recorded as a failure and the names found so far are still returned.
        EXPECT_TRUE(pumpUntil([&] { return !analyser.isAnalysingFile(); }, std::chrono::minutes(2)));
        return names();
    }

    /** The same in both channels of the side-chain, a block at a time. Faster than real time, and so a little at a
        time, which the analysis takes in before the next. */
    void feedSideChain(std::span<float> samples)
    {
        const auto blockSize = static_cast<std::size_t>(processor->getBlockSize());
        constexpr std::size_t blocksAtATime = 20;

        for (std::size_t start = 0; start < samples.size(); start += blockSize)
        {
            // The last block may be short: 1000 samples in blocks of 441 go out as 441, 441 and
            // 118.
            const auto length = std::min(samples.size() - start, blockSize);
            std::array<float*, 2> channels { samples.data() + start, samples.data() + start };
            // The buffer refers to the caller's samples and copies nothing, so they have to stay
            // alive for as long as blocks may still read them.
            processor.audioInput.setDataToReferTo(channels.data(), 2, static_cast<int>(length));
            // Counted around runBlock alone, so that neither the pumping below nor the test's own
            // containers add to the sum.
            numAllocations += countAllocations([&] { processor.runBlock({}, static_cast<int>(length)); });

            // The quotient is the block's index, so the wait comes after blocks 0, 20, 40 and so
            // on, which is every 200 ms of sound at the block size set in the constructor.
            if ((start / blockSize) % blocksAtATime == 0)
                EXPECT_TRUE(pumpUntil([&] { return !processor->getAudioAnalyser().isLiveAudioWaiting(); }));
        }
    }

    // Summed over all calls of feedSideChain on this object.
    std::size_t numAllocations = 0;

    // Left unprepared because the constructor prepares it at the rate it was given.
    TestProcessor processor { RunBy::standalone, TestProcessor::Start::unprepared };
};

// Three note-ons in three separate blocks must end up as a single Cmaj clip, not as one clip for
// each key.
TEST(ProcessorDetection, KeysPressedOneByOneWhileRecordingMakeOneClipThatOneUndoRemoves)
{
    Detection detection;
    auto& processor = detection.processor;
    processor.set(Ids::detectRecording, 1);

    for (const auto key : cMajor)
        processor.runBlock(juce::MidiMessage::noteOn(1, key, std::uint8_t { 100 }));

    // Both conditions are needed: one clip alone does not tell whether all three keys have reached
    // it yet.
    ASSERT_TRUE(pumpUntil([&] { return detection.chords().size() == 1 && detection.names() == "Cmaj"; }));

    // The take ends at the analyser's next tick, which then hears keys again.
    processor.set(Ids::detectRecording, 0);
    // The condition also does work: each poll releases everything and presses D, until the manager
    // has nothing pending. That D must not become part of the take, which the count of one chord
    // further down confirms.
    ASSERT_TRUE(pumpUntil(
        [&]
        {
            processor.runBlock(juce::MidiMessage::allNotesOff(1));
            processor.runBlock(juce::MidiMessage::noteOn(1, 62, std::uint8_t { 100 }));
            return !processor->getDetectionChordSetManager().isPending();
        }));
    // The undo below needs the take on the history, so wait until its name is the one on top.
    ASSERT_TRUE(pumpUntil(
        [&]
        {
            return processor->getUndoManager().getUndoDescription()
                   == Core::Analysis::MidiAnalyser::recordingTransactionName;
        }));

    const auto& track = *processor->getAnalyseArrangement()->getMasterTrack();
    const auto uid = track.getClipUidsSortedByStart().front();
    // Start and length are whole values although the keys came one after another.
    EXPECT_EQ(track.getClipStart(uid), 0.0);
    EXPECT_EQ(track.getClipLength(uid), 3840.0);
    EXPECT_EQ(detection.chords().size(), 1u);

    processor->getUndoManager().undo();
    EXPECT_TRUE(detection.chords().empty());
}

/** C, F, G and Am on the detection track, a bar each: they tell another key than D major. */
void appendChordsInC(TestProcessor& processor)
{
    // The first element is spelled out as a vector so that the type of the braced list can be
    // deduced; the other three convert to it.
    for (const std::vector<int>& keys : { std::vector { 60, 64, 67 }, { 65, 69, 72 }, { 67, 71, 74 }, { 69, 72, 76 } })
        Core::Analysis::DetectionTrack::appendChord(*processor->getAnalyseArrangement(),
                                                    Core::MusicTheory::ChordsData::getInstance()->identifyChord(keys),
                                                    Core::Analysis::DetectionTrack::toTicks(4.0));
}

// Counts the analyses themselves, because a key search that arrives at the scale already selected
// would not show in the selection.
struct Analyses final : State::Browse::Listener
{
    void scaleAnalysisChanged(const State::Browse::ScaleAnalysis&) override { ++count; }
    int count = 0;
};

// The first block runs every handler once, that of "Detect Rec" with its "off" among them: no take has ended then.
TEST(ProcessorDetection, ASongsChosenScaleOutlastsTheFirstBlockAndATakesEndStillFindsTheKey)
{
    // A scale that the chords do not suggest, so a key search run at the wrong time would move the
    // selection and be seen.
    const auto dMajor = Core::MusicTheory::ScalesData::getInstance()->getScale("D Major scale");
    juce::MemoryBlock song, songSavedWhileDetecting;

    {
        TestProcessor saved;
        appendChordsInC(saved);
        saved->getBrowse().setSelectedScale(dMajor->getId());
        saved.settle();
        // Saved before "Detect Rec" goes on, so the two blobs hold the same chords and scale and
        // differ in whether detection was running.
        song = saved.save();
        saved.set(Ids::detectRecording, 1);
        songSavedWhileDetecting = saved.save();
    }

    // Three orders of preparing, running the first block and loading. The checks in the loop below
    // are the same for each.
    const struct
    {
        const char* name;
        std::function<void(TestProcessor&)> start;
    } starts[] {
        { "a host loads the song before it plays",
          [&](TestProcessor& processor)
          {
              processor.restore(song);
              processor.prepare();
              processor.settle();
          } },
        { "the first block has run, and the song comes before its handlers have",
          [&](TestProcessor& processor)
          {
              processor.prepare();
              // Nothing is pumped between this block and the load, so the handlers the block has
              // set off are still due when the song's state arrives.
              processor.runBlock();
              processor->setStateInformation(song.getData(), static_cast<int>(song.getSize()));
              processor.settle();
          } },
        { "a song saved while its detection ran comes while the host plays",
          [&](TestProcessor& processor)
          {
              processor.prepare();
              processor.settle();
              processor.restore(songSavedWhileDetecting);
              processor.settle();
          } },
    };

    for (const auto& [name, start] : starts)
    {
        SCOPED_TRACE(name);
        // Declared before the processor and so destroyed after it, which keeps the listener valid
        // even where an ASSERT leaves the test before removeListener.
        Analyses analyses;
        TestProcessor processor { RunBy::host, TestProcessor::Start::unprepared };
        auto& browse = processor->getBrowse();
        browse.addListener(&analyses);
        start(processor);

        // Shows that the song has really arrived; on an empty row the checks after it would mean
        // little.
        ASSERT_EQ(processor->getAnalyseArrangement()->getClips().size(), 4u);
        // Passes by running out of time: a full second of messages gives a late handler its chance
        // to replace the scale.
        EXPECT_FALSE(pumpUntil([&] { return browse.getSelectedScale() != dMajor; }, std::chrono::seconds(1)));
        EXPECT_EQ(browse.getSelectedScale(), dMajor);
        EXPECT_EQ(analyses.count, 0);
        // Loading a song, and whatever the handlers do after it, leaves nothing to undo.
        EXPECT_FALSE(processor->getUndoManager().canUndo());

        // The scale must also survive in the state, not just in the running browser.
        TestProcessor reloaded { RunBy::host, TestProcessor::Start::unprepared };
        reloaded.restore(processor.save());
        EXPECT_EQ(reloaded->getBrowse().getSelectedScale(), dMajor);

        // A take without a single key. Its end alone sets off the search, which has the four
        // loaded chords to go by.
        processor.set(Ids::detectRecording, 1);
        processor.set(Ids::detectRecording, 0);
        ASSERT_TRUE(pumpUntil([&] { return browse.getSelectedScale() != dMajor; }));
        ASSERT_NE(browse.getScaleAnalysis(), nullptr);
        // The first entry of the analysis is the one that gets selected.
        EXPECT_EQ(browse.getSelectedScale()->getId(), browse.getScaleAnalysis()->front().scale->getId());
        EXPECT_EQ(analyses.count, 1);
        // The change of scale at a take's end is not an undo step either.
        EXPECT_FALSE(processor->getUndoManager().canUndo());
        browse.removeListener(&analyses);
    }
}

// "Detect Rec" switched off and on again before the message thread comes round ends one take and begins the next:
// the key is found as the first ends, and again as the second does.
TEST(ProcessorDetection, ATakeThatEndsAsTheNextBeginsStillFindsTheKey)
{
    const auto dMajor = Core::MusicTheory::ScalesData::getInstance()->getScale("D Major scale");
    TestProcessor processor { RunBy::host };
    auto& browse = processor->getBrowse();
    auto& parameters = processor->getParameterManager();
    Analyses analyses;
    browse.addListener(&analyses);

    appendChordsInC(processor);
    browse.setSelectedScale(dMajor->getId());
    processor.set(Ids::detectRecording, 1);
    ASSERT_EQ(browse.getSelectedScale(), dMajor);

    // Each value gets a block of its own. Without the block in between, the "on" would replace the
    // "off" before any block had run with it, and no take would have ended.
    parameters.setValue(Ids::detectRecording, 0.0f);
    processor.runBlock();
    parameters.setValue(Ids::detectRecording, 1.0f);
    processor.runBlock();

    ASSERT_TRUE(pumpUntil([&] { return browse.getSelectedScale() != dMajor; }));
    ASSERT_NE(browse.getScaleAnalysis(), nullptr);
    EXPECT_EQ(browse.getSelectedScale()->getId(), browse.getScaleAnalysis()->front().scale->getId());
    EXPECT_EQ(analyses.count, 1);
    // The second take is still running: finding the key for the first has not switched detection
    // off.
    EXPECT_EQ(processor.get(Ids::detectRecording), 1.0f);

    processor.set(Ids::detectRecording, 0);
    // Waits for the count and not for another scale, since the chords are unchanged and the second
    // search can come to the same result.
    EXPECT_TRUE(pumpUntil([&] { return analyses.count == 2; }));
    browse.removeListener(&analyses);
}

const Keys fMajor { 65, 69, 72 };
const juce::String takeStep { Core::Analysis::MidiAnalyser::recordingTransactionName };

/** A take of "Detect MIDI", chords played into it a block at a time, and the places where the user edits meanwhile. */
class Take : public Detection
{
public:
    using Arrangement = Core::Sequencer::Arrangement;
    using ActionContext = Core::Sequencer::ActionContext;
    using Transaction = Core::Sequencer::UndoManager::ScopedTransaction;

    // The order matters: the content is made first, then the history is cleared, then recording
    // starts. The tests can therefore undo down to an empty history and know that what they took
    // back came from the take and its edits.
    Take()
    {
        processor.addChords({ cMajor, fMajor });
        // An empty clip for drawNote to write into, on a track of its own so that the main row
        // holds just the two chords, at indices 0 and 1.
        phrase = processor.addPhrase(processor.addTrack({ .detached = true }), 0.0, bar, {});
        processor->getUndoManager().clearUndoHistory();
        processor.set(Ids::detectRecording, 1);
    }

    /** Pressed and released, as a musician plays it; returns once the take has written it. */
    void play(const Keys& keys)
    {
        // Taken before the first key, since the wait below is for exactly one chord more than
        // this.
        const auto numChords = chords().size();

        for (const auto key : keys)
            processor.runBlock(juce::MidiMessage::noteOn(1, key, std::uint8_t { 100 }));

        for (const auto key : keys)
            processor.runBlock(juce::MidiMessage::noteOff(1, key));

        // A failure here leaves just this method; the test that called it runs on into its own
        // checks.
        ASSERT_TRUE(pumpUntil([&] { return chords().size() == numChords + 1; }));
    }

    Arrangement& main() const { return *processor->getMainArrangement(); }
    // Row 0 has to exist. The shared pointer is gone when this returns, so the reference is good
    // only while something else keeps the row alive.
    Arrangement& sketch() const { return *processor->getCreateArrangementManager()->getSketchTrack(0).lock(); }
    Core::Sequencer::NoteSequence& phraseNotes() const { return *main().getNoteSequence(phrase); }

    /** Where each clip lies and what every row plays: the main arrangement, a sketch and the detection. */
    juce::String document() const
    {
        // Plain text lets one comparison cover all three arrangements and print both sides. A clip
        // gives its uid, start and length, so an undo must bring back the same uid and not just an
        // equal clip. A note gives key and start but neither length nor velocity, so a change in a
        // note's length does not show here.
        juce::String text;

        for (const auto* arrangement : { &main(), &sketch(), processor->getAnalyseArrangement().get() })
            for (const auto& track : arrangement->getTracks())
            {
                for (const auto& placed : track->getPlacedClips())
                    text << static_cast<int>(placed.clipUid) << "@" << placed.start << "+" << placed.length << " ";

                for (const auto& note : render(*track))
                    text << note.key << "@" << note.start << " ";

                // Closes each track, so that a clip or note that moved to the neighbouring row
                // changes the text as well.
                text << "| ";
            }

        return text;
    }

    bool undo() const { return processor->getUndoManager().undo(); }
    bool redo() const { return processor->getUndoManager().redo(); }
    juce::String lastStep() const { return processor->getUndoManager().getUndoDescription(); }

    /** As the sketch row takes a chord dropped on it. */
    void dropIntoSketch(Core::Sequencer::Uid mainClip)
    {
        // Copying the clip and placing it are two changes; the transaction makes one undo step of
        // them.
        const Transaction transaction(processor->getUndoManager(), "TrackComponent::clipDropped");
        const auto track = sketch().getMasterTrack();
        // The first drop goes to 0, the next to the end of the clip before it, which is one bar
        // on.
        const auto end = track->getPlacedClips().empty() ? 0.0 : track->getPlacedClips().back().getEnd();
        // The copy belongs to the sketch and has a uid there, which attachClip needs, so copying
        // comes first.
        const auto uid = sketch().copyClip(main().getClip(mainClip), ActionContext::userEdit());
        track->attachClip(uid, end, bar, ActionContext::userEdit());
    }

    /** As the piano roll draws a note: pressed, dragged longer, let go. Whatever `meanwhile` does happens while the
        mouse is held. */
    void drawNote(
        int key, const std::function<void()>& meanwhile = [] {})
    {
        // Stays open from the press to the release, across the pumping and whatever `meanwhile`
        // does, so that creating and lengthening the note are one undo step.
        std::optional<Transaction> gesture;
        gesture.emplace(processor->getUndoManager(), "MIDINotesComponent::drawnNote");
        const auto note = phraseNotes()
                              .createNote({ .key = static_cast<std::uint8_t>(key), .velocity = 100, .length = beat },
                                          ActionContext::userEdit())
                              .lock();
        // Lets messages run while the gesture is still open, as they do when a mouse is held down.
        processor.settle();
        meanwhile();
        // The length is a difference, not a new value: one beat at creation plus one here makes
        // two.
        phraseNotes().changeDelta({ note }, { .length = beat }, ActionContext::userEdit());
        gesture.reset();
    }

    Core::Sequencer::Uid phrase = Core::Sequencer::noUid;
};

// For the sketch case the history grows to take, first drop, second drop. One undo removes the
// second drop, F is played and undone as a step of its own, one more undo removes the first drop,
// and the last one removes C and G together.
TEST(ProcessorDetection, EachEditOfTheUsersDuringATakeIsOneUndoStepOfItsOwn)
{
    // Looked up when called, because each case has a Take with clips of its own. The two clips are
    // the chords added in the constructor of Take.
    const auto firstMainClip = [](Take& take) { return take.main().getMasterTrack()->getClipUidsSortedByStart()[0]; };
    const auto secondMainClip = [](Take& take) { return take.main().getMasterTrack()->getClipUidsSortedByStart()[1]; };

    const struct
    {
        const char* what;
        std::function<void(Take&)> edit;

        /** Made before the edit, after the take's first chords: each one more undo step. */
        std::vector<std::function<void(Take&)>> editsBefore = {};
    } edits[] {
        { "a chord added to the main track",
          [](Take& take) { take.processor->appendRestChordAndEdit(*take.main().getMasterTrack()); } },
        { "a chord deleted from the main track",
          [&](Take& take)
          {
              const Take::Transaction transaction(take.processor->getUndoManager(),
                                                  "ClipComponent::deleteButtonPressed");
              take.main().deleteClip(firstMainClip(take), Take::ActionContext::userEdit());
          } },
        { "a chord dragged into a sketch row after another",
          [&](Take& take) { take.dropIntoSketch(secondMainClip(take)); },
          { [&](Take& take) { take.dropIntoSketch(firstMainClip(take)); } } },
        { "a note drawn in the piano roll", [](Take& take) { take.drawNote(72); } },
    };

    for (const auto& [what, edit, editsBefore] : edits)
    {
        Take take;
        take.play(cMajor);
        take.play(gMajor);

        for (const auto& before : editsBefore)
            before(take);

        // Taken after the preparing edits, so that the undo has to stop short of them.
        const auto beforeEdit = take.document();
        edit(take);
        take.processor.settle();
        // An edit that changed nothing would make the comparison after the undo worthless.
        EXPECT_NE(take.document(), beforeEdit) << what;

        EXPECT_TRUE(take.undo()) << what;
        take.processor.settle();
        EXPECT_EQ(take.document(), beforeEdit) << what;

        // Recording goes on, in a step of its own after the edit.
        take.play(fMajor);
        // F must not join the step that holds C and G, although it is the same take: an edit has
        // come between them, even if it was undone.
        EXPECT_EQ(take.lastStep(), takeStep) << what;
        EXPECT_TRUE(take.undo()) << what;
        EXPECT_EQ(take.document(), beforeEdit) << what;

        // Once for the sketch case, not at all for the others.
        for (std::size_t i = 0; i < editsBefore.size(); ++i)
            EXPECT_TRUE(take.undo()) << what;

        // The chords before the edits are one step.
        EXPECT_EQ(take.names(), "Cmaj Gmaj") << what;
        EXPECT_EQ(take.lastStep(), takeStep) << what;
        EXPECT_TRUE(take.undo()) << what;
        EXPECT_TRUE(take.chords().empty()) << what;
        // Nothing else has slipped into the history, neither from the setup nor as an empty step.
        EXPECT_FALSE(take.processor->getUndoManager().canUndo()) << what;
    }
}

// Walks the history back and forth while recording stays on. The document after each move is
// compared with the one noted when that state first came about.
TEST(ProcessorDetection, UndoAndRedoInTheMiddleOfATakeActOnTheLastStepAndTheTakeGoesOn)
{
    Take take;
    take.play(cMajor);
    const auto firstChord = take.document();

    take.drawNote(72);
    ASSERT_TRUE(take.undo());
    EXPECT_EQ(take.document(), firstChord);

    // An edit after the undo, a chord after the edit: each is taken back alone.
    take.drawNote(74);
    const auto edited = take.document();
    // Played after the edit, so it becomes a step above it and does not join the earlier C.
    take.play(gMajor);

    ASSERT_TRUE(take.undo());
    EXPECT_EQ(take.document(), edited);
    ASSERT_TRUE(take.undo());
    EXPECT_EQ(take.document(), firstChord);

    // Two steps could be redone here, the drawn note and then G. Only the note is brought back.
    ASSERT_TRUE(take.redo());
    EXPECT_EQ(take.document(), edited);
    take.play(fMajor);
    // Playing F has taken the place of the G that was still waiting to be redone, so G is missing
    // from the row.
    EXPECT_EQ(take.names(), "Cmaj Fmaj");
    ASSERT_TRUE(take.undo());
    EXPECT_EQ(take.document(), edited);

    ASSERT_TRUE(take.undo());
    EXPECT_EQ(take.document(), firstChord);
    ASSERT_TRUE(take.undo());
    EXPECT_TRUE(take.chords().empty());
    EXPECT_FALSE(take.processor->getUndoManager().canUndo());
}

TEST(ProcessorDetection, AChordPlayedWhileANoteIsDrawnIsAStepAfterTheWholeNote)
{
    Take take;
    take.play(cMajor);
    const auto firstChord = take.document();

    // The chord is written at once, where it is seen, and the drawing stays one gesture.
    take.drawNote(72, [&] { take.play(gMajor); });
    EXPECT_EQ(take.names(), "Cmaj Gmaj");
    const auto drawn = take.document();

    ASSERT_TRUE(take.undo());
    // The chord was written while the note was being drawn, yet it is undone first: its step lies
    // above the gesture it interrupted.
    EXPECT_EQ(take.names(), "Cmaj");
    // Two beats show that the part of the gesture after the chord is still in the note's step. The
    // length has to be read from the notes, as document() leaves it out.
    EXPECT_EQ(render(*take.main().getTrack(take.main().getTrackUidOfClip(take.phrase))),
              (PlayedNotes { { .start = 0.0, .key = 72, .length = 2 * beat, .velocity = 100 } }));
    ASSERT_TRUE(take.undo());
    EXPECT_EQ(take.document(), firstChord);

    // The steps come back in their order, the note first and then the chord.
    ASSERT_TRUE(take.redo());
    ASSERT_TRUE(take.redo());
    EXPECT_EQ(take.document(), drawn);
}

TEST(ProcessorDetection, ATakeThatStopsWhileANoteIsDrawnKeepsItsChordAsAStepAfterTheNote)
{
    Take take;
    take.play(cMajor);
    const auto firstChord = take.document();

    // The take ends before the gesture does, so its last chord has to reach the history although
    // recording is already off when the mouse is let go.
    take.drawNote(72,
                  [&]
                  {
                      take.play(gMajor);
                      take.processor.set(Ids::detectRecording, 0);
                      take.processor.settle();
                  });

    EXPECT_EQ(take.lastStep(), takeStep);
    ASSERT_TRUE(take.undo());
    EXPECT_EQ(take.names(), "Cmaj");
    ASSERT_TRUE(take.undo());
    EXPECT_EQ(take.document(), firstChord);
}

TEST(ProcessorDetection, AChordPlayedWhileAKnobIsTurnedIsAStepAfterTheWholeTurn)
{
    Take take;
    take.play(cMajor);
    // The engine that plays the main row, whose volume stands in for any knob with a gesture.
    const auto& engine =
        *take.processor->getPlaybackEngineManager()->findEngineForTrack(take.main().getMasterTrack()->getUid());
    const auto volume =
        engine.getParameter(Playback::PlaybackEngine::getParamId(Playback::EngineKeys::ParamType::volume));
    const auto level = [&] { return volume->getParamData().value; };
    const auto startLevel = level();

    // The value changes on both sides of the chord, to -3 before it and -6 after it. If the chord
    // split the turn, one undo would stop at -3.
    volume->beginGesture();
    volume->setValue(-3.0f);
    take.play(gMajor);
    volume->setValue(-6.0f);
    volume->endGesture();

    ASSERT_TRUE(take.undo());
    EXPECT_EQ(take.names(), "Cmaj");
    // The first undo takes the chord alone and leaves the knob where it was let go.
    EXPECT_EQ(level(), -6.0f);
    ASSERT_TRUE(take.undo());
    // The second goes from -6 straight back to the start, past the -3 in the middle.
    EXPECT_EQ(level(), startLevel);
    EXPECT_EQ(take.names(), "Cmaj");
}

TEST(ProcessorDetection, FindsTheSineChordsOfAFileAndOfTheSideChain)
{
    const auto file = testHome().getChildFile("chords.wav");

    for (const auto sampleRate : { 44100.0, 48000.0 })
    {
        Detection fromFile(sampleRate);
        writeWav(file, sineProgression(sampleRate), sampleRate, 2);
        EXPECT_EQ(fromFile.analyse(file), progressionNames) << sampleRate;

        Detection live(sampleRate);
        // Mode 1 makes detection listen to the side-chain; the MIDI take further down uses mode 0.
        live.processor.set(Ids::recordingModes, 1);
        live.processor.set(Ids::detectRecording, 1);

        auto samples = sineProgression(sampleRate);
        const auto numChords = static_cast<std::size_t>(juce::StringArray::fromTokens(progressionNames, false).size());
        // Splits the progression evenly, so each slice holds one chord. A remainder of the
        // division, fewer samples than there are chords, is not fed.
        const auto perChord = samples.size() / numChords;

        for (std::size_t i = 0; i < numChords; ++i)
        {
            live.feedSideChain({ samples.data() + i * perChord, perChord });
            // After the slice with index i there must be at least i + 1 chords. Waiting here keeps
            // the input from running ahead of the analysis.
            ASSERT_TRUE(pumpUntil([&] { return live.chords().size() > i; })) << sampleRate << ", chord " << i;
        }

        EXPECT_EQ(live.names(), progressionNames) << sampleRate;
        // Not one of the blocks that were fed may allocate, while detection is running on them.
        EXPECT_EQ(live.numAllocations, 0u) << sampleRate;
    }
}

// Three chords are heard in two runs, the first of them during an open drag. The history must hold
// three steps: the drag, the first run with two chords, the second run with one.
TEST(ProcessorDetection, ChordsHeardLiveAreOneUndoStepThatStaysOutOfAnOpenDrag)
{
    Detection live(44100.0);
    auto& history = live.processor->getUndoManager();
    live.processor.set(Ids::recordingModes, 1);
    live.processor.set(Ids::detectRecording, 1);
    history.clearUndoHistory();

    // Lives to the end: the side-chain goes on referring to what it was given last.
    auto samples = sineProgression(44100.0);
    const auto perChord = samples.size() / 4;
    const auto numHeard = [&]
    { return live.processor->getAnalyseArrangement()->getMasterTrack()->getPlacedClips().size(); };
    // Feeds one quarter of the progression and waits for its clip: hear(2) returns true once there
    // are more than two.
    const auto hear = [&](std::size_t chord)
    {
        live.feedSideChain({ samples.data() + chord * perChord, perChord });
        return pumpUntil([&] { return numHeard() > chord; });
    };
    const auto numOnMain = [&]
    { return live.processor->getMainArrangement()->getMasterTrack()->getPlacedClips().size(); };

    // A chord is heard while the user drags, whose step is open and has begun.
    {
        // Chords are added to the main row before and after the one that is heard, so the drag
        // already has content when detection writes, and gains more afterwards.
        const Core::Sequencer::UndoManager::ScopedTransaction drag(history, "TrackComponent::edgeDrag");
        live.processor.addChords({ cMajor });
        ASSERT_TRUE(hear(0));
        live.processor.addChords({ gMajor });
    }

    // The same run goes on after the drag, so this chord joins the step of the first one.
    ASSERT_TRUE(hear(1));

    // Another run of detection, another step.
    live.processor.set(Ids::detectRecording, 0);
    live.processor.settle();
    live.processor.set(Ids::detectRecording, 1);
    ASSERT_TRUE(hear(2));

    const juce::String heard { Core::Analyser::Impl::AudioAnalyser::transactionName };
    // Newest first: the second run, the first run, the drag.
    EXPECT_EQ(history.getUndoDescriptions().joinIntoString(" | "),
              heard + " | " + heard + " | TrackComponent::edgeDrag");

    // Each undo takes back one of them whole: the chords of each run, then the drag.
    ASSERT_TRUE(history.undo());
    // The second run brought one chord, so two of three are left. The next undo takes both of
    // those at once.
    EXPECT_EQ(numHeard(), 2u);
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(numHeard(), 0u);
    EXPECT_EQ(numOnMain(), 2u);
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(numOnMain(), 0u);
    EXPECT_FALSE(history.canUndo());
}

TEST(ProcessorDetection, ALongFileBringsEveryChordItHoldsInOrderAndIsSavedOnceTheyAreAllThere)
{
    // Far more than one step of the delivery hands over.
    constexpr int numChords = 300;
    constexpr double gapSeconds = 0.25;
    const auto file = testHome().getChildFile("long.wav");
    writeWav(file, alternatingChords(numChords, gapSeconds), manyChordsSampleRate);

    // The file is first analysed directly, and the processor's result is compared with that list.
    // The test is therefore about the delivery of the chords, not about how well they are
    // recognised.
    Core::AudioAnalysis::AnalysisEngine engine(Core::AudioAnalysis::SilenceGate::Threshold::adaptive);
    Core::AudioAnalysis::analyseFile(file, engine, [] { return false; });
    const auto inTheFile = engine.drainChords();
    // Enough chords to need several deliveries; the engine may report more than were written.
    ASSERT_GE(inTheFile.size(), static_cast<std::size_t>(numChords));

    Detection detection;
    EXPECT_EQ(detection.analyse(file), namesOf(inTheFile));

    // The set's file is written while the program goes on.
    const auto& manager = detection.processor->getDetectionChordSetManager();
    ASSERT_TRUE(pumpUntil([&] { return !manager.isSavingInBackground(); }));

    const auto& saved = detection.processor->getChordSetLibrary().getDetectionSets();
    ASSERT_EQ(saved.size(), 1u);
    // One voicing for each chord in a single set: nothing was saved while the row was still
    // filling.
    EXPECT_EQ(saved.front()->voicings.size(), inTheFile.size());
}

// A load must stop the file's detection without leaving any of its chords in the song's row, and
// must not stop the analyser from working afterwards.
TEST(ProcessorDetection, ASongLoadedWhileAFilesChordsArriveEndsThatDetectionAndLiveDetectionGoesOn)
{
    const auto longFile = testHome().getChildFile("long.wav");
    const auto shortFile = testHome().getChildFile("short.wav");
    writeWav(longFile, alternatingChords(300, 0.25), manyChordsSampleRate);
    writeWav(shortFile, alternatingChords(2, 0.25), manyChordsSampleRate);

    Detection detection(44100.0);
    auto& processor = detection.processor;
    const auto& manager = processor->getDetectionChordSetManager();
    const auto& saved = processor->getChordSetLibrary().getDetectionSets();
    ASSERT_EQ(detection.analyse(shortFile), alternatingChordNames(2));
    ASSERT_TRUE(pumpUntil([&] { return !manager.isSavingInBackground(); }));
    const auto song = processor.save();
    const auto numSaved = saved.size();

    auto& analyser = processor->getAudioAnalyser();
    analyser.analyseFile(longFile);
    // The row holds the short file's two chords until the long file starts to replace them, so the
    // first change of names marks the delivery under way.
    ASSERT_TRUE(pumpUntil([&] { return detection.names() != alternatingChordNames(2); }, std::chrono::minutes(2)));
    // If the file were already finished, the load would interrupt nothing.
    ASSERT_TRUE(analyser.isAnalysingFile());

    processor.restore(song);
    ASSERT_TRUE(pumpUntil([&] { return !analyser.isAnalysingFile(); }, std::chrono::minutes(2)));
    processor.settle();
    ASSERT_TRUE(pumpUntil([&] { return !manager.isSavingInBackground(); }));
    EXPECT_EQ(detection.names(), alternatingChordNames(2));
    // The abandoned detection is not saved as a set, although some of its chords had been on the
    // row.
    EXPECT_EQ(saved.size(), numSaved);

    processor.set(Ids::recordingModes, 1);
    processor.set(Ids::detectRecording, 1);
    auto samples = sineProgression(44100.0);
    detection.feedSideChain({ samples.data(), samples.size() / 4 });
    // Two chords came with the song, so the one heard live is the third and is added behind them.
    ASSERT_TRUE(pumpUntil([&] { return detection.chords().size() > 2; }));
    EXPECT_EQ(detection.names(), alternatingChordNames(2) + " Cmaj");

    // A file asked for after the load is detected whole.
    processor.set(Ids::detectRecording, 0);
    // A file replaces the row, unlike live detection: the Cmaj from the side-chain is gone.
    EXPECT_EQ(detection.analyse(shortFile), alternatingChordNames(2));
}

TEST(ProcessorDetection, AFileThatGivesNoChordsLeavesTheDetection)
{
    const auto file = testHome().getChildFile("chords.wav");
    writeWav(file, sineProgression(44100.0), 44100.0);

    Detection detection(44100.0);
    detection.analyse(file);

    // Each entry turns the same file into another unusable one, working on what the entry before
    // has left; deleting it comes last.
    const std::pair<const char*, std::function<void()>> unusableFiles[] {
        { "empty", [&] { writeWav(file, {}, 44100.0); } },
        { "damaged", [&] { file.replaceWithText("RIFF"); } },
        { "unsupported", [&] { file.replaceWithText("not a sound of any kind"); } },
        { "missing", [&] { file.deleteFile(); } },
    };

    for (const auto& [what, make] : unusableFiles)
    {
        make();
        // The old row may be cleared only when there is something to put in its place, so a file
        // without chords must leave the first file's names.
        EXPECT_EQ(detection.analyse(file), progressionNames) << what;
        auto& midiAnalyser = detection.processor->getMidiAnalyser();
        // The MIDI analyser gets the same file. True here means that it took the file on, not that
        // it found anything, and the row stays as it is.
        EXPECT_TRUE(midiAnalyser.analyseMidiFile(file)) << what;
        ASSERT_TRUE(pumpUntil([&] { return !midiAnalyser.isAnalysingFile(); })) << what;
        EXPECT_EQ(detection.names(), progressionNames) << what;
    }
}

// The row is cleared in several steps before the first new chord goes in, and yet all of the
// clearing and adding must be one undo step.
TEST(ProcessorDetection, AFileOverALongRowDeletesAllOfItBeforeItsFirstChordAndOneUndoBringsItBack)
{
    const auto file = testHome().getChildFile("chords.wav");
    writeWav(file, sineProgression(44100.0), 44100.0);

    Detection detection(44100.0);
    auto& row = *detection.processor->getAnalyseArrangement();

    // Longer than one step of the delivery deletes.
    constexpr std::size_t rowLength = 1500;
    const auto before = detection.fillRow(rowLength);
    auto& history = detection.processor->getUndoManager();
    history.clearUndoHistory();

    struct FirstChord final : Core::Sequencer::Arrangement::Observer
    {
        void onClipAdded(Core::Sequencer::Arrangement& arrangement, Core::Sequencer::Uid) override
        {
            // Recorded for the first clip alone, since later ones say nothing about the order of
            // deleting and adding.
            if (!oldLeft)
                oldLeft = std::ranges::count_if(*old, [&](auto uid) { return arrangement.getClip(uid) != nullptr; });
        }

        const std::vector<Core::Sequencer::Uid>* old = nullptr;
        std::optional<std::ptrdiff_t> oldLeft;
    } firstChord;

    firstChord.old = &before;

    {
        // Watches during the analysis only: the undo below brings clips back and is not what is
        // being observed.
        const Core::Sequencer::ScopedObserver<FirstChord, Core::Sequencer::Arrangement> watch(firstChord, row);
        EXPECT_EQ(detection.analyse(file), progressionNames);
    }

    // This also fails if no clip was added at all, as the optional is then empty and not equal to
    // 0.
    EXPECT_EQ(firstChord.oldLeft, 0);

    ASSERT_TRUE(history.undo());
    // The same uids in the same order, so the old clips themselves are back and not copies of
    // them.
    EXPECT_EQ(row.getMasterTrack()->getClipUidsSortedByStart(), before);
    EXPECT_EQ(row.getClips().size(), rowLength);
    EXPECT_FALSE(history.canUndo());
}

TEST(ProcessorDetection, AnUndoWhileALongRowIsClearedForAFileEndsTheFileAndKeepsTheRowThatCameBack)
{
    const auto file = testHome().getChildFile("chords.wav");
    writeWav(file, sineProgression(44100.0), 44100.0);

    Detection detection(44100.0);
    auto& processor = detection.processor;
    auto& analyser = processor->getAudioAnalyser();
    auto& row = *processor->getAnalyseArrangement();
    const auto& saved = processor->getChordSetLibrary().getDetectionSets();
    const auto numSaved = saved.size();

    // Many steps of the delivery's deleting.
    constexpr std::size_t rowLength = 5000;
    const auto before = detection.fillRow(rowLength);
    auto& history = processor->getUndoManager();
    history.clearUndoHistory();

    analyser.analyseFile(file);
    // The undo has to fall in the middle of the clearing: fewer than 5000 clips, but not yet none,
    // which the next line makes sure of.
    ASSERT_TRUE(pumpUntil([&] { return row.getClips().size() < rowLength; }, std::chrono::minutes(2)));
    ASSERT_FALSE(row.getClips().empty()) << "the whole row went in one step";
    ASSERT_TRUE(history.undo());

    // Nobody stops the analyser here; the undo itself must bring the file's detection to an end.
    ASSERT_TRUE(pumpUntil([&] { return !analyser.isAnalysingFile(); }, std::chrono::minutes(2)));
    processor.settle();
    // No further step may delete from the restored row, and no chord of the file may be added to
    // it.
    EXPECT_EQ(row.getMasterTrack()->getClipUidsSortedByStart(), before);
    EXPECT_EQ(saved.size(), numSaved);
}

TEST(ProcessorDetection, ATakeOfTheOtherKindStaysOutOfAFilesRowWhileItsChordsComeIn)
{
    // Long enough to be still coming in once the take has been played.
    const auto longFile = testHome().getChildFile("long.wav");
    writeWav(longFile, alternatingChords(1200, 0.25), manyChordsSampleRate);

    Detection detection(44100.0);
    auto& processor = detection.processor;
    auto& analyser = processor->getAudioAnalyser();
    auto& history = processor->getUndoManager();
    history.clearUndoHistory();

    analyser.analyseFile(longFile);
    // From the first chord on the row belongs to the file's delivery, and the take that follows
    // has to stay out of it.
    ASSERT_TRUE(pumpUntil([&] { return !detection.chords().empty(); }, std::chrono::minutes(2)));
    ASSERT_TRUE(analyser.isAnalysingFile());

    // A MIDI take of C sharp major, played while the file's chords come in.
    processor.set(Ids::recordingModes, 0);
    processor.set(Ids::detectRecording, 1);

    for (const auto key : { 61, 65, 68 })
        processor.runBlock(juce::MidiMessage::noteOn(1, key, std::uint8_t { 100 }));

    // Long enough for the take to be written, had it been.
    static_cast<void>(pumpUntil([&] { return detection.names().contains("C#maj"); }, std::chrono::milliseconds(500)));
    // Shows that keys and delivery really overlapped for the whole wait.
    ASSERT_TRUE(analyser.isAnalysingFile()) << "the take came while the file's chords came in";
    processor.set(Ids::detectRecording, 0);

    ASSERT_TRUE(pumpUntil([&] { return !analyser.isAnalysingFile(); }, std::chrono::minutes(2)));
    processor.settle();
    // Looked at again after the file's end, in case the take was held back and written later.
    EXPECT_FALSE(detection.names().contains("C#maj")) << detection.names();
    // The file is the one step on the history; the take has not left an empty one behind.
    EXPECT_EQ(history.getUndoDescriptions().size(), 1) << history.getUndoDescriptions().joinIntoString(" | ");
}

TEST(ProcessorDetection, AnUndoWhileAFilesChordsComeInEndsTheFile)
{
    // Undone after the first of many batches.
    const auto file = testHome().getChildFile("undone.wav");
    writeWav(file, alternatingChords(600, 0.25), manyChordsSampleRate);

    Detection detection(44100.0);
    auto& processor = detection.processor;
    auto& analyser = processor->getAudioAnalyser();
    const auto& saved = processor->getChordSetLibrary().getDetectionSets();
    const auto numSaved = saved.size();
    processor->getUndoManager().clearUndoHistory();

    analyser.analyseFile(file);
    ASSERT_TRUE(pumpUntil([&] { return !detection.chords().empty(); }, std::chrono::minutes(2)));
    ASSERT_TRUE(analyser.isAnalysingFile());
    ASSERT_TRUE(processor->getUndoManager().undo());

    ASSERT_TRUE(pumpUntil([&] { return !analyser.isAnalysingFile(); }, std::chrono::minutes(2)));
    processor.settle();
    // The row was empty before the file, so that is what the undo returns to, and no later batch
    // may fill it again.
    EXPECT_TRUE(detection.chords().empty()) << detection.names();
    EXPECT_EQ(saved.size(), numSaved);
}

TEST(ProcessorDetection, AnUndoBetweenAFilesLastChordAndItsEndIsNotSavedAsTheFilesDetection)
{
    // Several batches, so that the last one is a step of its own, and the end comes a step after it.
    const auto shortFile = testHome().getChildFile("short.wav");
    const auto longFile = testHome().getChildFile("long.wav");
    writeWav(shortFile, alternatingChords(2, 0.25), manyChordsSampleRate);
    writeWav(longFile, alternatingChords(300, 0.25), manyChordsSampleRate);

    // The number of chords has to be known beforehand, so that the observer can tell which clip is
    // the last.
    Core::AudioAnalysis::AnalysisEngine engine(Core::AudioAnalysis::SilenceGate::Threshold::adaptive);
    Core::AudioAnalysis::analyseFile(longFile, engine, [] { return false; });
    const auto numInTheFile = engine.drainChords().size();

    // The row that the undo brings back holds chords: saved again, it would be a detection of its own.
    Detection detection(44100.0);
    auto& processor = detection.processor;
    auto& analyser = processor->getAudioAnalyser();
    const auto& manager = processor->getDetectionChordSetManager();
    const auto& saved = processor->getChordSetLibrary().getDetectionSets();
    ASSERT_EQ(detection.analyse(shortFile), alternatingChordNames(2));
    ASSERT_TRUE(pumpUntil([&] { return !manager.isSavingInBackground(); }));
    const auto numSaved = saved.size();

    /** Undoes the file as soon as the step that brought its last chord is over. */
    struct UndoAfterTheLastChord final : Core::Sequencer::Arrangement::Observer
    {
        void onClipAdded(Core::Sequencer::Arrangement&, Core::Sequencer::Uid) override
        {
            // The equality holds for one clip alone, so one undo is posted. It is posted and not
            // run here because this notification comes from within the step that is adding the
            // clip; as a message it runs once that step has returned.
            if (++numAdded == numInTheFile)
                juce::MessageManager::callAsync(
                    [this]
                    {
                        // Read before the undo, which itself ends the file and would spoil the
                        // answer.
                        wasTheFileStillComingIn = analyser->isAnalysingFile();
                        undid = history->undo();
                    });
        }

        std::size_t numInTheFile = 0;
        std::size_t numAdded = 0;
        Core::Analyser::Impl::AudioAnalyser* analyser = nullptr;
        Core::Sequencer::UndoManager* history = nullptr;
        bool wasTheFileStillComingIn = false;
        bool undid = false;
    } undoAfterTheLastChord;

    undoAfterTheLastChord.numInTheFile = numInTheFile;
    undoAfterTheLastChord.analyser = &analyser;
    undoAfterTheLastChord.history = &processor->getUndoManager();

    {
        // Stays attached until the analyser is done, so that the last clip is sure to be seen.
        const Core::Sequencer::ScopedObserver<UndoAfterTheLastChord, Core::Sequencer::Arrangement> watch(
            undoAfterTheLastChord, *processor->getAnalyseArrangement());
        analyser.analyseFile(longFile);
        ASSERT_TRUE(pumpUntil([&] { return !analyser.isAnalysingFile(); }, std::chrono::minutes(2)));
    }

    ASSERT_TRUE(undoAfterTheLastChord.undid);
    // Confirms the narrow moment the test is after: all chords were there, but the file had not
    // ended.
    ASSERT_TRUE(undoAfterTheLastChord.wasTheFileStillComingIn) << "the undo came after the file's end";
    processor.settle();
    ASSERT_TRUE(pumpUntil([&] { return !manager.isSavingInBackground(); }));
    EXPECT_EQ(detection.names(), alternatingChordNames(2));
    // The row holds the short file's two chords again. Saving whatever is on it at the file's end
    // would have added a set here.
    EXPECT_EQ(saved.size(), numSaved);
}
} // namespace
} // namespace Orvanta::Plugin
