/*
 * Checks files dragged into the main editor and chords dragged out of it. An accepted file is read
 * away from the message thread and its chords become clips on the master track of the analyse
 * arrangement, so the DroppedFiles tests pump the message loop until detection has ended and
 * settle the processor before they read results. The DraggedOutChords tests put clips straight
 * into arrangements, then read back the MIDI that is rendered in memory or written to a temporary
 * file. Files written by these tests go under the test home.
 */
#include "analysis/detection/AudioAnalyser.h"
#include "analysis/detection/DetectionChordSetManager.h"
#include "core/AppConstants.h"
#include "core/data/chord_sets/ChordSets.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/clips/Clip.h"
#include "support/FullDisk.h"
#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"
#include "support/TestProcessor.h"
#include "ui/layout/main/MainEditorComponent.h"
#include "ui/layout/main/MidiDragExport.h"
#include "ui/layout/main/PopUpManager.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using Testing::bar;
using UI::Layout::MainEditorComponent;
using UI::Layout::MidiDragExport;

/** The notes of one track of a MIDI file, in its own ticks. */
Testing::PlayedNotes notesOf(const juce::MidiFile& midi, int track)
{
    // Matching pairs alters the sequence, so it is done on a copy and the caller's file stays
    // const. The match links each note-on to its note-off, which is what gives a note its length.
    // The track index has to be below getNumTracks().
    juce::MidiMessageSequence sequence(*midi.getTrack(track));
    sequence.updateMatchedPairs();
    return Testing::toPlayedNotes(sequence);
}

TEST(FileDrops, AcceptOneMidiOrAudioFile)
{
    // Nothing creates these files, so a true answer can't depend on the file being there. The pair
    // of MIDI files is refused although either would be accepted alone.
    const struct
    {
        juce::StringArray files;
        bool droppable;
    } cases[] {
        { { "/music/take.mid" }, true },
        { { "/music/TAKE.MID" }, true },
        { { "/music/take.flac" }, true },
        { { "/music/take.WAV" }, true },
        { { "/music/take.aiff" }, true },
        { { "/music/take.mp3" }, true },
        { { "/music/take.ogg" }, false },
        { { "/music/chords.xml" }, false },
        { { "/music/a.mid", "/music/b.mid" }, false },
        { {}, false },
    };

    // The joined paths name the case that failed; for the empty list that message is blank.
    for (const auto& [files, droppable] : cases)
        EXPECT_EQ(MainEditorComponent::isDroppableFile(files), droppable) << files.joinIntoString(", ");
}

class DroppedFiles : public testing::Test
{
protected:
    // The size is set before a test body runs, because the repaint test places its counters from
    // the layout's width and height.
    DroppedFiles() { layout.setSize(1292, 855); }

    // Writes one chord, its keys all sounding from tick 0, into the test home and hands back the
    // file. A name used before is overwritten.
    juce::File writeMidiFile(const juce::String& name, const Testing::Keys& chord = Testing::cMajor)
    {
        juce::MidiMessageSequence notes;

        for (const auto key : chord)
        {
            notes.addEvent(juce::MidiMessage::noteOn(1, key, std::uint8_t { 100 }), 0.0);
            // 960 * 4 is 3840 ticks, which at 960 ticks to the quarter note is four quarter notes.
            notes.addEvent(juce::MidiMessage::noteOff(1, key), 960.0 * 4);
        }

        juce::MidiFile midi;
        midi.setTicksPerQuarterNote(960);
        midi.addTrack(notes);

        const auto file = Testing::testHome().getChildFile(name);
        juce::FileOutputStream stream(file);
        // A FileOutputStream on an existing file starts at its end. Going back to 0 and truncating
        // replaces the old content; otherwise a second write under the same name would follow the
        // first one's bytes.
        stream.setPosition(0);
        stream.truncate();
        midi.writeTo(stream, 1);
        // The stream's destructor flushes what is still buffered as the function returns, so the
        // caller gets a complete file.
        return file;
    }

    // The order matters: popUps and layout take the processor in their constructors, and as
    // members are destroyed in reverse, both are gone before it.
    Testing::TestProcessor processor;
    UI::Layout::PopUpManager popUps { *processor, {} };
    MainEditorComponent layout { *processor, popUps, {} };
};

TEST_F(DroppedFiles, ShowTheOverlayOnlyForFilesThatCanBeDropped)
{
    layout.fileDragEnter({ "/music/take.ogg" }, 0, 0);
    EXPECT_FALSE(layout.isShowingFileDropOverlay());

    layout.fileDragEnter({ "/music/take.MID" }, 0, 0);
    EXPECT_TRUE(layout.isShowingFileDropOverlay());

    // Leaving with an empty list still takes the overlay down, so the exit does not depend on
    // being told the same files as the enter.
    layout.fileDragExit({});
    EXPECT_FALSE(layout.isShowingFileDropOverlay());
}

TEST_F(DroppedFiles, RepaintTheEditorOnlyToTakeDownAnOverlayThatShows)
{
    /** Counts its paints. One in a corner that nothing but a repaint of the whole editor reaches, one that marks the
        end of a pass of painting. */
    struct PaintCounter final : juce::Component
    {
        void paint(juce::Graphics&) override { ++numPaints; }
        int numPaints = 0;
    };

    PaintCounter corner, marker;
    layout.addAndMakeVisible(corner);
    layout.addAndMakeVisible(marker);
    // With a width of 1292 the corner covers x from 1280 to 1290 and the marker from 1268 to 1278.
    // The gap between them keeps a repaint of the marker from touching the corner, which would
    // spoil its count.
    corner.setBounds(layout.getWidth() - 12, layout.getHeight() - 12, 10, 10);
    marker.setBounds(layout.getWidth() - 24, layout.getHeight() - 12, 10, 10);
    corner.setInterceptsMouseClicks(false, false);
    marker.setInterceptsMouseClicks(false, false);
    // Components are only painted through a window, so without this neither counter would ever
    // rise.
    layout.addToDesktop(0);
    layout.setVisible(true);

    // A window just shown is painted whole again once the display has shown it, some tens of milliseconds on: the
    // cases begin once its corner has gone unpainted for a while.
    auto cornerPaintsSeen = -1;
    auto quietSince = std::chrono::steady_clock::now();
    ASSERT_TRUE(Testing::pumpUntil(
        [&]
        {
            const auto now = std::chrono::steady_clock::now();

            // The exchange stores the new count and returns the old one, so a difference means the
            // corner was painted since the last look and the quiet time starts again. Beginning at
            // -1 makes the first look count as a change even with no paints yet.
            if (std::exchange(cornerPaintsSeen, corner.numPaints) != corner.numPaints)
                quietSince = now;

            // At least one paint is required, or a window that has not been shown yet would pass
            // for a quiet one.
            return corner.numPaints > 0 && now - quietSince > std::chrono::milliseconds(300);
        }));

    // What was asked to repaint before the marker is painted by the time it is.
    const auto paintPendingRepaints = [&]
    {
        // The count is taken before the request, so only a later paint ends the wait. The result
        // is false if the wait gives up.
        const auto before = marker.numPaints;
        marker.repaint();
        return Testing::pumpUntil([&] { return marker.numPaints > before; });
    };

    const juce::StringArray midi { "/music/take.mid" }, other { "/music/take.ogg" };
    const struct
    {
        const char* what;
        juce::StringArray entered;
        std::function<void()> end;
        bool repaints;
    } cases[] {
        { "a drag that leaves the overlay", midi, [&] { layout.fileDragExit(midi); }, true },
        { "a drag of a file it takes none of that leaves", other, [&] { layout.fileDragExit(other); }, false },
        { "a drop of a file it takes none of", other, [&] { layout.filesDropped(other, 0, 0); }, false },
    };

    for (const auto& [what, entered, end, repaints] : cases)
    {
        layout.fileDragEnter(entered, 0, 0);
        ASSERT_TRUE(paintPendingRepaints()) << what;
        // The paints caused by the drag entering are over by now, so whatever raises the corner's
        // count from here was asked for by end().
        const auto before = corner.numPaints;
        end();
        ASSERT_TRUE(paintPendingRepaints()) << what;
        EXPECT_FALSE(layout.isShowingFileDropOverlay()) << what;
        // Only whether the corner was painted is compared, not how often, as one request may lead
        // to several paints.
        EXPECT_EQ(corner.numPaints > before, repaints) << what;
    }

    // The counters are destroyed with this body while the layout lives on in the fixture, so the
    // window is taken down while both are still in place.
    layout.removeFromDesktop();
}

TEST_F(DroppedFiles, DetectTheChordsOfAMidiFileAndShowTheAnalysis)
{
    // Each parameter starts at a value other than the one expected after the drop, so the checks
    // below show that the drop changed it.
    processor.set(ParameterIds::recordingModes, 1);
    processor.set(ParameterIds::detectRecording, 1);
    processor.set(ParameterIds::sectionATrackType, 0);

    const auto file = writeMidiFile("Take.MID");
    // Entering first puts the overlay up, which gives the later check that it has gone something
    // to prove.
    layout.fileDragEnter({ file.getFullPathName() }, 0, 0);
    layout.filesDropped({ file.getFullPathName() }, 0, 0);

    // The file is read away from the message thread, and its chords follow.
    ASSERT_TRUE(Testing::pumpUntil([&] { return !processor->isDetectingAFile(); }));
    processor.settle();

    EXPECT_FALSE(layout.isShowingFileDropOverlay());
    EXPECT_EQ(processor.get(ParameterIds::recordingModes), 0.0f);
    EXPECT_EQ(processor.get(ParameterIds::detectRecording), 0.0f);
    EXPECT_EQ(processor.get(ParameterIds::sectionATrackType), 1.0f);

    const auto detected = processor->getAnalyseArrangement()->getMasterTrack()->getClipUidsSortedByStart();
    // One held chord has to give one clip. Stopping here on any other count also keeps front()
    // from being called on an empty list.
    ASSERT_EQ(detected.size(), 1u);
    const auto clip = processor->getAnalyseArrangement()->getClip(detected.front());
    EXPECT_EQ(clip->getNoteSequence()->getChordName(false), "Cmaj");
}

TEST_F(DroppedFiles, KeepTheDetectedChordsThatCouldNotBeStored)
{
    const auto first = writeMidiFile("first.mid", Testing::cMajor);
    const auto second = writeMidiFile("second.mid", Testing::gMajor);
    // Reads the row afresh on each call, as chord names in order of their start, so one comparison
    // covers both the number of chords and which they are.
    const auto detectedChords = [this]
    {
        juce::StringArray names;
        const auto& arrangement = *processor->getAnalyseArrangement();
        for (const auto uid : arrangement.getMasterTrack()->getClipUidsSortedByStart())
            names.add(arrangement.getClip(uid)->getNoteSequence()->getChordName(false));
        return names;
    };

    // Until the file has ended, a step after its last chord, and its detection has been written or has failed.
    const auto dropAndWait = [this](const juce::File& file)
    {
        layout.analyseDroppedFile({ file.getFullPathName() });
        // A failed ASSERT returns from this lambda only; the test goes on to its next statement.
        ASSERT_TRUE(Testing::pumpUntil(
            [this] {
                return !processor->isDetectingAFile()
                       && !processor->getDetectionChordSetManager().isSavingInBackground();
            }));
        processor.settle();
    };

    {
        // No chord set can be written, so the first file's chords stay pending.
        const Testing::FullDisk fullDisk(16);
        dropAndWait(first);
        // The second file arrives while the first one's chords are still unsaved. Taking it would
        // lose them, so the row is expected to keep Cmaj and a warning to be raised.
        dropAndWait(second);
    }

    EXPECT_EQ(detectedChords(), juce::StringArray("Cmaj"));
    EXPECT_FALSE(processor.warnings.isEmpty());

    // Switching detection off as the first file came asks for a save too, which may still be failing: a file dropped
    // meanwhile would wait for it, and then not be detected.
    ASSERT_TRUE(
        Testing::pumpUntil([this] { return !processor->getDetectionChordSetManager().isSavingInBackground(); }));
    // The same file is dropped again now that the full disk's scope has ended, and this time Gmaj
    // takes the place of Cmaj.
    dropAndWait(second);
    EXPECT_EQ(detectedChords(), juce::StringArray("Gmaj"));
}

TEST_F(DroppedFiles, LeaveTheRowToAFileWhoseChordsAreStillComingIn)
{
    // Long enough to come in over many steps of the message loop.
    constexpr int numChords = 3000;
    juce::MidiMessageSequence notes;

    // Even indexes hold C major and odd ones G major, so no two neighbours are alike and the
    // number of clips can be held against numChords.
    for (int index = 0; index < numChords; ++index)
        for (const auto key : index % 2 == 0 ? Testing::cMajor : Testing::gMajor)
        {
            // Chord 2, for example, runs from tick 7680 to 11520, where chord 3 begins. addEvent
            // puts an event after those already at the same time, so the note-offs of one chord
            // come before the note-ons of the next.
            notes.addEvent(juce::MidiMessage::noteOn(1, key, std::uint8_t { 100 }), index * 3840.0);
            notes.addEvent(juce::MidiMessage::noteOff(1, key), (index + 1) * 3840.0);
        }

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote(960);
    midi.addTrack(notes);
    const auto longFile = Testing::testHome().getChildFile("long.mid");
    {
        // The inner scope closes the stream, and so flushes it, before the file is dropped.
        juce::FileOutputStream stream(longFile);
        stream.setPosition(0);
        stream.truncate();
        ASSERT_TRUE(midi.writeTo(stream, 1));
    }

    const auto shortFile = writeMidiFile("short.mid", Testing::aMinor);
    // A reference, so that size() further down sees sets added in the meantime.
    const auto& sets = processor->getChordSetLibrary().getDetectionSets();
    const auto numChordsDetected = [this]
    { return processor->getAnalyseArrangement()->getMasterTrack()->getClipUidsSortedByStart().size(); };

    layout.analyseDroppedFile({ longFile.getFullPathName() });
    // Detection counts as running as soon as the drop returns. The message loop has not turned
    // since, so the two drops below surely meet a file still coming in.
    ASSERT_TRUE(processor->isDetectingAFile());
    const auto numSetsBefore = sets.size();

    // Neither a MIDI file nor an audio file takes the row meanwhile, and the part that is in is not kept on its own.
    layout.analyseDroppedFile({ shortFile.getFullPathName() });
    // This test never writes take.wav; what counts is that the analyser stays idle after the drop.
    layout.analyseDroppedFile({ Testing::testHome().getChildFile("take.wav").getFullPathName() });
    EXPECT_FALSE(processor->getAudioAnalyser().isAnalysingFile());

    // Its detection is written in the background once its end has come, a step after its last chord.
    ASSERT_TRUE(Testing::pumpUntil([&] { return !processor->isDetectingAFile() && sets.size() > numSetsBefore; },
                                   std::chrono::minutes(2)));
    processor.settle();
    EXPECT_EQ(numChordsDetected(), static_cast<std::size_t>(numChords));
    EXPECT_EQ(sets.size(), numSetsBefore + 1) << "the long file's detection alone";

    // Once they are, the next file replaces them.
    layout.analyseDroppedFile({ shortFile.getFullPathName() });
    ASSERT_TRUE(Testing::pumpUntil([&] { return !processor->isDetectingAFile(); }, std::chrono::minutes(2)));
    processor.settle();
    // One clip in place of 3000 shows that the row was replaced and not added to.
    EXPECT_EQ(numChordsDetected(), 1u);
}

TEST_F(DroppedFiles, LeaveEverythingAsItWasForAFileThatCannotBeDropped)
{
    // An accepted drop sets this to 0, so a value still at 1 shows that the refused one stopped
    // before touching any parameter.
    processor.set(ParameterIds::recordingModes, 1);
    layout.analyseDroppedFile({ writeMidiFile("a.mid").getFullPathName(), writeMidiFile("b.mid").getFullPathName() });
    processor.settle();

    EXPECT_EQ(processor.get(ParameterIds::recordingModes), 1.0f);
    EXPECT_TRUE(processor->getAnalyseArrangement()->getMasterTrack()->getClipUidsSortedByStart().empty());
}

TEST_F(DroppedFiles, GoToAFreshFileForEachDragOut)
{
    const auto file = MainEditorComponent::makeTempExportFile("Orvanta 3 MIDI", ".mid");
    EXPECT_EQ(file.getFileName(), "Orvanta 3 MIDI.mid");
    EXPECT_EQ(file.getParentDirectory(), MainEditorComponent::tempExportFolder());
    EXPECT_TRUE(file.isAChildOf(Testing::testHome())) << file.getFullPathName();

    // Stands in for the file of an earlier drag. The next call has to return the same path with
    // this file deleted and nothing created in its place.
    ASSERT_TRUE(file.replaceWithText("left over"));
    EXPECT_EQ(MainEditorComponent::makeTempExportFile("Orvanta 3 MIDI", ".mid"), file);
    EXPECT_FALSE(file.exists());
}

class DraggedOutChords : public testing::Test
{
protected:
    using Uid = Core::Sequencer::Uid;

    // Creates a clip, gives it its keys, then attaches it to the master track for one bar. The
    // start is in ticks, and the uid returned has a meaning only within the arrangement passed in.
    Uid addChordTo(Core::Sequencer::Arrangement& arrangement, const Testing::Keys& keys, double start)
    {
        const auto context = Core::Sequencer::ActionContext::userEdit();
        const auto uid = arrangement.createClip("Chord", true, context);
        arrangement.getClip(uid)->getNoteSequence()->setChord(keys, context);
        arrangement.getMasterTrack()->attachClip(uid, start, bar, context);
        return uid;
    }

    // A clip's uid alone would be ambiguous between arrangements, so an entry carries those of the
    // arrangement and the track as well. The clip must be attached already for its track to be
    // found.
    MidiDragExport::Entry entry(const Core::Sequencer::Arrangement& arrangement, Uid clipUid) const
    {
        return { arrangement.getUid(), arrangement.getTrackUidOfClip(clipUid), clipUid };
    }

    Testing::TestProcessor processor;
    // Bound to the processor's own arrangement, so it has to be declared after the processor.
    Core::Sequencer::Arrangement& main = *processor->getMainArrangement();
};

TEST_F(DraggedOutChords, StartAtTheEarliestChordAndEndEachNoteATickEarly)
{
    const auto third = addChordTo(main, Testing::cMajor, 2 * bar);
    const auto fifth = addChordTo(main, Testing::gMajor, 4 * bar);

    // The later chord is passed first, so the file's zero has to come from the earliest start and
    // not from the first entry.
    const auto midi = MidiDragExport::render(processor->getProject(), { entry(main, fifth), entry(main, third) });
    ASSERT_EQ(midi.getNumTracks(), 1);
    EXPECT_EQ(midi.getTimeFormat(), 960);

    const auto notes = notesOf(midi, 0);
    ASSERT_EQ(notes.size(), 6u);

    for (size_t index = 0; index < 3; ++index)
    {
        EXPECT_EQ(notes[index].start, 0.0);
        // The chords start at ticks 7680 and 15360; taking off the earlier start leaves 0 and
        // 7680. Each lasts a bar of 3840 ticks less one, so 3839, and a key repeated in the next
        // bar would start after its note-off.
        EXPECT_EQ(notes[index].length, 4 * 960 - 1);
        EXPECT_EQ(notes[index + 3].start, 7680.0);
    }
}

TEST_F(DraggedOutChords, TakeEachClipFromItsOwnArrangement)
{
    auto& chordSets = *processor->getChordSetArrangement();
    const auto mainChord = addChordTo(main, Testing::cMajor, 0.0);
    const auto other = addChordTo(chordSets, Testing::aMinor, bar);

    // Uids count per arrangement: make the main arrangement hold an unrelated clip under the other one's uid.
    for (int added = 0; added < 64 && main.getClip(other) == nullptr; ++added)
        addChordTo(main, Testing::cMajor, (2 + added) * bar);
    // The search gives up after 64 clips, so a uid that is never reached fails here. The clip
    // found is C major: a render that looked in the wrong arrangement would give C major twice,
    // and the A minor check would fail.
    ASSERT_NE(main.getClip(other), nullptr);

    const auto midi =
        MidiDragExport::render(processor->getProject(), { entry(main, mainChord), entry(chordSets, other) });

    std::vector<Testing::Keys> keysByTrack;
    for (int track = 0; track < midi.getNumTracks(); ++track)
    {
        Testing::Keys keys;
        for (const auto& note : notesOf(midi, track))
            keys.push_back(static_cast<std::uint8_t>(note.key));
        keysByTrack.push_back(keys);
    }

    // Clips from two arrangements lie on two tracks and come out as two, whereas the two clips on
    // one track in the test before share one. The searches leave the order of the tracks open.
    EXPECT_EQ(keysByTrack.size(), 2u);
    EXPECT_NE(std::find(keysByTrack.begin(), keysByTrack.end(), Testing::cMajor), keysByTrack.end());
    EXPECT_NE(std::find(keysByTrack.begin(), keysByTrack.end(), Testing::aMinor), keysByTrack.end());
}

TEST_F(DraggedOutChords, CarryTheWrittenFileOutOfTheWindowOncePerDrag)
{
    UI::Layout::PopUpManager popUps { *processor, {} };
    MainEditorComponent layout { *processor, popUps, {} };
    const auto chord = addChordTo(main, Testing::cMajor, 0.0);
    const juce::DragAndDropTarget::SourceDetails details { {}, nullptr, {} };

    ASSERT_TRUE(layout.prepareDragOutFile({ entry(main, chord) }));
    // The first call has claimed the drag, so a second one is refused until dragOperationEnded.
    EXPECT_FALSE(layout.prepareDragOutFile({ entry(main, chord) }));

    juce::StringArray files;
    // Starts as true so that the false expected below must have been set by the call.
    auto canMove = true;
    ASSERT_TRUE(layout.shouldDropFilesWhenDraggedExternally(details, files, canMove));
    EXPECT_FALSE(canMove);
    ASSERT_EQ(files.size(), 1);

    juce::FileInputStream stream { juce::File(files[0]) };
    juce::MidiFile written;
    ASSERT_TRUE(written.readFrom(stream));
    EXPECT_EQ(notesOf(written, 0).size(), 3u);

    layout.dragOperationEnded(details);
    files.clear();
    EXPECT_FALSE(layout.shouldDropFilesWhenDraggedExternally(details, files, canMove));
    // Asked after the drag has ended, so the refusal is due to the empty list and not to a drag
    // still under way.
    EXPECT_FALSE(layout.prepareDragOutFile({}));
}
} // namespace
