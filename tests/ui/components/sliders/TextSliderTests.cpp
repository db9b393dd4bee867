/*
 * Tests sliders that show their value as text, including the small kind that can open a menu and
 * the grid one that picks from a list. The fixture registers three parameters of its own, an
 * integer, a float and a choice, in a separate manager, so their ranges and defaults are known
 * exactly. The grid test uses the full processor's registry instead. Menu tests open the menu with
 * a press but choose the item from a freshly created menu, then check the parameter.
 */
#include "ui/components/sliders/GridSlider.h"
#include "ui/components/sliders/SmallTextSlider.h"
#include "ui/components/sliders/TextSlider.h"

#include "core/parameters/PropertyParameters.h"
#include "support/BareProcessor.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/components/HeldAttachment.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using Core::Parameters::ParamData;
using UI::Components::GridSlider;
using UI::Components::SmallTextSlider;
using UI::Components::TextSlider;

constexpr auto semitones = "test_semitones";
constexpr auto amount = "test_amount";
constexpr auto voicing = "test_voicing";

// JUCE shows pop-up menus as modal components, so counting those reveals an open menu; any other
// modal component would count as well.
bool menuIsOpen()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
}

struct TextSliders : ::testing::Test
{
    TextSliders()
    {
        const std::array records {
            Core::Parameters::makeIntParameter(semitones, "Semitones", 0, 11, 3),
            Core::Parameters::makeFloatParameter(amount, "Amount", { 0.0f, 0.4f }, 0.1f),
            Core::Parameters::makeChoiceParameter(voicing, "Voicing", { "Close", "Open", "Drop 2" }, 0),
        };
        // The parameters start at their defaults: 3 semitones, an amount of 0.1 and the first
        // voicing.
        parameters.init(records, bare, "State");
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        // Menus finish closing through posted messages, which have to run while the fixture's
        // members still exist.
        Testing::pumpPendingMessages();
    }

    Testing::TestProcessor processor;
    Testing::BareProcessor bare;
    ParameterManager parameters;
};

TEST_F(TextSliders, ShowAStarForObjectsThatDisagree)
{
    auto record = Core::Parameters::makeFloatParameter("velocity", "Velocity", { 0.0f, 127.0f }, 100.0f);
    record.value = 64.0f;
    auto held = std::make_shared<Testing::HeldAttachment>(record);
    TextSlider slider(held);
    EXPECT_NE(slider.getValueText(), "*");

    // Changed in the shared record without any notification, so the slider must read the flag when
    // asked for its text.
    held->record.showValueText = false;
    EXPECT_EQ(slider.getValueText(), "*");
}

TEST_F(TextSliders, SmallOnesDragFiftyPixelsAStepOrSevenHundredOverANarrowRange)
{
    const struct
    {
        const char* id;
        int distance;
    } cases[] { { semitones, 550 }, { amount, 700 }, { voicing, 100 } };

    // Semitones has 11 steps from 0 to 11, so 11 * 50 = 550; three choices make two steps, so 100.
    // The amount spans just 0.4 and gets the fixed 700.
    for (const auto& [id, distance] : cases)
    {
        SmallTextSlider slider(*processor, parameters, id);
        EXPECT_EQ(slider.getMouseDragSensitivity(), distance) << id;
        EXPECT_EQ(slider.getProperties()["COMPONENT_ATTACHED_PARAM_ID"].toString(), id);
    }
}

TEST_F(TextSliders, DoubleClickResetsOnlyWhatHasNoCallableAndAnAttachment)
{
    // Differs from the default of 3, so that a reset can be seen.
    parameters.setValue(semitones, 7.0f);
    TextSlider unbound(parameters, {});
    TextSlider bound(parameters, semitones);
    SmallTextSlider small(*processor, parameters, semitones);
    TextSlider withCallable(parameters, semitones);
    int called = 0;
    withCallable.onDoubleClick = [&] { ++called; };

    const struct
    {
        juce::Slider* slider;
        float after;
        int calls;
    } cases[] { { &unbound, 7.0f, 0 }, { &small, 7.0f, 0 }, { &withCallable, 7.0f, 1 }, { &bound, 3.0f, 1 } };

    // Order matters: all four share one parameter and one counter. The bound slider comes last
    // because it resets the value to 3, which would spoil the 7 expected before it, and its call
    // count of 1 is left from the slider with the callable.
    for (const auto& [slider, after, calls] : cases)
    {
        slider->setSize(90, 32);
        Testing::TestWindow window(*slider);
        Testing::Ui::doubleClick(*slider);
        EXPECT_EQ(parameters.getValue(semitones), after);
        EXPECT_EQ(called, calls);
    }
}

TEST_F(TextSliders, SmallOneInMenuModePicksAChoiceAndOffersNothingElse)
{
    SmallTextSlider choices(*processor, parameters, voicing);
    choices.setShowsMenu(true);
    choices.setSize(90, 32);
    {
        Testing::TestWindow window(choices);
        Testing::Ui::pressToOpenMenu(choices);
        // JUCE reserves item id 0 for no selection, so ids run from 1 and item 3 is the choice
        // with index 2.
        ASSERT_TRUE(Testing::Ui::pickMenuItem(choices.createMenu(), 3));
        EXPECT_EQ(parameters.getInt(voicing), 2);
        EXPECT_EQ(choices.getValueText(), "Drop 2");

        // A drag in menu mode changes nothing.
        Testing::Ui::drag(choices, { 45, 30 }, { 45, 0 });
        // The drag begins with a press, which may have opened the menu again; it is closed before
        // the value is checked.
        juce::PopupMenu::dismissAllActiveMenus();
        Testing::pumpPendingMessages();
        EXPECT_EQ(parameters.getInt(voicing), 2);
    }

    SmallTextSlider number(*processor, parameters, amount);
    number.setShowsMenu(true);
    number.setSize(90, 32);
    Testing::TestWindow window(number);
    Testing::Ui::click(number);
    // A float parameter has no choices to list, so menu mode opens nothing and the click leaves
    // the default of 0.1.
    EXPECT_FALSE(menuIsOpen());
    EXPECT_FLOAT_EQ(parameters.getValue(amount), 0.1f);
}

TEST_F(TextSliders, GridOffersEveryStepDownToTheLowestAndWritesTheChosenOne)
{
    auto& registry = processor->getParameterManager();
    GridSlider grid(*processor, registry, ParameterIds::gridSize);
    grid.setSize(90, 32);
    Testing::TestWindow window(grid);

    std::vector<int> ids;
    const auto menu = grid.createMenu();
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        ids.push_back(it.getItem().itemID);
    EXPECT_EQ(ids, (std::vector { 1, 2, 3, 4, 5 }));

    Testing::Ui::pressToOpenMenu(grid);
    ASSERT_TRUE(Testing::Ui::pickMenuItem(grid.createMenu(), 3));
    // The third of five items stores -2, so the parameter receives a grid step and not the item's
    // id or position.
    EXPECT_EQ(registry.getValue(ParameterIds::gridSize), -2.0f);

    // It never drags.
    Testing::Ui::drag(grid, { 45, 30 }, { 45, 0 });
    juce::PopupMenu::dismissAllActiveMenus();
    Testing::pumpPendingMessages();
    EXPECT_EQ(registry.getValue(ParameterIds::gridSize), -2.0f);
}
} // namespace
