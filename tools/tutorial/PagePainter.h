#pragma once

#include "PageList.h"

namespace Orvanta::Tutorial
{
/** Draws a page over the editor's picture: the rest dimmed around the part being taught, an outline around it and
    the caption in a box beside it, away from the overlay's own buttons. */
class PagePainter
{
public:
    /** The picture's pixels per logical pixel of the editor. */
    explicit PagePainter(float scale) : scale(scale) {}

    juce::Image paint(const juce::Image& editorPicture, const Page& page, int numPages) const;

    /** Where the caption's box goes for a highlight in a window of this size, in logical pixels. */
    static juce::Rectangle<float> placeCaption(juce::Rectangle<float> window,
                                               std::optional<juce::Rectangle<float>> highlight,
                                               juce::Point<float> boxSize);

private:
    float scale;
};
} // namespace Orvanta::Tutorial
