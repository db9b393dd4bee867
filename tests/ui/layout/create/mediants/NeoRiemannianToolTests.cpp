/*
 * Tests the tool that stacks several such rows and keeps flags for each: whether it is filled and
 * whether its source chord is minor. A row is filled by a chord dragged from the main track or,
 * with select on click turned on, by a click on a chord in the row above. The rows belong to the
 * page and not to the tool, so a new tool finds them filled. Names don't show which voicing a row
 * has, so the test of the two radios compares State::render as well.
 */
#include "ui/layout/create/mediants/NeoRiemannianComponent.h"
#include "ui/layout/create/mediants/RowFixture.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;
using Flags = NeoRiemannianComponent::RowFlags;

constexpr int toolHeight = 500;
constexpr int offset = 52;
// The second entry has no chord and so no cell, which makes slots and chord indices differ: A min
// is the fifth entry but index 3 for clickChord.
constexpr auto cAndItsNeighbours = "C maj, none, C min, E min, A min, F min, C# min";
constexpr auto aMinorAndItsNeighbours = "A min, none, A maj, F maj, C maj, E maj, G# maj";

struct NeoRiemannianTool : RowFixture
{
    NeoRiemannianTool()
    {
        page.set(ParameterIds::neoRiemannianMinimizeMovement, 0);
        tool = std::make_unique<NeoRiemannianComponent>(*page, &selection);
        tool->setContentOffset(offset);
        show(*tool, toolHeight);
    }

    ~NeoRiemannianTool() override
    {
        window.reset();
        tool.reset();
    }

    Row row(int index) const { return rows().getNeoRiemannianTrack(index); }
    Components::NeoRiemannianTrackViewComponent& strip(int index) const { return *tool->getRow(index).getStrip(); }
    Base::TrackComponent& lane(int index) const { return strip(index).getLane(); }
    // Compared before and after a click, the uids show that a row was left alone, where equal
    // names could also come from a rebuilt row.
    std::vector<Uid> uidsOf(int index) const { return row(index).lock()->getMasterTrack()->getClipUidsSortedByStart(); }

    /** Drags the main track's chord in this slot onto the first cell of a row, as the user does. */
    void dropMainChord(int slot, int rowIndex)
    {
        dragInHost(slotCentre(*mainStrip, slot), slotCentre(strip(rowIndex), 0));
    }

    /** Clicks the row's chord of this index: the source is the first, the relative the fourth. */
    void clickChord(int rowIndex, int index)
    {
        auto* cell = lane(rowIndex).getClipComponent(index);
        ASSERT_NE(cell, nullptr) << "row " << rowIndex << " chord " << index;
        Testing::Ui::click(*cell);
    }

    void selectOnClick(bool on) { page.set(ParameterIds::neoRiemannianSelectOnClick, on ? 1 : 0); }

    std::unique_ptr<NeoRiemannianComponent> tool;
};

// Argument-dependent lookup does not search an unnamed namespace, so EXPECT_EQ, which compares
// inside a gtest template, would not find this operator. The comparison has to be written out in
// the test, as in EXPECT_TRUE(a == b).
bool operator==(Flags a, Flags b)
{
    return a.filled == b.filled && a.sourceIsMinor == b.sourceIsMinor;
}

TEST_F(NeoRiemannianTool, GrowsARowFromADroppedChordWhoseNeighboursDragOntoTheMainTrack)
{
    page.addChords({ Testing::cMajor });
    Testing::saveScreenshot(*tool, "neo_riemannian_tool_empty", 1.0f);

    dropMainChord(0, 0);

    EXPECT_EQ(describeRow(row(0)), cAndItsNeighbours);
    EXPECT_TRUE(tool->getRowFlags(0) == (Flags { true, false }));
    Testing::saveScreenshot(*tool, "neo_riemannian_tool", 1.0f);
    Testing::saveScreenshot(*tool, "neo_riemannian_tool", 2.0f);

    // The rows outlive the tool: one made again, as when the editor opens again, names them at once.
    host.removeChildComponent(tool.get());
    tool = std::make_unique<NeoRiemannianComponent>(*page, &selection);
    tool->setContentOffset(offset);
    // Besides placing the new tool, this makes the main track's strip and the window anew, so the
    // drag below runs between fresh components.
    show(*tool, toolHeight);
    EXPECT_TRUE(tool->getRowFlags(0) == (Flags { true, false }));

    // The relative, the fourth chord of the row, taken to the main track's second slot.
    dragInHost(centreOf(*lane(0).getClipComponent(3)), slotCentre(*mainStrip, 1));
    EXPECT_EQ(mainTrackChords(), "C maj, A min");
}

TEST_F(NeoRiemannianTool, SelectOnClickChainsTheRowsAndNamesWhatEachNowHolds)
{
    page.addChords({ Testing::cMajor, Testing::cMajor });
    dropMainChord(0, 0);
    dropMainChord(1, 1);
    // Row 1 starts out filled from C maj, so both a refill and the lack of one can be seen in its
    // names.
    ASSERT_EQ(describeRow(row(1)), cAndItsNeighbours);
    ASSERT_TRUE(tool->getRowFlags(1) == (Flags { true, false }));

    selectOnClick(false);
    clickChord(0, 3);
    EXPECT_EQ(describeRow(row(1)), cAndItsNeighbours) << "with Select on Click off no row changes";

    selectOnClick(true);
    // A min, index 3, is still the chosen clip from the click made while the option was off, and
    // clicking the same clip again changes nothing. Going through E min, index 2, first makes the
    // next click a new choice.
    clickChord(0, 2);
    clickChord(0, 3);
    EXPECT_EQ(describeRow(row(1)), aMinorAndItsNeighbours);
    EXPECT_TRUE(tool->getRowFlags(1) == (Flags { true, true })) << "the refilled row is named for its minor chord";

    // Index 0 of row 1 is now A min, so row 2 gets the same names as row 1.
    clickChord(1, 0);
    EXPECT_EQ(describeRow(row(2)), aMinorAndItsNeighbours);
    EXPECT_TRUE(tool->getRowFlags(2) == (Flags { true, true }));

    // The same clip again leaves the next row as it is.
    const auto grown = uidsOf(2);
    clickChord(1, 0);
    EXPECT_EQ(uidsOf(2), grown);

    // The last row has no row after it.
    clickChord(2, 0);
    // Row 3 was filled by the click on row 2. The click on its own chord must leave it as it is.
    const auto last = uidsOf(3);
    clickChord(3, 2);
    EXPECT_EQ(uidsOf(3), last);
}

TEST_F(NeoRiemannianTool, SelectOnClickTellsChordsOfTwoRowsApartThoughTheirUidsMatch)
{
    page.addChords({ Testing::cMajor });
    dropMainChord(0, 0);
    selectOnClick(true);
    // Growing row 1 from the source of row 0 gives both rows the same chords, each with uids
    // counted on their own.
    clickChord(0, 0);
    ASSERT_EQ(describeRow(row(1)), cAndItsNeighbours);

    // Each row counts the uids of its own clips; find a chord of the first row and one of the second with the same.
    std::optional<std::pair<int, int>> twins;
    const auto first = uidsOf(0);
    const auto second = uidsOf(1);

    // The search stops at the first match. A uid's position in start order then serves as the
    // chord index for clickChord.
    for (std::size_t a = 0; a < first.size() && !twins; ++a)
        if (const auto found = std::ranges::find(second, first[a]); found != second.end())
            twins = { static_cast<int>(a), static_cast<int>(std::distance(second.begin(), found)) };

    ASSERT_TRUE(twins.has_value()) << "no two rows share a uid";

    clickChord(0, twins->first);
    // Read after the first click, since that click may itself refill row 1; only the second must
    // leave it alone.
    const auto nextRow = describeRow(row(1));
    clickChord(1, twins->second);

    // With uids alone to go by, the second click would look like the same clip again and row 2
    // would stay empty.
    EXPECT_NE(describeRow(row(2)), "") << "the chord of the second row starts the third";
    EXPECT_EQ(describeRow(row(1)), nextRow);
}

TEST_F(NeoRiemannianTool, EachRadioChoosesItsOwnVoicing)
{
    page.addChords({ Testing::cMajor });
    dropMainChord(0, 0);
    // Taken while movement is not minimised, as the fixture set it, so this is the voicing the
    // triads radio has to bring back.
    const auto asComputed = State::render(row(0));

    // Some presses repeat the choice already made: a second press must keep the radio on, not
    // toggle it off.
    const struct
    {
        const char* press;
        float voicing;
    } presses[] {
        { "triads", 0.0f }, { "minimize", 1.0f }, { "minimize", 1.0f }, { "triads", 0.0f }, { "triads", 0.0f }
    };

    for (const auto& [press, voicing] : presses)
    {
        auto& radio = juce::String(press) == "triads" ? static_cast<juce::Button&>(tool->getTriadsOnlyRadio())
                                                      : tool->getMinimizeMovementRadio();
        Testing::Ui::click(radio);
        page.settle();

        EXPECT_EQ(page.get(ParameterIds::neoRiemannianMinimizeMovement), voicing) << press;
        EXPECT_EQ(tool->getMinimizeMovementRadio().getToggleState(), voicing > 0.5f) << press;
        EXPECT_EQ(tool->getTriadsOnlyRadio().getToggleState(), voicing < 0.5f) << press;
        EXPECT_EQ(describeRow(row(0)), cAndItsNeighbours) << press;
    }

    // Rebuilt with each choice: back to the voicing as computed.
    EXPECT_EQ(State::render(row(0)), asComputed);
    // The last press in the table was triads, so this one switches the voicing. The differing
    // render shows that the equality above was not true of just any voicing.
    Testing::Ui::click(tool->getMinimizeMovementRadio());
    page.settle();
    EXPECT_NE(State::render(row(0)), asComputed);
}

TEST_F(NeoRiemannianTool, ClearAllEmptiesEveryRowAndItsNames)
{
    page.addChords({ Testing::cMajor, Testing::cMajor });
    dropMainChord(0, 0);
    // Dropped straight into the last row, which leaves rows 1 and 2 empty, so the clearing meets
    // filled and empty rows alike.
    dropMainChord(1, 3);
    ASSERT_EQ(describeRow(row(3)), cAndItsNeighbours);

    Testing::Ui::click(tool->getClearButton());

    for (int index = 0; index < NeoRiemannianComponent::numRows; ++index)
    {
        EXPECT_EQ(describeRow(row(index)), "") << index;
        EXPECT_TRUE(tool->getRowFlags(index) == Flags {}) << index;
    }
}
} // namespace
} // namespace Orvanta::UI::Layout
