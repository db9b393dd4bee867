#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Utility
{
/** Lets a cell on a timeline keep its exact fractional rectangle. The component sits on whole pixels one pixel larger
    on every side, and remembers where the requested rectangle lies inside it, so that it can paint and report that
    rectangle. Derive from it virtually beside other component mix-ins. Message thread only. */
class FloatBoundsComponent : public virtual juce::Component
{
public:
    void setFloatBounds(juce::Rectangle<float> area);

    /** The requested rectangle in the component's own coordinates. */
    juce::Rectangle<float> getFloatBounds() const;

    /** The requested rectangle in the parent's coordinates. */
    juce::Rectangle<float> getFloatBoundsInParent() const;

    /** As getFloatBoundsInParent, after the component's transform. */
    juce::Rectangle<float> getFloatBoundsInParentTransformed() const;

private:
    juce::Rectangle<float> withOffsets(juce::Rectangle<int> area) const;

    float dx = 0.0f;
    float dy = 0.0f;
    float dw = 0.0f;
    float dh = 0.0f;
};
} // namespace Orvanta::UI::Utility
