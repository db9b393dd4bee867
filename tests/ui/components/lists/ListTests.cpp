/*
 * Tests the text list, its variant with favourite stars, and the pop-up menu. The lists create
 * components just for the rows near the view and reuse them while scrolling or filtering, so many
 * checks ask whether a reused row shows its own entry, selection and star. A test first sets the
 * entries and then calls refreshRows(), after which the rows can be read. A search through
 * setSearchText() arrives later and is waited for, whereas writing searchText and refreshing takes
 * effect at once. The favourites are kept in a manager that belongs to the processor.
 */
#include "plugin/preferences/FavoritesManager.h"
#include "ui/components/lists/PopUpMenuComponent.h"
#include "ui/components/lists/TextFavoriteList.h"
#include "ui/components/lists/TextList.h"

#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using UI::Components::PopUpMenuComponent;
using UI::Components::TextFavoriteList;
using UI::Components::TextFavoriteListEntry;
using UI::Components::TextList;
using UI::Components::TextListEntry;
namespace Ui = Orvanta::Testing::Ui;

// The number appears in the text and in the payload and equals the row in an unfiltered list, so a
// mismatch shows which entry a row really holds. Each tenth entry, starting with 0, is a folder
// and not a leaf.
std::vector<TextListEntry> numberedEntries(int count)
{
    std::vector<TextListEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({ "Preset " + juce::String(i), "Alt " + juce::String(i), i, i % 10 != 0 });
    return entries;
}

juce::StringArray textsOf(const std::vector<TextListEntry>& entries)
{
    juce::StringArray texts;
    for (const auto& entry : entries)
        texts.add(entry.text);
    return texts;
}

/** A list of 220 pixels, five rows of 44, in a window. */
class Lists : public ::testing::Test
{
protected:
    void fill(std::vector<TextListEntry> entries)
    {
        // The new entries reach the rows through refreshRows(), so the two calls belong together.
        list.setEntries(std::move(entries));
        list.refreshRows();
    }

    Testing::TestProcessor processor;
    TextList list { *processor };
    // The initializer runs after the list is built, sizes it and then shows it. As the last field,
    // the window is destroyed before the list it shows.
    std::unique_ptr<Testing::TestWindow> window = [this]
    {
        list.setSize(200, 220);
        return std::make_unique<Testing::TestWindow>(list);
    }();
};

TEST_F(Lists, SearchMatchesTheTextAnywhereIgnoringCase)
{
    fill({ { "Warm Pad", "Zeta", {}, true },
           { "Bright Keys", "Pad", {}, true },
           { "Soft pad", "", {}, true },
           { "Bass", "", {}, false } });
    struct Case
    {
        const char* search;
        juce::StringArray shown;
    };
    const Case cases[] = {
        { "pad", { "Warm Pad", "Soft pad" } }, // never the secondary text
        { "PAD", { "Warm Pad", "Soft pad" } },
        { "rm p", { "Warm Pad" } },
        { "zeta", {} },
        { "", { "Warm Pad", "Bright Keys", "Soft pad", "Bass" } },
    };
    // The words "zeta" and "pad" also occur as secondary text, so a search that looked there would
    // show extra rows.
    for (const auto& c : cases)
    {
        list.setSearchText(c.search);
        EXPECT_TRUE(
            Testing::pumpUntil([&] { return textsOf(list.getVisibleEntries()) == c.shown; }, std::chrono::seconds(2)))
            << c.search;
    }

    // The last search was empty, so the filter alone decides here, and it drops "Bass", the one
    // entry that is not a leaf.
    list.filter = [](const TextListEntry& entry) { return entry.isLeaf; };
    list.refreshRows();
    EXPECT_EQ(textsOf(list.getVisibleEntries()), juce::StringArray({ "Warm Pad", "Bright Keys", "Soft pad" }));
}

TEST_F(Lists, ClearingTheSearchKeepsTheScrollPositionClampedToTheContent)
{
    fill(numberedEntries(100));
    // A hundred rows are 4400 pixels high, so row 50 can stand at the top of the view.
    list.setViewPosition(0, 44 * 50);
    list.searchText = "Preset 9"; // 9 and 90..99: eleven rows, 484 pixels
    list.refreshRows();
    // The view moves up to the last position that still fills it, 264, since 2200 lies beyond the
    // 484 pixels left.
    EXPECT_EQ(list.getViewPositionY(), 484 - 220);
    list.searchText = "nothing";
    list.refreshRows();
    EXPECT_EQ(list.getNumRows(), 0);
    EXPECT_EQ(list.getNumRowComponents() > 0, true); // kept for reuse
    EXPECT_EQ(list.getComponentForRow(0), nullptr);
    list.searchText = {};
    list.refreshRows();
    // An empty list has pushed the view to 0, and clearing the search does not bring back the
    // earlier position.
    EXPECT_EQ(list.getViewPositionY(), 0);
}

TEST_F(Lists, OnlyRowsInViewHaveComponentsAndReusedRowsShowTheirOwnEntry)
{
    fill(numberedEntries(5000));
    EXPECT_LE(list.getNumRowComponents(), 6);

    // The first position cuts a row at each edge, so six rows are partly in view. The second,
    // 219780, is the furthest the list can scroll: 5000 * 44 - 220. The jumps are long enough that
    // no row stays in view between them.
    for (const auto y : { 44 * 2500 + 10, 44 * 4995, 0 })
    {
        list.setViewPosition(0, y);
        for (int row = y / 44; row < std::min(5000, y / 44 + 5); ++row)
        {
            const auto* component = list.getComponentForRow(row);
            ASSERT_NE(component, nullptr) << row;
            EXPECT_EQ(component->getEntry().text, "Preset " + juce::String(row));
            EXPECT_EQ(component->getEntry().isLeaf, row % 10 != 0);
            // The payload is compared too, because a reused row could show the right text and
            // still carry the data of another entry.
            EXPECT_EQ(std::any_cast<int>(component->getEntry().payload), row);
        }
        // The limit does not depend on the 5000 entries: six rows can be in view at once, and one
        // more component is allowed.
        EXPECT_LE(list.getNumRowComponents(), 7);
    }
}

TEST_F(Lists, ClicksSelectAndReportAndASecondClickIsReportedAgain)
{
    fill(numberedEntries(20));
    juce::StringArray selected, clicked, again;
    list.onSelectionChanged = [&](std::optional<TextListEntry> e) { selected.add(e ? e->text : "none"); };
    list.onEntryClicked = [&](std::optional<TextListEntry> e) { clicked.add(e ? e->text : "none"); };
    list.onEntryClickedAgain = [&](std::optional<TextListEntry> e) { again.add(e ? e->text : "none"); };

    // The clicks are given in the coordinates of the scrolled content, where row n starts at 44 *
    // n.
    auto& rows = *list.getViewedComponent();
    Ui::click(rows, juce::Point<int> { 50, 44 + 20 });
    Ui::click(rows, juce::Point<int> { 50, 44 + 30 });
    Ui::click(rows, juce::Point<int> { 50, 20 });
    Ui::click(rows, juce::Point<int> { 50, 44 + 20 });
    // The second click stays on row 1 and so changes no selection, which leaves three changes for
    // four clicks.
    EXPECT_EQ(selected, juce::StringArray({ "Preset 1", "Preset 0", "Preset 1" }));
    EXPECT_EQ(clicked, juce::StringArray({ "Preset 1", "Preset 1", "Preset 0", "Preset 1" }));
    // Just the second click counts as a repeat. The fourth also hits row 1, but row 0 was selected
    // in between.
    EXPECT_EQ(again, juce::StringArray({ "Preset 1" }));
    EXPECT_TRUE(list.getComponentForRow(1)->getState());
    EXPECT_FALSE(list.getComponentForRow(0)->getState());

    // The flag silences the callback but not the selection: the count stays at 3 while the row
    // becomes 3. It has to be reset by hand afterwards.
    list.suppressSelectionCallback = true;
    list.selectRow(3);
    list.suppressSelectionCallback = false;
    EXPECT_EQ(selected.size(), 3);
    EXPECT_EQ(list.getSelectedRow(), 3);
}

TEST_F(Lists, SelectingARowOutOfViewScrollsItToTheNearEdge)
{
    fill(numberedEntries(100));
    struct Case
    {
        int viewY, row, expectedY;
    };
    const Case cases[] = {
        { 0, 10, 11 * 44 - 220 },      // below: its bottom meets the view's bottom
        { 44 * 20, 5, 44 * 5 },        // above: its top meets the view's top
        { 44 * 20, 22, 44 * 20 },      // in view: stays
        { 44 * 20 + 10, 20, 44 * 20 }, // cut off at the top
    };
    // The view is set anew for each case, so no case depends on where the one before it ended. For
    // row 10 from the top, the row ends at 484 and the view moves to 484 - 220 = 264.
    for (const auto& c : cases)
    {
        list.setViewPosition(0, c.viewY);
        list.selectRow(c.row);
        EXPECT_EQ(list.getViewPositionY(), c.expectedY) << c.row;
    }
}

/** A favourite list of 220 pixels, five rows of 44, in a window, over the processor's preset favourites. */
class FavouriteLists : public ::testing::Test
{
protected:
    void fill(std::vector<TextFavoriteListEntry> entries)
    {
        list.setEntries(std::move(entries));
        list.refreshRows();
    }

    static std::vector<TextFavoriteListEntry> numbered(int count)
    {
        std::vector<TextFavoriteListEntry> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back({ "Preset " + juce::String(i), {}, i, i % 10 != 0 });
        return entries;
    }

    Testing::TestProcessor processor;
    // The manager belongs to the processor, which is declared first and therefore outlives both
    // this reference and the list.
    FavoritesManager& favourites = processor->getFavoritePresets();
    TextFavoriteList list { *processor, favourites };
    std::unique_ptr<Testing::TestWindow> window = [this]
    {
        list.setSize(200, 220);
        return std::make_unique<Testing::TestWindow>(list);
    }();
};

TEST_F(FavouriteLists, AReusedRowTakesTheWholeEntryEvenWhenOnlyTheTextMatches)
{
    // Two entries of one name, such as a plug-in and the maker's folder of the same name.
    fill({ { "Tape Echo", "Plug-in", 1, true } });
    auto* row = list.getComponentForRow(0);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->getFavouriteToggle(), nullptr);

    // The text is unchanged while the secondary text, payload and leaf flag differ, so a row that
    // compared texts alone would keep the old entry.
    fill({ { "Tape Echo", "Maker", 2, false } });
    ASSERT_EQ(list.getComponentForRow(0), row) << "the same component is reused";
    EXPECT_EQ(row->getEntry().secondaryText, "Maker");
    EXPECT_EQ(std::any_cast<int>(row->getEntry().payload), 2);
    EXPECT_FALSE(row->getEntry().isLeaf);
    EXPECT_EQ(row->getFavouriteToggle(), nullptr) << "a folder has no star";

    // The mark is stored before the entry is shown, so the new star must read its state from the
    // manager when it appears.
    favourites.setFavorite("Echo", {}, true);
    fill({ { "Echo", "Plug-in", 3, true } });
    ASSERT_NE(row->getFavouriteToggle(), nullptr);
    // The pointer from the start is still used, which works because the list keeps the same
    // component for row 0. The star carries the text of its entry as its name.
    EXPECT_EQ(row->getFavouriteToggle()->getName(), "Echo");
    EXPECT_TRUE(row->getFavouriteToggle()->getToggleState());
}

TEST_F(FavouriteLists, OnlyFinalRowsInViewHaveAStarAndAClickOnItMarksTheEntry)
{
    fill(numbered(100));
    int stars = 0;
    for (int row = 0; row < 5; ++row)
    {
        const auto* component = list.getComponentForRow(row);
        ASSERT_NE(component, nullptr);
        // Entry 0 is a folder, so row 0 is the one without a star.
        EXPECT_EQ(component->getFavouriteToggle() != nullptr, row != 0) << row;
        stars += component->getFavouriteToggle() != nullptr ? 1 : 0;
        if (const auto* star = component->getFavouriteToggle())
            EXPECT_EQ(star->getBounds(), juce::Rectangle<int>(200 - 48, 0, 44, 44));
    }
    EXPECT_EQ(stars, 4);

    auto* star = list.getComponentForRow(3)->getFavouriteToggle();
    Ui::click(*star);
    EXPECT_TRUE(favourites.contains("Preset 3"));
    EXPECT_FALSE(list.getComponentForRow(3)->getState()) << "the star does not select the row";

    // Out of view and back: the star goes with the row and a fresh one shows the stored mark.
    list.setViewPosition(0, 44 * 50);
    EXPECT_EQ(list.getComponentForRow(3), nullptr);
    // Row 50 is a folder again, so a component that had a star before must have lost it here.
    for (int row = 50; row < 55; ++row)
        EXPECT_EQ(list.getComponentForRow(row)->getFavouriteToggle() != nullptr, row != 50) << row;

    list.setViewPosition(0, 0);
    // The star is fetched again and not read through the earlier pointer, since the first one went
    // away with its row.
    ASSERT_NE(list.getComponentForRow(3)->getFavouriteToggle(), nullptr);
    EXPECT_TRUE(list.getComponentForRow(3)->getFavouriteToggle()->getToggleState());
    // Row 4 shows that the mark stays with its entry and does not travel with a reused component.
    EXPECT_FALSE(list.getComponentForRow(4)->getFavouriteToggle()->getToggleState());
}

TEST_F(FavouriteLists, SearchFindsTheTextAndTheStarsFollowTheRowsShown)
{
    fill(numbered(30));
    favourites.setFavorite("Preset 21", {}, true);
    list.setSearchText("preset 2");
    // "preset 2" matches Preset 2 and Preset 20 to 29, eleven entries in all.
    ASSERT_TRUE(Testing::pumpUntil([&] { return list.getNumRows() == 11; }, std::chrono::seconds(2)));
    const auto* row = list.getComponentForRow(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getEntry().text, "Preset 20");
    // Row 1 now holds the folder Preset 20. In the full list row 1 is a leaf with a star, so this
    // star must go when the filter moves the entries up.
    EXPECT_EQ(row->getFavouriteToggle(), nullptr);
    ASSERT_NE(list.getComponentForRow(2)->getFavouriteToggle(), nullptr);
    EXPECT_EQ(list.getComponentForRow(2)->getFavouriteToggle()->getName(), "Preset 21");
    EXPECT_TRUE(list.getComponentForRow(2)->getFavouriteToggle()->getToggleState());
}

TEST(PopUpMenu, ClicksSelectAndUpdatingClearsHoverAndSelection)
{
    Testing::TestProcessor processor;
    PopUpMenuComponent menu(*processor);
    menu.itemsProvider = [] { return juce::StringArray { "General", "Audio", "MIDI" }; };
    // The items are fetched before the size is set, because the height depends on getNumItems().
    menu.updateItems();
    menu.setSize(180, 44 * menu.getNumItems());
    Testing::TestWindow window(menu);
    std::vector<int> clicks;
    menu.onItemClicked = [&](int index) { clicks.push_back(index); };

    // The click is at y = 93, and 93 / 44 gives item 2.
    Ui::click(menu, juce::Point<int> { 50, 44 * 2 + 5 });
    EXPECT_EQ(menu.getSelectedIndex(), 2);
    EXPECT_EQ(menu.getHoverIndex(), 2);
    menu.setSelectedIndex(1, false);
    menu.setSelectedIndex(0, true);
    // The second argument decides whether the callback runs: selecting 1 with false stays silent,
    // selecting 0 with true is reported.
    EXPECT_EQ(clicks, (std::vector<int> { 2, 0 }));

    menu.updateItems();
    // After an update the old indices could point to other items, so both go back to -1, which
    // means none.
    EXPECT_EQ(menu.getSelectedIndex(), -1);
    EXPECT_EQ(menu.getHoverIndex(), -1);
}

TEST(ListGallery, RowsInEachState)
{
    Testing::TestProcessor processor;
    struct Background final : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xFF383838)); }
    } sheet;
    // The three components stand side by side, from 0 to 220, 230 to 410 and 420 to 640. The sheet
    // is declared first and so outlives its children.
    sheet.setSize(650, 220);

    TextList list(*processor);
    list.setBounds(0, 0, 220, 220);
    list.setEntries({ { "Selected folder", {}, {}, false },
                      { "Hovered folder", {}, {}, false },
                      { "A preset with a long name that is cut", {}, {}, true },
                      { "Folder at rest", {}, {}, false },
                      { "Preset", {}, {}, true } });
    sheet.addAndMakeVisible(list);
    // The rows must exist before one of them can be selected or marked as hovered.
    list.refreshRows();
    list.selectRow(0);
    // The hover state is set directly, so the picture does not depend on where the pointer is.
    list.getComponentForRow(1)->setHovered(true);

    PopUpMenuComponent menu(*processor);
    menu.itemsProvider = [] { return juce::StringArray { "General", "Audio", "MIDI" }; };
    menu.updateItems();
    menu.setBounds(230, 0, 180, 132);
    menu.setSelectedIndex(1, false);
    sheet.addAndMakeVisible(menu);

    auto& favourites = processor->getFavoritePresets();
    // The list finds the mark by the entry's text, so this name must match the third entry below
    // exactly.
    favourites.setFavorite("Marked preset", {}, true);
    TextFavoriteList favouriteList(*processor, favourites);
    favouriteList.setBounds(420, 0, 220, 220);
    favouriteList.setEntries({ { "Selected preset", {}, {}, true },
                               { "Hovered maker", {}, {}, false },
                               { "Marked preset", {}, {}, true },
                               { "A favourite with a long name that is cut", {}, {}, true },
                               { "Maker at rest", {}, {}, false } });
    sheet.addAndMakeVisible(favouriteList);
    favouriteList.refreshRows();
    favouriteList.selectRow(0);
    favouriteList.getComponentForRow(1)->setHovered(true);

    const auto image = Testing::snapshot(sheet);
    // The point (100, 22) is halfway down the first row of the plain list.
    EXPECT_EQ(image.getPixelAt(100, 22), juce::Colour(0xFF5EADB2)) << "the selected row is teal";
    for (const auto scale : { 1.0f, 2.0f })
        Testing::saveScreenshot(sheet, "lists", scale);
}
} // namespace
