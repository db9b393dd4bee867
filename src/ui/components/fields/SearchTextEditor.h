#pragma once

#include "ui/components/buttons/IconButtons.h"
#include "ui/components/fields/CaretWhileFocused.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Components
{
/** The search box of the browsers: a magnifier, a placeholder while it is empty and unfocused, and a button that
    clears it; its hover text is the text editor's own. Owners listen to its text as to any text editor's. Message
   thread only. */
class SearchTextEditor final : public CaretWhileFocused<juce::TextEditor>, private juce::TextEditor::Listener
{
public:
    enum class Style
    {
        /** A rectangle; the magnifier shows only while the field is in use. */
        standard,

        /** A pill with the magnifier always at its left; the clear button only while there is text. */
        pill
    };

    explicit SearchTextEditor(juce::String placeholder);
    ~SearchTextEditor() override;

    void setStyle(Style newStyle);
    Style getStyle() const { return style; }

    juce::Button& getClearButton() { return clearButton; }

    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

private:
    void textEditorTextChanged(juce::TextEditor&) override;
    void updateClearButton();
    void clearAndLetGoOfFocus();

    Style style = Style::standard;
    juce::String placeholder;
    juce::Image searchIcon;
    IconButton clearButton;
};
} // namespace Orvanta::UI::Components
