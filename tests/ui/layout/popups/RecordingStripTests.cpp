/*
 * Tests the strip that captures played MIDI, offers it for dragging and saves it to a file. The
 * capture is switched by the captureMidi parameter and the strip's visibility by
 * recordingComponentOpen, both of which outlive the editor. A finished capture is held by the
 * processor as its recording until a lane takes it. Tests feed notes straight into the capture
 * buffer, and call the strip's timerCallback() to refresh it without waiting for the timer.
 */
#include "playback/recording/MidiCaptureBuffer.h"
#include "support/TemporaryHome.h"
#include "ui/base/tracks/TrackComponent.h"
#include "ui/components/recording/RecordingComponent.h"
#include "ui/layout/main/maintrack/MainTrackComponent.h"
#include "ui/layout/popups/PopUpTestSupport.h"
#include "ui/utility/timeline/DraggedItemInfo.h"

#include "platform/FileChooser.h"

namespace
{
using namespace Orvanta;
using Platform::FileChooser;
using Strip = UI::Components::RecordingComponent;

class RecordingStrip : public Testing::EditorWithPopUps
{
protected:
    // Switches are read as floats, with anything above 0.5 counting as on.
    bool isOn(const char* id) const { return processor.get(id) > 0.5f; }

    /** Has the capture take two notes, as if the tracks had played them out. */
    void captureTwoNotes()
    {
        // Notes are added while the parameter is on, and switching it off ends the take. The first
        // note lasts from sample 0 to 200 and the second from 240 to 400, so they do not overlap.
        processor.set(ParameterIds::captureMidi, 1.0);
        juce::MidiBuffer played;
        played.addEvent(juce::MidiMessage::noteOn(1, 60, 0.8f), 0);
        played.addEvent(juce::MidiMessage::noteOff(1, 60), 200);
        played.addEvent(juce::MidiMessage::noteOn(1, 64, 0.8f), 240);
        played.addEvent(juce::MidiMessage::noteOff(1, 64), 400);
        processor->getMidiCapture().addBlock(played, Testing::TestProcessor::defaultBlockSize);
        processor.set(ParameterIds::captureMidi, 0.0);
        // The recording does not have to be there as soon as the parameter goes off, so messages
        // are pumped until it is.
        ASSERT_TRUE(Testing::pumpUntil([&] { return processor->getRecording() != nullptr; }));
    }

    // Needs openEditor() first, whereas captureTwoNotes() works without an editor.
    Strip& strip() { return layout().getRecordingWindow(); }
};

// One click opens the strip and starts capturing, and closing the strip undoes both, including the
// state of the header button.
TEST_F(RecordingStrip, TheHeaderButtonOpensItCapturingAndItsCloseButtonEndsTheCapture)
{
    openEditor();
    ASSERT_FALSE(strip().isVisible());

    Testing::Ui::click(layout().getDetectToggle());
    EXPECT_TRUE(strip().isVisible());
    EXPECT_TRUE(isOn(ParameterIds::recordingComponentOpen));
    EXPECT_TRUE(isOn(ParameterIds::captureMidi));
    EXPECT_EQ(strip().getStatusText(), "Capturing MIDI...");
    EXPECT_EQ(strip().getHintText(), "Click to stop");
    saveScreenshots(strip(), "capture-strip-capturing");

    Testing::Ui::click(strip().getCloseButton());
    EXPECT_FALSE(strip().isVisible());
    EXPECT_FALSE(isOn(ParameterIds::captureMidi));
    EXPECT_FALSE(layout().getDetectToggle().getToggleState());
}

TEST_F(RecordingStrip, ShowsWhatItHoldsAndOffersOnlyAFinishedCapture)
{
    openEditor();
    Testing::Ui::click(layout().getDetectToggle());
    // The header button has already started the capture, so this click stops it with nothing
    // recorded.
    Testing::Ui::click(strip().getCaptureToggle());
    strip().timerCallback();

    EXPECT_EQ(strip().getStatusText(), "MIDI captured");
    EXPECT_EQ(strip().getHintText(), "Click to start") << "nothing was played";
    EXPECT_FALSE(strip().getDragHandle().isVisible());

    captureTwoNotes();
    strip().timerCallback();
    // With a take in hand the invitation to start gives way to the drag handle and the save
    // button.
    EXPECT_EQ(strip().getHintText(), "");
    EXPECT_TRUE(strip().getDragHandle().isVisible() && strip().getSaveButton().isVisible());
    saveScreenshots(strip(), "capture-strip-held");
}

TEST_F(RecordingStrip, AFinishedTakeSurvivesTheEditorOpeningWithTheStripShown)
{
    // The take is made before there is an editor, so opening one is what could start a new capture
    // and lose it.
    captureTwoNotes();
    processor.set(ParameterIds::recordingComponentOpen, 1.0);

    openEditor();
    processor.settle();
    processor.settle();

    EXPECT_TRUE(strip().isVisible());
    EXPECT_FALSE(isOn(ParameterIds::captureMidi)) << "showing the strip again starts no capture";
    EXPECT_NE(processor->getRecording(), nullptr) << "the take is still there";

    // A restore or a preset sets the value with the editor open: the strip follows it, and still captures nothing.
    processor.set(ParameterIds::recordingComponentOpen, 0.0);
    processor.set(ParameterIds::recordingComponentOpen, 1.0);
    processor.settle();
    EXPECT_TRUE(strip().isVisible());
    EXPECT_FALSE(isOn(ParameterIds::captureMidi));
    EXPECT_NE(processor->getRecording(), nullptr);
}

TEST_F(RecordingStrip, SavesTheCaptureAfterAskingAndReportsAFailedWrite)
{
    openEditor();
    captureTwoNotes();

    const auto existing = Testing::testHome().getChildFile("Take.mid");
    ASSERT_TRUE(existing.replaceWithText("an older file"));
    // A plain file stands where the target's parent folder should be, so writing beneath it has to
    // fail.
    const auto blocked = Testing::testHome().getChildFile("not a folder");
    ASSERT_TRUE(blocked.replaceWithText("a file"));

    const struct
    {
        juce::File target;
        bool written;
    } cases[] { { existing, true }, { blocked.getChildFile("Take.mid"), false } };

    for (const auto& [target, written] : cases)
    {
        warnings.clear();
        // The script copies the request's flags out here, to be checked once the dialog is done.
        int flags = 0;
        const FileChooser::ScopedScript script(
            [&flags, target](const FileChooser::Request& request)
            {
                flags = request.flags;
                return juce::Array<juce::File> { target };
            });
        strip().saveMidiFile();
        Testing::pumpPendingMessages();

        // The dialog is scripted, so the flag it was asked for is checked instead of an actual
        // question.
        EXPECT_NE(flags & juce::FileBrowserComponent::warnAboutOverwriting, 0) << "the dialog asks before replacing";
        EXPECT_EQ(warnings.size(), written ? 0 : 1) << target.getFullPathName();

        // A failed write leaves no file to read back.
        if (!written)
            continue;

        juce::FileInputStream stream(target);
        juce::MidiFile midi;
        int type = -1;
        // Reading the file as MIDI also proves that the older text in "Take.mid" was replaced.
        ASSERT_TRUE(midi.readFrom(stream, true, &type));
        EXPECT_EQ(type, 1);
        // A positive time format is the number of ticks per quarter note.
        EXPECT_EQ(midi.getTimeFormat(), 960);
        ASSERT_EQ(midi.getNumTracks(), 1);

        int noteOns = 0;
        for (const auto* event : *midi.getTrack(0))
            noteOns += event->message.isNoteOn() ? 1 : 0;

        // One for each note of captureTwoNotes(); note-offs are not counted.
        EXPECT_EQ(noteOns, 2);
    }
}
// Drops the strip's capture on the main track's lane: a clip is added, the processor lets go of
// the recording and the strip stops offering it.
TEST_F(RecordingStrip, ALaneThatTakesTheCaptureHasTheStripLetItGo)
{
    openEditor();
    captureTwoNotes();

    auto* mainTrack = dynamic_cast<UI::Layout::MainTrackComponent*>(
        layout().getPage(UI::Layout::MainEditorComponent::Page::mainTrack));
    ASSERT_NE(mainTrack, nullptr);
    auto* lane = &mainTrack->getContent().getMainTrackView().getLane();
    ASSERT_NE(lane, nullptr);

    UI::Utility::DraggedItemInfo capture;
    capture.isTrackDrag = true;
    // The new clip's uid is not known beforehand, so the clips are counted before and after the
    // drop.
    const auto before = processor.master().getClipUidsSortedByStart().size();
    // Passes the description, the strip as the source and a position within the lane, as a real
    // drag would.
    lane->itemDropped({ capture.toVar(), &strip(), { 10, 10 } });
    EXPECT_EQ(processor.master().getClipUidsSortedByStart().size(), before + 1) << "the clip \"imported\"";

    processor.settle();
    EXPECT_EQ(processor->getRecording(), nullptr) << "taken once";
    // The strip learns from its timer that the recording has gone, so the handle is checked after
    // a refresh.
    strip().timerCallback();
    EXPECT_FALSE(strip().getDragHandle().isVisible());
}
} // namespace

// Opened in a folder that is not there, the dialog would open in the one above and propose the missing folder's name,
// "Desktop", as the name of the file to write.
TEST_F(RecordingStrip, SaveDialogOpensOnTheDesktopOrInTheHomeFolderWhereThereIsNone)
{
    openEditor();
    captureTwoNotes();

    const auto home = Testing::testHome().getChildFile("home");
    const auto desktop = home.getChildFile("Desktop");
    // JUCE finds the desktop through HOME on Linux, so the test works in a home of its own and not
    // in the user's.
    const Testing::ScopedEnvironmentVariable homeForTheTest("HOME", home.getFullPathName());
    ASSERT_TRUE(home.createDirectory().wasOk());
    ASSERT_EQ(juce::File::getSpecialLocation(juce::File::userDesktopDirectory), desktop);

    // Records where the dialog would open and returns no file, which counts as cancelling, so
    // nothing is saved.
    const auto openedIn = [&]
    {
        juce::String location;
        const FileChooser::ScopedScript cancel(
            [&location](const FileChooser::Request& request)
            {
                location = request.initialLocation.getFullPathName();
                return juce::Array<juce::File>();
            });
        strip().saveMidiFile();
        Testing::pumpPendingMessages();
        return location;
    };

    // Three states are tried in turn: no desktop, a file of that name, and a real folder. Only the
    // last is used as the location.
    EXPECT_EQ(openedIn(), home.getFullPathName()) << "none";
    ASSERT_TRUE(desktop.replaceWithText("not a folder"));
    EXPECT_EQ(openedIn(), home.getFullPathName()) << "a file of that name";
    // The file has to go first, as a folder cannot be created under a name that is taken.
    ASSERT_TRUE(desktop.deleteFile() && desktop.createDirectory().wasOk());
    EXPECT_EQ(openedIn(), desktop.getFullPathName());
}
