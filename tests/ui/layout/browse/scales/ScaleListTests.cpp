/*
 * Exercises the list of scales: its filter and sort order, its selection, its scrolling and the
 * previews that its rows play. The fixture fills the list with the whole scale table in table
 * order, so a row number in the unfiltered list is also an index into that table. A search is
 * applied later from the message loop, so tests go through search(), which waits for it. Row
 * components exist for about a screenful, which is why a test scrolls to a row before it asks for
 * its component. Previews of different rows share one arrangement in the project, found by its
 * identifier, with a track for each row.
 */
#include "ui/layout/browse/scales/ScaleList.h"

#include "core/music_theory/Scale.h"
#include "core/music_theory/ScaleType.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/arrangement/Project.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"

#include <gmock/gmock.h>

namespace Orvanta::UI::Layout
{
namespace
{
using Core::MusicTheory::ScalesData;
using testing::ElementsAre;
using testing::ElementsAreArray;

struct ScaleListTest : testing::Test
{
    ScaleListTest()
    {
        // A height of 440 shows ten rows of 44 px.
        list.setBounds(0, 0, 1100, 440);
        fill();
        list.refresh();
        window.emplace(list);
        // Set after the first fill and refresh, so the record holds what the tests themselves
        // cause.
        list.onRowSelected = [this](int row) { selections.push_back(row); };
    }

    // Gives each row the same counts, which show as "3/7" notes and "2/4" chords. It adds to what
    // is there, so a refill needs clear() first, and refresh() has to follow.
    void fill()
    {
        for (const auto& scale : ScalesData::getInstance()->getAllScales())
            list.addRow(scale, scale->getName(), 3, 7, 2, 4, scale->getScaleType()->getModeLabel(),
                        scale->getScaleType()->getStyles());
    }

    std::vector<juce::String> shownNames() const
    {
        std::vector<juce::String> names;
        for (const auto& entry : list.getVisibleEntries())
            names.push_back(entry.name);
        return names;
    }

    /** Types the text and waits for the list to take it. */
    void search(const juce::String& text)
    {
        list.setFilterText(text);
        // The flag is reset after the text is set, so the wait ends with an application of the
        // filter that comes later than that.
        filtered = false;
        list.onFilterApplied = [this] { filtered = true; };
        ASSERT_TRUE(Testing::pumpUntil([this] { return filtered; }));
    }

    // Gives the row in the list as filtered now, or -1 if the name is not shown. The number
    // changes from search to search.
    int rowOf(const juce::String& name) const
    {
        const auto names = shownNames();
        const auto found = std::find(names.begin(), names.end(), name);
        return found == names.end() ? -1 : static_cast<int>(found - names.begin());
    }

    // Gives null while the project holds no preview arrangement.
    std::shared_ptr<Core::Sequencer::Arrangement> previewArrangement() const
    {
        for (const auto& [uid, arrangement] : processor->getProject().getArrangements())
            if (arrangement->getIdentifier() == ScaleListRow::previewIdentifier)
                return arrangement;
        return nullptr;
    }

    Testing::TestProcessor processor;
    ScaleList list { *processor };
    std::optional<Testing::TestWindow> window;
    std::vector<int> selections;
    bool filtered = false;
};

TEST_F(ScaleListTest, AllScalesShowInTheirOrderYetOnlyAScreenfulHasRowComponents)
{
    const auto& all = ScalesData::getInstance()->getAllScales();
    ASSERT_EQ(list.getNumRows(), static_cast<int>(all.size()));
    EXPECT_EQ(shownNames().front(), all.front()->getName());
    EXPECT_EQ(list.getScale(5), all[5]);
    // A row number out of range, on either side, gives null.
    EXPECT_EQ(list.getScale(-1), nullptr);
    EXPECT_EQ(list.getScale(list.getNumRows()), nullptr);

    // 440 px of 44 px rows.
    EXPECT_LE(list.getNumRowComponents(), 11);
    // Row 400 comes to the top, so row 402 below is the third in view. The limit allows 12
    // components after a scroll.
    list.setViewPosition(0, 44 * 400);
    EXPECT_LE(list.getNumRowComponents(), 12);

    auto* row = list.getComponentForRow(402);
    ASSERT_NE(row, nullptr);
    // The component must carry the entry of the row it stands for now, not one from before the
    // scroll.
    EXPECT_EQ(row->getEntry().scale, all[402]);
    EXPECT_EQ(row->getEntry().noteMatch, "3/7");
    EXPECT_EQ(row->getEntry().chordMatch, "2/4");
    list.setViewPosition(0, 0);

    // The pointer rests on the list under a row, which tells the row's notes.
    auto* peer = list.getPeer();
    // The list fills the window, so y 22 is the middle of row 0, the first scale of the table.
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, { 300.0f, 22.0f }, {},
                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                           juce::Time::currentTimeMillis());
    Testing::pumpPendingMessages();
    // The component under the pointer may be the row or something inside it, so the test asks for
    // no more than a tooltip client.
    auto* under =
        dynamic_cast<juce::TooltipClient*>(juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse());
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->getTooltip(), "Scale Notes : C D E F G A B");
    Testing::saveScreenshot(list, "scale_list", 1.0f);
    Testing::saveScreenshot(list, "scale_list", 2.0f);
}

TEST_F(ScaleListTest, SearchPutsNamesThatBeginWithTheTextFirstThenOtherMatches)
{
    search("d");
    const auto names = shownNames();

    // First, in table order, every scale whose name or flat or sharp spelling begins with D.
    std::vector<juce::String> beginning;
    // A scale can qualify by a spelling that its full name does not start with: "C#/Db Dorian
    // mode" starts with C, and its flat spelling with D.
    for (const auto& scale : ScalesData::getInstance()->getAllScales())
        if (scale->getName().startsWithIgnoreCase("d") || scale->getFlatName().startsWithIgnoreCase("d")
            || scale->getSharpName().startsWithIgnoreCase("d"))
            beginning.push_back(scale->getName());
    // More names than these must be shown, which also keeps the comparison below within the list.
    ASSERT_GT(names.size(), beginning.size());
    EXPECT_TRUE(std::equal(beginning.begin(), beginning.end(), names.begin()));

    // Then the others that hold a d, such as a C Dorian scale, in table order too.
    const std::vector<juce::String> rest(names.begin() + static_cast<long>(beginning.size()), names.end());
    EXPECT_NE(std::find(rest.begin(), rest.end(), "C Dorian mode"), rest.end());
    // "C Major scale" holds none, but its other name "Ionian mode" does.
    EXPECT_NE(std::find(rest.begin(), rest.end(), "C Major scale"), rest.end());
    EXPECT_LT(names.size(), ScalesData::getInstance()->getAllScales().size());

    const auto& all = ScalesData::getInstance()->getAllScales();
    // Gives a name's place in the table, or the table's size if it is not there.
    const auto position = [&](const juce::String& name)
    {
        return std::find_if(all.begin(), all.end(), [&](const auto& scale) { return scale->getName() == name; })
               - all.begin();
    };
    // Comparing neighbours is enough to prove the order, and a name shown twice would fail as
    // well.
    for (size_t index = 1; index < rest.size(); ++index)
        ASSERT_LT(position(rest[index - 1]), position(rest[index]));
}

TEST_F(ScaleListTest, ShortFormsAndOtherNamesFindTheirScales)
{
    const struct
    {
        const char* text;
        const char* found;
    } cases[] {
        { "C min pent", "C Minor Pentatonic scale" },
        { "C Minor Pent", "C Minor Pentatonic scale" },
        { "c maj", "C Major scale" },
        { "Db Dorian", "C#/Db Dorian mode" },
        { "C# Dorian", "C#/Db Dorian mode" },
        { "C Ionian", "C Major scale" },
    };

    for (const auto& [text, found] : cases)
    {
        search(text);
        // The scale has to be in the result, at whatever row.
        EXPECT_GE(rowOf(found), 0) << text;
    }

    search("");
    EXPECT_EQ(list.getNumRows(), static_cast<int>(ScalesData::getInstance()->getAllScales().size()));
}

TEST_F(ScaleListTest, TheSelectedScaleStaysSelectedWhereverASearchMovesItAndTheOwnerIsNotToldAgain)
{
    const auto dorian = rowOf("D Dorian mode");
    // Ten rows fit the view, so a row past 10 has to be scrolled to before it can be clicked.
    ASSERT_GT(dorian, 10);
    list.setViewPosition(0, dorian * ScaleList::rowHeight);
    auto* row = list.getComponentForRow(dorian);
    ASSERT_NE(row, nullptr);
    Testing::Ui::click(*row, juce::Point<int> { 200, 20 });
    EXPECT_THAT(selections, ElementsAre(dorian));

    search("dorian");
    // The same scale now has another row number, and the owner hears nothing of the move.
    EXPECT_EQ(list.getSelectedRow(), rowOf("D Dorian mode"));
    search("lydian");
    // With its scale filtered out, the list has no selected row, yet it remembers the scale: the
    // empty search below brings it back.
    EXPECT_EQ(list.getSelectedRow(), -1);
    search("");
    EXPECT_EQ(list.getSelectedRow(), dorian);

    // Refilling the list keeps it too.
    list.clear();
    fill();
    list.refresh();
    EXPECT_EQ(list.getSelectedRow(), dorian);
    // Three searches and a refill add a single -1 to the click's entry. The moves and the returns
    // to the row are silent.
    EXPECT_THAT(selections, ElementsAre(dorian, -1));
}

TEST_F(ScaleListTest, APreviewClimbsTheScaleABeatANoteAndLeavesNothingInTheSavedProject)
{
    // Keys climb from the root without wrapping at the octave: C starts at 48 and A nine semitones
    // higher at 57, so the A Minor scale runs on to 67.
    const struct
    {
        const char* scale;
        std::vector<int> keys;
    } cases[] {
        { "C Major scale", { 48, 50, 52, 53, 55, 57, 59 } },
        { "A Minor scale", { 57, 59, 60, 62, 64, 65, 67 } },
    };

    // Taken before the first preview, since preparing one must add no undo step.
    const auto steps = processor->getUndoManager().getUndoDescriptions();
    for (const auto& [name, keys] : cases)
    {
        search(juce::String(name));
        const auto index = rowOf(name);
        ASSERT_GE(index, 0) << name;
        list.setViewPosition(0, index * ScaleList::rowHeight);
        auto* row = list.getComponentForRow(index);
        ASSERT_NE(row, nullptr);
        Testing::Ui::click(row->getPlayToggle());

        const auto arrangement = previewArrangement();
        ASSERT_NE(arrangement, nullptr);
        // The arrangement is shared, so the row says which track is its own.
        const auto track = arrangement->getTrack(row->getPreviewTrackUid());
        ASSERT_NE(track, nullptr);

        std::vector<int> played;
        std::vector<double> starts;
        for (const auto uid : track->getClipUidsSortedByStart())
        {
            // Dividing by 960 turns a start into beats: a clip at 1920 reads 2. With a beat a
            // note, seven notes start at 0 to 6.
            starts.push_back(track->getClipStart(uid) / 960.0);
            for (const auto& note : arrangement->getClip(uid)->getNoteSequence()->getNotes())
                played.push_back(note->key);
        }
        EXPECT_EQ(played, keys) << name;
        EXPECT_THAT(starts, ElementsAre(0, 1, 2, 3, 4, 5, 6)) << name;
        EXPECT_EQ(processor->getUndoManager().getUndoDescriptions(), steps);
    }

    // Not saved: a restored copy has no such arrangement.
    const auto saved = processor.save();
    // A second processor starts without the preview, so one found there could come only from the
    // saved state.
    Testing::TestProcessor copy;
    copy.restore(saved);
    for (const auto& [uid, arrangement] : copy->getProject().getArrangements())
        EXPECT_NE(arrangement->getIdentifier(), ScaleListRow::previewIdentifier);
}

TEST_F(ScaleListTest, AWheelStepScrollsTheListAsFarOverARowsPlayToggleAsOverItsText)
{
    // Goes back to row 20 before each wheel step, so both measurements start at 880 px. One notch
    // down ends at 924, a distance of 44.
    const auto scrolledBy = [&](juce::Component& over, juce::Point<int> at)
    {
        list.setViewPosition(0, 20 * ScaleList::rowHeight);
        Testing::Ui::wheel(over, at, -Testing::Ui::wheelNotch);
        return list.getViewPositionY() - 20 * ScaleList::rowHeight;
    };

    list.setViewPosition(0, 20 * ScaleList::rowHeight);
    auto* row = list.getComponentForRow(22);
    ASSERT_NE(row, nullptr);
    const auto overText = scrolledBy(list, list.getLocalPoint(row, juce::Point { 300, 22 }));
    EXPECT_EQ(overText, 44);

    auto& toggle = row->getPlayToggle();
    const auto centre = toggle.getLocalBounds().getCentre();
    // The toggle must be the topmost component at this point, or the wheel step would not test it.
    ASSERT_EQ(list.getComponentAt(list.getLocalPoint(&toggle, centre)), &toggle);
    EXPECT_EQ(scrolledBy(toggle, centre), overText);
}

TEST_F(ScaleListTest, ARowGivesUpItsPreviewWhenItShowsAnotherScaleOrGoes)
{
    auto* row = list.getComponentForRow(0);
    ASSERT_NE(row, nullptr);
    // Prepared directly, without playing, which is enough to give the row its track.
    row->prepareScalePreview();
    const auto arrangement = previewArrangement();
    ASSERT_NE(arrangement, nullptr);
    EXPECT_EQ(arrangement->getTracks().size(), 1u);

    // A search hands the row another scale.
    search("Locrian");
    ASSERT_NE(list.getComponentForRow(0)->getEntry().scale, ScalesData::getInstance()->getAllScales()[0]);
    // The arrangement itself stays; what the row gives up is its track in it.
    EXPECT_TRUE(arrangement->getTracks().empty());

    list.getComponentForRow(1)->prepareScalePreview();
    EXPECT_EQ(arrangement->getTracks().size(), 1u);
    window.reset();
    list.setEntries({});
    list.refreshRows();
    {
        // A second list on the same processor puts its track into the same arrangement, next to
        // the one prepared above, which makes 2. When the scope ends, this list goes and takes its
        // own track with it.
        ScaleList other(*processor);
        other.setBounds(0, 0, 600, 200);
        other.addRow(ScalesData::getInstance()->getAllScales()[3], "x", 0, 0, 0, 0, {}, {});
        other.refresh();
        Testing::TestWindow otherWindow(other);
        other.getComponentForRow(0)->prepareScalePreview();
        EXPECT_EQ(arrangement->getTracks().size(), 2u);
    }
    EXPECT_EQ(arrangement->getTracks().size(), 1u);
}
} // namespace
} // namespace Orvanta::UI::Layout
