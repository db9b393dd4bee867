/*
 * A pill-shaped button that steps on the press: it asks onSelect for the new index and shows what
 * comes back, so the owner decides on order and wrapping.
 */
#include "ui/components/guitar/GuitarChordPositionSelector.h"

#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Components
{
namespace Palette = Style::Palette;

GuitarChordPositionSelector::GuitarChordPositionSelector()
{
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

void GuitarChordPositionSelector::setIndex(int newIndex)
{
    index = newIndex;
    repaint();
}

// The position changes on the press, as a stepping control does: the button's own click is not used.
void GuitarChordPositionSelector::mouseDown(const juce::MouseEvent&)
{
    // Without a callback a press changes nothing.
    if (onSelect)
        setIndex(onSelect());
}

// Left empty so that the base class sends no click on release.
void GuitarChordPositionSelector::mouseUp(const juce::MouseEvent&) {}

void GuitarChordPositionSelector::paintButton(juce::Graphics& g, bool, bool)
{
    const auto area = getLocalBounds().toFloat().reduced(1.0f);

    if (area.isEmpty())
        return;

    g.setColour(Palette::grey55);
    g.drawRoundedRectangle(area, area.getHeight() / 2.0f, 1.0f);
    g.setColour(Palette::whiteAt90);
    g.setFont(Style::getRegularTypeface().withHeight(12.0f));
    // The index counts from 0 and the label from 1, so index 2 reads "P3".
    g.drawText("P" + juce::String(index + 1), area, juce::Justification::centred, false);
}
} // namespace Orvanta::UI::Components
