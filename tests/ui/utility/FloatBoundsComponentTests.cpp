/*
 * Checks a component that keeps fractional bounds on top of the whole-pixel bounds JUCE stores.
 */
#include "ui/utility/FloatBoundsComponent.h"

#include <gtest/gtest.h>

namespace
{
using Orvanta::UI::Utility::FloatBoundsComponent;
using FloatArea = juce::Rectangle<float>;

TEST(FloatBoundsComponent, SitsOnWholePixelsAroundTheRequestedRectangleAndReportsItBack)
{
    // The position is rounded and reduced by 1, and the size is rounded and enlarged by 2: 10.4
    // becomes 9 and 20.2 becomes 22. A negative or far too large width ends as 0, yet the
    // requested values are still reported back.
    const struct
    {
        FloatArea requested;
        juce::Rectangle<int> placed;
    } cases[] {
        { { 10.4f, 5.6f, 20.2f, 30.5f }, { 9, 5, 22, 32 } }, // 30.5 rounds to even
        { { -3.5f, 0.0f, 4.0f, 1.0f }, { -5, -1, 6, 3 } },
        { { 2.0f, 2.0f, -5.0f, 3.0f }, { 1, 1, 0, 5 } },
        { { 0.0f, 0.0f, 3.0e9f, 3.0f }, { -1, -1, 0, 5 } },
    };

    for (const auto& [requested, placed] : cases)
    {
        FloatBoundsComponent component;
        component.setFloatBounds(requested);
        EXPECT_EQ(component.getBounds(), placed) << requested.toString();
        EXPECT_EQ(component.getFloatBoundsInParent(), requested) << requested.toString();

        const auto inside = component.getFloatBounds();
        EXPECT_EQ(inside.getPosition() + placed.getPosition().toFloat(), requested.getPosition());
        EXPECT_EQ(inside.getWidth(), requested.getWidth());
    }
}

TEST(FloatBoundsComponent, KeepsItsOffsetsWhenSomeoneElseMovesIt)
{
    FloatBoundsComponent component;
    component.setFloatBounds({ 10.4f, 5.6f, 20.2f, 30.5f });
    component.setBounds(100, 50, 40, 20);

    // The earlier request left offsets of 1.4 and 0.6 and size differences of -1.8 and -1.5, which
    // now apply to the new bounds: 40 - 1.8 is 38.2.
    EXPECT_EQ(component.getFloatBoundsInParent(), FloatArea(101.4f, 50.6f, 38.2f, 18.5f));

    component.setTransform(juce::AffineTransform::translation(10.0f, 0.0f));
    EXPECT_EQ(component.getFloatBoundsInParentTransformed(), FloatArea(111.4f, 50.6f, 38.2f, 18.5f));
}
} // namespace
