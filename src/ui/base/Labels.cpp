/*
 * Turns a label its caller owns into a caption: both public functions pass their own justification
 * to one shared helper, so the captions differ only in where their text sits.
 */
#include "ui/base/Labels.h"

#include "ui/style/Fonts.h"

namespace Orvanta::UI::Utility
{
namespace
{
void addLabel(juce::Component& parent, juce::Label& label, juce::Colour colour, const juce::String& text,
              float fontHeight, juce::Justification justification)
{
    label.setText(text, juce::dontSendNotification);
    label.setJustificationType(justification);
    label.setFont(Style::getMediumTypeface().withPointHeight(fontHeight));
    label.setColour(juce::Label::textColourId, colour);
    // With both flags false, a press on the text reaches whatever lies beneath the caption.
    label.setInterceptsMouseClicks(false, false);
    // The parent takes no ownership: the label must outlive its time on show.
    parent.addAndMakeVisible(label);
}
} // namespace

void addCentredLabel(juce::Component& parent, juce::Label& label, juce::Colour colour, const juce::String& text,
                     float fontHeight)
{
    addLabel(parent, label, colour, text, fontHeight, juce::Justification::centred);
}

void addLeftLabel(juce::Component& parent, juce::Label& label, juce::Colour colour, const juce::String& text,
                  float fontHeight)
{
    addLabel(parent, label, colour, text, fontHeight, juce::Justification::centredLeft);
}
} // namespace Orvanta::UI::Utility
