/*
 * Sets only the panel's size and title; everything else is left to PopUpComponent.
 */
#include "ui/layout/popups/about/CommunityPopUpComponent.h"

namespace Orvanta::UI::Layout
{
CommunityPopUpComponent::CommunityPopUpComponent(Plugin::PluginAudioProcessor& processor) : PopUpComponent(processor)
{
    setPanelSize(800, 538);
    setTitle("Community");
}
} // namespace Orvanta::UI::Layout
