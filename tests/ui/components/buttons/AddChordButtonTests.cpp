#include "ui/components/buttons/AddChordButton.h"

#include "support/Screenshot.h"
#include "ui/style/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using UI::Components::AddChordButton;

TEST(AddChordButton, TheOutlinedStyleFillsInsideAOnePixelMarginAndTheOtherDrawsOnlyTheIcon)
{
    for (const auto style : { AddChordButton::Style::outlined, AddChordButton::Style::iconOnly })
    {
        AddChordButton button(style);
        button.setSize(80, 52);
        const auto image = Testing::snapshot(button);
        const auto outlined = style == AddChordButton::Style::outlined;

        EXPECT_EQ(image.getPixelAt(0, 26).getAlpha(), 0) << outlined;
        EXPECT_EQ(image.getPixelAt(6, 26).getAlpha() > 0, outlined) << outlined;

        // The plus in the middle is drawn in both.
        EXPECT_GT(image.getPixelAt(40, 26).getBrightness(), 0.5f) << outlined;
        EXPECT_FALSE(button.getWantsKeyboardFocus());

        Testing::saveScreenshot(button, outlined ? "add_chord_outlined" : "add_chord_icon", 2.0f);
    }
}
} // namespace
