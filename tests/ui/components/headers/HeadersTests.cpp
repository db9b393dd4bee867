/*
 * Tests how the extensible header cuts and stretches its pictures, and how the edge resizer drags
 * and draws its line. The header is given a ramp picture in which each column's colour encodes its
 * own x, so sourceX() can tell from a painted pixel which source column ended up there. A solid
 * green picture serves as the middle, since it looks the same however far it is stretched. The
 * resizer is dragged in a window and then painted into a separate image.
 */
#include "support/UiDriver.h"
#include "ui/components/headers/EdgeResizer.h"
#include "ui/components/headers/ExtensibleHeader.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using namespace UI::Components;

/** A picture whose columns say where they came from, by sourceX. */
juce::Image rampPicture(int width, int height)
{
    // Red holds x / 16 and green the remainder times 16, so column 2564 becomes red 160 and green
    // 64. Red has to fit in a byte, which limits the width to 4096.
    juce::Image image(juce::Image::ARGB, width, height, false);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            image.setPixelAt(x, y,
                             juce::Colour((juce::uint8)(x / 16), (juce::uint8)(x % 16 * 16), 0x80, (juce::uint8)0xFF));
    return image;
}

int sourceX(const juce::Image& image, int x)
{
    const auto colour = image.getPixelAt(x, 2);
    // This reverses the ramp: 160 * 16 + 64 / 16 = 2564.
    return colour.getRed() * 16 + colour.getGreen() / 16;
}

juce::Image solidPicture(int width, int height, juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, width, height, false);
    image.clear(image.getBounds(), colour);
    return image;
}

juce::Image paintHeader(ExtensibleHeader& header)
{
    juce::Image image(juce::Image::ARGB, header.getWidth(), header.getHeight(), true);
    juce::Graphics g(image);
    // Low quality takes the nearest source pixel. Blending would ruin the encoding: columns 15 and
    // 16 have greens 240 and 0, and their mean would decode to a column far from both.
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    header.paint(g);
    return image;
}

TEST(ExtensibleHeader, StretchesTheMiddleBetweenTheFixedPartsOfAPictureTwiceTheReferenceWidth)
{
    const auto green = juce::Colours::green;
    ExtensibleHeader header;
    // The fixed parts are 100 and 20 pixels wide on screen, which is 200 and 40 columns in a
    // picture of twice the reference width.
    header.setImages(rampPicture(2 * ExtensibleHeader::referenceWidth, 8), solidPicture(300, 8, green), 100, 20);

    header.setSize(400, 4);
    const auto wide = paintHeader(header);
    EXPECT_NEAR(sourceX(wide, 50), 100, 2) << "left part, scaled by 2";
    EXPECT_EQ(wide.getPixelAt(200, 2), green) << "the stretched middle";
    // The right part starts at 400 - 20 = 380, so pixel 390 is 10 pixels in, or 20 columns after
    // 2584 - 40.
    EXPECT_NEAR(sourceX(wide, 390), 2584 - 40 + 20, 2) << "right end, scaled by 2";

    header.setSize(60, 4);
    const auto narrow = paintHeader(header);
    // All 200 columns of the left part are squeezed into 60 pixels, so pixel 10 shows column 33.
    // One pixel spans more than three columns, hence the wider tolerance.
    EXPECT_NEAR(sourceX(narrow, 10), 200 * 10 / 60, 4) << "the left part squeezed to 60 px";
    EXPECT_NE(narrow.getPixelAt(30, 2), green);
    // The right part keeps its 20 pixels and starts at 40, so pixel 55 is 15 pixels in, or 30
    // columns.
    EXPECT_NEAR(sourceX(narrow, 55), 2584 - 40 + 30, 2) << "the right end lies over it";
}

TEST(ExtensibleHeader, DrawsNoMiddleFromAnExtensionOfAHundredPixelsOrLess)
{
    ExtensibleHeader header;
    // The extension is exactly 100 wide, the largest width that still draws no middle.
    header.setImages(rampPicture(2584, 8), solidPicture(100, 8, juce::Colours::green), 100, 20);
    header.setSize(400, 4);
    EXPECT_EQ(paintHeader(header).getPixelAt(200, 2).getAlpha(), 0);

    ExtensibleHeader empty;
    empty.setSize(400, 4);
    EXPECT_EQ(paintHeader(empty).getPixelAt(50, 2).getAlpha(), 0);
}

TEST(EdgeResizer, ResizesUnlessDisabledAndShowsItsLineOnHoverEitherWay)
{
    for (const auto disabled : { false, true })
    {
        juce::Component area;
        area.setBounds(0, 40, 300, 200);
        juce::Component editor;
        editor.setSize(300, 300);
        editor.addAndMakeVisible(area);
        EdgeResizer resizer(&area, nullptr, juce::ResizableEdgeComponent::topEdge);
        resizer.showLine = true;
        resizer.lineSide = EdgeResizer::LineSide::top;
        resizer.disabled = disabled;
        resizer.setBounds(0, 40, 300, 6);
        editor.addAndMakeVisible(resizer);
        Testing::TestWindow window(editor);

        // The drag goes 20 pixels down on the top edge, so an enabled resizer moves the area's top
        // from 40 to 60.
        Testing::Ui::drag(resizer, { 150, 3 }, { 150, 23 });
        EXPECT_EQ(area.getY(), disabled ? 40 : 60) << disabled;

        juce::Image image(juce::Image::ARGB, 300, 6, true);
        juce::Graphics g(image);
        resizer.paint(g);
        // The line must agree with the pointer state the component itself reports after the drag,
        // whether or not it is disabled.
        EXPECT_EQ(image.getPixelAt(150, 1).getAlpha() > 0, resizer.isMouseOverOrDragging()) << disabled;
    }
}
} // namespace
