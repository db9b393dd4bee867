#pragma once

#include "ui/components/buttons/IconButtons.h"

#include <array>
#include <functional>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Layout
{
/** The content of the About pop-up: on the Help tab the buttons that check for updates, start the tutorial and open
    the help pages, on the Legal tab the trademark notices with their logos. A button whose address the preferences do
    not set is disabled. Message thread only. */
class AboutComponent final : public juce::Component
{
public:
    enum Tab
    {
        help = 2,
        legal = 3
    };

    enum HelpButtonIndex
    {
        checkForUpdates,
        startTutorial,
        videoTutorials,
        openUserGuide,
        communityForum,
        supportChat,
        myAccount,
        numHelpButtons
    };

    /** What the buttons reach beyond this component, given by whoever makes it. */
    struct Actions
    {
        /** Starts an update check that calls back when it is over; false when there is nobody to ask. */
        std::function<bool(std::function<void()> onDone)> checkForUpdate;
        std::function<void()> startTutorial;
        std::function<void(const juce::URL&)> openAddress = [](const juce::URL& url) { url.launchInDefaultBrowser(); };
        std::function<void(const juce::File&)> openDocument = [](const juce::File& file) { file.startAsProcess(); };
    };

    explicit AboutComponent(Plugin::PluginAudioProcessor& processor);

    void setActions(Actions newActions);

    /** Enables the buttons whose targets are set now; the preferences may have changed since the last showing. */
    void updateEnablement();

    void setTab(int newTab) { tab = newTab; }
    int getTab() const { return tab; }

    /** Shows the children of the current tab only. */
    void showTab();

    Components::HelpButton& getHelpButton(HelpButtonIndex index) { return *helpButtons[static_cast<size_t>(index)]; }
    juce::TextEditor& getLegalText() { return legalText; }

    void resized() override;

private:
    void setUpLegal();
    void checkForUpdate();
    void openSetting(const juce::Identifier& addressKey) const;
    void openGuide() const;
    juce::String addressOf(const juce::Identifier& key) const;
    juce::File userGuide() const;

    Plugin::PluginAudioProcessor& processor;
    int tab = help;
    Actions actions;
    std::array<std::unique_ptr<Components::HelpButton>, numHelpButtons> helpButtons;
    juce::TextEditor legalText;
    juce::ImageComponent vstLogo;
    juce::ImageComponent asioLogo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AboutComponent)
};
} // namespace Orvanta::UI::Layout
