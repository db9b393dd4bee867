#include "pluginmanager/scanner_app/CloseButton.h"

#include "pluginmanager/scanner_app/PanelStyle.h"

namespace Dialogs
{
CloseButton::CloseButton()
{
    setInterceptsMouseClicks(true, false);
}

void CloseButton::paint(juce::Graphics& g)
{
    constexpr int inset = 4;
    const auto cross = getLocalBounds().reduced(inset).toFloat();

    g.setColour(Style::crossColour);
    g.drawLine({ cross.getTopLeft(), cross.getBottomRight() });
    g.drawLine({ cross.getTopRight(), cross.getBottomLeft() });
}

void CloseButton::mouseUp(const juce::MouseEvent&)
{
    juce::NullCheckedInvocation::invoke(onClick);
}
} // namespace Dialogs
