#pragma once

#include "core/parameters/IAttachment.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/controls/SliderAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** A parameter's value as bare centred text, changed by a vertical drag or, in menu mode, picked from a menu of its
    choices. Message thread only. */
class SmallTextSlider final : public juce::Slider
{
public:
    SmallTextSlider(Plugin::PluginAudioProcessor& processor, ParameterManager& manager, const juce::String& paramId);
    SmallTextSlider(Plugin::PluginAudioProcessor& processor, std::shared_ptr<Core::Parameters::IAttachment> attachment);
    ~SmallTextSlider() override;

    /** Nothing happens on a double-click unless this is set. */
    std::function<void()> onDoubleClick;

    /** In menu mode a press opens the menu of the choices, and a drag does nothing. */
    void setShowsMenu(bool shouldShowMenu) { showsMenu = shouldShowMenu; }

    juce::String getValueText() const;

    /** What a press shows in menu mode: an item for each choice, none for a value of another kind. */
    juce::PopupMenu createMenu();

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

private:
    Plugin::PluginAudioProcessor& processor;
    std::shared_ptr<Core::Parameters::IAttachment> attachment;
    std::shared_ptr<Core::Parameters::SliderAttachment> sliderAttachment;
    bool showsMenu = false;
};
} // namespace Orvanta::UI::Components
