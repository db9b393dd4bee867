/*
 * Drives the guitar settings pop-up with clicks in a test window, then checks what its menus list
 * and what reaches the fretboard model. The fixture puts the pop-up on a host component over a
 * test processor. Each test clicks in the section or category menu first, because that pick
 * decides what the value menu offers.
 */
#include "ui/layout/popups/guitar/GuitarSettingsPopUpComponent.h"

#include "state/fretboard/FretboardModel.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace Orvanta::UI::Layout
{
namespace
{
using Mode = State::FretboardModel::FretboardDisplayMode;
namespace Ui = Testing::Ui;

// Row height that the clicks assume; if the menu drew rows of another height, clickItem would hit
// the wrong one.
constexpr int itemHeight = 44;

class GuitarSettings : public testing::Test
{
protected:
    GuitarSettings()
    {
        host.setSize(1292, 855);
        popUp.setBounds(host.getLocalBounds());
        host.addAndMakeVisible(popUp);
        window.emplace(host);
    }

    static void clickItem(Components::PopUpMenuComponent& menu, int index)
    {
        // Aims at the middle of the row: index 4 gives y = 4 * 44 + 22 = 198.
        Ui::click(menu, juce::Point<int>(40, index * itemHeight + itemHeight / 2));
    }

    static juce::StringArray itemsOf(Components::PopUpMenuComponent& menu) { return menu.itemsProvider(); }

    Testing::TestProcessor processor;
    juce::Component host;
    GuitarSettingsPopUpComponent popUp { *processor };
    // Last field, so it is destroyed first, while the host it shows is still alive.
    std::optional<Testing::TestWindow> window;
};

TEST_F(GuitarSettings, ChoosesATuningThroughItsCategory)
{
    EXPECT_EQ(popUp.getSectionMenu().getSelectedIndex(), 0);
    EXPECT_EQ(itemsOf(popUp.getValueMenu()), juce::StringArray { "Standard" });

    clickItem(popUp.getCategoryMenu(), 4);
    // The outer parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(itemsOf(popUp.getValueMenu()), (juce::StringArray { "Eb", "D", "Celtic", "Standard (B)", "Drop A",
                                                                  "Double Drop A", "A", "Baritone DADGAD", "Celtic" }));
    Testing::saveScreenshot(popUp, "guitar_settings_baritone");
    Testing::saveScreenshot(popUp, "guitar_settings_baritone", 2.0f);

    // "Celtic" stands at index 2 and at index 8, so only the uuid proves that the second one was
    // taken.
    clickItem(popUp.getValueMenu(), 8);
    EXPECT_EQ(processor->getFretboardModel().getFretboardTuningUuid(),
              juce::Uuid("e9ae8daa-dac9-46b0-b3b4-60fdd1fb6bed"));
}

TEST_F(GuitarSettings, TheFretboardViewHidesTheCategoriesAndSetsTheLabels)
{
    clickItem(popUp.getSectionMenu(), 1);
    EXPECT_FALSE(popUp.getCategoryColumn().isVisible());
    EXPECT_EQ(popUp.getValueColumn().getX(), popUp.getContentArea().toNearestInt().getX() + 256);
    EXPECT_EQ(itemsOf(popUp.getValueMenu()), (juce::StringArray { "Notes", "Degrees", "Intervals" }));

    clickItem(popUp.getValueMenu(), 1);
    EXPECT_EQ(processor->getFretboardModel().getFretboardViewId(), Mode::degrees);
    Testing::saveScreenshot(popUp, "guitar_settings_view");

    // Showing the pop-up again must keep the chosen section, and with it the hidden column.
    popUp.setVisible(false);
    popUp.setVisible(true);
    EXPECT_FALSE(popUp.getCategoryColumn().isVisible());
}

} // namespace
} // namespace Orvanta::UI::Layout
