/*
 * Checks that the left menu and its parameter follow each other: a click on an entry sets the
 * parameter, and a change of the parameter from another thread moves the highlight. A menu made
 * with an empty parameter id stays on its first entry.
 */
#include "ui/layout/browse/panels/LeftMenuComponent.h"

#include "core/parameters/ParameterIds.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"

#include <gmock/gmock.h>

namespace Orvanta::UI::Components
{
namespace
{
struct LeftMenuTest : testing::Test
{
    // Collects every lit entry and not just the first, so comparing with a list of one also proves
    // that no other entry is lit.
    std::vector<int> highlighted(const LeftMenuComponent& menu) const
    {
        std::vector<int> lit;
        for (int index = 0; index < LeftMenuComponent::numEntries; ++index)
            if (menu.isEntryHighlighted(index))
                lit.push_back(index);
        return lit;
    }

    Testing::TestProcessor processor;
};

TEST_F(LeftMenuTest, AClickChoosesTheToolAndAChangeMadeElsewhereMovesTheHighlight)
{
    LeftMenuComponent menu(processor->getParameterManager(), ParameterIds::createMode);
    menu.setSize(103, 608);
    Testing::TestWindow window(menu);

    EXPECT_EQ(highlighted(menu), std::vector<int> { 0 });
    // Entries are 102 px high and stacked from the top, so entry 3 starts at 3 * 102 = 306. The
    // click below at 306 + 50 lands near its middle.
    EXPECT_EQ(menu.getEntryBounds(3), juce::Rectangle<int>(0, 306, 96, 102));

    Testing::Ui::click(menu, juce::Point<int> { 48, 306 + 50 });
    EXPECT_EQ(processor.get(ParameterIds::createMode), 3.0f);
    EXPECT_EQ(highlighted(menu), std::vector<int> { 3 });
    Testing::saveScreenshot(menu, "left_menu", 1.0f);
    Testing::saveScreenshot(menu, "left_menu", 2.0f);

    // From the audio thread, as a host's automation would arrive.
    std::thread([&] { processor->getParameterManager().setValue(ParameterIds::createMode, 1.0f); }).join();
    // join() guarantees that the value is set by now, but the menu hears of it through the message
    // loop, hence the wait.
    ASSERT_TRUE(Testing::pumpUntil([&] { return menu.getCurrentIndex() == 1; }));
    EXPECT_EQ(highlighted(menu), std::vector<int> { 1 });

    // Below the entries nothing is chosen.
    Testing::Ui::click(menu, juce::Point<int> { 48, 560 });
    EXPECT_EQ(processor.get(ParameterIds::createMode), 1.0f);
}

TEST_F(LeftMenuTest, WithoutAParameterClicksDoNothingAndTheFirstEntryStaysLit)
{
    LeftMenuComponent menu(processor->getParameterManager(), {});
    menu.setSize(103, 608);
    Testing::TestWindow window(menu);

    Testing::Ui::click(menu, juce::Point<int> { 48, 306 + 50 });
    EXPECT_EQ(menu.getCurrentIndex(), 0);
    EXPECT_EQ(highlighted(menu), std::vector<int> { 0 });
    // The same click as in the test above, which there sets the parameter to 3, must leave it at 0
    // here.
    EXPECT_EQ(processor.get(ParameterIds::createMode), 0.0f);
}
} // namespace
} // namespace Orvanta::UI::Components
