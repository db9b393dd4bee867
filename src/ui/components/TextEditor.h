#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Components
{
/** The program's one-line text field: a pill outline, and a placeholder while it is empty and unfocused. Message
    thread only. */
class TextEditor : public juce::TextEditor
{
public:
    TextEditor(const juce::String& componentName, const juce::String& placeholder);

    void paintOverChildren(juce::Graphics& g) override;

    const juce::String placeholderText;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TextEditor)
};
} // namespace Orvanta::UI::Components
