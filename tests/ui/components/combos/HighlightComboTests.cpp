/*
 * Checks how the combo passes on clicks and how it divides its width. Clicks on the body and on
 * the two arrows must reach separate callables, and the layout must reserve the right end for the
 * arrows when they are shown.
 */
#include "ui/components/combos/HighlightCombo.h"

#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using UI::Components::HighlightCombo;

// Records which callable was heard, in order. The callables capture this object, so it has to stay
// where it is and alive as long as clicks can arrive.
struct Clicks
{
    explicit Clicks(HighlightCombo& combo)
    {
        combo.onClick = [this](const juce::MouseEvent&) { heard.add("combo"); };
        combo.onPrevious = [this] { heard.add("previous"); };
        combo.onNext = [this] { heard.add("next"); };
    }

    juce::StringArray heard;
};

TEST(HighlightCombo, HandsEachClickToItsOwnCallableOnly)
{
    HighlightCombo combo(HighlightCombo::Background::standard, HighlightCombo::Arrows::shown);
    combo.setBounds(0, 0, 182, 31);
    combo.setText("Arp Up 1/8");
    Clicks clicks(combo);
    Testing::TestWindow window(combo);

    Testing::Ui::click(combo, juce::Point<int>(30, 15));
    Testing::Ui::click(combo, juce::Point<int>(2, 2));
    Testing::Ui::click(combo.getPreviousButton());
    Testing::Ui::click(combo.getNextButton());

    EXPECT_EQ(clicks.heard, (juce::StringArray { "combo", "combo", "previous", "next" }));
    // The arrows merely report the click: choosing another text is left to the owner.
    EXPECT_EQ(combo.getText(), "Arp Up 1/8");
}

TEST(HighlightCombo, GivesTheArrowsTheRightEndAndTheTextTheRest)
{
    // At width 182 the next arrow ends 10 pixels before the right edge, from 152 to 172, and the
    // previous one ends 2 pixels before it, from 130 to 150. The text runs from 12 to 130, hence
    // 118 wide. At 40 the next arrow still has its 20 pixels, from 10 to 30, and the previous one
    // is left with 8.
    const struct
    {
        HighlightCombo::Arrows arrows;
        int width;
        juce::Rectangle<int> label, previous, next;
    } cases[] {
        { HighlightCombo::Arrows::none, 182, { 12, 0, 170, 28 }, {}, {} },
        { HighlightCombo::Arrows::shown, 182, { 12, 0, 118, 28 }, { 130, -2, 20, 31 }, { 152, -2, 20, 31 } },
        // Too narrow: the arrows shrink and the text gets nothing.
        { HighlightCombo::Arrows::shown, 40, { 12, 0, 0, 28 }, { 0, -2, 8, 31 }, { 10, -2, 20, 31 } },
    };

    for (const auto& [arrows, width, label, previous, next] : cases)
    {
        HighlightCombo combo(HighlightCombo::Background::alternative, arrows);
        combo.setBounds(0, 0, width, 31);
        EXPECT_EQ(combo.getLabel().getBounds(), label) << width;
        // Without arrows the two rectangles in the row are just placeholders and are not compared.
        if (arrows == HighlightCombo::Arrows::shown)
        {
            EXPECT_EQ(combo.getPreviousButton().getBounds(), previous) << width;
            EXPECT_EQ(combo.getNextButton().getBounds(), next) << width;
        }
    }
}
} // namespace
