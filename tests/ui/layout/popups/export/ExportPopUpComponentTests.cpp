/*
 * Exercises the export pop-up from the click on a tab's button to the file on disk. FileChooser
 * scripts answer the save dialogs, and the tests pump the message loop until a file, a warning or
 * the end of the progress shows that an export is over. Audio exports can be held inside a hook
 * that runs after a rendered block, which lets a test look at the pop-up in the middle of a
 * render. Derived fixtures add a saved preset and a private home folder, to check the names and
 * folders that the dialogs propose.
 */
#include "ui/layout/popups/export/ExportPopUpComponent.h"

#include "core/AppConstants.h"
#include "core/parameters/ParameterIds.h"
#include "platform/FileChooser.h"
#include "platform/Folders.h"
#include "plugin/DataFolders.h"
#include "plugin/presets/PresetManager.h"
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/TemporaryHome.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace Orvanta::UI::Layout
{
namespace
{
using Platform::FileChooser;
using Testing::pumpUntil;
using Testing::TestProcessor;
namespace Ui = Testing::Ui;

// Height of one entry in the tab column, used to find the middle of the entry to click.
constexpr int tabHeight = 44;

// Export destinations share one folder under the data folder. An empty name gives the folder
// itself.
juce::File target(const juce::String& name)
{
    return Platform::dataFolder().getChildFile("exports").getChildFile(name);
}

// A file that cannot be read gives an empty block rather than an error.
juce::MemoryBlock contentsOf(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    return block;
}

/** The alert that is open now, once it is there. */
juce::AlertWindow* openAlert()
{
    // Waits because alerts open through the message loop. Null means either that nothing modal
    // appeared in time or that the front modal component is not an alert.
    auto& modal = *juce::ModalComponentManager::getInstance();

    if (!pumpUntil([&] { return modal.getNumModalComponents() > 0; }))
        return nullptr;

    return dynamic_cast<juce::AlertWindow*>(modal.getModalComponent(0));
}

/** A pop-up of its own in an editor-sized window, as another editor would show it. */
struct PopUpWindow
{
    // Shares the caller's processor, which must outlive this object. The window is made last, once
    // the host has its size and its child.
    explicit PopUpWindow(Plugin::PluginAudioProcessor& processor) : popUp(processor)
    {
        host.setSize(1292, 855);
        popUp.setBounds(host.getLocalBounds());
        host.addAndMakeVisible(popUp);
        window.emplace(host);
    }

    juce::Component host;
    ExportPopUpComponent popUp;
    std::optional<Testing::TestWindow> window;
};

/** The pop-up in an editor-sized host, with the program's editor open so that prompts have a place. */
class ExportPopUp : public testing::Test
{
protected:
    ExportPopUp()
    {
        // Some tests write files here directly, so the folder has to exist before any export runs.
        target("").createDirectory();
        host.setSize(1292, 855);
        popUp.setBounds(host.getLocalBounds());
        host.addAndMakeVisible(popUp);
        window.emplace(host);
    }

    /** JUCE numbers the first button 1. The question opens in the editor's window and brings it in front of the
        pop-up's, where the export button lies; the user comes back to the pop-up. */
    void answer(juce::AlertWindow& alert, bool replace)
    {
        ASSERT_TRUE(Ui::chooseAnswer(alert, replace ? 1 : 0));
        // The alert has to be gone before the test goes on, or the next openAlert could return
        // this same one.
        EXPECT_TRUE(pumpUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
        window->toFront(true);
    }

    void chooseTab(ExportPopUpComponent::Tab tab)
    {
        // Uses the tab's enum value as its position in the column: tab 2 is clicked at y 2 * 44 +
        // 22 = 110.
        Ui::click(popUp.getTabColumn(), juce::Point<int>(40, tab * tabHeight + tabHeight / 2));
    }

    /** Opens the combo's menu, which highlights the chosen item, and walks to the item with the keys. */
    static void pick(juce::ComboBox& combo, int id)
    {
        // Works with positions, as item ids need not match them. The sign gives the direction:
        // from index 0 to index 2 means two presses of the down key, from 2 to 0 two of the up
        // key.
        const auto steps = combo.indexOfItemId(id) - combo.getSelectedItemIndex();
        Ui::pressToOpenMenu(combo);
        auto& modal = *juce::ModalComponentManager::getInstance();
        // The menu opens through the message loop, so there may be nothing to send keys to
        // straight after the press.
        ASSERT_TRUE(pumpUntil([&] { return modal.getNumModalComponents() > 0; }));
        auto* menu = modal.getModalComponent(0);

        for (int step = 0; step < std::abs(steps); ++step)
            menu->keyPressed(juce::KeyPress(steps > 0 ? juce::KeyPress::downKey : juce::KeyPress::upKey));

        menu->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        // The menu hands its result back later, so the selection is awaited before the caller
        // relies on it.
        ASSERT_TRUE(pumpUntil([&] { return combo.getSelectedId() == id; })) << combo.getName();
    }

    /** Clicks the audio panel's button and waits until the export has ended, noting whether the bar was seen. */
    bool exportAudioTo(const juce::File& file)
    {
        auto& panel = popUp.getAudioPanel();
        // The script must still be in place when the dialog asks for a file, so it lives until the
        // wait below has ended.
        const FileChooser::ScopedScript chooser(file);
        Ui::click(panel.getExportButton());
        sawProgressBar = false;

        // Progress reaches 1 for a failed export as well, so true means that the export is over,
        // not that it worked. Callers check the warnings or the file.
        return pumpUntil(
            [&]
            {
                if (panel.getProgressBar().isVisible())
                {
                    sawProgressBar = true;
                    EXPECT_FALSE(panel.getExportButton().isVisible());
                }

                return panel.getProgress() >= 1.0;
            },
            std::chrono::seconds(60));
    }

    // Declared first and so destroyed last, after the editor, the pop-up and the windows that use
    // it.
    TestProcessor processor;
    const std::unique_ptr<juce::AudioProcessorEditor> editor { processor->createEditorIfNeeded() };
    const Testing::TestWindow editorWindow { *editor }; // a question opens inside it and takes the keyboard focus
    juce::Component host;
    ExportPopUpComponent popUp { *processor };
    std::optional<Testing::TestWindow> window;
    bool sawProgressBar = false;
};

TEST_F(ExportPopUp, OpensOnTheAudioTabWithItsDefaultsAndShowsOneTabAtATime)
{
    // The combos receive their contents after construction, so the defaults are readable only once
    // a text has appeared.
    ASSERT_TRUE(pumpUntil([&] { return popUp.getAudioPanel().getBitDepthCombo().getText().isNotEmpty(); }));

    auto& audio = popUp.getAudioPanel();
    EXPECT_EQ(audio.getBitDepthCombo().getText(), "24-bit");
    EXPECT_EQ(audio.getSampleRateCombo().getText(), "44.1 kHz");
    EXPECT_EQ(audio.getAntiClipCombo().getText(), "Off");
    EXPECT_EQ(audio.getExportRangeCombo().getText(), "Loop");
    EXPECT_EQ(popUp.getMidiPanel().getExportRangeCombo().getText(), "Loop");
    EXPECT_EQ(popUp.getMidiPanel().getTrackFormatCombo().getText(), "Single Track");

    // The order has to match the values of Tab, because the loop below compares each index with
    // the tab.
    const std::array<juce::Component*, 4> panels { &popUp.getAudioPanel(), &popUp.getMidiPanel(),
                                                   &popUp.getChordSetPanel(), &popUp.getPresetPanel() };

    // Starts away from the audio tab, which is open at first, and ends on it, so every click
    // changes the tab.
    for (const auto tab : { ExportPopUpComponent::userPreset, ExportPopUpComponent::midi,
                            ExportPopUpComponent::chordSet, ExportPopUpComponent::audio })
    {
        chooseTab(tab);

        for (size_t index = 0; index < panels.size(); ++index)
            EXPECT_EQ(panels[index]->isVisible(), static_cast<int>(index) == tab) << tab;

        Testing::saveScreenshot(popUp, "export_tab_" + juce::String(tab));
        Testing::saveScreenshot(popUp, "export_tab_" + juce::String(tab), 2.0f);
    }
}

TEST_F(ExportPopUp, WritesTheLoopAsAWavWhileAProgressBarStandsInForTheButton)
{
    // The sound is installed before the processor that plays it is created, which is why this test
    // does not use the fixture's own processor, built earlier.
    Testing::installDefaultSound();
    TestProcessor sounding;
    ASSERT_TRUE(sounding.waitForSound(sounding.master()));
    sounding.addChords({ Testing::cMajor, Testing::gMajor, Testing::cMajor, Testing::gMajor, Testing::cMajor,
                         Testing::gMajor, Testing::cMajor, Testing::gMajor });
    sounding.set(ParameterIds::bpm, 120.0);
    sounding->getTransport().setLoopPointInQuarterNotes(0.0f, 4.0f);

    PopUpWindow soundingWindow(*sounding);
    auto& soundingPopUp = soundingWindow.popUp;
    auto& panel = soundingPopUp.getAudioPanel();

    const FileChooser::ScopedScript chooser(target("loop.wav"));
    Ui::click(panel.getExportButton());
    ASSERT_TRUE(pumpUntil([&] { return panel.getProgress() >= 1.0; }, std::chrono::seconds(60)));
    // The end of the progress and the button's return need not fall in the same message.
    ASSERT_TRUE(pumpUntil([&] { return panel.getExportButton().isVisible(); }));
    EXPECT_FALSE(panel.getProgressBar().isVisible());

    // The reader takes over the raw stream, hence the release; the second argument has the stream
    // deleted if no reader can be made.
    const std::unique_ptr<juce::AudioFormatReader> reader(
        juce::WavAudioFormat().createReaderFor(target("loop.wav").createInputStream().release(), true));
    ASSERT_NE(reader, nullptr);
    // Four quarter notes at 120 beats per minute last 2 seconds, and 2 * 44100 gives 88200 frames.
    EXPECT_EQ(reader->lengthInSamples, 88200);
    EXPECT_EQ(reader->sampleRate, 44100.0);
    EXPECT_EQ(reader->bitsPerSample, 24u);

    juce::AudioBuffer<float> audio(static_cast<int>(reader->numChannels), static_cast<int>(reader->lengthInSamples));
    reader->read(&audio, 0, audio.getNumSamples(), 0, true, true);
    // A level above 0.01 rules out a silent file, and the peak below 1 shows that the mix stays
    // under full scale although the anti-clip option is off.
    const auto rms = audio.getRMSLevel(0, 0, audio.getNumSamples());
    const auto peak = audio.getMagnitude(0, audio.getNumSamples());
    EXPECT_GT(rms, 0.01f);
    EXPECT_LT(peak, 1.0f);
    std::cout << "loop.wav: " << reader->lengthInSamples << " frames, RMS " << rms << ", peak " << peak << "\n";

    // A longer render gives the bar time to show; the button returns when it is over.
    pick(panel.getExportRangeCombo(), 2);
    // Set up while the first script is still in scope. The newer one has to answer this dialog, as
    // the file name checked at the end shows.
    const FileChooser::ScopedScript songChooser(target("song.wav"));
    Ui::click(panel.getExportButton());
    bool sawBar = false;
    ASSERT_TRUE(pumpUntil(
        [&]
        {
            if (panel.getProgressBar().isVisible())
            {
                // The wait calls this again and again; screenshots are taken the first time the
                // bar is seen.
                if (!sawBar)
                {
                    Testing::saveScreenshot(soundingPopUp, "export_progress");
                    Testing::saveScreenshot(soundingPopUp, "export_progress", 2.0f);
                }

                sawBar = true;
                EXPECT_FALSE(panel.getExportButton().isVisible());
            }

            return panel.getProgress() >= 1.0;
        },
        std::chrono::seconds(60)));
    EXPECT_TRUE(sawBar);
    EXPECT_TRUE(target("song.wav").existsAsFile());
}

TEST_F(ExportPopUp, HandsTheChosenAudioOptionsToTheExport)
{
    processor.addChords({ Testing::cMajor });
    auto& panel = popUp.getAudioPanel();
    // Item ids, not positions. The checks on the file show what they select: id 3 gives 32-bit
    // float samples and id 4 gives 96 kHz.
    pick(panel.getBitDepthCombo(), 3);
    pick(panel.getSampleRateCombo(), 4);
    pick(panel.getAntiClipCombo(), 2);
    pick(panel.getExportRangeCombo(), 2);

    int flags = 0;
    // Notes the flags of the request and answers with a name that lacks an extension, so one run
    // covers both checks below.
    const FileChooser::ScopedScript chooser(
        [&](const FileChooser::Request& request)
        {
            flags = request.flags;
            return juce::Array<juce::File> { target("options") };
        });
    Ui::click(panel.getExportButton());
    ASSERT_TRUE(pumpUntil([&] { return panel.getProgress() >= 1.0; }, std::chrono::seconds(60)));

    // JUCE's own browser asserts on a save dialog that may not select files.
    EXPECT_NE(flags & juce::FileBrowserComponent::canSelectFiles, 0);

    // A name typed without the extension gets it.
    ASSERT_TRUE(target("options.wav").existsAsFile());
    const std::unique_ptr<juce::AudioFormatReader> reader(
        juce::WavAudioFormat().createReaderFor(target("options.wav").createInputStream().release(), true));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->sampleRate, 96000.0);
    EXPECT_EQ(reader->bitsPerSample, 32u);
    EXPECT_TRUE(reader->usesFloatingPointData);
    // Four beats of half a second each make 4 * 96000 / 2 = 192000 frames. The test sets no tempo,
    // so this holds for the 120 beats per minute of a new project.
    EXPECT_EQ(reader->lengthInSamples, 4 * 96000 / 2);
}

TEST_F(ExportPopUp, WarnsOfAFailedExportAndGivesTheButtonBack)
{
    processor.addChords({ Testing::cMajor });
    processor->getTransport().setLoopPointInQuarterNotes(0.0f, 4.0f);
    // An ordinary file stands where the path needs a folder, so nothing can be created beneath it
    // and both exports fail while writing.
    const auto notAFolder = target("file");
    ASSERT_TRUE(notAFolder.replaceWithText("x"));

    ASSERT_TRUE(exportAudioTo(notAFolder.getChildFile("song.wav")));
    EXPECT_TRUE(processor.warnings.contains("Failed to export audio"));
    EXPECT_FALSE(popUp.getAudioPanel().getProgressBar().isVisible());

    chooseTab(ExportPopUpComponent::midi);
    const FileChooser::ScopedScript chooser(notAFolder.getChildFile("song.mid"));
    Ui::click(popUp.getMidiPanel().getExportButton());
    // Polled because the warning may come in a later message than the click.
    EXPECT_TRUE(pumpUntil([&] { return processor.warnings.contains("Failed to export MIDI"); }));
}

TEST_F(ExportPopUp, GivesTheButtonWayFromTheExportsFirstBlock)
{
    processor.addChords({ Testing::cMajor, Testing::gMajor });
    processor->getTransport().setLoopPointInQuarterNotes(0.0f, 4.0f);

    // Held at its first block, while what sounded before dies away and nothing has been reported yet.
    std::atomic<bool> isHeld = false, mayGoOn = false;
    processor->exportHooks.onBlockRendered = [&]
    {
        // The exchange returns the former value, so just the first block waits here. The loop also
        // gives up when its thread is told to stop, so that a test that ends early does not leave
        // the render spinning.
        if (!isHeld.exchange(true))
            while (!mayGoOn && !juce::Thread::currentThreadShouldExit())
                std::this_thread::yield();
    };

    auto& panel = popUp.getAudioPanel();
    const FileChooser::ScopedScript chooser(target("held.wav"));
    Ui::click(panel.getExportButton());
    ASSERT_TRUE(pumpUntil([&] { return isHeld.load(); }));
    // Lets pending updates of the panel run, so the checks see the state after the click and not
    // before it.
    Testing::pumpPendingMessages();

    EXPECT_FALSE(panel.getExportButton().isVisible());
    EXPECT_TRUE(panel.getProgressBar().isVisible());
    // Still zero while the bar already shows, so the bar must depend on an export having started
    // and not on its progress.
    EXPECT_EQ(panel.getProgress(), 0.0);
    Testing::saveScreenshot(popUp, "export_starting");

    mayGoOn = true;
    ASSERT_TRUE(pumpUntil([&] { return panel.getProgress() >= 1.0; }, std::chrono::seconds(60)));
    EXPECT_TRUE(panel.getExportButton().isVisible());
    EXPECT_TRUE(target("held.wav").existsAsFile());
}

TEST_F(ExportPopUp, ShowsTheRunningExportInATabMadeDuringItAndSaysWhyASecondDoesNotStart)
{
    processor.addChords({ Testing::cMajor, Testing::gMajor });
    processor->getTransport().setLoopPointInQuarterNotes(0.0f, 4.0f);

    // Held a quarter of the way through the loop, until the test lets it go on.
    std::atomic<bool> isHeld = false, mayGoOn = false;
    // Atomic because the render thread counts while the test thread waits.
    std::atomic<int> songBlocks = 0;
    processor->exportHooks.onBlockRendered = [&]
    {
        // The count goes up only while the transport plays, since the left side is evaluated
        // first. Blocks rendered before playback therefore do not shift the point at which the
        // render stops.
        if (processor->getTransport().isPlaying() && ++songBlocks == 50)
        {
            isHeld = true;

            while (!mayGoOn && !juce::Thread::currentThreadShouldExit())
                std::this_thread::yield();
        }
    };

    auto& panel = popUp.getAudioPanel();
    const auto file = target("held.wav");

    {
        const FileChooser::ScopedScript chooser(file);
        Ui::click(panel.getExportButton());
        // The progress reaches the panel separately from the block that is held, so both
        // conditions are awaited. Leaving the scope then removes the script, as its dialog has
        // been answered.
        ASSERT_TRUE(pumpUntil([&] { return isHeld && panel.getProgress() > 0.2; }));
    }

    // As when the host closes the plug-in's window and opens it again: a new editor makes a new pop-up.
    PopUpWindow reopenedWindow(*processor);
    auto& reopened = reopenedWindow.popUp;
    auto& reopenedPanel = reopened.getAudioPanel();

    // This panel was never clicked: it must learn of the running export from the processor.
    EXPECT_TRUE(reopenedPanel.getProgressBar().isVisible());
    EXPECT_FALSE(reopenedPanel.getExportButton().isVisible());
    // Exact equality is sound because the render stands still while both panels are read.
    EXPECT_EQ(reopenedPanel.getProgress(), panel.getProgress());

    // JUCE's bar climbs to the value it is given: wait until it has drawn a fifth of its width.
    EXPECT_TRUE(pumpUntil(
        [&]
        {
            // Samples a point a fifth of the way across, halfway down. The render is held at about
            // a quarter, so the filled part, which is dark, covers that point once the bar has
            // caught up.
            const auto bar = Testing::snapshot(reopenedPanel.getProgressBar());
            return bar.getPixelAt(bar.getWidth() / 5, bar.getHeight() / 2).getBrightness() < 0.1f;
        }));
    Testing::saveScreenshot(reopened, "export_reopened_while_rendering");

    processor.showAlerts();
    juce::String told;
    // The former handler is copied into the capture before the assignment takes place. Calling
    // processor->showWarning inside would call this function again without end. The wrapper notes
    // the message and still lets the alert open.
    processor->showWarning = [&told, show = processor->showWarning](const auto& title, const auto& message)
    {
        told = message;
        show(title, message);
    };

    // The refusal is reported at once through the return value, and a warning goes along with it.
    EXPECT_FALSE(processor->startAudioExport({ .file = target("second.wav") }, {}));
    auto* alert = openAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getName(), "Failed to export audio");
    EXPECT_EQ(told, "Another export is still running. Try again once it has finished.");
    Testing::saveScreenshot(*editor, "export_refused_while_rendering");
    // Closes the alert so that no modal component is left open while the render finishes.
    alert->exitModalState(0);

    // Releases the render thread. Both panels must then reach the end, although the export was
    // started from just one of them.
    mayGoOn = true;
    ASSERT_TRUE(pumpUntil([&] { return panel.getProgress() >= 1.0 && reopenedPanel.getProgress() >= 1.0; },
                          std::chrono::seconds(60)));
    EXPECT_TRUE(reopenedPanel.getExportButton().isVisible());
    EXPECT_FALSE(reopenedPanel.getProgressBar().isVisible());
    EXPECT_TRUE(file.existsAsFile());
    EXPECT_FALSE(target("second.wav").exists());
}

TEST_F(ExportPopUp, AsksBeforeAnAudioExportReplacesAFile)
{
    processor.addChords({ Testing::cMajor });
    processor->getTransport().setLoopPointInQuarterNotes(0.0f, 4.0f);
    auto& panel = popUp.getAudioPanel();
    const auto file = target("song.wav");
    // This text tells the outcomes apart: it survives a refusal and is gone after a replacement.
    ASSERT_TRUE(file.replaceWithText("keep me"));
    // Outlives both rounds of the loop, so the same file is chosen twice.
    const FileChooser::ScopedScript chooser(file);

    // The refusal comes first, while the old text is still there to be kept; the second round
    // replaces it for good.
    for (const auto replace : { false, true })
    {
        Ui::click(panel.getExportButton());
        auto* alert = openAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->getName(), "File already exists");
        answer(*alert, replace);
        Testing::pumpPendingMessages();

        // Only an accepted question starts a render, so waiting for the progress after a refusal
        // would run into the time limit.
        if (replace)
            ASSERT_TRUE(pumpUntil([&] { return panel.getProgress() >= 1.0; }, std::chrono::seconds(60)));

        EXPECT_EQ(file.loadFileAsString() == "keep me", !replace);
    }

    const std::unique_ptr<juce::AudioFormatReader> reader(
        juce::WavAudioFormat().createReaderFor(file.createInputStream().release(), true));
    ASSERT_NE(reader, nullptr);
    EXPECT_GT(reader->lengthInSamples, 0);
}

TEST_F(ExportPopUp, WritesAType1MidiFileAndAsksBeforeReplacingOne)
{
    processor.addChords({ Testing::cMajor, Testing::gMajor });
    // A second track with one note of a beat, so that the file has more than one track to keep
    // apart.
    processor.addPhrase(processor.addTrack(), 0.0, Testing::bar, { { 0.0, 48, Testing::beat } });
    chooseTab(ExportPopUpComponent::midi);
    auto& panel = popUp.getMidiPanel();
    // Id 2 in the format combo selects separate tracks, which the file type below confirms.
    pick(panel.getExportRangeCombo(), 2);
    pick(panel.getTrackFormatCombo(), 2);

    const auto file = target("song.mid");
    ASSERT_TRUE(file.replaceWithText("keep me"));
    const FileChooser::ScopedScript chooser(file);

    for (const auto replace : { false, true })
    {
        Ui::click(panel.getExportButton());
        auto* alert = openAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->getName(), "File already exists");
        answer(*alert, replace);
        Testing::pumpPendingMessages();
        // No progress is awaited as for audio: the file must have its new contents once the
        // pending messages have run.
        EXPECT_EQ(file.loadFileAsString() == "keep me", !replace);
    }

    juce::MidiFile midi;
    int fileType = 0;
    juce::FileInputStream stream(file);
    ASSERT_TRUE(midi.readFrom(stream, true, &fileType));
    // Type 1 is the MIDI file format with several tracks played together; the time format is 960
    // ticks per quarter note.
    EXPECT_EQ(fileType, 1);
    EXPECT_EQ(midi.getTimeFormat(), 960);
    EXPECT_GE(midi.getNumTracks(), 2);
}

TEST_F(ExportPopUp, WritesTheMainTracksChordsAsAChordSet)
{
    processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::aMinor });
    chooseTab(ExportPopUpComponent::chordSet);
    const FileChooser::ScopedScript chooser(target("chords.xml"));
    Ui::click(popUp.getChordSetPanel().getExportButton());
    ASSERT_TRUE(pumpUntil([&] { return target("chords.xml").existsAsFile(); }));

    const auto xml = juce::parseXML(target("chords.xml"));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "CHORDSET");

    std::vector<Testing::Keys> chords;

    // Rebuilds each chord from its NOTE elements in file order, so the comparison below covers the
    // order of the chords and of the notes within them.
    for (const auto* chord : xml->getChildWithTagNameIterator("CHORD"))
    {
        auto& keys = chords.emplace_back();

        for (const auto* note : chord->getChildWithTagNameIterator("NOTE"))
            keys.push_back(static_cast<std::uint8_t>(note->getIntAttribute("MIDI")));
    }

    EXPECT_EQ(chords, (std::vector<Testing::Keys> { Testing::cMajor, Testing::gMajor, Testing::aMinor }));
}

// Starts on the preset tab with a saved preset that is also the current one. The export copies the
// current preset and gives a warning when there is none.
class PresetExport : public ExportPopUp
{
protected:
    PresetExport()
    {
        chooseTab(ExportPopUpComponent::userPreset);
        EXPECT_TRUE(processor->getPresetManager().savePreset(saved, PresetManager::MakeCurrent::yes));
    }

    /** Clicks the button; the script answers the dialog and notes what it proposed. */
    void exportTo(const juce::File& choice)
    {
        // The script goes away when this method returns, so the dialog has to be answered within
        // the pump below. A question about replacing a file comes afterwards and is left to the
        // test.
        const FileChooser::ScopedScript chooser(
            [&](const FileChooser::Request& request)
            {
                proposed = request.initialLocation;
                return juce::Array<juce::File> { choice };
            });
        Ui::click(popUp.getPresetPanel().getExportButton());
        Testing::pumpPendingMessages();
    }

    const juce::File saved = Plugin::getUserPresetsFolder().getChildFile("Song.o3p");
    juce::File proposed;
};

TEST_F(PresetExport, CopiesThePresetUnderThePresetExtension)
{
    exportTo(target("Copy.txt"));

    // The typed extension is replaced, not extended: Copy.txt leads to Copy.o3p.
    ASSERT_TRUE(pumpUntil([&] { return target("Copy.o3p").existsAsFile(); }));
    EXPECT_EQ(contentsOf(target("Copy.o3p")), contentsOf(saved));
    EXPECT_FALSE(target("Copy.txt").exists());
    EXPECT_EQ(proposed.getFileName(), "Song.o3p");
    // The export stages a copy in the temporary folder. The dialog must not propose that folder,
    // and the copy must be gone afterwards.
    EXPECT_FALSE(proposed.isAChildOf(Platform::temporaryFolder()));
    EXPECT_TRUE(Platform::temporaryFolder().findChildFiles(juce::File::findFiles, false).isEmpty());
}

TEST_F(PresetExport, AsksBeforeReplacingTheFileThatTheExtensionLeadsTo)
{
    // The typed name, Old.preset, is free, but Old.o3p is not. The question must therefore concern
    // the name after the extension has been replaced.
    ASSERT_TRUE(target("Old.o3p").replaceWithText("keep me"));
    exportTo(target("Old.preset"));

    auto* alert = openAlert();
    ASSERT_NE(alert, nullptr);
    answer(*alert, false);
    EXPECT_EQ(target("Old.o3p").loadFileAsString(), "keep me");

    exportTo(target("Old.preset"));
    alert = openAlert();
    ASSERT_NE(alert, nullptr);
    answer(*alert, true);
    // Comparing with the saved preset, rather than looking for the file, is what shows the
    // replacement, since the file was there all along.
    EXPECT_TRUE(pumpUntil([&] { return contentsOf(target("Old.o3p")) == contentsOf(saved); }));
    EXPECT_TRUE(Platform::temporaryFolder().findChildFiles(juce::File::findFiles, false).isEmpty());
}

TEST_F(PresetExport, KeepsTheStagedCopyWhenTheUserChoosesIt)
{
    // The staged copy is named after the preset in our temporary folder.
    exportTo(Platform::temporaryFolder().getChildFile("Song.o3p"));

    const auto chosen = Platform::temporaryFolder().getChildFile("Song.o3p");
    // Source and destination are the same file here. It must neither be emptied by copying it onto
    // itself nor be removed in the clean-up that follows an export.
    ASSERT_TRUE(chosen.existsAsFile());
    EXPECT_EQ(contentsOf(chosen), contentsOf(saved));
}

TEST_F(PresetExport, AsksForAUserPresetFirst)
{
    // Without a current preset the export must stop at the warning, before any dialog opens.
    processor->getPresetManager().resetCurrentPreset();
    bool asked = false;
    const FileChooser::ScopedScript chooser(
        [&](const FileChooser::Request&)
        {
            asked = true;
            return juce::Array<juce::File> {};
        });

    Ui::click(popUp.getPresetPanel().getExportButton());
    Testing::pumpPendingMessages();
    EXPECT_TRUE(processor.warnings.contains("Export User Preset"));
    EXPECT_FALSE(asked);
}

/** The export tabs, their buttons and the name that each proposes in its dialog, if any. */
struct ExportTab
{
    ExportPopUpComponent::Tab tab;
    // A plain function pointer; lambdas without captures convert to it.
    juce::Button& (*button)(ExportPopUpComponent&);
    const char* proposedName = nullptr;
};

// Rows follow the values of Tab from 0 upwards. ExportFolders::proposals relies on that when it
// counts the answered dialogs.
const ExportTab exportTabs[] {
    { ExportPopUpComponent::audio, [](auto& p) -> juce::Button& { return p.getAudioPanel().getExportButton(); } },
    { ExportPopUpComponent::midi, [](auto& p) -> juce::Button& { return p.getMidiPanel().getExportButton(); } },
    { ExportPopUpComponent::chordSet, [](auto& p) -> juce::Button& { return p.getChordSetPanel().getExportButton(); } },
    { ExportPopUpComponent::userPreset, [](auto& p) -> juce::Button& { return p.getPresetPanel().getExportButton(); },
      "Song.o3p" },
};

/** The dialogs of every tab, and where they open. */
class ExportFolders : public PresetExport
{
protected:
    /** Where each tab's dialog opens; the user cancels it. */
    static std::vector<std::string> proposals(ExportPopUpComponent& shown)
    {
        std::vector<std::string> offered;

        for (const auto& [tab, button, proposedName] : exportTabs)
        {
            // A new script for each tab. The empty array stands for a cancelled dialog, so
            // collecting the proposals exports nothing.
            const FileChooser::ScopedScript cancel(
                [&](const FileChooser::Request& request)
                {
                    offered.push_back(request.initialLocation.getFullPathName().toStdString());
                    return juce::Array<juce::File> {};
                });
            // Triggered in code instead of clicked, so it also works for tabs that are hidden and
            // for a pop-up without a window. The click arrives as a message, hence the wait for
            // the next proposal: tab 0 brings the size to 1, tab 3 to 4.
            button(shown).triggerClick();
            EXPECT_TRUE(pumpUntil([&] { return offered.size() == static_cast<size_t>(tab) + 1; })) << tab;
        }

        return offered;
    }

    /** What every tab's dialog opens in the folder. */
    static std::vector<std::string> expected(const juce::File& folder)
    {
        std::vector<std::string> files;

        // A tab with a proposed name opens on a file in the folder, the others on the folder
        // itself.
        for (const auto& [tab, button, proposedName] : exportTabs)
            files.push_back(
                (proposedName != nullptr ? folder.getChildFile(proposedName) : folder).getFullPathName().toStdString());

        return files;
    }

    /** A home of the test's own, where JUCE looks for the documents folder. */
    const juce::File home = Testing::testHome().getChildFile("home");
    const juce::File documents = home.getChildFile("Documents");
    // Takes effect after the base fixtures have been built, so their processor and editor were
    // created with the former HOME. It needs the home member declared above it.
    const Testing::ScopedEnvironmentVariable homeForTheTest { "HOME", home.getFullPathName() };
};

TEST_F(ExportFolders, OpenInTheFolderLastExportedTo)
{
    ASSERT_TRUE(documents.createDirectory().wasOk());
    // Confirms that JUCE resolves the documents folder through the changed HOME; the expectations
    // below depend on it.
    ASSERT_EQ(juce::File::getSpecialLocation(juce::File::userDocumentsDirectory), documents);
    EXPECT_EQ(proposals(popUp), expected(documents));

    chooseTab(ExportPopUpComponent::midi);
    processor.addChords({ Testing::cMajor });
    const FileChooser::ScopedScript chooser(target("song.mid"));
    Ui::click(popUp.getMidiPanel().getExportButton());
    ASSERT_TRUE(pumpUntil([&] { return target("song.mid").existsAsFile(); }));

    // One MIDI export moves the starting folder of every tab, as they all share the remembered
    // folder.
    EXPECT_EQ(proposals(popUp), expected(target("")));

    // The program started again remembers it, and forgets a folder that has gone since.
    {
        TestProcessor later;
        // A new processor needs a current preset of its own before its preset tab will open a
        // dialog.
        ASSERT_TRUE(later->getPresetManager().savePreset(saved, PresetManager::MakeCurrent::yes));
        ExportPopUpComponent laterPopUp { *later };
        EXPECT_EQ(proposals(laterPopUp), expected(target("")));

        // With the remembered folder gone, the dialogs have to fall back to the documents folder.
        ASSERT_TRUE(target("").deleteRecursively());
        EXPECT_EQ(proposals(laterPopUp), expected(documents));
    }
}

// Opened in a folder that is not there, a dialog would open in the home folder and propose "Documents" as the name of
// the file to write.
TEST_F(ExportFolders, OpenInTheHomeFolderWhereThereIsNoDocumentsFolder)
{
    ASSERT_TRUE(home.createDirectory().wasOk());
    EXPECT_EQ(proposals(popUp), expected(home)) << "none";

    // The path exists now but is not a folder, so a test for mere existence would not be enough.
    ASSERT_TRUE(documents.replaceWithText("not a folder"));
    EXPECT_EQ(proposals(popUp), expected(home)) << "a file of that name";
}

TEST_F(PresetExport, RemembersTheFolderOfAnExportOnlyOnceItWentAhead)
{
    processor.addChords({ Testing::cMajor, Testing::gMajor });
    auto& transport = processor->getTransport();
    // Destination of the exports that fail. A dialog that opened here later would show that a
    // failed export had been remembered.
    const auto refused = target("refused");
    ASSERT_TRUE(refused.createDirectory().wasOk());

    // The audio export is refused on an empty loop; every other export fails to write where a folder has the name.
    const struct
    {
        ExportPopUpComponent::Tab tab;
        juce::Button& (*button)(ExportPopUpComponent&);
        const char* fileName;
        const char* warning;
        // True where the export asks about the name, which is taken by a folder, before it tries
        // to write.
        bool asksToReplace;
        const char* proposedName = nullptr;
    } tabs[] {
        { ExportPopUpComponent::audio, [](auto& p) -> juce::Button& { return p.getAudioPanel().getExportButton(); },
          "song.wav", "Failed to export audio", false },
        { ExportPopUpComponent::midi, [](auto& p) -> juce::Button& { return p.getMidiPanel().getExportButton(); },
          "song.mid", "Failed to export MIDI", true },
        { ExportPopUpComponent::chordSet,
          [](auto& p) -> juce::Button& { return p.getChordSetPanel().getExportButton(); }, "chords.xml",
          "Failed to create Chord Set XML file", false },
        { ExportPopUpComponent::userPreset,
          [](auto& p) -> juce::Button& { return p.getPresetPanel().getExportButton(); }, "Song.o3p",
          "Export User Preset", true, "Song.o3p" },
    };

    /** Where the tab's dialog opens; the user cancels it. */
    const auto offeredBy = [](juce::Button& exportButton)
    {
        // An empty file means that no dialog has opened yet, and the wait below ends when this
        // changes.
        juce::File location;
        const FileChooser::ScopedScript cancel(
            [&](const FileChooser::Request& request)
            {
                location = request.initialLocation;
                return juce::Array<juce::File> {};
            });
        Ui::click(exportButton);
        EXPECT_TRUE(pumpUntil([&] { return location != juce::File(); }));
        return location.getFullPathName();
    };

    for (const auto& [tab, button, fileName, warning, asksToReplace, proposedName] : tabs)
    {
        SCOPED_TRACE(fileName);
        chooseTab(tab);
        auto& exportButton = button(popUp);
        const auto offered = [&] { return offeredBy(exportButton); };
        const auto before = offered();

        // Cleared for each tab, so that the warning awaited below comes from this tab's export.
        processor.warnings.clear();

        // The two ways to fail: a loop from 0 to 0 leaves no audio to render, while the other tabs
        // find a folder under the very name they want to write.
        if (tab == ExportPopUpComponent::audio)
            transport.setLoopPointInQuarterNotes(0.0f, 0.0f);
        else
            ASSERT_TRUE(refused.getChildFile(fileName).createDirectory().wasOk());

        {
            const FileChooser::ScopedScript chooser(refused.getChildFile(fileName));
            Ui::click(exportButton);

            if (asksToReplace)
            {
                auto* alert = openAlert();
                ASSERT_NE(alert, nullptr);
                answer(*alert, true);
            }

            ASSERT_TRUE(pumpUntil([&] { return processor.warnings.contains(warning); }));
        }

        // The dialog must open exactly where it did before the failure.
        EXPECT_EQ(offered(), before);

        // Gives the loop its length back so that the audio export can succeed; the other tabs are
        // unaffected.
        transport.setLoopPointInQuarterNotes(0.0f, 4.0f);
        // Each tab succeeds in a folder of its own, named after its number, so the place
        // remembered from the previous tab cannot pass for the new one.
        const auto kept = target(juce::String(tab));
        ASSERT_TRUE(kept.createDirectory().wasOk());

        {
            const FileChooser::ScopedScript chooser(kept.getChildFile(fileName));
            Ui::click(exportButton);
            ASSERT_TRUE(pumpUntil(
                [&]
                {
                    // For audio, a file on disk does not yet mean that the render has ended, so
                    // its progress must reach 1 as well.
                    return kept.getChildFile(fileName).existsAsFile()
                           && (tab != ExportPopUpComponent::audio || popUp.getAudioPanel().getProgress() >= 1.0);
                },
                std::chrono::seconds(60)));
        }

        EXPECT_EQ(offered(), (proposedName != nullptr ? kept.getChildFile(proposedName) : kept).getFullPathName());
    }

    // An audio export is refused while another runs: here the other starts while the dialog is open, so that its end
    // is posted after the dialog's answer.
    chooseTab(ExportPopUpComponent::audio);
    auto& audioButton = popUp.getAudioPanel().getExportButton();
    const auto before = offeredBy(audioButton);
    bool otherStarted = false;
    bool otherEnded = false;

    {
        const FileChooser::ScopedScript chooser(
            [&](const FileChooser::Request&)
            {
                // Posted from within the dialog's answer, so it runs once this script has
                // returned. The variables it captures by reference are declared outside the block,
                // because the other export goes on reporting after the block has ended.
                juce::MessageManager::callAsync(
                    [&]
                    {
                        otherStarted = processor->startAudioExport(
                            { .file = target("other.wav"), .range = Plugin::ExportRange::loop },
                            [&](float done) { otherEnded = done >= 1.0f; });
                    });
                return juce::Array<juce::File> { refused.getChildFile("busy.wav") };
            });
        Ui::click(audioButton);
        ASSERT_TRUE(pumpUntil([&] { return otherStarted; }));
    }

    // Waits for the other export to end, so that the dialog asked next shows what its end has left
    // in place.
    ASSERT_TRUE(pumpUntil([&] { return otherEnded; }, std::chrono::seconds(60)));
    EXPECT_FALSE(refused.getChildFile("busy.wav").exists());
    // The other export wrote to a different folder through the processor and not through a dialog,
    // so neither it nor the refused one may move the starting folder.
    EXPECT_EQ(offeredBy(audioButton), before);
}

TEST(PresetExportNames, StripThePresetExtensionAndFallBackWhenNothingIsLeft)
{
    // Covers one rule per case: the extension is removed whatever its letter case and despite a
    // trailing space, just once from "x.o3p.o3p", a blank name becomes "UserPreset", and the
    // slash, which cannot be part of a file name, is dropped from "a/b".
    const struct
    {
        const char* name;
        const char* expected;
    } cases[] { { "Song", "Song" },       { "Song.o3p", "Song" }, { "Song.O3P ", "Song" },
                { "x.o3p.o3p", "x.o3p" }, { "  ", "UserPreset" }, { "a/b", "ab" } };

    for (const auto& [name, expected] : cases)
        EXPECT_EQ(ExportPresetComponent::baseNameFor(name), expected) << name;
}
} // namespace
} // namespace Orvanta::UI::Layout
