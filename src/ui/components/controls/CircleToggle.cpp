/*
 * Paints a round toggle whose bounds may be larger than its circle, and binds it to a parameter
 * when it gets an id. setBoundsAround stores the margin that paintButton later takes off again, so
 * the circle lands on the requested area.
 */
#include "ui/components/controls/CircleToggle.h"

#include "ui/style/Palette.h"
#include "ui/utility/ViewConstants.h"

namespace Orvanta::UI::Components
{
CircleToggle::CircleToggle(::ParameterManager& manager, const juce::String& id)
    : parameterManager(manager), parameterId(id)
{
    setWantsKeyboardFocus(false);

    if (parameterId.isNotEmpty())
    {
        attachment = std::make_unique<Core::Parameters::ButtonAttachment>(parameterManager, parameterId, *this);
        // Leaves the id on the component itself, where code that knows only juce::Component can
        // read it.
        getProperties().set(ViewConstants::attachedParameterIdKey, parameterId);
    }
}

CircleToggle::~CircleToggle()
{
    attachment.reset();
}

void CircleToggle::setBoundsAround(juce::Rectangle<int> area, int marginToKeep)
{
    // An area of 12 x 12 at 10, 10 with a margin of 4 gives bounds of 20 x 20 at 6, 6; painting
    // then insets by 4 and fills the original area.
    margin = marginToKeep;
    setBounds(area.getX() - margin, area.getY() - margin, std::max(area.getWidth() + 2 * margin, 0),
              std::max(area.getHeight() + 2 * margin, 0));
}

void CircleToggle::paintButton(juce::Graphics& g, bool, bool)
{
    const juce::Rectangle<float> inner((float)margin, (float)margin, (float)std::max(getWidth() - 2 * margin, 0),
                                       (float)std::max(getHeight() - 2 * margin, 0));

    // A disabled toggle draws the ring even while its state is on; the state itself is not
    // changed.
    if (getToggleState() && isEnabled())
    {
        g.setColour(Style::Palette::whiteAt90);
        g.fillEllipse(inner);
        return;
    }

    g.setColour(Style::Palette::whiteAt45);
    g.drawEllipse(inner, 1.0f);
}
} // namespace Orvanta::UI::Components
