/*
 * Tests the output meter at three levels: the static sum that turns a linear level into a share of
 * the bar, the layout of the two bars at several heights, and the pixels painted while a chord
 * plays. Only the last needs a loaded sound and rendered audio before the meter reads its level.
 */
#include "ui/components/meters/OutputMeterComponent.h"

#include "support/Screenshot.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using namespace Orvanta::Testing;
using UI::Components::OutputMeterComponent;

TEST(OutputMeter, LevelsFillTheirShareOfMinusSixtyToPlusSixDecibels)
{
    struct Case
    {
        float level, proportion;
    };
    // The share is (20 * log10(level) + 60) / 66, held between 0 and 1: 0.1 is -20 dB and gives 40
    // / 66, 1.9953 is +6 dB and gives 1, and 8.0, about +18 dB, stays at 1.
    const Case cases[] = {
        { 0.0f, 0.0f },   { -0.5f, 0.0f },         { 0.0005f, 0.0f }, // below -60 dB
        { 0.001f, 0.0f }, { 0.1f, 40.0f / 66.0f }, { 1.0f, 60.0f / 66.0f }, { 1.9953f, 1.0f }, { 8.0f, 1.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR(OutputMeterComponent::proportionOf(c.level), c.proportion, 1.0e-4f) << c.level;
}

TEST(OutputMeter, BarsThinFromTheBottomAsTheHeightShrinks)
{
    TestProcessor processor;
    OutputMeterComponent meter(*processor);
    struct Case
    {
        int height;
        float topHeight, bottomHeight, bottomY;
    };
    // The bottom bar gives way first: from 12 down to 10 it drops from 3 to 1 while the top bar
    // keeps its 3.
    const Case cases[] = {
        { 20, 3.0f, 3.0f, 14.0f }, { 12, 3.0f, 3.0f, 6.0f }, { 10, 3.0f, 1.0f, 6.0f },
        { 8, 2.0f, 0.0f, 5.0f },   { 6, 0.0f, 0.0f, 3.0f },
    };
    for (const auto& c : cases)
    {
        meter.setSize(60, c.height);
        EXPECT_FLOAT_EQ(meter.getTopBar().getHeight(), c.topHeight) << c.height;
        EXPECT_FLOAT_EQ(meter.getBottomBar().getHeight(), c.bottomHeight) << c.height;
        EXPECT_FLOAT_EQ(meter.getBottomBar().getY(), c.bottomY) << c.height;
    }
}

TEST(OutputMeter, ShowsTheOutputAndNothingWhileDisabled)
{
    installDefaultSound();
    TestProcessor processor;
    processor.prepare(48000.0, 480);
    ASSERT_TRUE(processor.waitForSound(processor.master()));
    processor.addChord(cMajor, 0, bar);
    processor.play(beat);

    OutputMeterComponent meter(*processor);
    meter.setSize(66, 12);
    meter.timerCallback();
    const auto lit = snapshot(meter);
    // Row 4 lies above the bottom bar, which starts at 6 when the height is 12. The value compared
    // is the pixel's alpha, so an unlit bar shows as fainter, not darker.
    const auto brightness = [](const juce::Image& image, int x) { return image.getPixelAt(x, 4).getAlpha(); };
    EXPECT_GT(brightness(lit, 2), 150) << "a chord plays";

    meter.setEnabled(false);
    const auto off = snapshot(meter);
    EXPECT_LT(brightness(off, 2), 100);
    EXPECT_GT(brightness(off, 2), 0) << "the empty meter still shows";
    meter.setEnabled(true);
    for (const auto scale : { 1.0f, 2.0f })
        saveScreenshot(meter, "output_meter", scale);
}
} // namespace
