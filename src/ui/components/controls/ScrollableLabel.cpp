/*
 * Draws one line of text and moves it left over time when it is wider than its area. layOut
 * measures the text and sets the overflow flag when the text, mode or size changes, and starting,
 * stopping and painting rely on that flag. One timer serves both the delay and the scroll;
 * timerCallback tells them apart by waitingToStart and advances scrollProgress, which paint turns
 * into an offset.
 */
#include "ui/components/controls/ScrollableLabel.h"

#include <utility>

namespace Orvanta::UI::Components
{
namespace
{
constexpr int scrollHz = 30;

/** A full scroll takes 40 ticks, about 1.3 seconds. */
constexpr float progressPerTick = 0.025f;

int widthOf(const juce::AttributedString& text)
{
    // The limit is far wider than a practical label text, so long text is measured without
    // wrapping.
    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths(text, 1.0e6f);
    return (int)std::ceil(layout.getWidth());
}
} // namespace

ScrollableLabel::ScrollableLabel(const juce::String& text) : juce::Label({}, text) {}

ScrollableLabel::~ScrollableLabel()
{
    stopTimer();
}

void ScrollableLabel::scrollLabelStart()
{
    if (!overflowing)
        return;

    // The label's own timer runs out the delay too, so nothing outlives the label or waits past the message loop.
    stopRequested = false;
    waitingToStart = true;
    startTimer(startDelayMs);
}

void ScrollableLabel::scrollLabelStop()
{
    if (!overflowing)
        return;

    scrollProgress = 0.0f;
    stopRequested = true;
    waitingToStart = false;
    stopTimer();
    repaint();
}

void ScrollableLabel::setAttributedText(const juce::AttributedString& text)
{
    attributedText = text;
    layOut();
    repaint();
}

void ScrollableLabel::setUsesAttributedText(bool uses)
{
    usesAttributedText = uses;
    layOut();
    repaint();
}

void ScrollableLabel::timerCallback()
{
    // The first tick ends the delay: it restarts the timer at the scroll rate and moves nothing
    // yet.
    if (std::exchange(waitingToStart, false))
    {
        startTimerHz(scrollHz);
        return;
    }

    if (scrollProgress >= 1.0f || stopRequested)
    {
        stopTimer();
        stopRequested = false;
        return;
    }

    scrollProgress += progressPerTick;
    repaint();
}

void ScrollableLabel::textWasChanged()
{
    layOut();
}

void ScrollableLabel::resized()
{
    juce::Label::resized();
    layOut();
}

void ScrollableLabel::layOut()
{
    textArea = getBorderSize().subtractedFrom(getLocalBounds());
    textWidth = usesAttributedText ? widthOf(attributedText) : (int)std::ceil(getFont().getStringWidthFloat(getText()));
    overflowing = textArea.getWidth() < textWidth;
}

void ScrollableLabel::paint(juce::Graphics& g)
{
    // Narrower than a letter, the text would show as a stray stroke or a dot of its ellipsis.
    if ((float)textArea.getWidth() < getFont().getHeight())
        return;

    auto area = textArea;
    // A text of 180 in an area of 100 shifts by 40 at progress 0.5 and by 80 at 1, where its end
    // meets the area's right edge. The min absorbs rounding in the summed ticks.
    if (overflowing && scrollProgress > 0.0f)
        area = area.withX(textArea.getX()
                          - (int)((float)(textWidth - textArea.getWidth()) * std::min(scrollProgress, 1.0f)))
                   .withWidth(textWidth);

    const auto colour = findColour(juce::Label::textColourId);

    if (usesAttributedText)
    {
        // setColour recolours the whole string, so it is applied to a copy.
        auto text = attributedText;
        text.setColour(colour);
        text.draw(g, area.toFloat());
        return;
    }

    g.setColour(colour);
    g.setFont(getFont());
    g.drawFittedText(getText(), area, getJustificationType(), 1, 1.0f);
}
} // namespace Orvanta::UI::Components
