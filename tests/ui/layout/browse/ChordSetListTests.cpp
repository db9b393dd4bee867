/*
 * Drives the browse page's category, subfolder and set columns by click, key press and search, and
 * checks what they list and which set becomes the selected one. Choosing a category decides which
 * views are visible, and a search or the Favourites category puts a single result list in place of
 * the columns. The filter runs with a delay, so search results are awaited, while category clicks
 * and arrow keys are checked at once. One test builds a column of its own in a viewport to check
 * row texts and stars at a large size.
 */
#include "BrowseFixture.h"

#include "core/data/chord_sets/ChordSets.h"
#include "support/Screenshot.h"
#include "ui/base/tracks/TrackViewComponent.h"

#include <numeric>

namespace
{
using namespace Orvanta;
using Testing::BrowsePage;

/** Types into the search field and waits for the list's filter, which runs 100 ms after the last key. */
void search(UI::Layout::BrowseComponent::ChordSetList& list, const juce::String& text)
{
    Testing::Ui::type(list.getSearchField(), text);
    auto& results = list.getSearchList();
    // Compares with the text the result list was last filtered by, not with the field's content,
    // so it holds only once the filter has run.
    ASSERT_TRUE(Testing::pumpUntil([&] { return results.searchText == text; }));
}

TEST_F(BrowsePage, OpenOnDetectAndShowWhatEveryCategoryHolds)
{
    EXPECT_EQ(list().getCurrentCategory(), "Detect");
    EXPECT_EQ(processor.get(ParameterIds::sectionATrackType), 1.0f);
    EXPECT_EQ(chordSetPanel().getTitle(), "Detect");
    EXPECT_TRUE(page().getAnalyseTrackView()->isVisible());

    const auto& library = processor->getChordSetLibrary();
    const struct
    {
        // The value doubles as the row index in the category column, as the index check in the
        // loop shows.
        Category category;
        bool subfolders;
        // Set only where sets have to be listed. User shows a subfolder column, but nothing is
        // demanded of its sets.
        bool sets;
    } cases[] {
        { Category::detect, false, false },
        { Category::allScales, false, false },
        { Category::commonProgressions, true, true },
        { Category::uncommonProgressions, true, true },
        { Category::genres, true, true },
        { Category::artists, true, true },
        { Category::moods, true, true },
        { Category::user, true, false },
        { Category::favourites, false, false },
    };

    for (const auto& [category, subfolders, sets] : cases)
    {
        clickCategory(category);
        const auto index = static_cast<int>(category);
        SCOPED_TRACE(list().getCurrentCategory());

        EXPECT_EQ(list().getCurrentCategoryIndex(), index);
        // The section's track type follows the category: 1 for Detect and 0 for every other one.
        EXPECT_EQ(processor.get(ParameterIds::sectionATrackType), category == Category::detect ? 1.0f : 0.0f);
        EXPECT_EQ(list().getSubfoldersViewport().isVisible(), subfolders);
        EXPECT_EQ(list().getAllScalesViewport().isVisible(), category == Category::allScales);
        EXPECT_EQ(list().getSearchField().isVisible(), category != Category::allScales);
        EXPECT_EQ(list().getImportButton().isVisible(), category == Category::user);
        EXPECT_EQ(list().getSearchList().isVisible(), category == Category::favourites);
        EXPECT_EQ(list().getEntriesViewport().isVisible(), category != Category::allScales);

        if (subfolders)
        {
            // A category without subfolder names has to leave the column empty, whatever the
            // display texts hold.
            EXPECT_EQ(list().getSubfoldersColumn().getItems(),
                      list().getSubfolderNames(list().getCurrentCategory()).size() > 0
                          ? list().getSubfolderDisplayTexts()
                          : juce::StringArray());
            EXPECT_EQ(list().getSubfoldersColumn().getSelectedIndex(), 0);
        }

        if (sets)
            EXPECT_FALSE(list().getEntriesColumn().getEntries().empty());

        if (category == Category::detect || category == Category::allScales || category == Category::user)
            for (const auto scale : { 1.0f, 2.0f })
                Testing::saveScreenshot(*editor, "browse_category_" + juce::String(index), scale);
    }

    // The detections are listed as the library has them, the newest first.
    clickCategory(Category::detect);
    // The entries are shared pointers, so this asks for the same objects in the same order, not
    // merely for equal names.
    EXPECT_EQ(list().getEntriesColumn().getEntries(), library.getDetectionSets());
}

TEST_F(BrowsePage, AColumnOfThousandsOfSetsHasStarsOnlyInViewAndTellsApartTheSetsThatShareAName)
{
    constexpr int count = 3000, rowsInView = 10;
    constexpr auto rowHeight = ChordSetList::rowHeight;
    Core::Data::ChordSetPtrs sets;

    for (int i = 0; i < count; ++i)
        sets.push_back(std::make_shared<Core::Data::ChordSet>(
            Core::Data::ChordSet { .name = "Set " + juce::String(i), .subcategory = "Folder", .uuid = juce::Uuid() }));

    // Rows 1 to 7 are replaced or doubled, apart from row 5, to cover the ways in which names can
    // coincide. Rows 1 and 2 are different sets with one name, so each shows its subcategory in
    // brackets.
    sets[1] = std::make_shared<Core::Data::ChordSet>(
        Core::Data::ChordSet { .name = "Idea", .subcategory = "Rock", .uuid = juce::Uuid() });
    sets[2] = std::make_shared<Core::Data::ChordSet>(
        Core::Data::ChordSet { .name = "Idea", .subcategory = "Jazz", .uuid = juce::Uuid() });
    // The same set listed twice. Row 3 still reads "Idea (Jazz)", because the set in row 1 shares
    // the name too.
    sets[3] = sets[2];
    // Rows 4 and 5 now hold one and the same set. A set does not clash with itself, so the text
    // stays "Set 5" without brackets.
    sets[4] = sets[5];

    // Two different sets with one name but no subcategory: there is nothing to put in brackets, so
    // both read just "Take".
    for (const auto row : { 6, 7 })
        sets[row] =
            std::make_shared<Core::Data::ChordSet>(Core::Data::ChordSet { .name = "Take", .uuid = juce::Uuid() });

    EntriesComponent column(*processor);
    // Captures the vector by reference, so shrinking it further down reaches the column at its
    // next refresh.
    column.entriesProvider = [&] { return sets; };
    juce::Viewport viewport;
    // False keeps the viewport from deleting the column, which lives on the stack. Being declared
    // after the column, the viewport is also destroyed before it.
    viewport.setViewedComponent(&column, false);
    viewport.setBounds(0, 0, 400, rowsInView * rowHeight);
    column.setSize(400, count * rowHeight);
    column.refresh();

    for (const auto& [row, text] : { std::pair { 0, "Set 0" },
                                     { 1, "Idea (Rock)" },
                                     { 2, "Idea (Jazz)" },
                                     { 3, "Idea (Jazz)" },
                                     { 4, "Set 5" },
                                     { 6, "Take" },
                                     { count - 1, "Set 2999" } })
        EXPECT_EQ(column.getRowText(row), text) << row;

    // Asks every row for its star and collects those that have one; rows out of view are expected
    // to give null.
    const auto starredRows = [&]
    {
        std::vector<int> starred;

        for (int row = 0; row < count; ++row)
            if (column.getFavouriteToggle(row) != nullptr)
                starred.push_back(row);

        return starred;
    };
    const auto rowsFrom = [](int first, int howMany = rowsInView)
    {
        std::vector<int> rows(static_cast<size_t>(howMany));
        std::iota(rows.begin(), rows.end(), first);
        return rows;
    };

    EXPECT_EQ(starredRows(), rowsFrom(0));
    // The column's only children are the stars, so 3000 rows cost ten components.
    EXPECT_EQ(column.getNumChildComponents(), rowsInView);

    const auto pathOf = [](const Core::Data::ChordSet& set)
    { return Core::Data::ChordSets::getBrowseCategoryPath(set, ChordSetList::pathSeparator); };
    // Row 2999 is out of view and has no star at this point, so the state checked after scrolling
    // has to be looked up for the row when its star appears.
    processor->getFavoriteChordSets().setFavorite(pathOf(*sets.back()), {}, true);

    // Scrolls to the very end: the top row becomes 3000 - 10 = 2990, and the rows up to 2999 are
    // in view.
    viewport.setViewPosition(0, (count - rowsInView) * rowHeight);
    ASSERT_EQ(starredRows(), rowsFrom(count - rowsInView));
    EXPECT_EQ(column.getNumChildComponents(), rowsInView);

    // The star of a row that scrolled into view is that row's.
    const auto* star = column.getFavouriteToggle(count - 1);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getName(), pathOf(*sets.back()));
    EXPECT_EQ(star->getY(), (count - 1) * rowHeight);
    EXPECT_TRUE(star->getToggleState());
    // The neighbouring row guards against a state that is applied to every star in view.
    EXPECT_FALSE(column.getFavouriteToggle(count - 2)->getToggleState());

    // A taller view has stars for the rows it shows too, and so has one that a refresh leaves where it was, or that a
    // shorter column moves up.
    viewport.setViewPosition(0, 0);
    // Only the height changes here, so the stars of rows 10 to 19 have to come from the resize and
    // not from a scroll.
    viewport.setSize(400, 2 * rowsInView * rowHeight);
    EXPECT_EQ(starredRows(), rowsFrom(0, 2 * rowsInView));

    // Row 1500 is at the top of a view twenty rows high, so the stars expected after the refresh
    // are those of rows 1500 to 1519.
    viewport.setViewPosition(0, 1500 * rowHeight);
    column.refresh();
    EXPECT_EQ(starredRows(), rowsFrom(1500, 2 * rowsInView));

    sets.resize(5);
    column.refresh();
    // The view was at row 1500, far beyond the five rows left. The shorter column makes the
    // viewport move back to the top, and the stars have to follow.
    column.setSize(400, 5 * rowHeight);
    EXPECT_EQ(starredRows(), rowsFrom(0, 5));
}

TEST_F(BrowsePage, ListTheFavouriteSetsUnderFavourites)
{
    chooseCommonProgression("I-V-vi-IV (Pop)");
    auto* star = list().getEntriesColumn().getFavouriteToggle(0);
    ASSERT_NE(star, nullptr);
    Testing::Ui::click(*star);
    // Taken before the category changes, while the column still lists this progression.
    const auto starred = list().getEntriesColumn().getEntries()[0];

    clickCategory(Category::favourites);
    auto& results = list().getSearchList();
    ASSERT_TRUE(results.isVisible());
    ASSERT_EQ(results.getNumRows(), 1);
    // The path uses the plain subfolder name "I-V-vi-IV", without the "(Pop)" of the text it was
    // chosen by above.
    EXPECT_EQ(results.getVisibleEntries()[0].text, "Common Progressions" + ChordSetList::pathSeparator + "I-V-vi-IV"
                                                       + ChordSetList::pathSeparator + starred->name);
}

TEST_F(BrowsePage, SearchWithinTheChosenCategoryAndReturnToItsColumns)
{
    clickCategory(Category::genres);
    search(list(), "a");
    auto& results = list().getSearchList();
    ASSERT_TRUE(results.isVisible());
    EXPECT_FALSE(list().getEntriesViewport().isVisible());
    // Without a result the loop below would pass without checking anything, and the first entry
    // read later would not exist.
    ASSERT_GT(results.getNumRows(), 0);

    for (const auto& entry : results.getVisibleEntries())
        EXPECT_EQ(std::any_cast<UI::Layout::BrowseFinalEntry>(entry.payload).browseCategory, "Genres") << entry.text;

    Testing::saveScreenshot(*editor, "browse_search", 1.0f);

    // A chosen result becomes the Browse set, with its category and subfolder remembered.
    const auto chosen = std::any_cast<UI::Layout::BrowseFinalEntry>(results.getVisibleEntries()[0].payload).chordSet;
    Testing::Ui::click(*results.getComponentForRow(0));
    EXPECT_EQ(processor->getBrowse().getSelectedChordSet()->uuid, chosen->uuid);
    EXPECT_EQ(list().getCurrentSubfolder(), chosen->subcategory);

    search(list(), "x");
    Testing::Ui::press(list().getSearchField(), juce::KeyPress(juce::KeyPress::backspaceKey));
    Testing::Ui::press(list().getSearchField(), juce::KeyPress(juce::KeyPress::backspaceKey));
    // Emptying the field brings the columns back without a click on a category, but only after the
    // filter's delay, hence the wait.
    ASSERT_TRUE(Testing::pumpUntil([this] { return !list().getSearchList().isVisible(); }));
    EXPECT_EQ(list().getCurrentCategory(), "Genres");
    EXPECT_TRUE(list().getSubfoldersViewport().isVisible());
    EXPECT_TRUE(list().getEntriesViewport().isVisible());
}

TEST_F(BrowsePage, FindTheSetsOfTheMoodsWhenSearchingInMoods)
{
    // No set is filed under the category "Moods"; its sets come from the other categories.
    const auto& moods = processor->getChordSetLibrary().getCatalogue().getSetsByMood();
    ASSERT_FALSE(moods.getNames().isEmpty());
    // Picked from the catalogue instead of being named here, so the test does not depend on which
    // sets carry a mood.
    const auto someMoodSet = moods.getSets(moods.getNames()[0]).front();

    clickCategory(Category::moods);
    search(list(), someMoodSet->name);

    const auto& found = list().getSearchList().getVisibleEntries();
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(std::ranges::any_of(
        found, [&](const auto& entry)
        { return std::any_cast<UI::Layout::BrowseFinalEntry>(entry.payload).chordSet->uuid == someMoodSet->uuid; }));

    // The check in the other direction: every result has to belong to some mood, so a search that
    // simply ran over all categories would fail.
    const auto all = moods.getAllSets();

    for (const auto& entry : found)
    {
        const auto& set = std::any_cast<UI::Layout::BrowseFinalEntry>(entry.payload).chordSet;
        EXPECT_TRUE(std::ranges::any_of(all, [&](const auto& mood) { return mood->uuid == set->uuid; })) << entry.text;
    }
}

TEST_F(BrowsePage, WalkTheColumnsWithTheArrowKeys)
{
    clickCategory(Category::commonProgressions);
    auto& chordSets = list();
    chordSets.grabKeyboardFocus();
    // Sends the keys to the list itself and not to a column, since the list decides which column
    // they act on.
    const auto key = [&](int code) { Testing::Ui::press(chordSets, juce::KeyPress(code)); };

    key(juce::KeyPress::rightKey);
    EXPECT_EQ(chordSets.getFocusedColumn(), ChordSetList::Column::subfolders);
    key(juce::KeyPress::downKey);
    EXPECT_EQ(chordSets.getSubfoldersColumn().getSelectedIndex(), 1);
    EXPECT_EQ(chordSets.getCurrentSubfolderIndex(), 1);

    key(juce::KeyPress::rightKey);
    EXPECT_EQ(chordSets.getFocusedColumn(), ChordSetList::Column::entries);
    // Entering the column of sets already selects its first row and makes that set the Browse set;
    // no Down is needed.
    ASSERT_EQ(chordSets.getEntriesColumn().getSelectedIndex(), 0);
    EXPECT_EQ(processor->getBrowse().getSelectedChordSet(), chordSets.getEntriesColumn().getEntries()[0]);

    // At the last row Down stays; any key is taken.
    const auto last = static_cast<int>(chordSets.getEntriesColumn().getEntries().size()) - 1;

    // Starting at row 0, the last row takes as many presses as its index, and two more have to
    // change nothing: with five sets, last is 4 and Down is pressed six times.
    for (int i = 0; i < last + 2; ++i)
        key(juce::KeyPress::downKey);

    EXPECT_EQ(chordSets.getEntriesColumn().getSelectedIndex(), last);
    // Returning true marks the key as used, so JUCE does not pass it on to the parent components.
    EXPECT_TRUE(chordSets.keyPressed(juce::KeyPress('q')));

    key(juce::KeyPress::leftKey);
    key(juce::KeyPress::leftKey);
    EXPECT_EQ(chordSets.getFocusedColumn(), ChordSetList::Column::categories);
    // All Scales comes just before Common Progressions in the category column, so one Up from
    // there reaches it.
    key(juce::KeyPress::upKey);
    EXPECT_EQ(chordSets.getCurrentCategory(), "All Scales");
}

TEST_F(BrowsePage, StepToTheNextSetAcrossSubfolders)
{
    clickCategory(Category::commonProgressions);
    auto& entries = list().getEntriesColumn();
    // Remembered for the first subfolder, because the column is refilled when the step below
    // leaves it, and stepping back has to land on this row.
    const auto last = static_cast<int>(entries.getEntries().size()) - 1;
    clickRow(entries, last);

    // Past the last set the step goes on to the first set of the next subfolder, and the reference
    // to the column now reads that subfolder's rows.
    list().selectNextChordSet();
    EXPECT_EQ(list().getCurrentSubfolderIndex(), 1);
    EXPECT_EQ(entries.getSelectedIndex(), 0);
    EXPECT_EQ(processor->getBrowse().getSelectedChordSet(), entries.getEntries()[0]);

    list().selectPreviousChordSet();
    EXPECT_EQ(list().getCurrentSubfolderIndex(), 0);
    EXPECT_EQ(entries.getSelectedIndex(), last);
}
} // namespace
