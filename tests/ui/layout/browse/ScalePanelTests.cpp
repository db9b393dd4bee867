#include "BrowseFixture.h"

#include "core/music_theory/Scale.h"
#include "core/music_theory/TheoryTesting.h"
#include "core/music_theory/tables/ScalesData.h"
#include "support/Screenshot.h"
#include "support/ShiftLasso.h"
#include "ui/base/tracks/TrackViewComponent.h"
#include "ui/components/headers/ExtensibleHeader.h"

namespace
{
using namespace Orvanta;
using Testing::BrowsePage;

TEST_F(BrowsePage, ListEveryScaleWithoutCountsBeforeAnyAnalysis)
{
    auto& ranked = page().getScaleComponent()->getAnalysedList();
    ASSERT_TRUE(processor->getBrowse().getScaleAnalysis()->empty());
    ASSERT_GT(ranked.getNumRows(), 100);

    for (const auto& entry : ranked.getVisibleEntries())
    {
        EXPECT_EQ(entry.noteMatch, "0/0") << entry.name;
        EXPECT_EQ(entry.chordMatch, "0/0") << entry.name;
    }
}

TEST_F(BrowsePage, SearchTheScalesFromTheCurrentScaleName)
{
    auto& panel = *page().getScaleComponent();
    Testing::Ui::click(panel.getCurrentScale().getScaleCombo());
    ASSERT_TRUE(panel.getSearchField().isShowing());
    EXPECT_FALSE(panel.getCurrentScale().getScaleCombo().isVisible());

    Testing::Ui::type(panel.getSearchField(), "C min pent");
    auto& ranked = panel.getAnalysedList();
    ASSERT_TRUE(Testing::pumpUntil([&] { return ranked.getNumRows() > 0 && ranked.getNumRows() < 20; }));

    Testing::saveScreenshot(*editor, "browse_scale_search", 1.0f);
    juce::StringArray found;

    for (const auto& entry : ranked.getVisibleEntries())
        found.add(entry.name);

    EXPECT_TRUE(found.contains("C Minor Pentatonic scale") || found.contains("C Minor Pentatonic"))
        << found.joinIntoString(", ");

    // Choosing a found scale makes it the Browse scale.
    const auto row = std::max(found.indexOf("C Minor Pentatonic scale"), found.indexOf("C Minor Pentatonic"));
    ASSERT_GE(row, 0);
    Testing::Ui::click(*ranked.getComponentForRow(row));
    EXPECT_EQ(processor->getBrowse().getSelectedScale()->getName(), found[row]);

    // Escape with text leaves the search open; with the field empty it closes.
    Testing::Ui::press(panel.getSearchField(), juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_TRUE(panel.getSearchField().isVisible());
    panel.getSearchField().setText({}, juce::sendNotificationSync);
    Testing::Ui::press(panel.getSearchField(), juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_FALSE(panel.getSearchField().isVisible());
    EXPECT_TRUE(panel.getCurrentScale().getScaleCombo().isVisible());
}

TEST_F(BrowsePage, ShowAllScalesWhileTheScaleBrowserIsOpen)
{
    auto& panel = *page().getScaleComponent();
    EXPECT_TRUE(panel.getAnalysedList().isVisible());
    EXPECT_FALSE(panel.getAllScalesList().isVisible());

    clickCategory(Category::allScales);
    EXPECT_TRUE(list().getAllScalesBrowser().isShowing());
    EXPECT_TRUE(panel.getAllScalesList().isVisible());
    EXPECT_FALSE(panel.getAnalysedList().isVisible());

    // The filters give their first list a timer's interval after the processor starts, which a busy machine can
    // delay past the opening of the browser: before it, the list is empty and no list is narrower.
    const auto& filters = processor->getAllScalesFilters();
    const auto all = Core::MusicTheory::ScalesData::getInstance()->getAllScales().size();
    ASSERT_TRUE(Testing::pumpUntil([&] { return filters.getFilteredScales().size() == all; }));

    // A filter of the browser narrows the list within the manager's 30 ms.
    auto& browser = list().getAllScalesBrowser();
    Testing::Ui::click(browser, browser.getKeyBounds(0).getCentre().toInt());
    ASSERT_TRUE(Testing::pumpUntil([&] { return filters.getFilteredScales().size() < all; }));
    ASSERT_TRUE(Testing::pumpUntil(
        [&]
        { return static_cast<size_t>(panel.getAllScalesList().getNumRows()) == filters.getFilteredScales().size(); }));

    clickCategory(Category::genres);
    EXPECT_FALSE(panel.getAllScalesList().isVisible());
    EXPECT_TRUE(panel.getAnalysedList().isVisible());
}

TEST_F(BrowsePage, LeaveTheScaleBrowserWhenTheChordSetIsAnalysedAgain)
{
    chooseCommonProgression("I-V-vi-IV (Pop)");
    clickCategory(Category::allScales);
    ASSERT_TRUE(list().isAllScalesShown());

    auto& slider = chordSetPanel().getSemitoneSlider();
    const auto centre = slider.getLocalBounds().getCentre();
    Testing::Ui::drag(slider, centre, centre.translated(0, -12));
    ASSERT_NE(processor.get(ParameterIds::chordSetSemitones), 0.0f);
    EXPECT_FALSE(list().isAllScalesShown());
    EXPECT_EQ(list().getCurrentCategory(), "Common Progressions");
}
// A lasso over the scale's chords combines with the selection as it begins, however that was chosen, and its steps are
// one selection gesture, which what follows the selection hears of once.
TEST_F(BrowsePage, AShiftLassoOverTheScalesChordsKeepsAChordClickedBeforeItAndIsOneGesture)
{
    processor->getBrowse().setSelectedScale(Core::MusicTheory::scaleNamed("C Major scale")->getId());
    Testing::pumpPendingMessages();
    auto& panel = *page().getScaleComponent();
    auto& lane = panel.getScaleTrackView()->getLane();
    auto& selection = processor->getClipSelection();
    Testing::expectAShiftLassoToKeepAChordClickedBeforeIt(panel, lane, selection, Testing::LassoFrom::below);

    // A sweep from the header's background under the row is the panel's alone, also when its first step already takes
    // all it will: the page, which hears the panel's presses too, does not lasso the nothing of its own strips after
    // it.
    auto& cell = *lane.getClipComponent(1);
    const auto cellArea = panel.getLocalArea(&cell, cell.getLocalBounds());
    const juce::Point from { cellArea.getX() + 10, panel.getScaleTrackView()->getBottom() + 4 };
    ASSERT_NE(dynamic_cast<UI::Components::ExtensibleHeader*>(panel.getComponentAt(from)), nullptr);
    const juce::Point step { 2, cellArea.getBottom() - 4 - from.y };
    ASSERT_TRUE(cellArea.contains(from + step));

    const Testing::FinishedGestures finished(selection);
    Testing::Ui::drag(panel, { from, from + step * 8 });
    EXPECT_EQ(selection.getItems(), std::set { cell.getClip() });
    EXPECT_EQ(finished.count(), 1);
}
} // namespace
