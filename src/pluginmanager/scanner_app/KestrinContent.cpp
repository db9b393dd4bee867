#include "pluginmanager/scanner_app/KestrinContent.h"

#include "platform/Files.h"
#include "platform/PluginLocations.h"
#include "pluginmanager/scanner_app/PanelStyle.h"

namespace
{
using pluginmanager::Kestrin;

constexpr int countdownSeconds = 5;
constexpr auto scanFailedMessage = "Error occurred while scanning your plug-ins! (Error 1)";
constexpr auto listNotWrittenMessage = "Error occurred while scanning your plug-ins! (Error 2)";
constexpr auto anotherScanMessage = "Another scan of your plug-ins is running. Try again later.";
} // namespace

KestrinApp::Window::Content::Content(std::function<void()> quitProgram) : onQuit(std::move(quitProgram))
{
    for (const auto format : { Kestrin::vst, Kestrin::vst3 })
        selectionPanel.addFormat(Kestrin::formatNames[format]);

    keepUnreadableListsAside();
    selectionPanel.setCustomPaths(scanner.customSearchPaths);

    selectionPanel.onScan = [this](const juce::StringArray& formatNames)
    {
        addFormats(formatNames);
        startScan();
    };

    selectionPanel.onRemovePath = [this](int row)
    {
        scanner.customSearchPaths.remove(row);
        publishCustomFolders();
    };

    selectionPanel.onAddPath = [this] { chooseFolder(); };
    selectionPanel.onSkip = scanningPanel.onSkip = messagePanel.onClose = [this] { quit(); };

    addAndMakeVisible(selectionPanel);
    addChildComponent(scanningPanel);
    addChildComponent(messagePanel);
    setSize(Dialogs::Style::windowWidth, Dialogs::Style::windowHeight);

    scanner.addListener(this);
}

KestrinApp::Window::Content::~Content()
{
    scanner.removeListener(this);
}

void KestrinApp::Window::Content::resized()
{
    selectionPanel.setBounds(getLocalBounds());
    scanningPanel.setBounds(getLocalBounds());
    messagePanel.setBounds(getLocalBounds().withSizeKeepingCentre(getWidth() * 3 / 4, getHeight() * 3 / 4));
}

void KestrinApp::Window::Content::chooseFolder()
{
    using Browser = juce::FileBrowserComponent;

    folderChooser.chooseFile({ .title = "Select Plug-in Folder to Scan",
                               .flags = Browser::openMode | Browser::canSelectDirectories,
                               .treatPackagesAsFolders = true,
                               .parent = this },
                             [this](const juce::File& folder)
                             {
                                 if (!folder.isDirectory())
                                     return;

                                 scanner.customSearchPaths.addIfNotAlreadyThere(folder);
                                 publishCustomFolders();
                             });
}

void KestrinApp::Window::Content::publishCustomFolders()
{
    scanner.listeners.call([this](auto& listener) { listener.customSearchPathsChanged(scanner.customSearchPaths); });
    Kestrin::saveCustomSearchPaths(scanner.customSearchPaths);
}

/** The lists of the user's that could not be read are moved aside at once, so that the user is told of each only once,
    and the scan and the next save of the folders cannot write over them. */
void KestrinApp::Window::Content::keepUnreadableListsAside()
{
    using namespace pluginmanager::PluginFiles;

    const struct
    {
        juce::File file;
        std::optional<juce::String> why;
        const char* title;
    } lists[] { { customFolders(), whyCustomFoldersUnreadable(), keptAsideTitle },
                { ignoreList(), whyIgnoreListUnreadable(), ignoreListKeptAsideTitle } };

    for (const auto& [file, why, title] : lists)
    {
        const auto keptAs = why.has_value() ? Orvanta::Platform::keepUnreadableAside(file) : std::nullopt;

        if (!keptAs.has_value())
            continue;

        juce::MessageManager::callAsync(
            [content = SafePointer(this), title, notice = Orvanta::Platform::describeKeptAside(file, *why, *keptAs)]
            {
                if (content != nullptr)
                    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, title, notice, "OK",
                                                           content.getComponent());
            });
    }
}

void KestrinApp::Window::Content::customSearchPathsChanged(const juce::FileSearchPath& folders)
{
    selectionPanel.setCustomPaths(folders);
}

void KestrinApp::Window::Content::addFormats(const juce::StringArray& names)
{
    if (names.contains(Kestrin::formatNames[Kestrin::vst]))
        formatManager.addFormat(new juce::VSTPluginFormat());

    if (names.contains(Kestrin::formatNames[Kestrin::vst3]))
        formatManager.addFormat(new juce::VST3PluginFormat());
}

void KestrinApp::Window::Content::startScan()
{
    selectionPanel.setVisible(false);
    scanningPanel.setVisible(true);

    scanner.searchPaths[Kestrin::vst] = Orvanta::Platform::defaultVstFolders();
    scanner.searchPaths[Kestrin::vst3] = Orvanta::Platform::defaultVst3Folders();

    pluginmanager::PluginList knownPlugins;
    Kestrin::readCache(knownPlugins);

    if (!scanner.scan(knownPlugins, Kestrin::IgnoreFile::clear))
        showMessage(scanFailedMessage, Closing::byUser);
}

void KestrinApp::Window::Content::scanProgress(const juce::String& formatName, float progress,
                                               const juce::String& nextFile)
{
    scanningPanel.formatName = formatName;
    scanningPanel.progress = progress;
    scanningPanel.fileName = nextFile.fromLastOccurrenceOf(juce::File::getSeparatorString(), false, false);
    scanningPanel.repaint();
}

void KestrinApp::Window::Content::scanFinished(const pluginmanager::PluginList& found, bool ok)
{
    if (!ok && scanner.wasHeldUpByAnotherScan())
        return showMessage(anotherScanMessage, Closing::byUser);

    if (!ok && formatManager.getNumFormats() == 0)
        return showMessage("No plug-in formats have been selected.", Closing::afterCountdown);

    if (!ok)
        return showMessage(scanFailedMessage, Closing::byUser);

    scanningPanel.progress = 1.0f;

    if (found.isEmpty())
        return showMessage("No plug-ins have been found.", Closing::afterCountdown);

    if (Kestrin::writeCache(found))
        showMessage(juce::String(found.size()) + " plug-ins have been found.", Closing::afterCountdown);
    else
        showMessage(listNotWrittenMessage, Closing::byUser);

    Kestrin::saveCustomSearchPaths(scanner.customSearchPaths);
}

void KestrinApp::Window::Content::showMessage(const juce::String& message, Closing closing)
{
    constexpr float fadedAlpha = 0.7f;
    scanningPanel.setAlpha(fadedAlpha);
    scanningPanel.setEnabled(false);

    messagePanel.message = message;
    messagePanel.getButton().setButtonText("OK");
    messagePanel.setVisible(true);
    messagePanel.repaint();

    if (messagePanel.isShowing())
        messagePanel.grabKeyboardFocus();

    if (closing == Closing::afterCountdown)
    {
        countdown = countdownSeconds;
        showCountdown();
        startTimerHz(1);
    }
}

void KestrinApp::Window::Content::showCountdown()
{
    messagePanel.getButton().setButtonText("OK (" + juce::String(countdown) + ")");
}

void KestrinApp::Window::Content::timerCallback()
{
    --countdown;
    showCountdown();

    if (countdown <= 0)
        quit();
}

void KestrinApp::Window::Content::quit()
{
    stopTimer();
    onQuit();
}
