#pragma once

#include "core/parameters/ParamData.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/controls/ComboBoxAttachment.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "ui/components/buttons/IconButtons.h"
#include "ui/components/controls/TextPillButton.h"
#include "ui/components/lists/PopUpMenuComponent.h"
#include "ui/components/popups/PopUpComponent.h"
#include "ui/components/scrolling/ViewportWithScrollbar.h"

#include <map>

namespace Orvanta::UI::Layout
{
/** "Settings": the playback parameters on one page and the preferences on another, each row a control bound to its
    parameter, with the buttons that keep the editor's size, start the plug-in scanner and keep or drop the default
    state. "Save As Defaults" writes the values into the preferences, which new instances start from. The page shown is
    the parameter "selected_settings_tab". Message thread only, except for the parameter callback. */
class SettingsPopUpComponent final : public Components::PopUpComponent,
                                     private ParameterManager::Listener,
                                     private Orvanta::Core::PolledAsyncUpdater
{
public:
    static constexpr int rowHeight = 44;
    static constexpr int menuWidth = 256;
    static constexpr int controlWidth = 128;
    static constexpr auto scannerTooltip = "Scan your computer for plugins to use with Orvanta 3";

    /** A 1-pixel line in black at 15 %. */
    class Separator final : public juce::Component
    {
    public:
        Separator() { setInterceptsMouseClicks(false, false); }
        void paint(juce::Graphics& g) override;
    };

    /** One page: rows of a control, its label and a separator below. */
    class MenuComponent final : public juce::Component
    {
    public:
        struct Row
        {
            std::unique_ptr<juce::Component> control;
            std::unique_ptr<juce::Label> label;
            std::unique_ptr<Separator> separator;
        };

        void addRow(std::unique_ptr<juce::Component> control, const juce::String& labelText);
        void resized() override;

        const std::vector<Row>& getRows() const { return rows; }

        /** The control of the row with this label; null when there is none. */
        juce::Component* findControl(const juce::String& labelText) const;

    private:
        std::vector<Row> rows;
    };

    explicit SettingsPopUpComponent(Plugin::PluginAudioProcessor& processor);
    ~SettingsPopUpComponent() override;

    void resized() override;

    /** Starts the plug-in scanner program, or beeps when it is not installed. False when it did not start. */
    bool startScanner();
    void saveAsDefaults();
    void saveEditorSize();

    MenuComponent& getPage(int index) { return *pages[static_cast<size_t>(index)]; }
    bool isPageShown(int index) const { return viewports[static_cast<size_t>(index)]->isVisible(); }
    Components::PopUpMenuComponent& getMenu() { return menu; }
    juce::Button& getSaveAsDefaultsButton() { return saveAsDefaultsButton; }
    juce::Button* getUseFactoryButton() const { return useFactoryButton; }

    /** The program the "Rescan" button starts; for tests. */
    std::function<juce::File()> findScanner;

private:
    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override { showSelectedPage(); }
    void showSelectedPage();

    void addParameterRows(MenuComponent& page, const std::vector<Core::Parameters::ParamData>& parameters);
    void addButton(MenuComponent& page, const juce::String& label, const juce::String& text,
                   std::function<void()> action, const juce::String& tooltip = {});
    void updateUseFactoryButton();
    juce::String tooltipFor(const juce::String& id) const;

    Plugin::PluginAudioProcessor& processor;
    const juce::StringArray pageNames { "Playback", "Preferences" };
    Components::PopUpMenuComponent menu;
    std::array<std::unique_ptr<MenuComponent>, 2> pages;
    std::array<std::unique_ptr<Components::ViewportWithScrollbar>, 2> viewports;
    Separator columnSeparator;
    Components::HelpButton saveAsDefaultsButton { "Save As Defaults" };
    std::vector<std::unique_ptr<Core::Parameters::ComboBoxAttachment>> comboAttachments;
    juce::Button* useFactoryButton = nullptr;
    std::map<juce::String, juce::String> tooltips;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SettingsPopUpComponent)
};
} // namespace Orvanta::UI::Layout
