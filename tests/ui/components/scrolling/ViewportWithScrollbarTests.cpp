/*
 * Tests a scrollbar whose thumb ends can be dragged to resize the visible range, and a viewport
 * that uses such bars. Bar drives one scrollbar alone and records what its callbacks report, while
 * the Viewports fixture shows content in a 200 by 100 view and checks that view, bars and content
 * agree. Resizing is reported as a proportion, the share of the content that is visible, and the
 * callbacks here just record it, so the range or content stays as it was. The last test renders
 * several bars side by side for screenshots.
 */
#include "ui/components/scrolling/ViewportWithScrollbar.h"

#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using UI::Components::CustomScrollbar;
using UI::Components::ViewportWithScrollbar;
namespace Ui = Orvanta::Testing::Ui;

// Builds a plain event at the component's origin, without buttons or modifiers, for tests that
// call a mouse handler directly instead of going through the window.
juce::MouseEvent eventOn(juce::Component& component)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             {},
             {},
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             {},
             now,
             1,
             false };
}

/** A vertical bar 200 pixels long over content of 1000, showing 200 of it from the top: a 40-pixel thumb. */
struct Bar
{
    explicit Bar(double visible)
    {
        bar.setBounds(0, 0, 7, 200);
        bar.setRangeLimits(0.0, 1000.0, juce::dontSendNotification);
        bar.setCurrentRange(0.0, visible, juce::dontSendNotification);
        // The callbacks capture this, so a Bar has to stay where it was built; its component
        // member already rules out copying.
        bar.onThumbResize = [this](float proportion, bool fromStart, bool isHorizontal)
        {
            resizes.push_back(proportion);
            lastFromStart = fromStart;
            EXPECT_FALSE(isHorizontal);
        };
        bar.onThumbResizeEnded = [this] { ++ended; };
        [[maybe_unused]] const auto image = Testing::snapshot(bar); // records where the thumb is
    }

    CustomScrollbar bar { true };
    std::vector<float> resizes;
    bool lastFromStart = false;
    int ended = 0;
};

TEST(Scrollbars, ThumbHandlesResizeWithinZeroToOne)
{
    struct Case
    {
        double visible;
        juce::Point<int> from, to;
        float proportion;
        bool fromStart;
    };
    // A 500-of-1000 thumb is 100 pixels: 30-pixel handles at each end. A 40-pixel thumb is handles only.
    const Case cases[] = {
        { 500.0, { 3, 90 }, { 3, 130 }, 0.7f, false }, { 500.0, { 3, 5 }, { 3, 0 }, 0.525f, true },
        { 500.0, { 3, 90 }, { 3, 199 }, 1.0f, false }, { 500.0, { 3, 90 }, { 3, -150 }, 0.0f, false },
        { 200.0, { 3, 19 }, { 3, 9 }, 0.25f, true },   { 200.0, { 3, 21 }, { 3, 31 }, 0.25f, false },
    };
    // The result is the visible share plus the pixels dragged over the bar's 200, clamped to 0 to
    // 1. Dragging the end from 90 to 130 gives 0.5 + 40 / 200 = 0.7, and to 199 gives 1.045, held
    // at 1. At the start handle the sign turns: 5 to 0 gives 0.5 + 5 / 200 = 0.525. The 40-pixel
    // thumb is split at 20, so 19 takes the start and 21 the end.
    for (const auto& c : cases)
    {
        Bar fixture(c.visible);
        Testing::TestWindow window(fixture.bar);
        Ui::drag(fixture.bar, c.from, c.to);
        // Must stop the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(fixture.resizes.empty()) << c.visible << " " << c.from.toString();
        EXPECT_NEAR(fixture.resizes.back(), c.proportion, 1.0e-4f) << c.visible << " " << c.from.toString();
        EXPECT_EQ(fixture.lastFromStart, c.fromStart);
        EXPECT_EQ(fixture.ended, 1);
        EXPECT_DOUBLE_EQ(fixture.bar.getCurrentRangeStart(), 0.0) << "a handle drag does not scroll";
    }
}

TEST(Scrollbars, TheThumbsMiddleScrollsAndAFixedBarNeverResizes)
{
    Bar fixture(500.0);
    Testing::TestWindow window(fixture.bar);
    // Position 50 lies between the two 30-pixel handles, which leave 30 to 70 of the 100-pixel
    // thumb for scrolling.
    Ui::drag(fixture.bar, { 3, 50 }, { 3, 70 });
    EXPECT_TRUE(fixture.resizes.empty());
    EXPECT_GT(fixture.bar.getCurrentRangeStart(), 0.0);

    Bar fixed(200.0);
    fixed.bar.setResizable(false);
    Testing::TestWindow other(fixed.bar);
    // The same press at 19 takes the start handle in the previous test, so the missing report here
    // is due to setResizable(false).
    Ui::drag(fixed.bar, { 3, 19 }, { 3, 60 });
    EXPECT_TRUE(fixed.resizes.empty());
}

class Viewports : public ::testing::Test
{
protected:
    void show(int contentWidth, int contentHeight)
    {
        content.setSize(contentWidth, contentHeight);
        // False leaves ownership with the fixture. The content is declared before the viewport and
        // so outlives it.
        viewport.setViewedComponent(&content, false);
        viewport.setSize(200, 100);
        window = std::make_unique<Testing::TestWindow>(viewport);
    }

    juce::Component content;
    ViewportWithScrollbar viewport { true, true };
    std::unique_ptr<Testing::TestWindow> window;
};

TEST_F(Viewports, BarsAppearOnHoverOnlyWhereTheContentDoesNotFit)
{
    show(200, 400);
    // Opacity is clamped to 0 to 1: 1.7 reads back as 1 here, and -0.2 as 0 at the end of the
    // test.
    viewport.setScrollbarOpacity(1.7f);
    EXPECT_FLOAT_EQ(viewport.getScrollbarOpacity(), 1.0f);
    viewport.setScrollbarOpacity(0.6f);
    EXPECT_FALSE(viewport.getCustomVerticalBar().isVisible());

    viewport.mouseEnter(eventOn(viewport));
    EXPECT_TRUE(viewport.getCustomVerticalBar().isVisible());
    // JUCE keeps a component's alpha in 8 bits. 0.6 is exactly 153 of 255 and survives that,
    // whereas 0.5 would read back slightly different.
    EXPECT_FLOAT_EQ(viewport.getCustomVerticalBar().getAlpha(), 0.6f);
    EXPECT_FALSE(viewport.getCustomHorizontalBar().isVisible()) << "the width fits";
    // The bar is 7 wide and ends at 193, leaving 7 pixels free at the right edge of the 200-pixel
    // view.
    EXPECT_EQ(viewport.getCustomVerticalBar().getBounds(), juce::Rectangle<int>(186, 0, 7, 100));

    viewport.setScrollbarOpacity(-0.2f);
    EXPECT_FLOAT_EQ(viewport.getScrollbarOpacity(), 0.0f);
}

TEST_F(Viewports, TheVerticalBarScrollsTheViewAndScrollToEndReachesTheEnd)
{
    show(600, 400);
    // The synchronous notification moves the view before the call returns, so the next line can
    // check it without running the message loop.
    viewport.getCustomVerticalBar().setCurrentRangeStart(120.0, juce::sendNotificationSync);
    EXPECT_EQ(viewport.getViewPositionY(), 120);

    viewport.scrollToEnd(juce::sendNotificationSync);
    // The furthest position is the content size less the view size: 600 - 200 = 400 and 400 - 100
    // = 300.
    EXPECT_EQ(viewport.getViewPosition(), juce::Point<int>(400, 300));
    EXPECT_DOUBLE_EQ(viewport.getCustomHorizontalBar().getCurrentRangeStart(), 400.0);
}

TEST_F(Viewports, TheBarsFollowTheContentsSizeWhereTheViewKeepsItsPlace)
{
    // As a zoom does that keeps the view's start: the view shows the same area of wider, then narrower, content.
    show(800, 400);
    auto& horizontal = viewport.getCustomHorizontalBar();
    auto& vertical = viewport.getCustomVerticalBar();

    for (const auto& [width, height] : { std::pair { 3200, 400 }, std::pair { 400, 1600 } })
    {
        // The view stays at (0, 0), so no scrolling occurs that could refresh the bars; the
        // content's change of size has to do it. The horizontal range stays 200 long, so the thumb
        // covers 200 of 3200 first and then 200 of 400.
        content.setSize(width, height);
        EXPECT_EQ(viewport.getViewPosition(), juce::Point<int>()) << width;
        EXPECT_DOUBLE_EQ(horizontal.getMaximumRangeLimit(), width);
        EXPECT_DOUBLE_EQ(vertical.getMaximumRangeLimit(), height);
        EXPECT_DOUBLE_EQ(horizontal.getCurrentRangeSize(), viewport.getWidth())
            << "a thumb as long as the view's share";
    }
}

TEST_F(Viewports, PinchesAccumulateIntoAZoomOfTheWidth)
{
    show(800, 100);
    std::vector<float> zooms;
    viewport.onScrollbarResize = [&](float proportion, bool fromStart, bool isHorizontal)
    {
        zooms.push_back(proportion);
        EXPECT_FALSE(fromStart);
        EXPECT_TRUE(isHorizontal);
    };
    const auto pinch = eventOn(viewport);
    // A pinch adds (scale - 1) times the visible share, here 200 / 800 = 0.25. A scale of 1
    // therefore adds nothing, and 1.05 adds 0.05 * 0.25 = 0.0125.
    viewport.mouseMagnify(pinch, 1.0f);
    viewport.mouseMagnify(pinch, 1.05f); // 0.0125: not yet
    EXPECT_TRUE(zooms.empty());
    viewport.mouseMagnify(pinch, 1.05f); // 0.025 in all
    ASSERT_EQ(zooms.size(), 1u);
    // Spreading the fingers zooms in, so the visible share shrinks by the accumulated amount.
    EXPECT_NEAR(zooms[0], 0.25f - 0.025f, 1.0e-5f);
    // Had the sum not restarted after the first report, 0.025 - 0.025 would cancel out and nothing
    // would be reported. The content was never resized, so the share is still 0.25.
    viewport.mouseMagnify(pinch, 0.9f); // -0.025, from zero again
    ASSERT_EQ(zooms.size(), 2u);
    EXPECT_NEAR(zooms[1], 0.25f + 0.025f, 1.0e-5f);
}

TEST_F(Viewports, APinchOverTheContentCountsOnceThoughTheViewportListensToItsContentToo)
{
    show(800, 100);
    int zooms = 0;
    viewport.onScrollbarResize = [&](float, bool, bool) { ++zooms; };

    const auto pinchOverContent = [&](float scale) { Ui::pinch(content, { 50, 40 }, scale); };

    // If one pinch were counted twice, it would add 0.025 at once and the count would already be 1
    // at the next check.
    pinchOverContent(1.05f); // 0.0125: not yet
    EXPECT_EQ(zooms, 0);
    pinchOverContent(1.05f); // 0.025 in all
    EXPECT_EQ(zooms, 1);
}

TEST(ScrollbarGallery, ThumbsWithAndWithoutGrips)
{
    juce::Component sheet;
    sheet.setSize(60, 220);
    struct Background final : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xFF383838)); }
    } background;
    background.setBounds(sheet.getLocalBounds());
    sheet.addAndMakeVisible(background);
    std::vector<std::unique_ptr<CustomScrollbar>> bars;
    for (const auto& [visible, resizable, large] :
         { std::tuple { 500.0, true, false }, { 200.0, true, false }, { 500.0, false, false }, { 500.0, true, true } })
    {
        auto& bar = *bars.emplace_back(std::make_unique<CustomScrollbar>(true));
        bar.setResizable(resizable);
        bar.setHandleLength(large ? 30.0f : 7.0f);
        // The new bar is already in the vector, hence the - 1: the bars start at x = 8, 20, 32 and
        // 44, and the last, 14 wide, ends at 58 of the sheet's 60.
        bar.setBounds(8 + 12 * static_cast<int>(bars.size() - 1), 10, large ? 14 : 7, 200);
        bar.setRangeLimits(0.0, 1000.0, juce::dontSendNotification);
        bar.setCurrentRange(100.0, visible, juce::dontSendNotification);
        sheet.addAndMakeVisible(bar);
    }
    const auto image = Testing::snapshot(sheet, 2.0f);
    EXPECT_FALSE(bars[0]->getThumbArea().isEmpty());
    // The image has twice the size, so this is point (11, 40). The first bar's thumb runs from 10
    // + 100 / 1000 * 200 = 30 to 130, and the background's brightness is about 0.22, well below
    // the limit.
    EXPECT_GT(image.getPixelAt(2 * 11, 2 * 40).getBrightness(), 0.4f) << "the thumb shows";
    for (const auto scale : { 1.0f, 2.0f })
        Testing::saveScreenshot(sheet, "scrollbars", scale);
}
} // namespace
