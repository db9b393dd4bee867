/*
 * Opens the editor's file dialogs and checks that they, and the questions they ask, show whole and
 * in front of what opened them, and that each answer leaves the right windows open. A case opens
 * its dialog, waits for it with pumpUntil, works its buttons and closes it before the next case
 * begins. openDialog finds the dialog through JUCE's modal state, hiddenPixels compares what a
 * component paints with what its window shows, and isInFrontOf covers questions that have a window
 * of their own. The tests apply to JUCE's own dialogs and are skipped where the platform's are
 * available.
 */
#include "platform/FileChooser.h"
#include "playback/recording/MidiCaptureBuffer.h"
#include "plugin/DataFolders.h"
#include "plugin/preferences/Preferences.h"
#include "plugin/presets/PresetManager.h"
#include "support/TemporaryHome.h"
#include "ui/components/presets/PresetCombo.h"
#include "ui/components/recording/RecordingComponent.h"
#include "ui/layout/popups/PopUpTestSupport.h"
#include "ui/layout/popups/export/ExportFiles.h"
#include "ui/layout/popups/export/ExportPopUpComponent.h"
#include "ui/layout/popups/presets/MainPresetsPopUpComponent.h"
#include "ui/utility/files/ChordSetFileChooser.h"

namespace
{
using namespace Orvanta;
using Export = UI::Layout::ExportPopUpComponent;
using Browser = UI::Layout::MainPresetsPopUpComponent;
using Testing::pumpPendingMessages;

/** JUCE's own file dialog, while one waits for the user. */
juce::FileChooserDialogBox* openDialog()
{
    // Only the front modal component is looked at, so this is null while a question is open over
    // the dialog, and the dialog is found again once the question has gone.
    return dynamic_cast<juce::FileChooserDialogBox*>(juce::Component::getCurrentlyModalComponent());
}

/** How many of the pixels that a component paints solid its window shows otherwise: something painted over it, lay
    above it, or cut it off. */
int hiddenPixels(juce::Component& component)
{
    // Two pictures of the same area are compared, one painted by the component alone and one by
    // its whole window with siblings and parents. For a component that is itself the window both
    // show the same, so this finds nothing that another window covers; isInFrontOf is there for
    // that.
    auto& window = *component.getTopLevelComponent();
    const auto own = component.createComponentSnapshot(component.getLocalBounds(), false);
    // The argument false keeps the picture from being cut to the window's bounds. Parts of the
    // component that reach outside the window stay in the picture unpainted, and so count as
    // hidden.
    const auto shown =
        window.createComponentSnapshot(window.getLocalArea(&component, component.getLocalBounds()), false);
    const juce::Image::BitmapData ownPixels(own, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData shownPixels(shown, juce::Image::BitmapData::readOnly);
    int hidden = 0;

    // Pixels that are not opaque are passed over, as their colour in the window depends on what
    // lies beneath. The size tests come before the read of the second picture, so no pixel outside
    // it is read. Each comparison adds 0 or 1.
    for (int y = 0; y < own.getHeight(); ++y)
        for (int x = 0; x < own.getWidth(); ++x)
            if (const auto colour = ownPixels.getPixelColour(x, y); colour.isOpaque())
                hidden += x >= shown.getWidth() || y >= shown.getHeight() || shownPixels.getPixelColour(x, y) != colour;

    return hidden;
}

// Gives each test an open editor with a current user preset, and helpers that bring up the buttons
// from which the dialogs are opened.
class FileDialogs : public Testing::EditorWithPopUps
{
protected:
    FileDialogs()
    {
        openEditor();

        // At the layout's own size, so that a dialog drawn inside the layout would differ by what covers it alone.
        editor->setSize(Plugin::PluginEditor::minimumLogicalWidth, Plugin::PluginEditor::logicalHeight);
        // The preset is on disk and current, and the overwrite test relies on both: saving it
        // again proposes a file that already exists.
        const auto preset = Plugin::getUserPresetsFolder().getChildFile("Song.o3p");
        EXPECT_TRUE(processor->getPresetManager().savePreset(preset, PresetManager::MakeCurrent::yes));
        pumpPendingMessages();
    }

    // Shows the export pop-up, clicks the tab and returns that tab's button. The tab's value
    // serves both as the position in the column and as the index into the array, so the enum, the
    // column and the array must keep one order. A value of 2 is clicked at y = 2 * 44 + 22 = 110
    // and takes the third button.
    juce::Button& exportButton(Export::Tab tab)
    {
        constexpr int tabHeight = 44;
        auto& popUp = show<Export>(PopUpManager::Export);
        Testing::Ui::click(popUp.getTabColumn(), juce::Point<int>(40, tab * tabHeight + tabHeight / 2));
        const std::array<juce::Button*, 4> buttons { &popUp.getAudioPanel().getExportButton(),
                                                     &popUp.getMidiPanel().getExportButton(),
                                                     &popUp.getChordSetPanel().getExportButton(),
                                                     &popUp.getPresetPanel().getExportButton() };
        return *buttons[static_cast<size_t>(tab)];
    }

    /** Has the capture take a note, as if the tracks had played it out, so that the strip offers to save it. */
    void captureANote()
    {
        // Capture is on only while the block is added. Switching it off ends the take, and the
        // recording is then waited for, as it does not have to be there at once.
        processor.set(ParameterIds::captureMidi, 1.0);
        juce::MidiBuffer played;
        played.addEvent(juce::MidiMessage::noteOn(1, 60, 0.8f), 0);
        played.addEvent(juce::MidiMessage::noteOff(1, 60), 200);
        processor->getMidiCapture().addBlock(played, Testing::TestProcessor::defaultBlockSize);
        processor.set(ParameterIds::captureMidi, 0.0);
        // A failed ASSERT leaves this helper only, and the calling test would go on without a
        // recording.
        ASSERT_TRUE(Testing::pumpUntil([&] { return processor->getRecording() != nullptr; }));
    }

    // The category is chosen first, so that the browser shows the button for it. The check is an
    // EXPECT because ASSERT needs a function that returns void.
    juce::Button& importButton()
    {
        auto& browser = show<Browser>(PopUpManager::MainPresets);
        EXPECT_TRUE(clickRow(browser.getCategoryList(), "Import"));
        return browser.getImportButton();
    }
};

TEST_F(FileDialogs, ShowWholeAboveThePopUpThatOpensThem)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the system's dialogs are windows of their own";

    // Each opener is run inside the loop, as it shows the pop-up that its button belongs to. The
    // lambdas state their return type, since a deduced one would drop the reference.
    const struct
    {
        const char* dialog;
        std::function<juce::Button&()> opener;
    } cases[] {
        { "Import User Preset", [this]() -> juce::Button& { return importButton(); } },
        { "Set Save Location", [this]() -> juce::Button& { return exportButton(Export::audio); } },
        { "Save MIDI location:", [this]() -> juce::Button& { return exportButton(Export::midi); } },
        { "Please select the location to save the chord set",
          [this]() -> juce::Button& { return exportButton(Export::chordSet); } },
        { "Save User Preset", [this]() -> juce::Button& { return exportButton(Export::userPreset); } },
    };

    for (const auto& [title, opener] : cases)
    {
        auto& button = opener();
        ASSERT_TRUE(button.isShowing()) << title;
        Testing::Ui::click(button);
        // The dialog opens through the message loop, so it may not exist yet when the click
        // returns.
        ASSERT_TRUE(Testing::pumpUntil([] { return openDialog() != nullptr; })) << title;
        auto& dialog = *openDialog();
        EXPECT_EQ(dialog.getName(), title);
        Testing::saveScreenshot(*dialog.getTopLevelComponent(), juce::String("file dialog ") + title);

        // Anything of the pop-up or the layout painted over the dialog would show up here as a
        // count above 0.
        EXPECT_EQ(hiddenPixels(dialog), 0) << title;

        // A result of 0 is JUCE's value for a cancelled dialog, so no file is read or written. The
        // dialog has to be gone before the next case, or openDialog would find the old one.
        dialog.exitModalState(0);
        EXPECT_TRUE(Testing::pumpUntil([] { return openDialog() == nullptr; })) << title;
        EXPECT_NE(popUps().getVisiblePopUp(), nullptr) << title << ": the pop-up outlives its dialog";
    }
}

/** The button of this text in the component or beneath it. */
juce::Button* findButton(juce::Component& parent, const juce::String& text)
{
    // Searches depth first and returns the first match, going through all of one child's
    // descendants before the next child. The text must match exactly, only a TextButton counts,
    // and the parent itself is not tested.
    for (auto* child : parent.getChildren())
    {
        if (auto* button = dynamic_cast<juce::TextButton*>(child); button != nullptr && button->getButtonText() == text)
            return button;

        if (auto* found = findButton(*child, text))
            return found;
    }

    return nullptr;
}

/** Whether the window of the question is the dialog's, or one in front of it. */
bool isInFrontOf(juce::Component& question, juce::Component& dialog)
{
    auto* questionWindow = question.getTopLevelComponent();
    auto* dialogWindow = dialog.getTopLevelComponent();

    // Within one window the order of windows says nothing; hiddenPixels then tells whether the
    // question is covered.
    if (questionWindow == dialogWindow)
        return true;

    // The desktop lists its windows from back to front, so a higher index is nearer to the user. A
    // window that is not on the desktop gets -1.
    auto& desktop = juce::Desktop::getInstance();
    const auto order = [&desktop](juce::Component* window)
    {
        for (int index = 0; index < desktop.getNumComponents(); ++index)
            if (desktop.getComponent(index) == window)
                return index;
        return -1;
    };
    // The second condition matters when the dialog's window is not on the desktop: a question at
    // index 3 would otherwise count as in front of -1. A missing question window fails the first
    // condition.
    return order(questionWindow) > order(dialogWindow) && order(dialogWindow) >= 0;
}

TEST_F(FileDialogs, AskBeforeOverwritingAboveTheDialogAndTakeTheAnswerFromIt)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the system's dialogs ask their own questions";

    Platform::FileChooser chordSetChooser;
    const auto chordSet = UI::Utility::ChordSetFileChooser::getStartFolder(*processor).getChildFile("Progression.xml");
    const auto take = Testing::testHome().getChildFile("Take.mid");
    const auto exported = Testing::testHome().getChildFile("Exports").getChildFile("Set.xml");
    processor->getPreferences().set(UI::Layout::ExportFiles::lastExportFolderKey,
                                    exported.getParentDirectory().getFullPathName());
    // The captured MIDI case needs a recording to save, so one is made before any dialog opens.
    captureANote();

    const struct
    {
        const char* name;
        const char* title;
        // The dialog is pointed at this file. The loop creates it if it is missing, because
        // without an existing file there is no question to ask.
        juce::File existing;
        std::function<void()> open;
        // Side of the square that the dialog is resized to, or 0 to keep the size it opened with.
        int dialogSize;
    } cases[] {
        // The preset save proposes the current preset's own file.
        { "preset", "Choose output file location...", Plugin::getUserPresetsFolder().getChildFile("Song.o3p"),
          [this] { layout().getPresetCombo().getSaveButton().triggerClick(); }, 0 },
        // Too small for the question, the dialog has it shown in a window of its own in front of it.
        { "preset in a small dialog", "Choose output file location...",
          Plugin::getUserPresetsFolder().getChildFile("Song.o3p"),
          [this] { layout().getPresetCombo().getSaveButton().triggerClick(); }, 300 },
        { "user chord set", "Please select the location to save the chord set", chordSet,
          [&] { UI::Utility::ChordSetFileChooser::launchSaveDialog(*processor, chordSetChooser, [](auto&) {}); }, 0 },
        { "captured MIDI", "Save MIDI File", take,
          [this]
          {
              // The strip is opened by its parameter, and settle() lets the change take effect
              // before its button is used.
              processor.set(ParameterIds::recordingComponentOpen, 1.0);
              processor.settle();
              layout().getRecordingWindow().getSaveButton().triggerClick();
          },
          0 },
        // The export panel's dialog lies inside the editor's window.
        { "exported chord set", "Please select the location to save the chord set", exported,
          [this] { Testing::Ui::click(exportButton(Export::chordSet)); }, 0 },
    };

    for (const auto& [name, title, existing, open, dialogSize] : cases)
    {
        // The preset already exists from the fixture and is kept as it is; the other files get a
        // placeholder text.
        if (!existing.existsAsFile())
            ASSERT_TRUE(existing.getParentDirectory().createDirectory() && existing.replaceWithText("an older file"))
                << name;

        open();
        ASSERT_TRUE(Testing::pumpUntil([] { return openDialog() != nullptr; })) << name;
        auto& dialog = *openDialog();
        ASSERT_EQ(dialog.getName(), title) << name;
        // The browser is taken as the first child of the dialog's content. A different layout
        // gives null, which the next check reports, while a dialog of another window type would
        // throw from the reference cast.
        auto* browser = dynamic_cast<juce::FileBrowserComponent*>(
            dynamic_cast<juce::ResizableWindow&>(dialog).getContentComponent()->getChildComponent(0));
        ASSERT_NE(browser, nullptr) << name;
        // Folder and name are set here whatever the dialog proposed, so each save meets the
        // existing file.
        browser->setRoot(existing.getParentDirectory());
        browser->setFileName(existing.getFileName());

        // The size changes before Save is clicked, so that the question is asked over a dialog of
        // this size.
        if (dialogSize > 0)
            dialog.setSize(dialogSize, dialogSize);

        const auto shot = juce::String("overwrite ") + name;
        // The pointer is used in both rounds below, which works because "Cancel" leaves the same
        // dialog open.
        auto* save = findButton(dialog, "Save");
        ASSERT_NE(save, nullptr) << name;

        // A question answered "Cancel" leaves the dialog open; "Overwrite" closes it with the choice.
        for (const auto* answer : { "Cancel", "Overwrite" })
        {
            // The button may be off for a moment, after the file name has changed or a question
            // has closed, and a click would then do nothing.
            ASSERT_TRUE(Testing::pumpUntil([save] { return save->isEnabled(); })) << name;
            Testing::Ui::click(*save);
            ASSERT_TRUE(Testing::pumpUntil([] { return openAlert() != nullptr; })) << name;
            auto& question = *openAlert();
            EXPECT_EQ(question.getName(), "File already exists") << name;
            Testing::saveScreenshot(*question.getTopLevelComponent(), shot + " (question)");
            // A question inside the dialog is already in the first picture; only one with its own
            // window needs a second.
            if (question.getTopLevelComponent() != dialog.getTopLevelComponent())
                Testing::saveScreenshot(*dialog.getTopLevelComponent(), shot + " (dialog)");

            EXPECT_TRUE(isInFrontOf(question, dialog)) << name;
            EXPECT_EQ(hiddenPixels(question), 0) << name;
            // Being in front is not enough: the question must also lie over the middle of the
            // dialog on the screen.
            EXPECT_TRUE(question.getScreenBounds().contains(dialog.getScreenBounds().getCentre())) << name;

            auto* button = findButton(question, answer);
            ASSERT_NE(button, nullptr) << name;
            Testing::Ui::click(*button);
            ASSERT_TRUE(Testing::pumpUntil([] { return openAlert() == nullptr; })) << name << ": " << answer;
            // The alert goes first, and the dialog's own reaction to the answer may still be
            // queued. It has to run before the dialog is looked for.
            pumpPendingMessages();
            // Both sides must agree: after "Cancel" the same dialog is open, after "Overwrite" it
            // is not. Only the dialog's address is used, since the dialog itself may be gone by
            // then.
            EXPECT_EQ(openDialog() == &dialog, juce::String(answer) == "Cancel") << name << ": " << answer;
        }

        // Alerts, pop-ups and pending messages are cleared, as the next case expects openDialog
        // and openAlert to find only what it opens itself.
        closeAlerts();
        popUps().hideAll();
        pumpPendingMessages();
    }
}

TEST_F(FileDialogs, AskForANewFolderAndTellOfItsFailureAboveTheDialog)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the system's dialogs ask their own questions";

    const auto exports = Testing::testHome().getChildFile("Exports");
    ASSERT_TRUE(exports.createDirectory());
    processor->getPreferences().set(UI::Layout::ExportFiles::lastExportFolderKey, exports.getFullPathName());

    // One dialog is opened from the layout and the other from a pop-up, so the questions are tried
    // over both kinds of opener.
    const struct
    {
        const char* name;
        std::function<void()> open;
    } cases[] {
        { "preset", [this] { layout().getPresetCombo().getSaveButton().triggerClick(); } },
        { "exported chord set", [this] { Testing::Ui::click(exportButton(Export::chordSet)); } },
    };

    for (const auto& [name, open] : cases)
    {
        open();
        ASSERT_TRUE(Testing::pumpUntil([] { return openDialog() != nullptr; })) << name;
        auto& dialog = *openDialog();
        auto* browser = dynamic_cast<juce::FileBrowserComponent*>(
            dynamic_cast<juce::ResizableWindow&>(dialog).getContentComponent()->getChildComponent(0));
        ASSERT_NE(browser, nullptr) << name;

        // A file of the name leaves no room for the folder.
        ASSERT_TRUE(browser->getRoot().getChildFile("Taken").replaceWithText("a file")) << name;
        auto* newFolder = findButton(dialog, "New Folder");
        ASSERT_TRUE(newFolder != nullptr && newFolder->isShowing()) << name;
        Testing::Ui::click(*newFolder);

        ASSERT_TRUE(Testing::pumpUntil([] { return openAlert() != nullptr; })) << name;
        auto& question = *openAlert();
        Testing::saveScreenshot(*question.getTopLevelComponent(), juce::String("new folder ") + name + " (question)");
        EXPECT_TRUE(isInFrontOf(question, dialog)) << name;
        EXPECT_EQ(hiddenPixels(question), 0) << name;
        auto* field = question.getTextEditor("Folder Name");
        ASSERT_NE(field, nullptr) << name;
        // The name is that of the file written above, so creating the folder must fail and lead to
        // a second alert.
        field->setText("Taken");
        auto* create = findButton(question, "Create Folder");
        ASSERT_NE(create, nullptr) << name;
        Testing::Ui::click(*create);

        // This wait accepts whichever alert is open. The title and the "OK" button checked below
        // establish that it is the report of the failure.
        ASSERT_TRUE(Testing::pumpUntil([] { return openAlert() != nullptr; })) << name;
        auto& failure = *openAlert();
        Testing::saveScreenshot(*failure.getTopLevelComponent(), juce::String("new folder ") + name + " (failure)");
        EXPECT_EQ(failure.getName(), "New Folder") << name;
        EXPECT_TRUE(isInFrontOf(failure, dialog)) << name;
        EXPECT_EQ(hiddenPixels(failure), 0) << name;
        EXPECT_TRUE(failure.getScreenBounds().contains(dialog.getScreenBounds().getCentre())) << name;

        auto* ok = findButton(failure, "OK");
        ASSERT_NE(ok, nullptr) << name;
        Testing::Ui::click(*ok);
        ASSERT_TRUE(Testing::pumpUntil([] { return openAlert() == nullptr; })) << name;
        // Closing the report must lead back to the same dialog, not close it too. This also shows
        // that no alert is modal any more, since openDialog would then give null.
        EXPECT_EQ(openDialog(), &dialog) << name;

        // The dialog is cancelled, so the preset or chord set itself is never saved here.
        dialog.exitModalState(0);
        ASSERT_TRUE(Testing::pumpUntil([] { return openDialog() == nullptr; })) << name;
        popUps().hideAll();
        pumpPendingMessages();
    }
}

TEST_F(FileDialogs, AQuestionGoesWithTheDialogThatAskedIt)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the system's dialogs ask their own questions";

    const auto chordSet = UI::Utility::ChordSetFileChooser::getStartFolder(*processor).getChildFile("Progression.xml");
    ASSERT_TRUE(chordSet.getParentDirectory().createDirectory() && chordSet.replaceWithText("an older file"));

    // Inside the dialog, and in a window of its own in front of one too small for it.
    for (const int dialogSize : { 0, 300 })
    {
        // The chooser is held by pointer so that the test can destroy it while its question is
        // still open.
        auto chooser = std::make_unique<Platform::FileChooser>();
        // The callback fails the test if it is called: destroying the chooser must report neither
        // a choice nor a cancel.
        UI::Utility::ChordSetFileChooser::launchSaveDialog(*processor, *chooser, [](auto&) { FAIL(); });
        ASSERT_TRUE(Testing::pumpUntil([] { return openDialog() != nullptr; }));
        auto& dialog = *openDialog();
        auto* browser = dynamic_cast<juce::FileBrowserComponent*>(
            dynamic_cast<juce::ResizableWindow&>(dialog).getContentComponent()->getChildComponent(0));
        ASSERT_NE(browser, nullptr);
        // Only the name is set, as the file lies in the folder in which this chooser starts.
        browser->setFileName(chordSet.getFileName());
        if (dialogSize > 0)
            dialog.setSize(dialogSize, dialogSize);
        auto* save = findButton(dialog, "Save");
        ASSERT_TRUE(Testing::pumpUntil([save] { return save->isEnabled(); }));
        Testing::Ui::click(*save);
        ASSERT_TRUE(Testing::pumpUntil([] { return openAlert() != nullptr; }));
        // A SafePointer turns null when its component is deleted. A plain pointer would be left
        // dangling and could not show that the question has gone.
        juce::Component::SafePointer<juce::Component> question(openAlert());

        // As when the chord cell that holds the dialog goes, its track replaced by a restore.
        chooser.reset();

        EXPECT_TRUE(Testing::pumpUntil([&question] { return question == nullptr; })) << dialogSize;
        // With no modal component left, neither the dialog nor the question can go on blocking the
        // editor's input.
        EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr) << dialogSize;
        // Removes an alert that is still open if a check above has failed, so that the second size
        // does not start with it.
        closeAlerts();
    }
}
} // namespace
