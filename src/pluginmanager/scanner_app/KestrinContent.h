#pragma once

#include "platform/FileChooser.h"
#include "pluginmanager/Kestrin.h"
#include "pluginmanager/scanner_app/KestrinApp.h"
#include "pluginmanager/scanner_app/ScanningDialog.h"
#include "pluginmanager/scanner_app/SelectionDialog.h"
#include "pluginmanager/scanner_app/TextDialog.h"

/** Leads through the scanner's three panels, from the choice of formats and folders over the progress to the result,
    and writes the list of plug-ins. There is no way back: every path ends in quitting. Message thread only. */
class KestrinApp::Window::Content final : public juce::Component,
                                          public juce::Timer,
                                          private pluginmanager::Kestrin::Listener
{
public:
    /** The titles of the notices of a list of extra folders, and of a list of bad plug-ins, that could not be read. */
    static constexpr auto keptAsideTitle = "Extra Folders Kept Aside";
    static constexpr auto ignoreListKeptAsideTitle = "List of Bad Plug-ins Kept Aside";

    explicit Content(std::function<void()> quitProgram);
    ~Content() override;

    void resized() override;

    /** One second of the countdown. */
    void timerCallback() override;

private:
    enum class Closing
    {
        afterCountdown,
        byUser
    };

    void scanProgress(const juce::String& formatName, float progress, const juce::String& nextFile) override;
    void scanFinished(const pluginmanager::PluginList& found, bool ok) override;
    void customSearchPathsChanged(const juce::FileSearchPath& folders) override;

    void chooseFolder();
    void publishCustomFolders();
    void keepUnreadableListsAside();

    void addFormats(const juce::StringArray& names);
    void startScan();

    void showMessage(const juce::String& message, Closing closing);
    void showCountdown();
    void quit();

    std::function<void()> onQuit;

    const juce::Font font { 16.0f };
    Dialogs::SelectionDialog selectionPanel { font };
    Dialogs::ScanningDialog scanningPanel { font };
    Dialogs::TextDialog messagePanel { font };

    // The scanner comes second, so that its thread has stopped before the formats go.
    juce::AudioPluginFormatManager formatManager;
    pluginmanager::Kestrin scanner { formatManager, pluginmanager::Kestrin::SearchType::all };

    Orvanta::Platform::FileChooser folderChooser;
    int countdown = 0;
};
