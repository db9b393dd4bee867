#pragma once

#include "plugin/RestorableEditor.h"
#include "ui/components/CornerResizer.h"
#include "ui/layout/main/MinAspectRatioConstrainer.h"
#include "ui/layout/main/PopUpManager.h"
#include "ui/layout/main/UpdateService.h"
#include "ui/style/OrvantaLnf.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Orvanta::UI::Layout
{
class MainEditorComponent;
}

namespace Orvanta::Plugin
{
class PluginAudioProcessor;

/** The window of one instance. It draws the main layout at a fixed logical height and scales it to the window,
    remembers scale and width with the instance's state, keeps its size within the display, checks for updates once per
    process and turns Ctrl+Z and Ctrl+Shift+Z into undo and redo. Message thread only. */
class PluginEditor final : public juce::AudioProcessorEditor,
                           public RestorableEditor,
                           public UI::Components::PopUpOpener,
                           private juce::KeyListener
{
public:
    static constexpr int logicalHeight = 855;
    static constexpr int minimumLogicalWidth = 1292;
    static constexpr int maximumLogicalWidth = 10336;
    static constexpr double minimumScale = 0.25;
    static constexpr double maximumScale = 2.0;
    static constexpr int minimumWidth = 600;
    static constexpr int minimumHeight = 397;
    static constexpr int maximumHeight = 1710;
    static constexpr double minimumAspectRatio = 1.5111111;
    static constexpr double defaultShareOfDisplay = 0.8;
    static constexpr int cornerSize = 12;

    explicit PluginEditor(PluginAudioProcessor& owner);
    ~PluginEditor() override;

    UI::Layout::PopUpManager& getPopUpManager() { return popUpManager; }

    void showPopUp(int type, std::optional<UI::Components::PopUpComponent::Options> options) override
    {
        popUpManager.showPopUp(type, std::move(options));
    }
    UI::Layout::MainEditorComponent& getMainEditor() { return *mainEditor; }

    /** Asks the update service for a newer release and offers it in an alert. `onDone` may be empty; it is called once
        the answer has been dealt with, unless the editor has gone by then. */
    void checkForUpdate(std::function<void()> onDone);

    /** Replaces the service that checkForUpdate asks, which otherwise is the one the preferences name. */
    void setUpdateService(std::unique_ptr<UI::Layout::UpdateService> service);

    /** The scale that fits a display's user area, as an editor without a stored size opens. */
    static double defaultScaleFor(juce::Rectangle<int> userArea);

    void unloadBeforeStateChange() override;
    void reloadAfterStateChange() override;
    void showOnboarding(bool show) override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void parentHierarchyChanged() override;
    void parentSizeChanged() override;

private:
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;
    using juce::AudioProcessorEditor::keyPressed;

    double readScale();
    int readLogicalWidth();
    void fitToDisplay();
    void showKeptOnceShowing();
    void storeScaleAndWidth(double scale, int logicalWidth);
    void answerUpdateCheck(UI::Layout::UpdateService::Status status, const UI::Layout::UpdateService::Release& release,
                           std::function<void()> onDone);

    PluginAudioProcessor& processor;
    UI::Layout::PopUpManager popUpManager;
    UI::Components::MinAspectRatioConstrainer constrainer;
    UI::Components::CornerResizer cornerResizer { this, &constrainer };
    juce::Rectangle<int> lastUserArea;
    UI::Style::OrvantaLnf lookAndFeel { this };
    std::unique_ptr<UI::Layout::MainEditorComponent> mainEditor;
    std::unique_ptr<UI::Layout::UpdateService> updateService;
    std::unique_ptr<UI::Layout::UpdateService::Query> updateCheck;

    /** Tells the editor whenever it comes on screen or leaves it: put in a window, or its window shown or hidden,
        which the editor itself hears of only when it is its own visibility that changes. */
    class ShowingWatcher final : public juce::ComponentMovementWatcher
    {
    public:
        explicit ShowingWatcher(PluginEditor& watched) : juce::ComponentMovementWatcher(&watched), editor(watched) {}

        void componentMovedOrResized(bool, bool) override {}
        void componentPeerChanged() override { editor.showKeptOnceShowing(); }
        void componentVisibilityChanged() override { editor.showKeptOnceShowing(); }

        using juce::ComponentMovementWatcher::componentMovedOrResized;
        using juce::ComponentMovementWatcher::componentVisibilityChanged;

    private:
        PluginEditor& editor;
    };

    ShowingWatcher showingWatcher { *this };

    JUCE_DECLARE_WEAK_REFERENCEABLE(PluginEditor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginEditor)
};
} // namespace Orvanta::Plugin
