#pragma once

#include "ui/components/buttons/IconButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Orvanta::UI::Components
{
/** A selector drawn on the accent pill: a text, and optionally arrows to step back and forth. It opens nothing itself;
    the owner hears of the clicks and sets the text. Message thread only. */
class HighlightCombo final : public juce::Component, public juce::SettableTooltipClient
{
public:
    enum class Background
    {
        standard,
        alternative
    };

    enum class Arrows
    {
        none,
        shown
    };

    HighlightCombo(Background background, Arrows arrows);

    /** A press anywhere but on the arrows. */
    std::function<void(const juce::MouseEvent&)> onClick;
    std::function<void()> onPrevious;
    std::function<void()> onNext;

    void setText(const juce::String& text);
    juce::String getText() const { return label.getText(); }

    void mouseDown(const juce::MouseEvent& event) override;
    void resized() override;

    juce::Button& getPreviousButton() { return previousButton; }
    juce::Button& getNextButton() { return nextButton; }
    const juce::Label& getLabel() const { return label; }

private:
    IconButton previousButton;
    IconButton nextButton;
    juce::Label label;
    juce::ImageComponent background;
    const bool alternativeBackground;
    const bool withArrows;
};
} // namespace Orvanta::UI::Components
