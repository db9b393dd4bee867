#pragma once

#include "state/browse/Browse.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** Shows the scale chosen on the Browse page and takes the user there when clicked. It looks like a search field but
    opens no menu: scales are chosen in the Browse page's lists. Message thread only. */
class CurrentScaleCombo final : public juce::Component,
                                private State::Browse::Listener,
                                public juce::SettableTooltipClient
{
public:
    explicit CurrentScaleCombo(Plugin::PluginAudioProcessor& processor);
    ~CurrentScaleCombo() override;

    /** Whether the magnifier shows at the right. */
    void setShowArrow(bool show);

    const juce::Label& getNameLabel() const { return nameLabel; }

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;

private:
    void selectedScaleChanged(const State::Browse::ScalePtr& scale) override;

    Plugin::PluginAudioProcessor& processor;
    juce::ImageComponent background;
    juce::Label nameLabel;
    bool showArrow = true;
    std::array<juce::Image, 2> icons;
};
} // namespace Orvanta::UI::Components
