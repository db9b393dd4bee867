#pragma once

#include "state/bind/Zone.h"
#include "ui/components/controls/LinkToggle.h"
#include "ui/components/headers/ExtensibleHeader.h"
#include "ui/components/headers/PlayToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** The strip at the top of a track section: its background, icon and title, a play toggle that auditions the track,
    a small caption and the section's bind toggle. Sections derive from it, call its resized first and then place
    their own controls; they point the play toggle at their track. Message thread only. */
class HeaderComponent : public juce::Component
{
public:
    HeaderComponent(Plugin::PluginAudioProcessor& processor, Bind::Zone zone);

    void setTitle(const juce::String& text);
    void setImage(const juce::Image& image);

    /** One of the eight backgrounds of ExtensibleHeader::setStyle; any other number leaves the background as it is. */
    void setHeaderStyle(int style);

    void resized() override;

protected:
    juce::Label caption;
    PlayToggle playToggle;
    ExtensibleHeader background;
    LinkToggle linkToggle;
    juce::ImageComponent icon;
    juce::Label title;
};
} // namespace Orvanta::UI::Components
