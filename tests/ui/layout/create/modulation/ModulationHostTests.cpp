/*
 * Checks a page that shows at most one of five tools at a time under a row of tabs, as a mode
 * parameter says. A tool is made when its mode is first chosen and is hidden, not destroyed, when
 * another is chosen, so the tests look both at tools that exist and at ones that are still null.
 * Choices made in a tool live in the processor rather than in the component, which is why a second
 * host on the same processor has to show them again.
 */
#include "ui/layout/create/modulation/ModulationComponent.h"

#include "ToolBench.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/parameters/ParameterIds.h"
#include "support/MessageLoop.h"
#include "support/TestProcessor.h"

#include <gmock/gmock.h>

#include <thread>

namespace Orvanta::UI::Layout
{
namespace
{
using Tool = ModulationComponent::Tool;

struct ModulationHostTest : testing::Test
{
    ModulationHostTest()
    {
        processor.set(ParameterIds::mainTabs, 1);
        processor->getBrowse().setSelectedScale(
            Core::MusicTheory::ScalesData::getInstance()->getScale("C Major scale")->getId());
        processor.addChords({ Testing::cMajor, Testing::aMinor });
        processor.settle();
    }

    std::unique_ptr<ModulationComponent> makeHost()
    {
        return std::make_unique<ModulationComponent>(*processor, &processor->getClipSelection());
    }

    // One flag per tool in the order of the enum. A tool that has not been made counts as hidden,
    // so the null test has to come before isVisible().
    std::vector<bool> shown() const
    {
        std::vector<bool> visible;
        for (int index = 0; index < ModulationComponent::numTools; ++index)
            visible.push_back(host.getTool(Tool(index)) != nullptr && host.getTool(Tool(index))->isVisible());
        return visible;
    }

    // On the message thread the host follows before this returns; from another thread it follows
    // once the loop has been pumped.
    void choose(float mode) { processor->getParameterManager().setValue(ParameterIds::createModulationMode, mode); }

    Testing::TestProcessor processor;
    ModulationComponent host { *processor, &processor->getClipSelection() };
    Testing::ToolBench bench { *processor, host };
};

TEST_F(ModulationHostTest, TheModeShowsExactlyOneToolBelowTheTabsMadeWhenFirstChosen)
{
    EXPECT_THAT(shown(), testing::ElementsAre(true, false, false, false, false));
    EXPECT_EQ(host.getSecondaryScale(), nullptr) << "not made before it is chosen";
    EXPECT_EQ(host.getTabRow().getBounds(), juce::Rectangle<int>(0, 0, 1196, 51));
    // The tools start at 44 while the tab row reaches down to 51, so the two overlap by 7 pixels
    // and the tab row has to stay the last child, in front.
    EXPECT_EQ(host.getTool(Tool::progression)->getBounds(), juce::Rectangle<int>(0, 44, 1196, 540 - 44));

    const struct
    {
        // Neither 2.5 nor 7 names a tool, and both leave the page without one; the closing 1 shows
        // that the host recovers from that.
        float mode;
        std::vector<bool> visible;
    } cases[] {
        { 2.0f, { false, false, true, false, false } },  { 4.0f, { false, false, false, false, true } },
        { 2.5f, { false, false, false, false, false } }, { 7.0f, { false, false, false, false, false } },
        { 1.0f, { false, true, false, false, false } },
    };

    for (const auto& [mode, visible] : cases)
    {
        choose(mode);
        EXPECT_EQ(shown(), visible) << mode;
        EXPECT_TRUE(host.getTabRow().isVisible()) << mode;
        // The two odd modes are picked out before the cast, because int(2.5f) would name tool 2.
        EXPECT_EQ(host.getVisibleTool(), mode == 2.5f || mode == 7.0f ? nullptr : host.getTool(Tool(int(mode))));
    }

    // A tool made later lies below the tab row, within the same area.
    EXPECT_EQ(host.getIndexOfChildComponent(&host.getTabRow()), host.getNumChildComponents() - 1);
    EXPECT_EQ(host.getTool(Tool::neoRiemannian)->getBounds(), juce::Rectangle<int>(0, 44, 1196, 540 - 44));

    // The tab row chooses with a click.
    Testing::Ui::click(host.getTabRow(), host.getTabRow().getTabBounds(3).getCentre());
    EXPECT_THAT(shown(), testing::ElementsAre(false, false, false, true, false));

    // 30 is less than the 44 above the tools, so the height of 30 - 44 = -14 has to end at 0.
    host.setSize(1196, 30);
    EXPECT_EQ(host.getTool(Tool::progression)->getHeight(), 0);
}

TEST_F(ModulationHostTest, AModeFromAnotherThreadShowsOnceTheMessageThreadHasIt)
{
    std::thread automation([this] { choose(2.0f); });
    automation.join();
    // The loop has not run since the thread set the mode, so the tool must not exist yet: JUCE
    // components belong to the message thread.
    EXPECT_EQ(host.getModalInterchange(), nullptr);
    EXPECT_TRUE(host.getTool(Tool::progression)->isVisible());
    EXPECT_TRUE(Testing::pumpUntil([this] { return shown() == std::vector { false, false, true, false, false }; }));
    EXPECT_EQ(host.getTabRow().getSelectedTab(), 2);
}

TEST_F(ModulationHostTest, AHostMadeAgainShowsEachToolAsItWas)
{
    Testing::Ui::click(host.getProgression()->getCircle().getMajorButton(7));
    Testing::Ui::click(host.getProgression()->getPathwaySlider().getNextButton());
    Testing::Ui::click(host.getProgression()->getPathwaySlider().getNextButton());
    choose(1.0f);
    Testing::Ui::click(host.getSecondaryScale()->getNextButton());
    choose(2.0f);
    Testing::Ui::click(host.getModalInterchange()->getRadio(1));
    const auto pages = juce::String(processor->getCreate().getNumModPathwayPages());

    // As the editor makes its pages again when it opens.
    const auto again = makeHost();
    EXPECT_TRUE(again->getTool(Tool::modalInterchange)->isVisible());
    EXPECT_EQ(again->getTabRow().getSelectedTab(), 2);
    EXPECT_TRUE(again->getModalInterchange()->getRadio(1).getToggleState());

    // The new host started on mode 2, so its progression tool is made here and has to read page
    // and destination from the state instead of hearing them change.
    processor->getParameterManager().setValue(ParameterIds::createModulationMode, 0.0f);
    EXPECT_EQ(again->getProgression()->getPathwaySlider().getText(), "3 / " + pages);
    EXPECT_EQ(again->getProgression()->getDestinationCombo().getText(), "G Major scale");
    EXPECT_TRUE(again->getProgression()->getCircle().getMajorButton(7).getToggleState());
    EXPECT_EQ(again->getProgression()->getDestinationRow().getStrip()->getLane().getNumClipComponents(), 2);

    processor->getParameterManager().setValue(ParameterIds::createModulationMode, 1.0f);
    // Both tools show the same pathway page: the two steps taken in the progression tool, from 1
    // to 3, count here as well.
    EXPECT_EQ(again->getSecondaryScale()->getPathwaySlider().getText(), "3 / " + pages);
    EXPECT_EQ(again->getSecondaryScale()->getSecScaleIndex(), 1);
}

TEST_F(ModulationHostTest, TheContentOffsetReachesEveryToolAlsoOneMadeLater)
{
    choose(1.0f);
    // The modal interchange and mediants tools do not exist yet, so the host has to keep the
    // offset and pass it on when it makes them.
    host.setContentOffset(52);
    for (const auto mode : { 0.0f, 2.0f, 3.0f })
        choose(mode);

    EXPECT_EQ(host.getProgression()->getCircle().getY(), 52 + 73);
    EXPECT_EQ(host.getSecondaryScale()->getCircle().getY(), 52 + 73);
    EXPECT_EQ(host.getModalInterchange()->getRow(0).getStrip()->getY(), 52 + 22);
    EXPECT_EQ(host.getMediants()->getRow(0).getStrip()->getY(), 52 + 40);
}

TEST_F(ModulationHostTest, EachToolShowsItsRowsForCMajorAndAChordOfEachLandsOnTheMainTrack)
{
    // The Progression and Secondary-scale tools lead to G, pressed on their circles.
    choose(0.0f);
    Testing::Ui::click(host.getProgression()->getCircle().getMajorButton(7));
    choose(1.0f);

    struct Source
    {
        Tool tool;
        // A function, because the table is filled before the last two tools have been made; it is
        // called after choose() has made them.
        std::function<Base::TrackComponent&()> lane;
        int cells;
    };

    // The progression tool has to come first: its destination row mirrors the main track, which
    // has the fixture's two chords now and gains one with each drag.
    const Source sources[] {
        { Tool::progression,
          [&]() -> auto& { return host.getProgression()->getDestinationRow().getStrip()->getLane(); }, 2 },
        { Tool::secondaryScale,
          [&]() -> auto& { return host.getSecondaryScale()->getDestinationRow().getStrip()->getLane(); }, 7 },
        { Tool::modalInterchange,
          [&]() -> auto& { return host.getModalInterchange()->getRow(5).getStrip()->getLane(); }, 7 },
        { Tool::mediants, [&]() -> auto& { return host.getMediants()->getRow(0).getStrip()->getLane(); }, 7 },
    };

    // Grows along with the main track, so each drag is checked against the whole list, from two
    // chords up to six.
    auto chords = bench.mainTrackChords();

    for (const auto& [tool, lane, cells] : sources)
    {
        choose(static_cast<float>(tool));
        ASSERT_TRUE(Testing::pumpUntil([&] { return lane().getNumClipComponents() == cells; }))
            << int(tool) << " shows " << lane().getNumClipComponents();

        auto& cell = *lane().getClipComponent(1);
        chords.push_back(Testing::ToolBench::keysOf(*cell.getClip()));
        EXPECT_EQ(bench.dragToMainTrack(cell), chords) << int(tool);
    }

    choose(2.0f);
    host.setContentOffset(0);
    Testing::saveOnToolBackground(host, "modulation-host");
}
} // namespace
} // namespace Orvanta::UI::Layout
