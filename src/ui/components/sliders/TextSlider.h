#pragma once

#include "core/parameters/IAttachment.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/controls/SliderAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Orvanta::UI::Components
{
/** A parameter's value as centred text on a small frame, changed by a vertical drag and reset by a double-click. It
    keeps no value of its own. Message thread only. */
class TextSlider final : public juce::Slider
{
public:
    /** Without an id the slider is bound to nothing. */
    TextSlider(ParameterManager& manager, const juce::String& paramId);
    explicit TextSlider(std::shared_ptr<Core::Parameters::IAttachment> attachment);
    ~TextSlider() override;

    /** In the place of the reset to the default. */
    std::function<void()> onDoubleClick;

    /** The framed picture, or else a thin pill outline. */
    void setDrawsBackgroundImage(bool drawsImage);

    juce::String getValueText() const;

    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

private:
    void bind(std::shared_ptr<Core::Parameters::IAttachment> source);

    std::shared_ptr<Core::Parameters::IAttachment> attachment;
    std::shared_ptr<Core::Parameters::SliderAttachment> sliderAttachment;
    bool drawsBackgroundImage = true;
    juce::Image backgroundImage;
};
} // namespace Orvanta::UI::Components
