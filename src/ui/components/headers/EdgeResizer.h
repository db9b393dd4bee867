#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Components
{
/** A resizing edge that can be switched off and draws a thin line while the pointer is on it. Message thread only. */
class EdgeResizer final : public juce::ResizableEdgeComponent
{
public:
    enum class LineSide
    {
        left,
        right,
        top
    };

    EdgeResizer(juce::Component* componentToResize, juce::ComponentBoundsConstrainer* constrainer, Edge edge);

    bool showLine = false;
    LineSide lineSide = LineSide::left;

    /** A disabled resizer ignores the mouse, but still shows its line. */
    bool disabled = false;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
};
} // namespace Orvanta::UI::Components
