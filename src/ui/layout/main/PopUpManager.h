#pragma once

#include "ui/components/popups/PopUpComponent.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Layout
{
/** Owns the editor's pop-up panels and shows at most one of them at a time. Each panel is made the first time it is
    shown and then lives as long as the manager, across state restores. Message thread only. */
class PopUpManager final
{
public:
    using PopUpComponent = Components::PopUpComponent;
    using Options = PopUpComponent::Options;

    enum PopUpType
    {
        Community,
        Export,
        Motion,
        MainPresets,
        Plugins,
        PianoSettings,
        GuitarSettings,
        Settings,
        Colours,
        GuitarChords,
        About
    };

    static constexpr int numPopUpTypes = About + 1;

    enum class OptionsUse
    {
        none,
        required,
        optional
    };

    /** How one kind of panel is made and readied. */
    struct Panel
    {
        std::function<std::unique_ptr<PopUpComponent>(Plugin::PluginAudioProcessor&)> make;
        OptionsUse options = OptionsUse::none;
        /** Called before the panel shows, with the caller's options when it was given any. */
        std::function<void(Plugin::PluginAudioProcessor&, PopUpComponent&, const Options*)> prepare;
        /** Chooses a tab of the panel; only the About panel has one. */
        std::function<void(PopUpComponent&, int tab)> selectTab;
    };

    /** One row per type; an empty row is a panel that this build does not have. */
    using PanelTable = std::array<Panel, numPopUpTypes>;

    /** The panels of the editor. */
    static PanelTable standardPanels();

    PopUpManager(Plugin::PluginAudioProcessor& processor, PanelTable panels = standardPanels());

    /** The manager of the processor's open editor; null while no editor is open. */
    static PopUpManager* of(Plugin::PluginAudioProcessor& processor);

    ~PopUpManager();

    /** The component that the panels are children of, which covers the editor. Until it is set, nothing shows. */
    void setHost(juce::Component* newHost);

    /** Hides the visible panel, then shows the one of this type, if it gets what it needs. The options are consumed.
        The type is an int because callers may hold it as a stored value. */
    void showPopUp(int type, std::optional<Options> options = {});
    void showAbout(int tab);
    void hideAll();

    /** The panels made so far, in the order of their types. */
    juce::Array<PopUpComponent*> getPopUps() const;

    /** The panel of this type, made now if need be, and left as it is; null when this build has none. */
    PopUpComponent* getPopUp(int type);

    /** The visible panel, if any. */
    PopUpComponent* getVisiblePopUp() const;

    /** Around a state restore: the panels drop their model handles, and find the new model again. */
    void unloadAll();
    void loadAll();

    /** Every panel, including those made later, takes these bounds in its host. */
    void setPopUpBounds(juce::Rectangle<int> bounds);

    /** Puts the panels above the host's other children. */
    void bringPopUpsToFront();

private:
    PopUpComponent* getOrMake(int type);
    void present(PopUpComponent& panel);

    Plugin::PluginAudioProcessor& processor;
    const PanelTable panelTable;
    std::array<std::unique_ptr<PopUpComponent>, numPopUpTypes> panels;
    juce::Component::SafePointer<juce::Component> host;
    juce::Rectangle<int> popUpBounds;

    JUCE_DECLARE_NON_COPYABLE(PopUpManager)
};
} // namespace Orvanta::UI::Layout
