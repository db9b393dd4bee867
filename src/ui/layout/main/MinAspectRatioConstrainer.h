#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Components
{
/** Keeps a window at least this many times as wide as it is high, without touching its height, so that the layout
    inside never gets narrower than its design. Message thread only. */
class MinAspectRatioConstrainer final : public juce::ComponentBoundsConstrainer
{
public:
    /** Width over height; 0 sets no limit. */
    double minimumAspectRatio = 0.0;

    void checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                     const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                     bool isStretchingBottom, bool isStretchingRight) override;
};
} // namespace Orvanta::UI::Components
