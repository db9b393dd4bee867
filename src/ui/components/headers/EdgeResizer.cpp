/*
 * Adds an off switch and a hover line to juce's edge resizer. The mouse handlers pass events to
 * the base class only while enabled, whereas paint() looks at showLine and the pointer alone.
 */
#include "ui/components/headers/EdgeResizer.h"

#include "ui/style/Palette.h"

namespace Orvanta::UI::Components
{
EdgeResizer::EdgeResizer(juce::Component* componentToResize, juce::ComponentBoundsConstrainer* constrainer, Edge edge)
    : juce::ResizableEdgeComponent(componentToResize, constrainer, edge)
{
    // The line depends on the pointer, so entering and leaving must repaint.
    setRepaintsOnMouseActivity(true);
}

void EdgeResizer::mouseDown(const juce::MouseEvent& event)
{
    if (!disabled)
        juce::ResizableEdgeComponent::mouseDown(event);
}

void EdgeResizer::mouseDrag(const juce::MouseEvent& event)
{
    if (!disabled)
        juce::ResizableEdgeComponent::mouseDrag(event);
}

void EdgeResizer::mouseUp(const juce::MouseEvent& event)
{
    if (!disabled)
        juce::ResizableEdgeComponent::mouseUp(event);
}

void EdgeResizer::paint(juce::Graphics& g)
{
    if (!showLine || !isMouseOverOrDragging())
        return;

    g.setColour(Style::Palette::whiteAt45);
    switch (lineSide)
    {
        case LineSide::top:
            g.fillRect(0, 1, getWidth(), 1);
            break;
        case LineSide::left:
            g.fillRect(1, 0, 1, getHeight());
            break;
        case LineSide::right:
            // One pixel in from the right: a width of 5 draws at x = 3, and below 2 the line has
            // no width.
            g.fillRect(std::max(getWidth() - 2, 0), 0, getWidth() < 2 ? 0 : 1, getHeight());
            break;
    }
}
} // namespace Orvanta::UI::Components
