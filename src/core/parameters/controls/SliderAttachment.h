#pragma once

#include "core/parameters/controls/ControlAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Core::Parameters
{

/** Binds a slider to a value, and gives it the value's range, texts and default. Message thread only. */
class SliderAttachment final : public ControlAttachment, private juce::Slider::Listener
{
public:
    SliderAttachment(ParameterManager& manager, const juce::String& parameterId, juce::Slider& control);
    SliderAttachment(std::shared_ptr<IAttachment> source, juce::Slider& control);
    ~SliderAttachment() override;

private:
    void onAttachmentParameterChanged(IAttachment&, float value, bool) override;
    void sliderValueChanged(juce::Slider*) override;
    void sliderDragStarted(juce::Slider*) override;
    void sliderDragEnded(juce::Slider*) override;

    juce::Slider& slider;
    bool dragging = false;
};

} // namespace Orvanta::Core::Parameters
