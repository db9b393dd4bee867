/*
 * Tests toggles that show a choice parameter as a group of buttons, with the parameter deciding
 * which one is lit. Clicks are sent to single buttons, and the tests then compare both the
 * processor's parameter and the states of all buttons, so the two cannot drift apart unnoticed. In
 * deselectable mode the first choice has no button and means that nothing is selected; in radio
 * mode each choice has one. The last test checks the pixel layout of the segmented kind.
 */
#include "ui/components/switches/ChoiceToggle.h"

#include "support/TestProcessor.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using UI::Components::ChoiceToggle;
using UI::Components::SegmentedToggle;

/** Plain toggle buttons in a row of equal cells. */
class RowToggle final : public ChoiceToggle
{
public:
    RowToggle(Plugin::PluginAudioProcessor& processor, const juce::String& paramId, Mode mode)
        : ChoiceToggle(
            processor, paramId,
            [](int, const juce::String& text) { return std::make_unique<juce::ToggleButton>(text); }, mode)
    {
    }

protected:
    // Cells follow each other from x = 0, so two buttons need a width of 120 and three need 180,
    // as the tests set.
    juce::Rectangle<int> getButtonBounds(int index) override { return { index * 60, 0, 60, 30 }; }
};

std::vector<bool> states(const ChoiceToggle& toggle)
{
    std::vector<bool> result;
    for (int i = 0; i < toggle.getNumButtons(); ++i)
        result.push_back(toggle.getButton(i)->getToggleState());
    return result;
}

struct ChoiceToggles : ::testing::Test
{
    ParameterManager& parameters() { return processor->getParameterManager(); }
    int keyFretMode() { return parameters().getInt(ParameterIds::keyFretMode); }

    Testing::TestProcessor processor;
};

TEST_F(ChoiceToggles, DeselectableToggleReturnsToTheButtonlessFirstChoice)
{
    RowToggle toggle(*processor, ParameterIds::keyFretMode, ChoiceToggle::Mode::deselectable);
    toggle.setSize(120, 30);
    Testing::TestWindow window(toggle);
    // Sets the starting choice explicitly, so the test does not depend on the parameter's default.
    parameters().setValue(ParameterIds::keyFretMode, 0.0f);

    ASSERT_EQ(toggle.getNumButtons(), 2);
    EXPECT_EQ(toggle.getButton(0)->getButtonText(), "Keyboard");

    // Button 0 stands for choice 1, as choice 0 has no button. A second click on the lit button
    // goes back to choice 0, and button 1 sets choice 2.
    Testing::Ui::click(*toggle.getButton(0));
    EXPECT_EQ(keyFretMode(), 1);
    EXPECT_EQ(states(toggle), (std::vector { true, false }));

    Testing::Ui::click(*toggle.getButton(0));
    EXPECT_EQ(keyFretMode(), 0);
    EXPECT_EQ(states(toggle), (std::vector { false, false }));

    Testing::Ui::click(*toggle.getButton(1));
    EXPECT_EQ(keyFretMode(), 2);
    EXPECT_EQ(states(toggle), (std::vector { false, true }));
}

TEST_F(ChoiceToggles, RadioToggleKeepsExactlyTheParametersButtonOn)
{
    RowToggle toggle(*processor, ParameterIds::keyFretMode, ChoiceToggle::Mode::radio);
    toggle.setSize(180, 30);
    Testing::TestWindow window(toggle);
    parameters().setValue(ParameterIds::keyFretMode, 1.0f);
    ASSERT_EQ(toggle.getNumButtons(), 3);
    EXPECT_EQ(states(toggle), (std::vector { false, true, false }));

    // Clicking the lit button must change nothing: here button and choice have the same index, and
    // one is always selected.
    Testing::Ui::click(*toggle.getButton(1));
    EXPECT_EQ(keyFretMode(), 1);
    EXPECT_EQ(states(toggle), (std::vector { false, true, false }));

    Testing::Ui::click(*toggle.getButton(2));
    EXPECT_EQ(keyFretMode(), 2);
    EXPECT_EQ(states(toggle), (std::vector { false, false, true }));

    // Changed from outside, without a click, so the buttons have to follow the parameter.
    parameters().setValue(ParameterIds::keyFretMode, 0.0f);
    EXPECT_EQ(states(toggle), (std::vector { true, false, false }));
}

TEST_F(ChoiceToggles, SegmentsTileTheWidthWithoutGaps)
{
    // Eight sections, the first meaning none: seven segments.
    SegmentedToggle toggle(*processor, ParameterIds::sectionCTrackSelection);
    toggle.setBounds(0, 0, 101, 24);
    ASSERT_EQ(toggle.getNumButtons(), 7);

    // Each right edge is a multiple of 101 / 7 rounded down: 14, 28, 43, 57, 72, 86, 101. The
    // widths are the differences, so they add up to 101, whereas seven equal widths of 14 would
    // leave 3 pixels over.
    const int widths[] { 14, 14, 15, 14, 15, 14, 15 };
    int x = 0;
    for (int i = 0; i < 7; ++i)
    {
        const auto bounds = toggle.getButton(i)->getBounds();
        EXPECT_EQ(bounds, juce::Rectangle<int>(x, 0, widths[i], 24)) << "segment " << i;
        x += widths[i];
    }
    // Seven buttons have indices 0 to 6; an index beyond either end gives null.
    EXPECT_EQ(toggle.getButton(7), nullptr);
    EXPECT_EQ(toggle.getButton(-1), nullptr);
}
} // namespace
