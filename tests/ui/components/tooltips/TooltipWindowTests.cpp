/*
 * Checks the tooltip window in two halves: which tip it gives for a component, and how its look
 * and feel splits, places and draws the text. The first half works directly on components that
 * have no window, with tips switched on and off and with a modal dialog open. The second asks the
 * look and feel for bounds inside a fixed editor area, then paints tips at those sizes and looks
 * for blue in the pixels.
 */
#include "ui/components/tooltips/TooltipWindowComponent.h"

#include "support/Screenshot.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using UI::Components::AlwaysOnTooltipClient;
using UI::Components::TooltipWindowComponent;

struct Tipped : juce::Component, juce::SettableTooltipClient
{
    Tipped() { setTooltip("Tempo"); }
};

// Differs from Tipped only by the extra base class, which is what keeps its tip when tips are
// switched off.
struct AlwaysTipped final : Tipped, AlwaysOnTooltipClient
{
};

TEST(TooltipWindow, TipsShowBySettingAndNeverBehindAModalComponent)
{
    TooltipWindowComponent window;
    Tipped plain;
    AlwaysTipped always;
    juce::Component untipped;
    struct Case
    {
        bool show;
        juce::Component& component;
        const char* tip;
    };
    const Case cases[] = {
        { true, plain, "Tempo" }, { true, always, "Tempo" },  { true, untipped, "" },
        { false, plain, "" },     { false, always, "Tempo" },
    };
    for (const auto& c : cases)
    {
        window.setShowTooltips(c.show);
        EXPECT_EQ(window.getTipFor(c.component), c.tip) << c.show;
    }

    window.setShowTooltips(true);
    juce::Component dialog;
    dialog.setVisible(true);
    // The dialog is no parent of the tipped component, so while it is modal it blocks that
    // component, and the tip must be empty although tips are on.
    dialog.enterModalState(false);
    EXPECT_EQ(window.getTipFor(plain), "");
    dialog.exitModalState(0);
    EXPECT_EQ(window.getTipFor(plain), "Tempo");
}

TEST(TooltipWindow, TitleAndBodySplitAtTheFirstColon)
{
    struct Case
    {
        const char* tip;
        const char* title;
        const char* body;
    };
    const Case cases[] = {
        { "Scale Notes: C E G", "Scale Notes", "C E G" },
        { "Redo last action : Ctrl:Z", "Redo last action", "Ctrl:Z" },
        { "Play Main Track", "Play Main Track", "" },
    };
    for (const auto& c : cases)
    {
        // Only the first colon divides, and the spaces around it are dropped: "Redo last action :
        // Ctrl:Z" keeps "Ctrl:Z" whole as its body. Without a colon the whole tip is the title.
        const auto [title, body] = TooltipWindowComponent::splitTip(c.tip);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(body, c.body);
    }
}

TEST(TooltipWindow, TipsNearAnEdgeArePushedBackInside)
{
    TooltipWindowComponent::TooltipWindowLnf lnf;
    const juce::Rectangle<int> editor(0, 0, 800, 600);
    const auto size = lnf.getTooltipBounds("Tempo", { 0, 0 }, editor).getWidth();
    // The cases near an edge leave 10 pixels or fewer on the side they test, so a tip this wide
    // really has to be pushed to fit.
    ASSERT_GT(size, 20);
    struct Case
    {
        juce::Point<int> mouse;
        bool pushedLeft, pushedUp;
    };
    const Case cases[] = { { { 100, 100 }, false, false },
                           { { 790, 100 }, true, false },
                           { { 100, 595 }, false, true },
                           { { 799, 599 }, true, true } };
    for (const auto& c : cases)
    {
        const auto bounds = lnf.getTooltipBounds("Tempo", c.mouse, editor);
        // A tip that fits has its top left corner at the mouse. One that does not is moved until
        // it ends exactly at the editor's edge, each axis on its own: at (790, 100) only x
        // changes.
        EXPECT_EQ(bounds.getX(), c.pushedLeft ? 800 - bounds.getWidth() : c.mouse.x) << c.mouse.toString();
        EXPECT_EQ(bounds.getY(), c.pushedUp ? 600 - bounds.getHeight() : c.mouse.y) << c.mouse.toString();
    }

    const auto longTip = lnf.getTooltipBounds(juce::String::repeatedString("word ", 40), {}, editor);
    EXPECT_LE(longTip.getWidth(), 210);
    EXPECT_GT(longTip.getHeight(), 40) << "long tips wrap";
}

TEST(TooltipWindow, ScaleNotesShowTheirNotesInBlue)
{
    TooltipWindowComponent::TooltipWindowLnf lnf;
    struct Tip final : juce::Component
    {
        Tip(TooltipWindowComponent::TooltipWindowLnf& l, juce::String t) : lnf(l), text(std::move(t))
        {
            setSize(lnf.getTooltipBounds(text, {}, { 0, 0, 800, 600 }).getWidth(),
                    lnf.getTooltipBounds(text, {}, { 0, 0, 800, 600 }).getHeight());
        }
        void paint(juce::Graphics& g) override { lnf.drawTooltip(g, text, getWidth(), getHeight()); }
        TooltipWindowComponent::TooltipWindowLnf& lnf;
        juce::String text;
    };
    Tip scale(lnf, "Scale Notes: C E G"), plain(lnf, "Orvanta's global tempo"),
        titled(lnf, "Undo last action : Ctrl Z");

    // Greys and white have equal red and blue, so the margin of 60 leaves them out and only a
    // clearly blue pixel counts.
    const auto hasBlue = [](juce::Component& tip)
    {
        const auto image = Testing::snapshot(tip);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto c = image.getPixelAt(x, y); c.getBlue() > c.getRed() + 60)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasBlue(scale));
    // This tip also has a title and a body, so a colon alone must not turn the body blue.
    EXPECT_FALSE(hasBlue(titled));
    for (const auto scaleFactor : { 1.0f, 2.0f })
    {
        Testing::saveScreenshot(scale, "tooltip_scale_notes", scaleFactor);
        Testing::saveScreenshot(plain, "tooltip_plain", scaleFactor);
        Testing::saveScreenshot(titled, "tooltip_titled", scaleFactor);
    }
}
} // namespace
