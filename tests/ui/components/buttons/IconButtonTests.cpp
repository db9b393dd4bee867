/*
 * Checks which picture the icon buttons show, where they draw it, and how BlinkAnimator dims a
 * component and brings it back. The pictures are plain squares, red for active and blue for
 * normal, so one pixel of a snapshot tells which was drawn. The last test lays several buttons out
 * on a dark sheet and saves screenshots of it.
 */
#include "ui/components/buttons/IconButtons.h"

#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using namespace UI::Components;
namespace Ui = Orvanta::Testing::Ui;

const juce::Colour activeColour = juce::Colours::red;
const juce::Colour normalColour = juce::Colours::blue;

juce::Image solid(juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, 8, 8, true);
    image.clear(image.getBounds(), colour);
    return image;
}

// The size is the one to draw at; the pictures themselves stay 8 by 8 pixels, so other sizes also
// exercise the scaling.
IconImages icon(int size)
{
    return { size, size, solid(activeColour), solid(normalColour) };
}

juce::Colour centreOf(juce::Component& component)
{
    return Testing::snapshot(component).getPixelAt(component.getWidth() / 2, component.getHeight() / 2);
}

TEST(IconButtons, ButtonsShowTheirActivePictureOnlyWhilePressedTogglesWhileOn)
{
    IconButton button(icon(16));
    button.setSize(30, 30);
    Testing::TestWindow window(button);
    std::optional<juce::Colour> whilePressed;
    // The pressed state is over by the time click returns, so the snapshot is taken from inside
    // the state change.
    button.onStateChange = [&]
    {
        if (button.getState() == juce::Button::buttonDown)
            whilePressed = centreOf(button);
    };
    button.onStateChange();
    EXPECT_EQ(centreOf(button), normalColour);
    Ui::click(button);
    ASSERT_TRUE(whilePressed.has_value());
    EXPECT_EQ(*whilePressed, activeColour);
    EXPECT_EQ(centreOf(button), normalColour) << "hovering shows the normal picture";

    IconToggle toggle(icon(16));
    toggle.setSize(30, 30);
    Testing::TestWindow other(toggle);
    toggle.setClickingTogglesState(true);
    Ui::click(toggle);
    EXPECT_EQ(centreOf(toggle), activeColour);
    Ui::click(toggle);
    EXPECT_EQ(centreOf(toggle), normalColour);
}

TEST(IconButtons, PicturesAreDrawnAtTheirSizeCentredEvenWhenLargerThanTheButton)
{
    struct Case
    {
        // Both points are near the top left corner; the inside one is also mirrored to the bottom
        // right. With a 30-pixel button and a 16-pixel icon the picture covers 7 to 22: 8 and its
        // mirror 29 - 8 = 21 are inside, 6 is outside.
        int button, iconSize;
        juce::Point<int> inside, outside;
    };
    const Case cases[] = {
        { 30, 10, { 11, 11 }, { 9, 9 } }, // 10 x 10 at (10, 10)
        { 30, 16, { 8, 8 }, { 6, 6 } },   // the 8-pixel picture scaled up to 16
        { 10, 20, { 0, 0 }, { -1, -1 } }, // overflows by 5 on each side: covers the whole button
    };
    for (const auto& c : cases)
    {
        IconToggle toggle(icon(c.iconSize));
        toggle.setSize(c.button, c.button);
        const auto image = Testing::snapshot(toggle);
        const auto isNormal = [&](int x, int y)
        {
            const auto colour = image.getPixelAt(x, y);
            // Near blue is enough, as scaling the picture may blend its pixels slightly.
            return colour.getAlpha() > 240 && colour.getBlue() > 240 && colour.getRed() < 16;
        };
        EXPECT_TRUE(isNormal(c.inside.x, c.inside.y)) << c.iconSize;
        EXPECT_TRUE(isNormal(c.button - 1 - c.inside.x, c.button - 1 - c.inside.y)) << c.iconSize;
        // A negative point marks a picture that leaves no pixel of the button uncovered.
        if (c.outside.x >= 0)
            EXPECT_EQ(image.getPixelAt(c.outside.x, c.outside.y).getAlpha(), 0) << c.iconSize;
    }
}

TEST(BlinkAnimator, FadesOnlyAfterTheLastFadeEndedAndStopsAtFullAlpha)
{
    juce::Component target;
    target.setBounds(0, 0, 20, 20);
    target.setVisible(true);
    BlinkAnimator blink(&target, 0.3f);

    // Fades go back and forth: this one runs from full alpha down to 0.3, and the next one to be
    // accepted, after it has ended, runs back up.
    blink.update(true);
    EXPECT_TRUE(blink.isFading());
    Testing::pumpPendingMessages();
    blink.update(true); // mid-fade: left alone
    EXPECT_TRUE(blink.isFading());
    ASSERT_TRUE(Testing::pumpUntil([&] { return !blink.isFading(); }, std::chrono::seconds(3)));
    EXPECT_NEAR(target.getAlpha(), 0.3f, 0.01f);

    blink.update(true); // back towards full
    ASSERT_TRUE(blink.isFading());
    // Ends the fade and restores full alpha within the call; no message is pumped before the
    // checks.
    blink.update(false);
    EXPECT_FALSE(blink.isFading());
    EXPECT_FLOAT_EQ(target.getAlpha(), 1.0f);

    // Dimmed by hand first, so that the check can tell an alpha that was restored from one that
    // was never touched.
    target.setAlpha(0.3f);
    target.setVisible(false);
    blink.update(true);
    EXPECT_FLOAT_EQ(target.getAlpha(), 1.0f) << "hidden: never left dimmed";
}

TEST(IconButtonGallery, EachButtonInEachState)
{
    struct Background final : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xFF262626)); }
    } sheet;
    sheet.setSize(420, 60);
    ClearButton clear;
    RadioToggle radioOff, radioOn;
    radioOn.setToggleState(true, juce::dontSendNotification);
    HelpButton help("Start Tutorial");
    clear.setBounds(10, 10, 40, 40);
    radioOff.setBounds(60, 11, 38, 38);
    radioOn.setBounds(110, 11, 38, 38);
    help.setBounds(170, 14, 160, 32);
    // The buttons are declared after the sheet, so they are destroyed before it and take
    // themselves out of it.
    for (auto* button : std::initializer_list<juce::Component*> { &clear, &radioOff, &radioOn, &help })
        sheet.addAndMakeVisible(button);

    const auto image = Testing::snapshot(sheet);
    // (180, 30) is 10 pixels into the help button on its middle row. The radios are compared at
    // their centres: 60 + 19 = 79 and 110 + 19 = 129.
    EXPECT_EQ(image.getPixelAt(180, 30), juce::Colour(0xFF5EADB2)) << "the pill is teal";
    EXPECT_NE(image.getPixelAt(79, 30), image.getPixelAt(129, 30)) << "on and off radios differ";
    for (const auto scale : { 1.0f, 2.0f })
        Testing::saveScreenshot(sheet, "buttons", scale);
}
} // namespace
