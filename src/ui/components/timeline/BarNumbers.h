#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace Orvanta::UI::Components
{
/** The numbers of a ruler's bars. A number is drawn whole or not at all: where the numbers do not fit between the
    bars that carry them, fewer bars carry one, so that a cut "34" never passes for 349. Message thread only. */
class BarNumbers
{
public:
    /** From a bar's line to its number. */
    static constexpr float offset = 7.0f;

    /** At least this much room between the end of a number and the line of the next numbered bar. */
    static constexpr float gap = 4.0f;

    explicit BarNumbers(juce::Font font);

    const juce::Font& getFont() const { return font; }

    /** The widest number of the bars 1 to `bars`, in pixels: as many of the widest digit as `bars` has digits. */
    float widestOf(long bars) const;

    /** How many bars apart the numbered bars are: `leastStep`, doubled as often as the widest number of a ruler of
        `bars` bars needs to fit between two numbered bars, `barWidth` pixels apart a bar. The step is the same all
        along the ruler, so that scrolling never changes which bars are numbered. */
    int stepFor(float barWidth, int leastStep, long bars) const;

    /** The number of bar index `bar` (bar + 1) after the bar's line at x, over the height of `area`, in the current
        colour; nothing where it would reach past the right of `area`. Gives where it stands: across, the span it
        takes; down, the ink of its digits. Empty when it was not drawn. */
    juce::Rectangle<float> draw(juce::Graphics& g, long bar, float x, juce::Rectangle<float> area) const;

    /** Where a tick a pixel wide at x that would start at `top` starts, so as to keep out of the digits of a number
        that `draw` gave the bounds of: on the first pixel row below them where it would reach into them. On a bar not
        much wider than its number, a beat tick through them would make 4082 read as 40|82; shortened, every beat
        keeps its mark. */
    static float tickTopClearOf(juce::Rectangle<float> number, float x, float top);

    /** The bar indices, from a multiple of `step`, whose lines and numbers a paint from x `left` to `right` draws: the
        bars in it, and those before it whose number reaches into it, of a ruler as wide as the song. `pixelsToTicks`
        gives the ruler's ticks at an x. */
    juce::Range<long> barsToPaint(float left, float right, long bars, int step, double ticksPerBar,
                                  const std::function<double(float)>& pixelsToTicks) const;

private:
    juce::Font font;
    float widestDigit = 0.0f;

    /** From the top of the digits' ink to its bottom, from their baseline down. */
    juce::Range<float> digitsInk;
};
} // namespace Orvanta::UI::Components
