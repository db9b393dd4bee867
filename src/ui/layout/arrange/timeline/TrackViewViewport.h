#pragma once

#include "ui/components/scrolling/ViewportWithScrollbar.h"

namespace Orvanta::UI::Layout
{
/** A scrolling pane of the arranger. Pinches always go to the arranger, which zooms; the ruler's and the scene row's
    panes hand it their wheel too, unless Shift scrolls them. Message thread only. */
class TrackViewViewport final : public Components::ViewportWithScrollbar
{
public:
    TrackViewViewport(juce::Component* owner, bool forwardsWheel, bool showVertical, bool showHorizontal,
                      const juce::String& name = {});

    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseMagnify(const juce::MouseEvent&, float scale) override;
    void mouseMove(const juce::MouseEvent&) override;

private:
    juce::Component* const owner;
    const bool forwardsWheel;
};
} // namespace Orvanta::UI::Layout
