/*
 * Tests the playhead both alone and inside a small parent that moves it when it is dragged. The
 * playhead only reports a drag through onDrag; the parent's callback sets the new position, so the
 * line moves only if both work together. Other tests cover which points take the mouse, how the
 * handle fits narrow bounds, and the pixels drawn at two scales.
 */
#include "ui/components/timeline/PlayheadComponent.h"

#include "support/Screenshot.h"
#include "support/UiDriver.h"
#include "ui/style/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using Testing::TestWindow;
using UI::Components::PlayheadComponent;
namespace Ui = Testing::Ui;

/** A ruler-sized parent whose playhead follows its drags, as the main track's does. */
class Ruler final : public juce::Component
{
public:
    Ruler()
    {
        setSize(300, 60);
        addAndMakeVisible(playhead);
        playhead.setBounds(100, 0, width, getHeight());
    }

    void followDrags()
    {
        // Here x is where the line should be in the parent, so half the width is taken off to get
        // the left edge: 154 puts the component at 150.
        playhead.onDrag = [this](float x) { playhead.setTopLeftPosition(juce::roundToInt(x) - width / 2, 0); };
    }

    void paint(juce::Graphics& g) override { g.fillAll(UI::Style::Palette::grey1F); }

    int lineX() const { return playhead.getX() + width / 2; }

    static constexpr int width = 9;
    PlayheadComponent playhead;
};

TEST(Playhead, KeepsTheLineWhereTheHandleWasTakenWhileDragged)
{
    Ruler ruler;
    ruler.followDrags();
    TestWindow window(ruler);

    // The press is 3 pixels right of the line.
    Ui::drag(ruler, { 107, 3 }, { 157, 3 });

    // The line starts at 100 + 4 = 104 and the press is at 107. That distance of 3 has to last
    // through the drag, or the line would jump to the mouse.
    EXPECT_EQ(ruler.lineX(), 157 - 3);
    EXPECT_EQ(ruler.playhead.getMouseCursor(), juce::MouseCursor::DraggingHandCursor);
}

TEST(Playhead, TakesNoClicksWithoutADragAndNoneBelowItsHandle)
{
    Ruler ruler;
    // With no onDrag set, even a point on the handle lets the mouse through to what lies beneath.
    EXPECT_FALSE(ruler.playhead.hitTest(4, 3));
    EXPECT_EQ(ruler.playhead.getMouseCursor(), juce::MouseCursor::NormalCursor);

    ruler.followDrags();
    EXPECT_TRUE(ruler.playhead.hitTest(4, 3));
    EXPECT_FALSE(ruler.playhead.hitTest(4, 30));
}

TEST(Playhead, CutsItsHandleToItsBounds)
{
    const struct
    {
        int width;
        juce::Rectangle<float> handle;
    } cases[] {
        { 9, { 0.0f, 0.0f, 9.0f, 10.5f } },
        { 40, { 8.5f, 0.0f, 23.0f, 10.5f } },
    };

    for (const auto& [width, handle] : cases)
    {
        // The full handle is 23 wide and centred: in 40 pixels it starts at (40 - 23) / 2 = 8.5,
        // while in 9 it is cut to the whole width.
        PlayheadComponent playhead;
        playhead.setSize(width, 40);
        EXPECT_EQ(playhead.getHandleBounds(), handle) << width;
    }

    PlayheadComponent hidden;
    hidden.setSize(0, 40);
    EXPECT_TRUE(hidden.getHandleBounds().isEmpty());
}

TEST(Playhead, DrawsTheLineAndTheHandleAtEveryScale)
{
    Ruler ruler;
    const auto background = UI::Style::Palette::grey1F.getARGB();

    for (const auto scale : { 1.0f, 2.0f })
    {
        const auto image = Testing::snapshot(ruler, scale);
        const auto at = [&](float x, float y)
        { return image.getPixelAt(juce::roundToInt(x * scale), juce::roundToInt(y * scale)).getARGB(); };

        EXPECT_EQ(at(104.25f, 50.0f), UI::Style::Palette::greyAB.getARGB()) << scale;

        // The handle is wider than the line at its top.
        EXPECT_NE(at(102.5f, 2.0f), background) << scale;
        // Below the handle only the line is drawn, so the same x that was covered at the top shows
        // the ruler's fill here.
        EXPECT_EQ(at(102.5f, 50.0f), background) << scale;
        Testing::saveScreenshot(ruler, "playhead", scale);
    }
}
} // namespace
