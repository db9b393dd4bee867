#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Components
{
/** A one-line label whose text, when it does not fit, scrolls sideways while the pointer rests on its owner. The
    owner calls scrollLabelStart and scrollLabelStop from its own mouse enter and exit. Runs no timer while idle.
    Message thread only. */
class ScrollableLabel final : public juce::Label, private juce::Timer
{
public:
    explicit ScrollableLabel(const juce::String& text = {});
    ~ScrollableLabel() override;

    /** Starts scrolling after a short delay, from the beginning of the text. */
    void scrollLabelStart();

    /** Back to the beginning at once; also cancels a start still waiting. */
    void scrollLabelStop();

    void setAttributedText(const juce::AttributedString& text);
    void setUsesAttributedText(bool uses);

    /** 0 at the beginning of the text, 1 at its end. */
    float scrollProgress = 0.0f;

    bool isOverflowing() const { return overflowing; }
    bool isScrolling() const { return isTimerRunning() && !waitingToStart; }

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback() override;
    void layOut();
    void textWasChanged() override;

    int startDelayMs = 500;
    bool stopRequested = false;
    /** The timer is running out the delay before the scroll, not moving the text. */
    bool waitingToStart = false;
    juce::Rectangle<int> textArea;
    int textWidth = 0;
    bool overflowing = false;
    bool usesAttributedText = false;
    juce::AttributedString attributedText;
};
} // namespace Orvanta::UI::Components
