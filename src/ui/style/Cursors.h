#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The mouse cursors of the editing tools, each made once per process from its picture. Any thread. */
namespace Orvanta::UI::Style
{
juce::MouseCursor getScissorsCursor();
juce::MouseCursor getMuteCursor();
juce::MouseCursor getPencilCursor();
juce::MouseCursor getEraserCursor();
juce::MouseCursor getGlueCursor();
} // namespace Orvanta::UI::Style
