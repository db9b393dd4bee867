/*
 * Checks that input sent through a desktop window reaches components as a user's would: clicks, a
 * drag, typed text, pointer entry and menu choices. Each test shows its content in a TestWindow,
 * drives it through Ui and reads the effect off the component itself. Since a Ui call delivers its
 * events before it returns, the expectations can follow directly. The content is declared before
 * the window that refers to it, so the window is destroyed first.
 */
#include "support/MessageLoop.h"
#include "support/UiDriver.h"
#include "ui/base/PopupMenus.h"
#include "ui/components/TextEditor.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;

// The counters add up over a whole test, while the modifier, button and position fields keep just
// the latest press.
class Recorder final : public juce::Component
{
public:
    Recorder() { setSize(200, 100); }

    void mouseDown(const juce::MouseEvent& e) override
    {
        ++downs;
        shiftDown = e.mods.isShiftDown();
        rightButton = e.mods.isRightButtonDown();
        lastDown = e.getPosition();
    }
    // JUCE reports a double click on top of its presses, so downs grows as well.
    void mouseDoubleClick(const juce::MouseEvent&) override { ++doubleClicks; }
    void mouseEnter(const juce::MouseEvent&) override { ++enters; }

    int enters = 0;
    int downs = 0;
    int doubleClicks = 0;
    bool shiftDown = false;
    bool rightButton = false;
    juce::Point<int> lastDown;
};

TEST(UiDriver, ClicksArriveWhereAndAsTheyWereMade)
{
    Recorder recorder;
    Testing::TestWindow window(recorder);

    Testing::Ui::click(recorder, juce::Point<int>(20, 30));
    // Without a point the click lands at the centre of the 200 by 100 component, so lastDown moves
    // from (20, 30) to (100, 50).
    Testing::Ui::click(recorder, {}, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(recorder.downs, 2);
    EXPECT_EQ(recorder.doubleClicks, 0);
    EXPECT_TRUE(recorder.shiftDown);
    EXPECT_EQ(recorder.lastDown, juce::Point<int>(100, 50));

    Testing::Ui::doubleClick(recorder);
    EXPECT_EQ(recorder.doubleClicks, 1);
    Testing::Ui::rightClick(recorder);
    EXPECT_TRUE(recorder.rightButton);
}

TEST(UiDriver, DragsAndTypesIntoRealControls)
{
    juce::Component content;
    content.setSize(300, 80);
    juce::Slider slider(juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setRange(0.0, 100.0);
    slider.setBounds(0, 0, 300, 40);
    UI::Components::TextEditor field("name", "Name");
    field.setBounds(0, 40, 300, 40);
    content.addAndMakeVisible(slider);
    content.addAndMakeVisible(field);
    Testing::TestWindow window(content);

    // x = 290 of 300 is about 97% along, but the look and feel insets the track, so only a lower
    // bound is checked.
    Testing::Ui::drag(slider, { 10, 20 }, { 290, 20 });
    EXPECT_GT(slider.getValue(), 90.0);

    Testing::Ui::type(field, "Bass 2");
    EXPECT_EQ(field.getText(), "Bass 2");
}

TEST(UiDriver, ANewWindowLeavesThePointerOverNoWindow)
{
    // JUCE's mouse source remembers where the driver's last event left it, and gives that point to any window of the
    // place again, so that a window of a later test that comes to lie there would see the pointer enter. Here the
    // window that the drag left the pointer in shows there again once a later one has opened and closed over it.
    const auto& pointer = juce::Desktop::getInstance().getMainMouseSource();
    Recorder first;
    Testing::TestWindow window(first);
    Testing::Ui::drag(first, { 20, 20 }, { 150, 60 });
    ASSERT_EQ(pointer.getComponentUnderMouse(), &first);
    ASSERT_EQ(first.enters, 1);

    {
        Recorder second;
        const Testing::TestWindow later(second);
        EXPECT_EQ(pointer.getComponentUnderMouse(), nullptr);
        EXPECT_EQ(second.enters, 0);
    }

    // A fake move makes the source look again at what lies under its remembered point. It is
    // handled asynchronously, so the messages must run before the check.
    pointer.triggerFakeMove();
    Testing::pumpPendingMessages();
    EXPECT_EQ(pointer.getComponentUnderMouse(), nullptr);
    EXPECT_EQ(first.enters, 1);

    // The count rises from 1 to 2 only because the pointer had really left the component.
    Testing::Ui::click(first);
    EXPECT_EQ(first.enters, 2);
}

TEST(UiDriver, PicksMenuItemsByTheirIds)
{
    juce::Component editor;
    juce::Component mainLayout;
    editor.setSize(400, 300);
    mainLayout.setBounds(editor.getLocalBounds());
    editor.addAndMakeVisible(mainLayout);
    Testing::TestWindow window(editor);

    juce::PopupMenu menu;
    menu.addItem(1, "Rename");
    menu.addItem(7, "Off", false);
    menu.addSeparator();
    // Id 2 stands below id 7 and a separator, so choosing by row instead of by id would fail here.
    menu.addItem(2, "Duplicate");

    std::optional<int> chosen;
    UI::Utility::showPopupMenuInEditor(menu, &editor, {}, [&](int id) { chosen = id; });
    // Item 7 is disabled, so the pick is refused and the menu stays open for the next one.
    EXPECT_FALSE(Testing::Ui::pickMenuItem(menu, 7));
    EXPECT_TRUE(Testing::Ui::pickMenuItem(menu, 2));
    EXPECT_EQ(chosen, 2);
    // Item 1 is enabled, but the previous pick closed the menu.
    EXPECT_FALSE(Testing::Ui::pickMenuItem(menu, 1));
}
} // namespace
