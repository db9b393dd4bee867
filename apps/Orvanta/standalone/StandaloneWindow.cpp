/*
 * Opens the program's window around the processor's editor and ties together the devices, the
 * settings and the kept session. Sizes travel both ways: the editor's size sets the window's, and
 * a drag of the window's edge is first put to the editor's constrainer. The session keeper and the
 * content both refer to the holder's processor, so both must go before it does, on closing as on a
 * reset.
 */
#include "Orvanta/standalone/StandaloneWindow.h"

#include "Orvanta/standalone/SessionKeeper.h"
#include "Orvanta/standalone/StandaloneContent.h"
#include "Orvanta/standalone/StateFiles.h"
#include "platform/Files.h"
#include "platform/SilentAudioDevice.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/style/Palette.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>

// Counts on the includes above.
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace Orvanta::Standalone
{
namespace
{
constexpr auto windowXKey = "windowX";
constexpr auto windowYKey = "windowY";
constexpr int deviceCheckIntervalMs = 500;
} // namespace

StandaloneWindow::StandaloneWindow(const juce::String& title, juce::PropertySet& settingsToUse,
                                   const juce::File& sessionFileToUse)
    : DocumentWindow(title, UI::Style::Palette::grey1A, minimiseButton | closeButton),
      settings(settingsToUse),
      sessionFile(sessionFileToUse),
      holder(std::make_unique<juce::StandalonePluginHolder>(&settings, /* takeOwnershipOfSettings */ false))
{
    // The timer repeats this check, as a device can go while the program runs.
    Platform::openSilentDeviceIfNoneIsOpen(holder->deviceManager);
    startTimer(deviceCheckIntervalMs);

    optionsButton.setTriggeredOnMouseDown(true);
    optionsButton.onClick = [this] { showOptions(); };
    // ResizableWindow has an addAndMakeVisible() of its own, which warns of children added beside
    // the content component; this button belongs in the title bar, so the base version is called.
    Component::addAndMakeVisible(optionsButton);

    setConstrainer(&editorSizes);
    createContent();
    restorePosition();

    session = std::make_unique<SessionKeeper>(*holder->processor, sessionFile);

    if (const auto message = session->restoreAndStart(); message.isNotEmpty())
        showWarning("The last session was not restored", message);
}

StandaloneWindow::~StandaloneWindow()
{
    settings.setValue(windowXKey, getX());
    settings.setValue(windowYKey, getY());
    // Goes while the processor is still whole: the keeper's destructor stops its thread and takes
    // the state a last time.
    session.reset();
    holder->stopPlaying();
    // Deletes the editor, which must go before the holder's processor.
    clearContentComponent();
    // The constrainer is a member, destroyed before the base class that points to it.
    setConstrainer(nullptr);
}

void StandaloneWindow::closeButtonPressed()
{
    // Goes by way of the application, which cancels open dialogs before it quits.
    juce::JUCEApplicationBase::getInstance()->systemRequestedQuit();
}

void StandaloneWindow::resized()
{
    DocumentWindow::resized();
    optionsButton.setBounds(8, 5, 60, getTitleBarHeight() - 8);
}

void StandaloneWindow::timerCallback()
{
    // While the settings dialog is open, having no device may be a step on the way to another one.
    if (getNumCurrentlyModalComponents() == 0)
        Platform::openSilentDeviceIfNoneIsOpen(holder->deviceManager);
}

void StandaloneWindow::showWarning(const juce::String& title, const juce::String& message)
{
    // With a processor of another type the warning is dropped.
    if (auto* processor = dynamic_cast<Plugin::PluginAudioProcessor*>(holder->processor.get()))
        processor->showWarning(title, message);
}

StandaloneContent* StandaloneWindow::getContent() const
{
    // The cast holds because createContent() alone sets the content. Null before that has run and
    // after clearContentComponent().
    return static_cast<StandaloneContent*>(getContentComponent());
}

void StandaloneWindow::createContent()
{
    auto content = std::make_unique<StandaloneContent>(*holder->processor, holder->getMuteInputValue(),
                                                       [this] { holder->showAudioSettingsDialog(); });
    setResizable(content->getEditor().isResizable(), /* useBottomRightCornerResizer */ false);
    // The window owns the content from here on and follows its size, which in turn follows the
    // editor's.
    setContentOwned(content.release(), /* resizeToFitWhenContentChangesSize */ true);
}

void StandaloneWindow::restorePosition()
{
    // The centred place is the fallback for a coordinate that the settings do not hold.
    centreWithSize(getWidth(), getHeight());

    const auto wanted =
        getBounds().withPosition(settings.getIntValue(windowXKey, getX()), settings.getIntValue(windowYKey, getY()));

    // The screen of the last run may be gone. On a user area 1920 wide starting at 0, a window 800
    // wide stored at x 1900 opens at 1120. One larger than the area starts at its top left corner
    // and keeps its size.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(wanted))
        setTopLeftPosition(wanted.constrainedWithin(display->userArea).getPosition());
}

void StandaloneWindow::showAudioSettingsDialog()
{
    holder->showAudioSettingsDialog();
}

void StandaloneWindow::showOptions()
{
    juce::PopupMenu menu;

    // The menu answers later, when the window may be gone, so each item holds a SafePointer and
    // does nothing once that is null. The actions capture nothing, which lets them convert to
    // plain function pointers.
    const auto add = [&menu, window = SafePointer(this)](const char* text, void (*action)(StandaloneWindow&))
    {
        menu.addItem(text,
                     [window, action]
                     {
                         if (window != nullptr)
                             action(*window.getComponent());
                     });
    };

    add("Audio/MIDI Settings...", [](StandaloneWindow& window) { window.holder->showAudioSettingsDialog(); });
    menu.addSeparator();
    add("Save current state...", [](StandaloneWindow& window) { window.askUserToSaveState(); });
    add("Load a saved state...", [](StandaloneWindow& window) { window.askUserToLoadState(); });
    menu.addSeparator();
    add("Reset to default state", [](StandaloneWindow& window) { window.resetToDefaultState(); });

    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(optionsButton));
}

/** The holder's own version replaces the file even when a full disk has cut the new one short, and says nothing. */
void StandaloneWindow::askUserToSaveState()
{
    using Browser = juce::FileBrowserComponent;

    stateChooser.chooseFile({ .title = "Save current state",
                              .initialLocation = StateFiles::proposedFile(settings),
                              .flags = Browser::saveMode | Browser::canSelectFiles | Browser::warnAboutOverwriting },
                            [this](const juce::File& file) { saveState(file); });
}

void StandaloneWindow::saveState(const juce::File& file)
{
    // Stored before the write, so the next dialog proposes this file even when saving fails.
    settings.setValue(StateFiles::lastStateFileKey, file.getFullPathName());

    juce::MemoryBlock state;
    holder->processor->getStateInformation(state);

    if (const auto result = Platform::replaceFileWithData(file, state.getData(), state.getSize()); result.failed())
        juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, "Failed to save",
                                               result.getErrorMessage(), "Ok");
}

/** The holder's own version reads the chosen file whole, however large. */
void StandaloneWindow::askUserToLoadState()
{
    using Browser = juce::FileBrowserComponent;

    stateChooser.chooseFile({ .title = "Load a saved state",
                              .initialLocation = StateFiles::proposedFile(settings),
                              .flags = Browser::openMode | Browser::canSelectFiles },
                            [this](const juce::File& file) { loadState(file); });
}

void StandaloneWindow::loadState(const juce::File& file)
{
    settings.setValue(StateFiles::lastStateFileKey, file.getFullPathName());

    // False means only that the file could not be opened or mapped; a state that the processor
    // refuses brings no message from here.
    if (!StateFiles::loadState(file, *holder->processor))
        juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, "Error whilst loading",
                                               "Couldn't read from the specified file!", "Ok");
}

void StandaloneWindow::resetToDefaultState()
{
    // The keeper goes first: it refers to the processor about to be deleted, and writes the old
    // state a last time. The editor goes next, for the same reference.
    session.reset();
    clearContentComponent();
    holder->deletePlugin();
    holder->createPlugin();
    createContent();
    holder->startPlaying();

    // The session is the new state from now on.
    session = std::make_unique<SessionKeeper>(*holder->processor, sessionFile);
    // Not restoreAndStart(), which would bring back the old state that the previous keeper left in
    // the file. The keeper's later rounds write the new one over it.
    session->start();
}

void StandaloneWindow::EditorSizeConstrainer::checkBounds(juce::Rectangle<int>& bounds,
                                                          const juce::Rectangle<int>& previous,
                                                          const juce::Rectangle<int>& limits, bool top, bool left,
                                                          bool bottom, bool right)
{
    auto* content = window.getContent();
    auto* editorRules = content != nullptr ? content->getEditor().getConstrainer() : nullptr;

    // Without content, or rules of the editor's own, the bounds asked for stand unchanged.
    if (editorRules == nullptr)
        return;

    // All that surrounds the editor, the banner included. With 4 at the sides and bottom and 30 +
    // 30 on top, a window of 808 by 664 leaves the editor 800 by 600.
    auto frame = window.getContentComponentBorder();
    frame.setTop(frame.getTop() + content->getBannerHeight());

    auto editorBounds = frame.subtractedFrom(bounds);
    editorRules->checkBounds(editorBounds, frame.subtractedFrom(previous), limits, top, left, bottom, right);

    // Only the size is the editor's to decide; the edge opposite the dragged one stays where it is.
    const auto allowed = frame.addedTo(editorBounds);
    // If the editor insists on a width of 900 there, the window becomes 908 wide. Dragged by its
    // left edge with the right one at 1000, it moves to x 92; dragged by the right edge, it keeps
    // its x.
    bounds = allowed.withPosition(left ? previous.getRight() - allowed.getWidth() : bounds.getX(),
                                  top ? previous.getBottom() - allowed.getHeight() : bounds.getY());
}
} // namespace Orvanta::Standalone
