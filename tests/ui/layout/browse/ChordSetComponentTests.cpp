/*
 * Clicks the file button of the Detect panel while a scripted file chooser supplies the answer,
 * then checks what reached the chord set library, the detection track and the undo history. Input
 * files are written to the test home first, and the script has to be in place before the click. A
 * click returns before detection is done, so results are awaited by pumping messages until a
 * condition holds. The recording mode parameter decides whether MIDI or audio files are asked for
 * and has to be set before the click.
 */
#include "BrowseFixture.h"

#include "analysis/audio/TestAudio.h"
#include "analysis/detection/AudioAnalyser.h"
#include "analysis/midi/MidiAnalyser.h"
#include "core/data/chord_sets/ChordSets.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "platform/FileChooser.h"
#include "support/FullDisk.h"
#include "support/TemporaryHome.h"

namespace
{
using namespace Orvanta;
using Testing::BrowsePage;

// Writes one track in which each inner vector is a chord and the chords follow each other without
// gaps: three chords start at ticks 0, 960 and 1920, and the last ends at 2880. A failed assertion
// here leaves only this helper, so the calling test carries on.
void writeMidiChords(const juce::File& file, const std::vector<std::vector<int>>& chords)
{
    juce::MidiMessageSequence sequence;
    // Also used as the file's ticks per quarter note, which makes every chord exactly one quarter
    // note long.
    constexpr int ticksPerChord = 960;

    for (size_t index = 0; index < chords.size(); ++index)
    {
        const auto start = static_cast<double>(index * ticksPerChord);

        for (const auto key : chords[index])
        {
            sequence.addEvent(juce::MidiMessage::noteOn(1, key, 0.8f), start);
            // The release falls on the same tick as the next chord's start. The sequence keeps
            // events of equal time in the order they were added, so the old chord ends before the
            // new one begins.
            sequence.addEvent(juce::MidiMessage::noteOff(1, key), start + ticksPerChord);
        }
    }

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote(ticksPerChord);
    midi.addTrack(sequence);
    // A FileOutputStream opened on an existing file appends to it, so a leftover file would end up
    // in front of the new MIDI data.
    file.deleteFile();
    juce::FileOutputStream stream(file);
    ASSERT_TRUE(midi.writeTo(stream));
}

TEST_F(BrowsePage, TurnAChosenMidiFileIntoADetection)
{
    const auto file = Testing::testHome().getChildFile("song.mid");
    writeMidiChords(file, { { 60, 64, 67 }, { 65, 69, 72 }, { 67, 71, 74 } });
    processor.set(ParameterIds::recordingModes, 0);
    // Live detection is switched on so that the click can be seen to switch it off.
    processor.set(ParameterIds::detectRecording, 1);

    juce::String offered;
    const Platform::FileChooser::ScopedScript answer(
        [&](const Platform::FileChooser::Request& request)
        {
            offered = request.patterns;
            return juce::Array<juce::File> { file };
        });

    auto& panel = chordSetPanel();
    ASSERT_TRUE(panel.getDetectFileButton().isShowing());
    Testing::Ui::click(panel.getDetectFileButton());
    // Read straight after the click with no pumping: live detection has to stop within the click
    // itself, not once the file has been read.
    EXPECT_EQ(processor.get(ParameterIds::detectRecording), 0.0f);

    const auto& library = processor->getChordSetLibrary();
    ASSERT_TRUE(Testing::pumpUntil([&] { return !library.getDetectionSets().empty(); }));
    const auto detection = library.getDetectionSets().front();
    EXPECT_EQ(offered, "*.mid;*.midi");
    EXPECT_EQ(detection->voicings.size(), 3u);

    // The list shows it at once, chosen, and the detection track holds its chords.
    ASSERT_TRUE(Testing::pumpUntil([&] { return list().getEntriesColumn().getSelectedIndex() >= 0; }));
    // A reference, so the checks after the reload below read the column's new state.
    const auto& entries = list().getEntriesColumn();
    EXPECT_EQ(entries.getEntries()[static_cast<size_t>(entries.getSelectedIndex())]->uuid, detection->uuid);
    EXPECT_EQ(processor->getAnalyseArrangement()->getMasterTrack()->getClipUidsSortedByStart().size(), 3u);

    // A moment later the folder watcher sees the file just written and reads the folder again: it stays chosen.
    list().reloadDetectionChordSets();
    // This must be an assertion: with nothing selected the index is negative, and the cast to
    // size_t below would turn it into a huge subscript.
    ASSERT_GE(entries.getSelectedIndex(), 0);
    EXPECT_EQ(entries.getEntries()[static_cast<size_t>(entries.getSelectedIndex())]->uuid, detection->uuid);
}

TEST_F(BrowsePage, TurnAChosenAudioFileIntoADetection)
{
    const auto file = Testing::testHome().getChildFile("song.wav");
    Testing::writeWav(file, Testing::sineProgression(44100.0), 44100.0);
    processor.set(ParameterIds::recordingModes, 1);

    const Platform::FileChooser::ScopedScript answer(file);
    Testing::Ui::click(chordSetPanel().getDetectFileButton());

    const auto& library = processor->getChordSetLibrary();
    // Audio gets up to two minutes in place of the default wait that the MIDI test uses.
    ASSERT_TRUE(Testing::pumpUntil([&] { return !library.getDetectionSets().empty(); }, std::chrono::minutes(2)));
    EXPECT_EQ(library.getDetectionSets().front()->voicings.size(), 4u);
    ASSERT_TRUE(Testing::pumpUntil([&] { return list().getEntriesColumn().getSelectedIndex() >= 0; }));
}

// The first file holds one chord and the second two, so the number of clips on the detection track
// tells which file it currently shows.
TEST_F(BrowsePage, KeepTheDetectedChordsThatCouldNotBeStoredWhenAnotherFileIsChosen)
{
    const auto first = Testing::testHome().getChildFile("first.mid");
    const auto second = Testing::testHome().getChildFile("second.mid");
    writeMidiChords(first, { { 60, 64, 67 } });
    writeMidiChords(second, { { 67, 71, 74 }, { 65, 69, 72 } });
    processor.set(ParameterIds::recordingModes, 0);

    const auto& detected = *processor->getAnalyseArrangement()->getMasterTrack();
    // Chooses a file and reports whether the track came to hold exactly the given number of clips.
    // The script lives until the lambda returns, so it covers the wait as well as the click.
    const auto detect = [&](const juce::File& file, size_t chords)
    {
        const Platform::FileChooser::ScopedScript answer(file);
        Testing::Ui::click(chordSetPanel().getDetectFileButton());
        return Testing::pumpUntil([&] { return detected.getClipUidsSortedByStart().size() == chords; });
    };

    {
        // No chord set can be written, so the first file's chord stays on the track, waiting to be kept.
        const Testing::FullDisk fullDisk(16);
        ASSERT_TRUE(detect(first, 1));
        // Whatever the first detection warned about is dropped, so the warning awaited below can
        // only come from choosing the second file.
        processor.warnings.clear();

        const Platform::FileChooser::ScopedScript answer(second);
        // The detect helper is of no use here: the track is expected to stay as it is, so the
        // warning is the only sign that the choice was dealt with.
        Testing::Ui::click(chordSetPanel().getDetectFileButton());
        ASSERT_TRUE(Testing::pumpUntil([&] { return !processor.warnings.isEmpty(); }));
        // Runs before the block ends, while the disk is still full, so the checks below see the
        // outcome of the refused choice.
        processor.settle();
    }

    // One clip means the first file's chord is still there; the second file would have left two.
    EXPECT_EQ(detected.getClipUidsSortedByStart().size(), 1u);
    EXPECT_TRUE(processor->getDetectionChordSetManager().isPending());
    EXPECT_TRUE(processor->getChordSetLibrary().getDetectionSets().empty());

    // With room again, the chord is kept as a detection of its own and the second file takes the track.
    EXPECT_TRUE(detect(second, 2));
    const auto& sets = processor->getChordSetLibrary().getDetectionSets();
    // The second file has two chords, so a set with a single voicing can only be the first file's.
    // The search covers all sets because the second detection may already be stored next to it.
    EXPECT_TRUE(std::any_of(sets.begin(), sets.end(), [](const auto& set) { return set->voicings.size() == 1; }));
}

TEST_F(BrowsePage, TakeBackAFilesDetectionWithOneUndoAndBringItAgainWithOneRedo)
{
    const auto earlier = Testing::testHome().getChildFile("earlier.mid");
    writeMidiChords(earlier, { { 62, 65, 69 }, { 64, 67, 71 } });
    const auto midi = Testing::testHome().getChildFile("progression.mid");
    writeMidiChords(midi, { { 60, 64, 67 }, { 65, 69, 72 }, { 67, 71, 74 }, { 57, 60, 64 } });
    const auto audio = Testing::testHome().getChildFile("progression.wav");
    Testing::writeWav(audio, Testing::sineProgression(44100.0), 44100.0);

    const auto& history = processor->getUndoManager();
    // Gives the chords on the detection track as one string in order of start time, so whole rows
    // can be compared: the notes 62 65 69 and 64 67 71 read "Dm Em".
    const auto detectRow = [&]
    {
        constexpr auto allowWithoutScale = true;
        const auto& arrangement = *processor->getAnalyseArrangement();
        Core::MusicTheory::ChordList chords;

        for (const auto uid : arrangement.getMasterTrack()->getClipUidsSortedByStart())
            chords.push_back(arrangement.getNoteSequence(uid)->getChord()->getChord(allowWithoutScale));

        return Testing::namesOf(chords);
    };

    const auto detect = [&](const juce::File& file)
    {
        // Counted before the click. The library keeps the detections of earlier calls, so waiting
        // for it to be non-empty would succeed at once from the second call on.
        const auto numKept = processor->getChordSetLibrary().getDetectionSets().size();
        processor.set(ParameterIds::recordingModes, file.hasFileExtension("wav") ? 1 : 0);
        const Platform::FileChooser::ScopedScript answer(file);
        Testing::Ui::click(chordSetPanel().getDetectFileButton());

        // Each detection is kept as a chord set once the whole file is read.
        return Testing::pumpUntil(
            [&] {
                // Both conditions are needed: the reading has to be over, and its result has to be
                // in the library.
                return !processor->isDetectingAFile()
                       && processor->getChordSetLibrary().getDetectionSets().size() > numKept;
            },
            std::chrono::minutes(2));
    };

    const struct
    {
        const char* what;
        juce::File file;
        const char* undoStep;
    } cases[] { { "a MIDI file", midi, Core::Analysis::MidiAnalyser::fileTransactionName },
                { "an audio file", audio, Core::Analyser::Impl::AudioAnalyser::transactionName } };

    // The second pass starts with the history and the detections left by the first, which is why
    // steps and sets are compared with counts taken just before.
    for (const auto& [what, file, undoStep] : cases)
    {
        ASSERT_TRUE(detect(earlier)) << what;
        const auto before = detectRow();
        ASSERT_EQ(before, "Dm Em") << what;
        // Taken after the earlier file's detection, so the one extra step expected below belongs
        // to the second file alone.
        const auto numSteps = history.getUndoDescriptions().size();

        ASSERT_TRUE(detect(file)) << what;
        // The MIDI file and the audio file must give the same four names, so one expected string
        // serves both cases.
        EXPECT_EQ(detectRow(), Testing::progressionNames) << what;
        EXPECT_EQ(history.getUndoDescriptions().size(), numSteps + 1) << what;
        EXPECT_EQ(history.getUndoDescription(), undoStep) << what;

        EXPECT_TRUE(processor->getUndoManager().undo()) << what;
        // One undo has to bring back the earlier file's whole row, not just remove the new chords
        // or leave the track empty.
        EXPECT_EQ(detectRow(), before) << what;
        EXPECT_TRUE(processor->getUndoManager().redo()) << what;
        EXPECT_EQ(detectRow(), Testing::progressionNames) << what;
    }
}

TEST_F(BrowsePage, OfferTheFilesOfTheChosenDetectionAndStopLiveDetectionEvenOnCancel)
{
    const struct
    {
        int recMode;
        const char* patterns;
    } cases[] { { 0, "*.mid;*.midi" }, { 1, "*.wav;*.mp3;*.aiff;*.flac" } };

    for (const auto& [recMode, patterns] : cases)
    {
        processor.set(ParameterIds::recordingModes, recMode);
        // Set again in each pass, because the click of the pass before has switched it off.
        processor.set(ParameterIds::detectRecording, 1);
        juce::String offered;
        // Tells a chooser that was opened with the wrong patterns from one that was never opened.
        bool asked = false;
        const Platform::FileChooser::ScopedScript cancel(
            [&](const Platform::FileChooser::Request& request)
            {
                offered = request.patterns;
                asked = true;
                // An empty list of files is how the script plays a cancelled chooser.
                return juce::Array<juce::File>();
            });

        Testing::Ui::click(chordSetPanel().getDetectFileButton());
        ASSERT_TRUE(Testing::pumpUntil([&] { return asked; }));
        EXPECT_EQ(offered, patterns) << recMode;
        EXPECT_EQ(processor.get(ParameterIds::detectRecording), 0.0f) << recMode;
        EXPECT_TRUE(processor->getChordSetLibrary().getDetectionSets().empty()) << recMode;
    }
}

TEST_F(BrowsePage, ShowTheControlsOfTheStripThatIsShown)
{
    auto& panel = chordSetPanel();
    // Reads the control's own visibility flag and not that of its parents, so it shows what the
    // panel decided for each control.
    const auto shown = [](juce::Component& control) { return control.isVisible(); };

    // No category has been clicked yet, so these are the controls the page opens with.
    EXPECT_EQ(panel.getTitle(), "Detect");
    EXPECT_TRUE(shown(panel.getLiveDetectionToggle()));
    EXPECT_TRUE(shown(panel.getDetectFileButton()));
    EXPECT_TRUE(shown(panel.getDeleteAllButton()));
    EXPECT_TRUE(shown(panel.getSeparatorsOverlay()));
    EXPECT_FALSE(shown(panel.getLockToggle()));
    EXPECT_FALSE(shown(panel.getSemitoneSlider()));

    clickCategory(Category::genres);
    EXPECT_EQ(panel.getTitle(), "Chord Set");
    EXPECT_FALSE(shown(panel.getLiveDetectionToggle()));
    EXPECT_FALSE(shown(panel.getDetectFileButton()));
    EXPECT_FALSE(shown(panel.getDeleteAllButton()));
    EXPECT_FALSE(shown(panel.getSeparatorsOverlay()));
    EXPECT_TRUE(shown(panel.getLockToggle()));
    EXPECT_TRUE(shown(panel.getSemitoneSlider()));

    // The lock is checked in both directions: a click on the toggle writes the parameter, and a
    // change of the parameter moves the toggle back.
    Testing::Ui::click(panel.getLockToggle());
    EXPECT_EQ(processor.get(ParameterIds::chordSetLock), 1.0f);
    processor.set(ParameterIds::chordSetLock, 0);
    EXPECT_FALSE(panel.getLockToggle().getToggleState());
}
} // namespace
