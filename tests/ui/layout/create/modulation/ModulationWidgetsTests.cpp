/*
 * Checks three small controls apart from the tools they serve: the row of tabs, the stepper
 * through pathway pages and the menu of destination scales. Each is built on a test processor and
 * checked in both directions: a choice has to reach the parameter or the Create state, and a
 * change there has to reach what the control shows. The stepper counts pages from 1 on screen and
 * from 0 in the state, so the expected values differ by one.
 */
#include "ui/layout/create/modulation/DestinationCombo.h"
#include "ui/layout/create/modulation/ModPathwaySlider.h"
#include "ui/layout/create/modulation/TopMenuComponent.h"

#include "ToolBench.h"
#include "core/music_theory/Scale.h"
#include "core/music_theory/ScaleType.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/parameters/ParameterIds.h"
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/style/Palette.h"

#include <gmock/gmock.h>

#include <thread>

namespace Orvanta::UI::Components
{
namespace
{
using Core::MusicTheory::ScalesData;

Core::MusicTheory::ScalePtr scaleNamed(const juce::String& name)
{
    return ScalesData::getInstance()->getScale(name);
}

struct TopMenuTest : testing::Test
{
    TopMenuTest()
    {
        row.setSize(1196, 51);
        window.emplace(row);
    }

    Testing::TestProcessor processor;
    ParameterManager& parameters = processor->getParameterManager();
    TopMenuComponent row { parameters, ParameterIds::createModulationMode };
    // Optional so that the constructor can give the row its size before the window takes it. As
    // the last member it is destroyed before the row it shows.
    std::optional<Testing::TestWindow> window;
};

TEST_F(TopMenuTest, ClickingATabChoosesItsToolAndTheHighlightFollows)
{
    EXPECT_EQ(row.getTabBounds(0), juce::Rectangle<int>(0, 0, 239, 44));
    // A fifth of 1196 is 239.2, cut to 239, so tab 4 starts at 4 * 239 = 956 and one pixel is left
    // over at the right.
    EXPECT_EQ(row.getTabBounds(4), juce::Rectangle<int>(956, 0, 239, 44));
    EXPECT_EQ(row.getTabLabel(2).getText(), "Modal Interchange");

    // The row starts on tab 0 and the list repeats no tab, so each click is a real change. It ends
    // on 0, which the check after the loop relies on.
    for (const auto tab : { 3, 1, 4, 0 })
    {
        Testing::Ui::click(row, row.getTabBounds(tab).getCentre());
        EXPECT_EQ(parameters.getInt(ParameterIds::createModulationMode), tab);
        EXPECT_EQ(row.getSelectedTab(), tab);
        EXPECT_EQ(row.getTabLabel(tab).findColour(juce::Label::textColourId), Style::Palette::whiteAt90);
        EXPECT_EQ(row.getTabLabel((tab + 1) % 5).findColour(juce::Label::textColourId), Style::Palette::whiteAt45);
    }

    // The strip below the tabs, which the tools overlap, chooses nothing.
    Testing::Ui::click(row, juce::Point<int>(500, 48));
    // x = 500 lies in the columns of tab 2, 478 to 716, so a click taken for a tab would leave 2
    // here.
    EXPECT_EQ(parameters.getInt(ParameterIds::createModulationMode), 0);
}

TEST_F(TopMenuTest, AChangeFromElsewhereMovesTheHighlightAlsoFromAnotherThread)
{
    parameters.setValue(ParameterIds::createModulationMode, 2.0f);
    EXPECT_EQ(row.getSelectedTab(), 2);

    std::thread automation([this] { parameters.setValue(ParameterIds::createModulationMode, 4.0f); });
    automation.join();
    EXPECT_EQ(row.getSelectedTab(), 2) << "not before the message thread has it";
    EXPECT_TRUE(Testing::pumpUntil([this] { return row.getSelectedTab() == 4; }));
}

TEST_F(TopMenuTest, ARowWithoutAnIdIgnoresClicks)
{
    TopMenuComponent unbound(parameters, {});
    unbound.setSize(1196, 51);
    Testing::TestWindow unboundWindow(unbound);

    Testing::Ui::click(unbound, unbound.getTabBounds(3).getCentre());
    // Both rows share one ParameterManager; the value would read 3 if the unbound row had written
    // to it.
    EXPECT_EQ(parameters.getInt(ParameterIds::createModulationMode), 0);
    EXPECT_EQ(unbound.getSelectedTab(), 0);

    parameters.setValue(ParameterIds::createModulationMode, 2.0f);
    Testing::saveOnToolBackground(row, "modulation-tabs");
}

//======================================================================================================================
struct PathwaySliderTest : testing::Test
{
    /** The pathways from C major to the key of G, which the Create page's rows find. */
    PathwaySliderTest()
    {
        processor.set(ParameterIds::mainTabs, 1);
        processor->getBrowse().setSelectedScale(scaleNamed("C Major scale")->getId());
        create().setSelectedDestinationScale(scaleNamed("G Major scale")->getId());
        processor.settle();
    }

    // The widget is made on demand, after the pathways exist, so it has to read the count and the
    // page itself rather than wait for a change.
    std::unique_ptr<ModPathwaySlider> makeSlider()
    {
        auto slider = std::make_unique<ModPathwaySlider>(*processor);
        slider->setSize(86, 28);
        return slider;
    }

    State::Create& create() { return processor->getCreate(); }
    int pages() { return create().getNumModPathwayPages(); }

    Testing::TestProcessor processor;
};

TEST_F(PathwaySliderTest, AStepperMadeAfterThePathwaysWereFoundShowsWhereTheUserWas)
{
    ASSERT_GE(pages(), 3);
    create().setSelectedModPathwayPage(1);

    // As an editor that is opened again makes it.
    const auto slider = makeSlider();
    Testing::TestWindow window(*slider);
    EXPECT_EQ(slider->getText(), "2 / " + juce::String(pages()));

    Testing::Ui::click(slider->getNextButton());
    EXPECT_EQ(create().getSelectedModPathwayPage(), 2);
    EXPECT_EQ(slider->getText(), "3 / " + juce::String(pages()));
}

TEST_F(PathwaySliderTest, TheArrowsStepWithinThePagesAndADoubleClickGoesToTheFirst)
{
    const auto last = pages();
    ASSERT_GE(last, 3);

    const auto slider = makeSlider();
    Testing::TestWindow window(*slider);
    EXPECT_EQ(slider->getPreviousButton().getBounds(), juce::Rectangle<int>(4, 0, 24, 28));
    // The arrows lie 4 pixels in from either end, as 58 + 24 = 82 = 86 - 4, and leave 28 to 58 for
    // the text, where the double click at 43 lands.
    EXPECT_EQ(slider->getNextButton().getBounds(), juce::Rectangle<int>(58, 0, 24, 28));

    const struct
    {
        const char* action;
        // Pages as shown, from 1. At the first and the last page the outward arrow leads nowhere
        // and the page stays.
        int fromPage;
        int toPage;
    } cases[] {
        { "next", last, last }, { "previous", 1, 1 },  { "next", 1, 2 },
        { "previous", 2, 1 },   { "double", last, 1 }, { "double", 1, 1 },
    };

    for (const auto& [action, from, to] : cases)
    {
        // Set through the state and not by clicks, so a case does not depend on where the one
        // before it ended.
        create().setSelectedModPathwayPage(from - 1);
        const juce::String name(action);

        if (name == "next")
            Testing::Ui::click(slider->getNextButton());
        else if (name == "previous")
            Testing::Ui::click(slider->getPreviousButton());
        else
            Testing::Ui::doubleClick(*slider, juce::Point<int>(43, 14));

        EXPECT_EQ(slider->getShownPage(), to) << action << " from " << from;
        EXPECT_EQ(create().getSelectedModPathwayPage(), to - 1) << action << " from " << from;
    }

    create().setSelectedModPathwayPage(1);
    Testing::saveOnToolBackground(*slider, "pathway-stepper");
}

TEST(PathwaySlider, WithoutPathwaysShowsNoneAndTheArrowsDoNothing)
{
    // Without the scales that PathwaySliderTest sets there is no pathway, so the count stays 0.
    Testing::TestProcessor processor;
    auto& create = processor->getCreate();
    ModPathwaySlider slider(*processor);
    slider.setSize(86, 28);
    Testing::TestWindow window(slider);
    EXPECT_EQ(slider.getText(), "0 / 0");

    Testing::Ui::click(slider.getNextButton());
    Testing::Ui::click(slider.getPreviousButton());
    Testing::Ui::doubleClick(slider, juce::Point<int>(43, 14));
    EXPECT_EQ(slider.getText(), "0 / 0");
    EXPECT_EQ(create.getSelectedModPathwayPage(), 0);

    // One pathway is one page, shown; a count from the state replaces the one shown before.
    slider.numModPathwayPagesChanged(1);
    EXPECT_EQ(slider.getText(), "1 / 1");
    slider.numModPathwayPagesChanged(4);
    EXPECT_EQ(slider.getText(), "1 / 4");
    slider.numModPathwayPagesChanged(0);
    EXPECT_EQ(slider.getText(), "0 / 0");

    // A page beyond a count that has shrunk has nothing after it.
    slider.numModPathwayPagesChanged(5);
    slider.selectedModPathwayPageChanged(4);
    // The shown page 5 now lies beyond the count of 3. A test for page == count would miss this
    // and step on to 6, so the arrow has to compare by order.
    slider.numModPathwayPagesChanged(3);
    Testing::Ui::click(slider.getNextButton());
    EXPECT_EQ(slider.getShownPage(), 5);
    // The notifications above went to the slider alone, so the state is still on page 0; a step
    // would have written to it.
    EXPECT_EQ(create.getSelectedModPathwayPage(), 0);
}

//======================================================================================================================
struct DestinationComboTest : testing::Test
{
    DestinationComboTest() { combo.setSize(194, 31); }

    void chooseDestination(const juce::String& name)
    {
        processor->getCreate().setSelectedDestinationScale(scaleNamed(name)->getId());
    }

    /** Each sub-menu's title, with the texts of its items and which of them is ticked. */
    static std::map<juce::String, std::vector<std::pair<juce::String, bool>>> groupsOf(const juce::PopupMenu& menu)
    {
        std::map<juce::String, std::vector<std::pair<juce::String, bool>>> groups;

        // Two levels are walked: the outer loop finds the sub-menus, the inner one their items. A
        // sub-menu without items leaves no entry in the map.
        for (juce::PopupMenu::MenuItemIterator group(menu); group.next();)
            if (auto* items = group.getItem().subMenu.get())
                for (juce::PopupMenu::MenuItemIterator item(*items); item.next();)
                    groups[group.getItem().text].emplace_back(item.getItem().text, item.getItem().isTicked);

        return groups;
    }

    Testing::TestProcessor processor;
    DestinationCombo combo { *processor };
};

TEST_F(DestinationComboTest, WithoutADestinationItReadsNoneAndOpensNothing)
{
    Testing::TestWindow window(combo);
    EXPECT_EQ(combo.getText(), "None");
    EXPECT_FALSE(combo.buildMenu());

    Testing::Ui::click(combo);
    // dismissAllActiveMenus() returns whether there was a menu to dismiss, so false proves that
    // the click opened none.
    EXPECT_FALSE(juce::PopupMenu::dismissAllActiveMenus());
}

TEST_F(DestinationComboTest, OffersTheSevenNoteScalesOnTheRootGroupedByFamily)
{
    chooseDestination("C Major scale");
    EXPECT_EQ(combo.getText(), "C Major scale");

    const auto built = combo.buildMenu();
    ASSERT_TRUE(built);

    const auto groups = groupsOf(built->menu);
    ASSERT_TRUE(groups.contains("Major"));
    ASSERT_TRUE(groups.contains("Harmonic Minor")) << "each word of a family begins with a capital";
    EXPECT_THAT(groups.at("Major"), testing::Contains(std::pair<juce::String, bool>("C Major scale", true)));
    EXPECT_THAT(groups.at("Major"), testing::Contains(std::pair<juce::String, bool>("C Dorian mode", false)));

    std::set<int> ids;
    int listed = 0;
    // The true makes the iterator enter the sub-menus; it still returns the entries that open
    // them, which are skipped because they stand for no scale.
    for (juce::PopupMenu::MenuItemIterator item(built->menu, true); item.next();)
    {
        if (item.getItem().subMenu != nullptr)
            continue;

        ++listed;
        ids.insert(item.getItem().itemID);
        // Item ids count from 1, as JUCE keeps 0 for a menu closed without a choice, so id 1 is
        // scales[0].
        const auto& scale = *built->scales[(size_t)item.getItem().itemID - 1];
        EXPECT_EQ(item.getItem().text, scale.getName()) << "an id names the scale listed under it";
        EXPECT_TRUE(scale.isHeptatonic());
        EXPECT_EQ(scale.getRoot()->getName(), "C");
    }

    EXPECT_EQ(ids.size(), (size_t)listed) << "no two items share an id";
    EXPECT_GT(listed, 7);

    Testing::saveOnToolBackground(combo, "destination-combo");
}

TEST_F(DestinationComboTest, AChoiceSetsTheScaleListedEvenAfterTheDestinationMoved)
{
    chooseDestination("C Major scale");
    const auto built = combo.buildMenu();
    const auto dorian = std::find_if(built->scales.begin(), built->scales.end(),
                                     [](const auto& scale) { return scale->getName() == "C Dorian mode"; });
    ASSERT_NE(dorian, built->scales.end());

    // The menu was built for C. choose() has to look the id up in the list handed to it, since a
    // list built again for D would hold other scales under the same ids.
    chooseDestination("D Minor scale");
    EXPECT_EQ(combo.getText(), "D Minor scale");

    combo.choose(built->scales, static_cast<int>(std::distance(built->scales.begin(), dorian)) + 1);
    EXPECT_EQ(processor->getCreate().getSelectedDestinationScale()->getName(), "C Dorian mode");
    EXPECT_EQ(combo.getText(), "C Dorian mode");

    // Ids run from 1 to the number of scales, so these lie just outside at both ends, and 0 is
    // also what a dismissed menu reports.
    for (const auto outside : { 0, -1, static_cast<int>(built->scales.size()) + 1 })
    {
        combo.choose(built->scales, outside);
        EXPECT_EQ(combo.getText(), "C Dorian mode") << outside;
    }
}

TEST_F(DestinationComboTest, APressOpensTheMenu)
{
    chooseDestination("A Minor scale");
    Testing::TestWindow window(combo);

    Testing::Ui::pressToOpenMenu(combo);
    // The menu opens by way of the message loop, so it is awaited; dismissing it also keeps it
    // from staying open after the test.
    EXPECT_TRUE(Testing::pumpUntil([] { return juce::PopupMenu::dismissAllActiveMenus(); }));
}
} // namespace
} // namespace Orvanta::UI::Components
