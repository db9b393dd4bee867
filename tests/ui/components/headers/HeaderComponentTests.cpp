/*
 * Tests the stretching header background by itself and the full header built on it. The background
 * is painted straight into a cleared image, so a pixel that nothing covers keeps alpha 0, and
 * whole images are compared to see whether a style change had an effect. The full header is
 * checked for the place and order of its children, then for its bind toggle, which writes a zone
 * parameter that two headers share. The tests reach the children by index, so their order is part
 * of what is fixed here.
 */
#include "core/parameters/ParameterIds.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/components/headers/ExtensibleHeader.h"
#include "ui/components/headers/HeaderComponent.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using namespace UI::Components;

/** Half the stored height of each style's pictures: the height the header is shown at. */
constexpr std::array styleHeights { 81, 81, 76, 61, 55, 53, 53, 74 };

// Calling paint() directly leaves child components out and needs no window.
juce::Image paintHeader(ExtensibleHeader& header)
{
    juce::Image image(juce::Image::ARGB, header.getWidth(), header.getHeight(), true);
    juce::Graphics g(image);
    header.paint(g);
    return image;
}

// The parameter manager returns a number, so the tests compare it with the enumerator's value as a
// float.
float zoneValue(Bind::Zone zone)
{
    return static_cast<float>(static_cast<int>(zone));
}

bool sameImages(const juce::Image& a, const juce::Image& b)
{
    // The sizes are compared first, because the loops cover just the area of the first image: a
    // larger second image with the same top left part would otherwise count as equal.
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

TEST(ExtensibleHeader, EveryStyleCoversItsWholeWidthWhateverTheWidth)
{
    // The style also indexes styleHeights, so a style added to the table needs its height there as
    // well.
    for (int style = 0; style < ExtensibleHeader::styleCount; ++style)
        for (const auto width : { 120, 900, 1292, 2000 })
        {
            ExtensibleHeader header;
            header.setStyle(style);
            header.setSize(width, styleHeights[static_cast<size_t>(style)]);
            const auto image = paintHeader(header);
            // Where two parts meet, their edges are blended: nearly opaque, never a gap.
            for (int x = 0; x < width; ++x)
                ASSERT_GT(image.getPixelAt(x, header.getHeight() / 2).getAlpha(), 240)
                    << "style " << style << ", width " << width << ", column " << x;
        }
}

TEST(ExtensibleHeader, AStyleNumberOutsideTheTableChangesNothing)
{
    ExtensibleHeader header;
    header.setSize(600, 40);
    header.setStyle(ExtensibleHeader::styleCount);
    // A fresh header has no background until a valid style is set, so a rejected number leaves the
    // image transparent.
    EXPECT_EQ(paintHeader(header).getPixelAt(300, 20).getAlpha(), 0) << "still no background";

    header.setStyle(3);
    const auto keyboard = paintHeader(header);
    // The numbers lie on both sides of the valid range, and 8 is the first one past the eight
    // styles.
    for (const auto style : { -1, 8, 12 })
    {
        header.setStyle(style);
        EXPECT_TRUE(sameImages(paintHeader(header), keyboard)) << style;
    }

    // This is the control: it shows that sameImages can tell two styles apart, which gives the
    // equal results above their meaning.
    header.setStyle(4);
    EXPECT_FALSE(sameImages(paintHeader(header), keyboard)) << "a style in the table does change it";
}

TEST(HeaderComponent, PlacesItsPartsFromBothEdgesAndKeepsItsBackgroundForUnknownStyles)
{
    Testing::TestProcessor processor;
    HeaderComponent header(*processor, Bind::Zone::chordSet);
    header.setSize(600, 81);

    std::vector<juce::Rectangle<int>> bounds;
    juce::StringArray texts;
    for (auto* child : header.getChildren())
    {
        bounds.push_back(child->getBounds());
        // The cast gives null for children that are not labels, so the texts come from the title
        // and the caption alone.
        if (auto* label = dynamic_cast<juce::Label*>(child))
            texts.add(label->getText());
        EXPECT_TRUE(child->isVisible());
    }
    // Background, icon, title, play toggle, caption and bind toggle, from the back to the front.
    const std::vector<juce::Rectangle<int>> expected { { 0, 0, 600, 81 },   { 12, 24, 28, 28 },  { 54, 29, 114, 19 },
                                                       { 384, 19, 38, 38 }, { 465, 32, 39, 13 }, { 544, 16, 44, 44 } };
    // The left parts are placed from x = 12, and the bind toggle ends at 544 + 44 = 588, which is
    // 12 short of the right edge.
    EXPECT_EQ(bounds, expected);
    EXPECT_EQ(texts, juce::StringArray({ "NO TITLE SET", "Semi" }));

    header.setTitle("Chord Set");
    // Child 2 is the title. Casting to a reference throws if another kind of child takes that
    // place, so the test fails instead of reading a null pointer.
    EXPECT_EQ(dynamic_cast<juce::Label&>(*header.getChildComponent(2)).getText(), "Chord Set");

    const auto before = Testing::snapshot(header);
    header.setHeaderStyle(8);
    EXPECT_TRUE(sameImages(Testing::snapshot(header), before));
    header.setHeaderStyle(2);
    EXPECT_FALSE(sameImages(Testing::snapshot(header), before));
}

TEST(HeaderComponent, ItsBindToggleSelectsTheZoneItWasMadeFor)
{
    Testing::TestProcessor processor;
    HeaderComponent chordSet(*processor, Bind::Zone::chordSet), scale(*processor, Bind::Zone::scaleSet);
    juce::Component panel;
    panel.setSize(600, 162);
    chordSet.setBounds(0, 0, 600, 81);
    scale.setBounds(0, 81, 600, 81);
    panel.addAndMakeVisible(chordSet);
    panel.addAndMakeVisible(scale);
    Testing::TestWindow window(panel);

    // Child 5 is the bind toggle, the last in the order from back to front.
    auto* chordSetToggle = chordSet.getChildComponent(5);
    auto* scaleToggle = scale.getChildComponent(5);
    Testing::Ui::click(*scaleToggle);
    // The parameter is read after settle(), not straight after the click.
    processor.settle();
    EXPECT_EQ(processor->getParameterManager().getValue(ParameterIds::bindZone), zoneValue(Bind::Zone::scaleSet));

    Testing::Ui::click(*chordSetToggle);
    processor.settle();
    EXPECT_EQ(processor->getParameterManager().getValue(ParameterIds::bindZone), zoneValue(Bind::Zone::chordSet));
    // The scale header was not clicked this time. Its toggle goes off because the zone has moved
    // to the other header.
    EXPECT_FALSE(dynamic_cast<juce::Button*>(scaleToggle)->getToggleState());
}
} // namespace
