/*
 * Checks how a volume fader turns levels, peaks and mouse drags into pixels and parameter values.
 * The drawing tests hand it level and peak functions, paint it into an offscreen image and judge
 * single meter pixels by their saturation. The drag test puts it in a window instead and follows
 * the value through to the bound parameter.
 */
#include "core/parameters/TestRegistry.h"
#include "core/parameters/controls/ParameterManagerAttachment.h"
#include "support/UiDriver.h"
#include "ui/components/controls/VerticalSliderWithMeter.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using UI::Components::VerticalSliderWithMeter;

constexpr int faderWidth = 40;
constexpr int faderHeight = 200;

struct Fader
{
    Fader() { fader.setSize(faderWidth, faderHeight); }

    juce::Image paint()
    {
        juce::Image image(juce::Image::ARGB, faderWidth, faderHeight, true);
        juce::Graphics g(image);
        // Calling paint directly leaves out the component's own alpha, so the disabled fader's 0.5
        // has to be checked through getAlpha.
        fader.paint(g);
        return image;
    }

    // Must stay above the fader, whose attachment is built from this registry's manager and has to
    // be destroyed before it.
    Testing::TestRegistry registry;
    VerticalSliderWithMeter fader {
        std::make_shared<Core::Parameters::ParameterManagerAttachment>(registry.manager, "zoom"), "Volume"
    };
};

/** The meter's left lane, one pixel in from its edge, at this height above the meter's bottom. */
juce::Colour leftLaneAt(const juce::Image& image, int fromBottom)
{
    const auto meterTop = (faderHeight - VerticalSliderWithMeter::meterHeight) / 2;
    const auto x = (faderWidth - VerticalSliderWithMeter::meterWidth) / 2;
    return image.getPixelAt(x, meterTop + VerticalSliderWithMeter::meterHeight - 1 - fromBottom);
}

/** The meter's colours are saturated; its empty lane and the background are grey. */
bool isGradient(juce::Colour colour)
{
    return colour.getSaturation() > 0.3f;
}

bool laneHasColour(const juce::Image& image)
{
    for (int y = 0; y < VerticalSliderWithMeter::meterHeight; ++y)
        if (isGradient(leftLaneAt(image, y)))
            return true;
    return false;
}

TEST(Fader, PlacesLevelsOnTheMeterInDecibelsFromMinusSixtyToPlusSix)
{
    // Gain becomes decibels, then a share of the 66 dB range: 1.0 is 0 dB, so (0 + 60) / 66 is
    // about 0.909. 2.0 is about 6.02 dB and is held at 1, while zero and negative gains give 0.
    const struct
    {
        float level;
        float proportion;
    } cases[] {
        { 1.0f, 60.0f / 66.0f }, { 2.0f, 1.0f }, { 0.001f, 0.0f }, { 0.0f, 0.0f }, { -1.0f, 0.0f }, { 100.0f, 1.0f },
    };

    for (const auto& [level, proportion] : cases)
        EXPECT_NEAR(VerticalSliderWithMeter::meterProportion(level), proportion, 0.001f) << level;
}

TEST(Fader, FillsEachLaneFromItsLevelDownAndDrawsNothingWhileDisabled)
{
    Fader f;
    f.fader.resized();
    f.fader.levelSource = [](int channel) { return channel == 0 ? 1.0f : 0.001f; };

    const auto lit = f.paint();
    const auto filled = juce::roundToInt(60.0f / 66.0f * VerticalSliderWithMeter::meterHeight);
    EXPECT_TRUE(isGradient(leftLaneAt(lit, 2)));
    EXPECT_TRUE(isGradient(leftLaneAt(lit, filled - 2)));
    EXPECT_FALSE(isGradient(leftLaneAt(lit, filled + 2)));
    EXPECT_FALSE(isGradient(lit.getPixelAt(faderWidth / 2 + 1, faderHeight / 2 + 30))) << "right lane is empty";

    f.fader.setEnabled(false);
    const auto disabled = f.paint();
    EXPECT_NEAR(f.fader.getAlpha(), 0.5f, 0.01f);
    EXPECT_FALSE(laneHasColour(disabled));
}

TEST(Fader, DrawsThePeakLineOnlyAboveMinusSixtyDecibels)
{
    const struct
    {
        float peak;
        bool drawn;
    } cases[] { { 1.0f, true }, { 0.001f, false }, { 0.0f, false } };

    for (const auto& [peak, drawn] : cases)
    {
        Fader f;
        f.fader.resized();
        // Silence leaves the lane empty, so a saturated pixel can only come from the peak line.
        f.fader.levelSource = [](int) { return 0.0f; };
        f.fader.peakSource = [peak = peak] { return peak; };
        f.fader.readLevels();

        EXPECT_EQ(laneHasColour(f.paint()), drawn) << peak;
    }
}

TEST(Fader, DragsOverItsTrackAndThreeTimesFurtherWithShift)
{
    // The drag goes up 44 px from a value of 0.5. Over 176 px that adds 0.25 and gives 0.75; with
    // shift the same travel counts against 528 px and gives about 0.583.
    const struct
    {
        juce::ModifierKeys modifiers;
        double expected;
    } cases[] {
        { {}, 0.5 + 44.0 / 176.0 },
        { juce::ModifierKeys::shiftModifier, 0.5 + 44.0 / 528.0 },
    };

    for (const auto& [modifiers, expected] : cases)
    {
        Fader f;
        Testing::TestWindow window(f.fader);
        Testing::Ui::drag(f.fader, { 20, 150 }, { 20, 106 }, modifiers);
        EXPECT_NEAR(f.fader.getValue(), expected, 0.01) << modifiers.isShiftDown();
        EXPECT_NEAR(f.registry.manager.getValue("zoom"), expected, 0.01);
    }
}
} // namespace
