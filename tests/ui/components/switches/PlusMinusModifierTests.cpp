/*
 * Clicks the minus button three times and the plus button once, and checks that onStep gets a
 * separate -1 or 1 for each click, in order, with no running total.
 */
#include "ui/components/switches/PlusMinusModifier.h"

#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace
{
using Orvanta::UI::Components::PlusMinusModifier;

TEST(PlusMinusModifier, ReportsOneStepPerClickAndKeepsNoValue)
{
    PlusMinusModifier modifier("Oct");
    modifier.setSize(127, 24);
    std::vector<int> steps;
    modifier.onStep = [&](int delta) { steps.push_back(delta); };
    Orvanta::Testing::TestWindow window(modifier);

    for (int i = 0; i < 3; ++i)
        Orvanta::Testing::Ui::click(modifier.getMinusButton());
    Orvanta::Testing::Ui::click(modifier.getPlusButton());

    EXPECT_EQ(steps, (std::vector { -1, -1, -1, 1 }));
}
} // namespace
