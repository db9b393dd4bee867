#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The captions of the pages: text in the medium face, taking no clicks. Message thread only. */
namespace Orvanta::UI::Utility
{
void addCentredLabel(juce::Component& parent, juce::Label& label, juce::Colour colour, const juce::String& text,
                     float fontHeight);

void addLeftLabel(juce::Component& parent, juce::Label& label, juce::Colour colour, const juce::String& text,
                  float fontHeight);
} // namespace Orvanta::UI::Utility
