/*
 * Paints what the text field draws over its children into a transparent image and looks for ink
 * where the placeholder and the outline belong.
 */
#include "ui/components/TextEditor.h"

#include <gtest/gtest.h>

namespace
{
using Orvanta::UI::Components::TextEditor;

// True if one pixel in the area is not fully transparent; an empty area gives false.
bool hasInk(const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt(x, y).getAlpha() > 0)
                return true;
    return false;
}

TEST(TextField, ShowsItsPlaceholderOnlyWhileEmptyAndAlwaysItsOutline)
{
    TextEditor field("name", "Type a name");
    field.setBounds(0, 0, 200, 28);
    const juce::Rectangle<int> placeholder(14, 8, 60, 12);
    // Columns 90 to 109 of the top row, clear of the placeholder area, which ends at x = 74.
    const juce::Rectangle<int> outlineTop(90, 0, 20, 1);

    const auto overlay = [&]
    {
        juce::Image image(juce::Image::ARGB, 200, 28, true);
        juce::Graphics g(image);
        field.paintOverChildren(g);
        return image;
    };

    const auto empty = overlay();
    EXPECT_TRUE(hasInk(empty, placeholder));
    EXPECT_TRUE(hasInk(empty, outlineTop));

    field.setText("Bass", false);
    const auto filled = overlay();
    EXPECT_FALSE(hasInk(filled, placeholder));
    EXPECT_TRUE(hasInk(filled, outlineTop));
}
} // namespace
