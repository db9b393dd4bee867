/*
 * Checks how a pop-up treats clicks, lays out its panel, rounds its content and stores its
 * options. Every test starts with show(), which puts a click-counting control and then a pop-up of
 * the same size into a 400 by 300 editor; before that call, panel and window are null. Expected
 * coordinates follow from centring: a 200 by 150 panel starts at (400 - 200) / 2 = 100 and (300 -
 * 150) / 2 = 75.
 */
#include "ui/components/popups/PopUpComponent.h"

#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using UI::Components::PopUpComponent;
namespace Ui = Orvanta::Testing::Ui;

struct ClickCounter final : juce::Component
{
    void mouseDown(const juce::MouseEvent&) override { ++clicks; }
    int clicks = 0;
};

class Panel final : public PopUpComponent
{
public:
    Panel(Plugin::PluginAudioProcessor& processor, int width, int height) : PopUpComponent(processor)
    {
        setTitle("Settings");
        setPanelSize(width, height);
        addAndMakeVisible(child);
    }

    void resized() override
    {
        // This override replaces the base class's layout, so that layout has to be called
        // explicitly.
        PopUpComponent::resized();
        child.setBounds(getContentArea().toNearestInt());
    }

    juce::Label& title() { return titleLabel; }

    struct Square final : juce::Component
    {
        // Paints right into its corners, so any rounding seen in a snapshot comes from the pop-up
        // and not from this child.
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::red); }
    } child;
};

/** An editor with a control behind a pop-up that covers it. */
class PopUps : public ::testing::Test
{
protected:
    void show(int width, int height)
    {
        panel = std::make_unique<Panel>(*processor, width, height);
        editor.setSize(400, 300);
        behind.setBounds(0, 0, 400, 300);
        editor.addAndMakeVisible(behind);
        panel->setBounds(editor.getLocalBounds());
        // Added after the control behind, so it lies above it and meets the mouse first. On a
        // repeated call the assignment above has destroyed the earlier panel, which thereby left
        // the editor.
        editor.addAndMakeVisible(*panel);
        window = std::make_unique<Testing::TestWindow>(editor);
    }

    // Members are destroyed in reverse order: the window goes before the editor it shows, and the
    // panel before the processor it was given.
    Testing::TestProcessor processor;
    juce::Component editor;
    ClickCounter behind;
    std::unique_ptr<Panel> panel;
    std::unique_ptr<Testing::TestWindow> window;
};

TEST_F(PopUps, ClicksCloseOnlyOutsideAModalPanel)
{
    struct Case
    {
        bool modeless;
        juce::Point<int> at;
        bool staysVisible;
        int clicksBehind;
    };
    // The panel spans (100, 75) to (300, 225); its content starts 66 pixels down.
    const Case cases[] = {
        { false, { 20, 20 }, false, 0 },  { false, { 110, 80 }, true, 0 }, // the header's own background
        { false, { 299, 224 }, true, 0 }, { false, { 300, 150 }, false, 0 },
        { true, { 20, 20 }, true, 1 },    { true, { 110, 80 }, true, 0 },
    };
    // Right and bottom edges are exclusive: (299, 224) is the panel's last pixel and keeps it
    // open, while (300, 150) is already outside and closes it.
    for (const auto& c : cases)
    {
        show(200, 150);
        panel->setModeless(c.modeless);
        behind.clicks = 0;
        Ui::click(editor, c.at);
        EXPECT_EQ(panel->isVisible(), c.staysVisible) << c.at.toString() << (c.modeless ? " modeless" : "");
        EXPECT_EQ(behind.clicks, c.clicksBehind) << c.at.toString();
    }
}

TEST_F(PopUps, ChildrenOfTheContentGetTheirClicksAndTheCloseButtonHides)
{
    show(200, 150);
    ClickCounter inside;
    panel->addAndMakeVisible(inside);
    // Lies within the content area, (116, 141) to (284, 209), so the click must reach this child
    // and must not count as one outside the panel.
    inside.setBounds(140, 160, 40, 20);
    Ui::click(inside);
    EXPECT_EQ(inside.clicks, 1);
    EXPECT_TRUE(panel->isVisible());

    // Found by child index, so this depends on the order in which the base class adds its
    // children.
    auto* close = dynamic_cast<juce::Button*>(panel->getChildComponent(1));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getBounds(), juce::Rectangle<int>(238, 94, 28, 28));
    Ui::click(*close);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(PopUps, APanelWithoutSizeIsEmptyAndAnyClickCloses)
{
    show(0, 0);
    EXPECT_TRUE(panel->getPanelArea().isEmpty());
    EXPECT_TRUE(panel->getContentArea().isEmpty());
    // The empty panel collapses to the editor's centre, 400 / 2 and 300 / 2, and the title goes
    // there too.
    EXPECT_EQ(panel->title().getBounds().getPosition(), juce::Point<int>(200, 150));
    Ui::click(editor, juce::Point<int> { 200, 150 });
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(PopUps, ContentCornersAreRoundedOverSquareChildren)
{
    show(200, 150);
    const auto image = Testing::snapshot(*panel);
    const auto content = panel->getContentArea().toNearestInt(); // (116, 141) to (284, 209)
    const auto isRed = [&](int x, int y)
    {
        const auto colour = image.getPixelAt(x, y);
        return colour.getRed() > 200 && colour.getGreen() < 80;
    };
    EXPECT_FALSE(isRed(content.getX(), content.getY()));
    EXPECT_FALSE(isRed(content.getRight() - 1, content.getBottom() - 1));
    EXPECT_TRUE(isRed(content.getCentreX(), content.getCentreY()));
    // Two pixels below the top edge but midway along it: the rounding may cut the corners, not the
    // whole edge.
    EXPECT_TRUE(isRed(content.getCentreX(), content.getY() + 2));
    for (const auto scale : { 1.0f, 2.0f })
        Testing::saveScreenshot(editor, "popup_panel", scale);
}

TEST_F(PopUps, OptionsAreReplacedWhole)
{
    show(200, 150);
    int firstDone = 0;
    PopUpComponent::Options first;
    first.forInstrument = 0;
    first.trackUid = 3;
    first.targetUid = 7;
    first.clipUids = { 1, 2, 3 };
    first.insertSlot = 2;
    first.offersNewTracks = true;
    first.onDone = [&] { ++firstDone; };
    panel->setOptions(first);
    EXPECT_EQ(panel->getOptions().clipUids.size(), 3u);

    // Each field set above differs from its default, so a value left over from the first options
    // would show. An emptied onDone also matters because the old callback refers to a local
    // variable.
    panel->setOptions({});
    const auto& kept = panel->getOptions();
    EXPECT_EQ(kept.forInstrument, 1);
    EXPECT_EQ(kept.trackUid, 0);
    EXPECT_EQ(kept.targetUid, 0);
    EXPECT_TRUE(kept.clipUids.empty());
    EXPECT_EQ(kept.insertSlot, -1);
    EXPECT_FALSE(kept.offersNewTracks);
    EXPECT_FALSE(kept.onDone);
}
} // namespace
