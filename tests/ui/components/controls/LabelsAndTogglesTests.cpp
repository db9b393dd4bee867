/*
 * Checks a round toggle bound to a parameter and a label that scrolls text too long for its width.
 * State that changes through the message loop is read only after pumping it, while appearance is
 * read by painting into transparent images and counting pixels with enough alpha. The scrolling
 * tests start and stop the label by hand and watch scrollProgress and isScrolling.
 */
#include "core/parameters/TestRegistry.h"
#include "support/MessageLoop.h"
#include "ui/components/controls/CircleToggle.h"
#include "ui/components/controls/ScrollableLabel.h"
#include "ui/utility/ViewConstants.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using namespace UI::Components;

bool hasInk(const juce::Image& image, juce::Point<int> at)
{
    // The threshold, 64 of 255, keeps faint smoothed edges from counting as ink.
    return image.getPixelAt(at.x, at.y).getAlpha() > 0x40;
}

TEST(CircleToggle, IsBoundOnlyWithAnIdAndShowsADiscOnlyWhileOnAndEnabled)
{
    Testing::TestRegistry registry;
    CircleToggle unbound(registry.manager, {});
    EXPECT_FALSE(unbound.hasAttachment());
    EXPECT_FALSE(unbound.getProperties().contains(UI::ViewConstants::attachedParameterIdKey));

    CircleToggle toggle(registry.manager, "mute");
    EXPECT_EQ(toggle.getProperties()[UI::ViewConstants::attachedParameterIdKey].toString(), "mute");
    // The margin is added on each side: 10 - 4 gives the origin 6, and 12 + 2 * 4 gives the size
    // 20.
    toggle.setBoundsAround({ 10, 10, 12, 12 }, 4);
    EXPECT_EQ(toggle.getBounds(), juce::Rectangle<int>(6, 6, 20, 20));

    registry.manager.setValue("mute", 1.0f);
    Testing::pumpPendingMessages();
    ASSERT_TRUE(toggle.getToggleState());

    // Paints the toggle as it is at the time of the call, so the same lambda serves each state.
    // The image matches the 20 px bounds set above, which puts the centre at (10, 10).
    const auto centreInk = [&]
    {
        juce::Image image(juce::Image::ARGB, 20, 20, true);
        juce::Graphics g(image);
        toggle.paintButton(g, false, false);
        return hasInk(image, { 10, 10 });
    };

    EXPECT_TRUE(centreInk());
    toggle.setEnabled(false);
    EXPECT_FALSE(centreInk()) << "a disabled toggle is a ring";

    toggle.setEnabled(true);
    // JUCE delivers triggerClick as a posted message, so the parameter is read only after the next
    // pump.
    toggle.triggerClick();
    Testing::pumpPendingMessages();
    EXPECT_EQ(registry.manager.getValue("mute"), 0.0f);
    EXPECT_FALSE(centreInk());
}

struct Label
{
    explicit Label(const juce::String& text) : label(text) { label.setBounds(0, 0, 60, 20); }
    ScrollableLabel label;
};

TEST(ScrollableLabel, ScrollsOnlyATextThatDoesNotFit)
{
    Label fits("Cmaj");
    EXPECT_FALSE(fits.label.isOverflowing());
    fits.label.scrollLabelStart();

    // Had the start been scheduled, it would now scroll the longer text.
    fits.label.setText("Lydian Dominant over Mixolydian b6", juce::dontSendNotification);
    EXPECT_TRUE(fits.label.isOverflowing()) << "a new text is measured again";
    EXPECT_FALSE(Testing::pumpUntil([&] { return fits.label.isScrolling(); }, std::chrono::milliseconds(700)));
}

TEST(ScrollableLabel, ScrollsToTheEndAndStartsOverFromTheBeginningOnReentry)
{
    Label label("Lydian Dominant over Mixolydian b6");
    label.label.scrollLabelStart();
    // Waits for both conditions, so that the run has really ended and is not just drawing its last
    // step.
    ASSERT_TRUE(Testing::pumpUntil([&] { return label.label.scrollProgress >= 1.0f && !label.label.isScrolling(); }));

    label.label.scrollLabelStop();
    EXPECT_EQ(label.label.scrollProgress, 0.0f);
    label.label.scrollLabelStart();
    ASSERT_TRUE(Testing::pumpUntil([&] { return label.label.isScrolling(); }));
    // A run that carried on from the earlier end would already be near 1 here.
    EXPECT_LT(label.label.scrollProgress, 0.5f);
}

TEST(ScrollableLabel, DrawsNothingOfATextWhereNotOneLetterFits)
{
    // The image takes the label's current size, so the second call below paints only a 6 px wide
    // strip.
    const auto inkIn = [](ScrollableLabel& label)
    {
        juce::Image image(juce::Image::ARGB, label.getWidth(), label.getHeight(), true);
        juce::Graphics g(image);
        label.paintEntireComponent(g, true);
        auto ink = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ink += hasInk(image, { x, y }) ? 1 : 0;

        return ink;
    };

    // Plain and attributed text are both covered, and each must show ink at full width first;
    // otherwise the empty result at 6 px would prove nothing.
    for (const auto attributed : { false, true })
    {
        Label label("VIIm7");
        label.label.setColour(juce::Label::textColourId, juce::Colours::white);
        label.label.setBorderSize({});
        label.label.setUsesAttributedText(attributed);
        label.label.setAttributedText(juce::AttributedString("VIIm7"));
        EXPECT_GT(inkIn(label.label), 0) << "as wide as the text: " << attributed;

        label.label.setBounds(0, 0, 6, 20);
        EXPECT_EQ(inkIn(label.label), 0) << "a few pixels wide: " << attributed;
    }
}

TEST(ScrollableLabel, NeverScrollsWhenLeftBeforeTheDelay)
{
    Label label("Lydian Dominant over Mixolydian b6");
    label.label.scrollLabelStart();
    label.label.scrollLabelStop();

    EXPECT_FALSE(Testing::pumpUntil([&] { return label.label.isScrolling() || label.label.scrollProgress > 0.0f; },
                                    std::chrono::milliseconds(700)));
    EXPECT_EQ(label.label.scrollProgress, 0.0f);
}
} // namespace
