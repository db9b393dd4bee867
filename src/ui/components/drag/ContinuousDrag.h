#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Components
{

/** Lets a slider change its distance for the full range in the middle of a drag, such as when a modifier key is
    pressed, without a jump and without ending the drag: ending and restarting it would split one drag into two undo
    steps. juce measures a drag from the press, so the pointer handed to it is moved to where it gives the value that
    the new distance gives from the point of the change. For sliders in juce's absolute drag mode. */
class ContinuousDrag
{
public:
    /** direction is 1 where the value grows with the coordinate (horizontal drags), -1 where it grows against it
        (vertical drags, upwards). */
    explicit ContinuousDrag(float valueDirection) : direction(valueDirection) {}

    void begin(juce::Slider& slider, float pointer, int pixelsForFullRange)
    {
        pointerAtPress = anchorPointer = pointer;
        proportionAtPress = anchorProportion = proportionOf(slider);
        setDistance(slider, pixelsForFullRange);
    }

    /** From here on the drag moves by the new distance, starting at the slider's present value. */
    void changeDistance(juce::Slider& slider, float pointer, int pixelsForFullRange)
    {
        anchorPointer = pointer;
        anchorProportion = proportionOf(slider);
        setDistance(slider, pixelsForFullRange);
    }

    /** The pointer coordinate to give juce's drag for this real one. */
    float pointerForSlider(float pointer) const
    {
        const auto wanted = anchorProportion + direction * (pointer - anchorPointer) / pixels;
        return pointerAtPress + direction * (wanted - proportionAtPress) * pixels;
    }

private:
    static float proportionOf(juce::Slider& slider)
    {
        return static_cast<float>(slider.valueToProportionOfLength(slider.getValue()));
    }

    void setDistance(juce::Slider& slider, int pixelsForFullRange)
    {
        pixels = static_cast<float>(std::max(1, pixelsForFullRange));
        slider.setMouseDragSensitivity(std::max(1, pixelsForFullRange));
    }

    const float direction;
    float pointerAtPress = 0.0f, anchorPointer = 0.0f;
    float proportionAtPress = 0.0f, anchorProportion = 0.0f;
    float pixels = 1.0f;
};

} // namespace Orvanta::UI::Components
