#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

namespace Orvanta::UI::Components
{
/** A text editor whose caret exists only while the editor has the keyboard focus. An unfocused editor draws no caret
    anyway, but its caret would keep blinking on a timer of its own. Message thread only. */
template <typename Editor>
class CaretWhileFocused : public Editor
{
public:
    template <typename... Args>
    explicit CaretWhileFocused(Args&&... args) : Editor(std::forward<Args>(args)...)
    {
        Editor::setCaretVisible(false);
    }

    void focusGained(juce::Component::FocusChangeType cause) override
    {
        Editor::setCaretVisible(true);
        Editor::focusGained(cause);
    }

    void focusLost(juce::Component::FocusChangeType cause) override
    {
        Editor::focusLost(cause);
        Editor::setCaretVisible(false);
    }
};
} // namespace Orvanta::UI::Components
