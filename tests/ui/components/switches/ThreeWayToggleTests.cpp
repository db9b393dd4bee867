/*
 * Checks the link between the toggle and the mainTabs parameter in both directions: a click has to
 * reach the parameter, and a value set on another thread has to reach the toggle. The fixture
 * gives both tests one processor, whose parameters the toggle is bound to.
 */
#include "ui/components/switches/ThreeWayToggle.h"

#include "support/TestProcessor.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace Orvanta;
using UI::Components::ThreeWayToggle;

struct PageSwitch : ::testing::Test
{
    PageSwitch()
    {
        // Three tabs of 134 px that overlap by 14: hit areas 7-127, 127-247 and 247-367.
        toggle.setBounds(0, 0, 374, 44);
        window.emplace(toggle);
    }

    ParameterManager& parameters() { return processor->getParameterManager(); }

    // The order matters: the toggle is built from the processor's parameters, and the window,
    // declared last, is destroyed before the toggle it shows.
    Testing::TestProcessor processor;
    ThreeWayToggle toggle { processor->getParameterManager(), ParameterIds::mainTabs };
    std::optional<Testing::TestWindow> window;
};

TEST_F(PageSwitch, ClickedTabIsTheOneOnWhoseSideOfTheOverlapThePointLies)
{
    const struct
    {
        int x;
        std::optional<int> tab;
    } cases[] { { 3, {} }, { 10, 0 }, { 126, 0 }, { 127, 1 }, { 246, 1 }, { 247, 2 }, { 366, 2 }, { 370, {} } };

    for (const auto& [x, tab] : cases)
    {
        // Starts on another tab than the one expected, so that a click without effect fails: for
        // tab 2 it starts on 0. Points outside the tabs start on 1 and must leave it.
        const auto before = tab ? (*tab + 1) % 3 : 1;
        parameters().setValue(ParameterIds::mainTabs, static_cast<float>(before));

        Testing::Ui::click(toggle, juce::Point<int>(x, 22));

        EXPECT_EQ(parameters().getInt(ParameterIds::mainTabs), tab.value_or(before)) << "x " << x;
        EXPECT_EQ(toggle.getShownValue(), tab.value_or(before)) << "x " << x;
    }
}

TEST_F(PageSwitch, FollowsThePageSetOnAnotherThread)
{
    std::thread([this] { parameters().setValue(ParameterIds::mainTabs, 2.0f); }).join();

    EXPECT_TRUE(Testing::pumpUntil([this] { return toggle.getShownValue() == 2; }));
}
} // namespace
