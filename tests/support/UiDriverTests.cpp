#include "support/UiDriver.h"
#include "ui/base/PopupMenus.h"
#include "ui/components/TextEditor.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;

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
    void mouseDoubleClick(const juce::MouseEvent&) override { ++doubleClicks; }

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

    Testing::Ui::drag(slider, { 10, 20 }, { 290, 20 });
    EXPECT_GT(slider.getValue(), 90.0);

    Testing::Ui::type(field, "Bass 2");
    EXPECT_EQ(field.getText(), "Bass 2");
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
    menu.addItem(2, "Duplicate");

    std::optional<int> chosen;
    UI::Utility::showPopupMenuInEditor(menu, &editor, {}, [&](int id) { chosen = id; });
    EXPECT_FALSE(Testing::Ui::pickMenuItem(menu, 7));
    EXPECT_TRUE(Testing::Ui::pickMenuItem(menu, 2));
    EXPECT_EQ(chosen, 2);
    EXPECT_FALSE(Testing::Ui::pickMenuItem(menu, 1));
}
} // namespace
