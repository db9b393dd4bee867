#pragma once

#include "ui/components/lists/PopUpMenuComponent.h"
#include "ui/components/popups/PopUpComponent.h"
#include "ui/components/scrolling/ViewportWithScrollbar.h"
#include "ui/layout/popups/about/AboutComponent.h"

namespace Orvanta::UI::Layout
{
/** The "About" pop-up: the program's version, and the Help and Legal tabs of an AboutComponent. It keeps its tab
    between showings. Message thread only. */
class AboutPopUpComponent final : public Components::PopUpComponent
{
public:
    explicit AboutPopUpComponent(Plugin::PluginAudioProcessor& processor);

    /** AboutComponent::help or AboutComponent::legal. */
    void selectTab(int tab);

    AboutComponent& getAboutComponent() { return aboutComponent; }
    Components::PopUpMenuComponent& getTabMenu() { return tabMenu; }
    Components::ViewportWithScrollbar& getContentViewport() { return contentViewport; }
    juce::Label& getVersionLabel() { return versionLabel; }

    void visibilityChanged() override;
    void resized() override;

private:
    Components::ViewportWithScrollbar tabColumn { true, false };
    Components::PopUpMenuComponent tabMenu;
    Components::ViewportWithScrollbar contentViewport { true, false };
    AboutComponent aboutComponent;
    juce::Label versionLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AboutPopUpComponent)
};
} // namespace Orvanta::UI::Layout
