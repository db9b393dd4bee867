#pragma once

#include "ui/style/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Style
{
/** The colours of every text field: grey text on nothing, a lighter selection, and no outline even with the focus. */
inline void applyTextFieldColours(juce::TextEditor& field)
{
    using namespace Palette;

    field.setColour(juce::TextEditor::textColourId, whiteAt45);
    field.setColour(juce::TextEditor::highlightedTextColourId, whiteAt90);
    field.setColour(juce::TextEditor::highlightColourId, whiteAt20);
    field.setColour(juce::CaretComponent::caretColourId, whiteAt45);
    field.setColour(juce::TextEditor::backgroundColourId, blackAt0);
    field.setColour(juce::TextEditor::outlineColourId, blackAt0);
    field.setColour(juce::TextEditor::focusedOutlineColourId, blackAt0);
}
} // namespace Orvanta::UI::Style
