#pragma once

#include "core/parameters/IAttachment.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/controls/SliderAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** The grid size as text, picked from a menu of the steps 0, -1, -2 ... down to the parameter's lowest; it does not
    drag. Message thread only. */
class GridSlider final : public juce::Slider
{
public:
    GridSlider(Plugin::PluginAudioProcessor& processor, ParameterManager& manager, const juce::String& paramId);
    ~GridSlider() override;

    juce::String getValueText() const;

    /** An item for each step, named by the parameter's own text; empty when the slider is bound to nothing. */
    juce::PopupMenu createMenu();

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

private:
    Plugin::PluginAudioProcessor& processor;
    std::shared_ptr<Core::Parameters::IAttachment> attachment;
    std::shared_ptr<Core::Parameters::SliderAttachment> sliderAttachment;
};
} // namespace Orvanta::UI::Components
