#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "ui/components/combos/PopUpComboBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** Shows and chooses where detection listens, "Detect MIDI" or "Detect Audio": a click anywhere on it reaches an
    invisible drop-down of the parameter's choices. Message thread only; the parameter may report from any thread. */
class RecModeCombo final : public juce::Component,
                           public juce::SettableTooltipClient,
                           private ParameterManager::Listener,
                           private Orvanta::Core::PolledAsyncUpdater
{
public:
    explicit RecModeCombo(Plugin::PluginAudioProcessor& processor);
    ~RecModeCombo() override;

    const juce::Label& getLabel() const { return label; }
    PopUpComboBox& getComboBox() { return comboBox; }
    bool isHovered() const { return hovered; }

    /** Reads the parameter again now, as the scheduled update would. */
    void update() { handleAsyncUpdate(); }

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;

private:
    void parameterChanged(const juce::String&, float) override { triggerAsyncUpdate(); }
    void handleAsyncUpdate() override;

    Plugin::PluginAudioProcessor& processor;
    juce::ImageComponent background;
    PopUpComboBox comboBox;
    juce::Label label;
    juce::Rectangle<int> labelBounds;
    juce::Image normalIcon;
    juce::Image highlightedIcon;
    bool hovered = false;
};
} // namespace Orvanta::UI::Components
