/*
 * Checks the rows of chords on the Create page: which track a row shows, how a clip is traced to
 * its row, and which cells a lasso takes. The fixture lays out two rows at fixed places on a page,
 * and overCells() turns row and cell numbers into page coordinates. The numbers in the constructor
 * and in overCells() describe the same layout and must change together.
 */
#include "ui/layout/create/rows/ChordRow.h"
#include "ui/layout/create/rows/RowLasso.h"

#include "core/music_theory/tables/ScalesData.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "support/MessageLoop.h"
#include "support/TestProcessor.h"

#include <gmock/gmock.h>

namespace Orvanta::UI::Layout::CreateRows
{
namespace
{
using Core::Sequencer::Clip;
using Manager = State::CreateArrangementManager;

// Copies the cells in their order, so that ElementsAre can check both content and order.
std::vector<Components::ClipComponent*> listOf(const Lasso::Cells& cells)
{
    return { cells.begin(), cells.end() };
}

/** A page holding one tool with the first two modal-interchange rows of C major, one above the other. */
struct CreateRowsTest : testing::Test
{
    CreateRowsTest()
    {
        processor.set(ParameterIds::mainTabs, 1);
        processor->getBrowse().setSelectedScale(
            Core::MusicTheory::ScalesData::getInstance()->getScale("C Major scale")->getId());
        processor.settle();

        for (int index = 0; index < 2; ++index)
        {
            // Built only now, once the scale has been chosen and settled. Index 1 gives the zone
            // after createModalIntTrack1, which must be createModalIntTrack2.
            rows[(size_t)index].emplace(*processor, manager().getModalInterchangeTrack(index),
                                        Bind::Zone(int(Bind::Zone::createModalIntTrack1) + index),
                                        trackStrips(*processor, &processor->getClipSelection()));
            rows[(size_t)index]->addTo(tool);
            // Rows start every 62 pixels and are 60 high; seven cells of 80 need 560 of the 566.
            rows[(size_t)index]->setBounds({ 0, 62 * index, 566, 60 }, { 570, 62 * index, 44, 44 });
        }

        page.addAndMakeVisible(tool);
        tool.setBounds(96, 76, 700, 200);
        page.setSize(800, 300);
    }

    Manager& manager() const { return *processor->getCreateArrangementManager(); }
    Base::TrackComponent& lane(int row) const { return rows[(size_t)row]->getStrip()->getLane(); }

    /** The area on the page over the cells from..to of a row, half of each end cell. */
    juce::Rectangle<int> overCells(int row, int from, int to) const
    {
        // For cells 1 to 3 of row 0, x = 96 + 80 + 40 = 216 and the width is 160, from the middle
        // of cell 1 to the middle of cell 3. One cell alone gives a width of 0.
        return { 96 + 80 * from + 40, 76 + 62 * row + 10, 80 * (to - from), 20 };
    }

    Testing::TestProcessor processor;
    juce::Component page;
    juce::Component tool;
    // Declared last, so the rows are destroyed before the tool that shows them and the processor
    // they refer to.
    std::array<std::optional<ChordRow<>>, 2> rows;
};

TEST_F(CreateRowsTest, ARowShowsTheMasterTrackOfItsArrangementAndBindsItsZone)
{
    const auto first = manager().getModalInterchangeTrack(0).lock();
    ASSERT_NE(rows[0]->getStrip(), nullptr);
    EXPECT_EQ(lane(0).getTrack(), first->getMasterTrack());
    EXPECT_EQ(lane(0).getNumClipComponents(), 7) << "the chords of C major";
    EXPECT_EQ(rows[0]->getBindToggle().getTooltip(), Tooltips::MainTrack::bindRow);
    EXPECT_EQ(rows[0]->getStrip()->getParentComponent(), &tool);

    // triggerClick() only posts the click, so the parameter is read after settle() has handled the
    // messages.
    rows[1]->getBindToggle().triggerClick();
    processor.settle();
    EXPECT_EQ(processor.get(ParameterIds::bindZone), float(int(Bind::Zone::createModalIntTrack2)));

    // The empty handle stands for an arrangement that no longer exists; the row is then made
    // without a strip.
    const ChordRow<> gone(*processor, {}, Bind::Zone::createModalIntTrack1,
                          trackStrips(*processor, &processor->getClipSelection()));
    EXPECT_EQ(gone.getStrip(), nullptr);
}

TEST_F(CreateRowsTest, TheRowOfAClipIsFoundByItsArrangement)
{
    const std::array<Row, 2> both { rows[0]->getRow(), rows[1]->getRow() };
    auto clipOf = [this](int row) { return rows[(size_t)row]->getStrip()->getLane().getClipComponent(0)->getClip(); };

    EXPECT_EQ(indexOfRowHolding(both, *clipOf(1)), 1);
    EXPECT_TRUE(rows[0]->holds(*clipOf(0)));
    EXPECT_FALSE(rows[0]->holds(*clipOf(1)));

    const auto mainClip = processor.addChords({ Testing::cMajor })[0];
    EXPECT_EQ(indexOfRowHolding(both, *processor->getMainArrangement()->getClip(mainClip)), Manager::notFound);
}

TEST_F(CreateRowsTest, AHandledClipIsTheSameOnlyInTheSameRow)
{
    const auto first = lane(0).getClipComponent(0)->getClip();
    const auto second = lane(1).getClipComponent(0)->getClip();
    // With equal uids, a comparison by uid alone would take the second clip for the first.
    ASSERT_EQ(first->getUid(), second->getUid()) << "each row counts its own uids";

    HandledClip handled;
    EXPECT_TRUE(handled.changeTo(*first));
    EXPECT_FALSE(handled.changeTo(*first));
    EXPECT_TRUE(handled.changeTo(*second));
    EXPECT_TRUE(handled.is(*second));
    EXPECT_FALSE(handled.is(*first));

    handled.forget();
    EXPECT_TRUE(handled.changeTo(*second));
}

TEST_F(CreateRowsTest, TheLassoTakesCellsOfTheFirstStripItTouchesOnly)
{
    Lasso::Cells cells;
    auto bothRows = overCells(0, 1, 3).getUnion(overCells(1, 1, 3));
    ASSERT_TRUE(Lasso::addCellsOfFirstStrip(page, tool, bothRows, cells));
    EXPECT_THAT(listOf(cells), testing::ElementsAre(lane(0).getClipComponent(1), lane(0).getClipComponent(2),
                                                    lane(0).getClipComponent(3)));

    // A scrolled strip gives the cells now under the area.
    cells.clear();
    rows[1]->getStrip()->setBounds(0, 62, 200, 60);
    rows[1]->getStrip()->getViewport().setViewPosition(160, 0);
    // The area starts at 136 on the page, 40 in the strip. With 160 scrolled past, that is 200 in
    // the lane, inside cell 2 (160 to 240). overCells() gives no width here, hence withWidth().
    EXPECT_TRUE(Lasso::addCellsOfFirstStrip(page, tool, overCells(1, 0, 0).withWidth(10), cells));
    EXPECT_THAT(listOf(cells), testing::ElementsAre(lane(1).getClipComponent(2)));

    // A filter passes over a lane; the second, scrolled by two cells, shows cells 3 to 5 there.
    cells.clear();
    const auto notFirst = [this](const Base::TrackComponent& shown) { return &shown != &lane(0); };
    // The area covers 120 to 280 of the tool, so 280 to 440 of the scrolled lane.
    EXPECT_TRUE(Lasso::addCellsOfFirstStrip(page, tool, bothRows, cells, notFirst));
    EXPECT_THAT(listOf(cells), testing::ElementsAre(lane(1).getClipComponent(3), lane(1).getClipComponent(4),
                                                    lane(1).getClipComponent(5)));

    // An area beside every strip adds nothing.
    EXPECT_FALSE(Lasso::addCellsOfFirstStrip(page, tool, { 0, 0, 50, 50 }, cells));
    // The three cells of the call before stay: a call that finds nothing does not empty the set.
    EXPECT_EQ(cells.size(), 3);
}
} // namespace
} // namespace Orvanta::UI::Layout::CreateRows
