/*
 * Takes a snapshot of the button in both styles and tells them apart by single pixels of the fill,
 * the frame and the plus.
 */
#include "ui/components/buttons/AddChordButton.h"

#include "support/Screenshot.h"
#include "ui/style/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using UI::Components::AddChordButton;

TEST(AddChordButton, OnlyTheOutlinedStyleDrawsItsTintAndDashedFrameInsideAOnePixelMargin)
{
    for (const auto style : { AddChordButton::Style::outlined, AddChordButton::Style::iconOnly })
    {
        AddChordButton button(style);
        button.setSize(80, 52);
        const auto image = Testing::snapshot(button);
        const auto outlined = style == AddChordButton::Style::outlined;

        EXPECT_EQ(image.getPixelAt(0, 26).getAlpha(), 0) << "the margin stays clear";
        EXPECT_EQ(image.getPixelAt(3, 26).getAlpha() > 0, outlined) << "the tinted fill";

        // The frame runs along x = 2, in dashes: some rows of that column are brighter than the fill.
        auto brighter = 0;
        // Rows 6 to 45 make 40, so a solid line would count 40 and a missing one 0; dashes fall in
        // between. The pixel at (5, 26) stands for the fill beside the frame.
        for (int y = 6; y < 46; ++y)
            brighter += image.getPixelAt(2, y).getBrightness() > image.getPixelAt(5, 26).getBrightness() + 0.1f;
        EXPECT_EQ(brighter > 0 && brighter < 40, outlined) << brighter;

        EXPECT_GT(image.getPixelAt(40, 26).getBrightness(), 0.5f) << "the plus is drawn in the middle";
        // Halfway between the left edge and the plus at x = 40, where the fill alone can leave
        // colour.
        EXPECT_EQ(image.getPixelAt(20, 26).getAlpha() > 0, outlined);
        EXPECT_EQ(button.getTooltip(), "Add an empty chord and edit it in Suggest Variations");
        EXPECT_FALSE(button.getWantsKeyboardFocus());

        Testing::saveScreenshot(button, outlined ? "add_chord_outlined" : "add_chord_icon", 2.0f);
    }
}
} // namespace
