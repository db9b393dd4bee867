#include "ui/components/timeline/BarNumbers.h"

namespace Orvanta::UI::Components
{
namespace
{
/** A label's box is this much wider than its text measures, so that rounding never cuts its last digit. */
constexpr float slack = 1.0f;

/** Ticks keep this far from the sides of a number. */
constexpr float clearance = 1.0f;

int digitsOf(long number)
{
    auto digits = 1;

    for (; number >= 10; number /= 10)
        ++digits;

    return digits;
}
} // namespace

BarNumbers::BarNumbers(juce::Font fontToUse) : font(std::move(fontToUse))
{
    // The digits of most text faces differ in width: a ruler is spaced for its widest number. A digit's width
    // includes the font's extra kerning.
    for (auto digit = '0'; digit <= '9'; ++digit)
        widestDigit = std::max(widestDigit, font.getStringWidthFloat(juce::String::charToString(digit)));

    juce::GlyphArrangement digits;
    digits.addLineOfText(font, "0123456789", 0.0f, 0.0f);
    juce::Path outline;
    digits.createPath(outline);
    digitsInk = outline.getBounds().getVerticalRange();
}

float BarNumbers::widestOf(long bars) const
{
    const auto digits = digitsOf(std::max(1L, bars));
    return static_cast<float>(digits) * widestDigit + slack;
}

int BarNumbers::stepFor(float barWidth, int leastStep, long bars) const
{
    const auto pixelsPerBar = std::max(1.0f, barWidth);
    const auto needed = offset + widestOf(bars) + gap;
    auto step = std::max(1, leastStep);

    while (static_cast<float>(step) * pixelsPerBar < needed)
        step *= 2;

    return step;
}

juce::Rectangle<float> BarNumbers::draw(juce::Graphics& g, long bar, float x, juce::Rectangle<float> area) const
{
    const auto text = juce::String(bar + 1);
    const juce::Rectangle<float> box { x + offset, area.getY(), std::ceil(font.getStringWidthFloat(text)) + slack,
                                       area.getHeight() };

    if (box.getRight() > area.getRight())
        return {};

    g.setFont(font);
    g.drawText(text, box, juce::Justification::centredLeft, false);

    // The line of text is centred in the box, and the renderer sets its glyphs on a whole pixel row.
    const auto baseline = std::round(box.getCentreY() - font.getHeight() / 2.0f + font.getAscent());
    return box.withY(baseline + digitsInk.getStart()).withHeight(digitsInk.getLength());
}

float BarNumbers::tickTopClearOf(juce::Rectangle<float> number, float x, float top)
{
    const auto reachesIn = !number.isEmpty() && top < number.getBottom()
                           && number.getHorizontalRange().expanded(clearance).intersects({ x, x + 1.0f });
    return reachesIn ? std::ceil(number.getBottom()) : top;
}

juce::Range<long> BarNumbers::barsToPaint(float left, float right, long bars, int step, double ticksPerBar,
                                          const std::function<double(float)>& pixelsToTicks) const
{
    const auto firstInView = static_cast<long>(pixelsToTicks(left - offset - widestOf(bars)) / ticksPerBar);
    const auto lastInView = static_cast<long>(pixelsToTicks(right) / ticksPerBar) + 1;
    return { std::max(0L, firstInView - firstInView % step), std::min(bars, lastInView) };
}
} // namespace Orvanta::UI::Components
