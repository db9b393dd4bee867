/*
 * Builds a processor with its editor in a window for the Browse tests, and gives them the page's
 * parts, row clicks and readings of the resulting state. The parts are looked up on each call,
 * from the layout to the page and from there to its list and panel, so none is stored. Clicks on
 * rows scroll the row into view first.
 */
#include "BrowseFixture.h"

#include "core/music_theory/Scale.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "ui/layout/main/MainEditorComponent.h"

namespace Orvanta::Testing
{
using Page = UI::Layout::MainEditorComponent::Page;

BrowsePage::BrowsePage()
{
    // Set before the editor is made, so that it opens on the page the tests look for.
    processor.set(ParameterIds::mainTabs, 0);

    // As a host does, so that the editor is the processor's active one and menus open inside it.
    editor.reset(dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded()));
    editor->setSize(1292, 855);
    window.emplace(*editor);
    pumpPendingMessages();
}

BrowsePage::~BrowsePage()
{
    // The window was built on the editor and goes first, then the editor. Messages left by the
    // teardown run while the processor still exists, as it is a member and is destroyed after this
    // body.
    window.reset();
    editor.reset();
    pumpPendingMessages();
}

UI::Layout::BrowseComponent& BrowsePage::page() const
{
    auto* browse = dynamic_cast<BrowseComponent*>(layout().getPage(Page::browse));
    EXPECT_NE(browse, nullptr);
    return *browse;
}

BrowsePage::ChordSetList& BrowsePage::list() const
{
    auto* chordSets = page().getChordSetList();
    EXPECT_NE(chordSets, nullptr);
    return *chordSets;
}

UI::Layout::ChordSetComponent& BrowsePage::chordSetPanel() const
{
    auto* panel = page().getChordSetComponent();
    EXPECT_NE(panel, nullptr);
    return *panel;
}

namespace
{
/** Scrolls the column's viewport until the row is in view, as the user would first. */
void scrollIntoView(juce::Component& column, juce::Rectangle<float> row)
{
    if (auto* viewport = column.findParentComponentOfClass<juce::Viewport>())
    {
        // Moves no further than needed. With the view at 100 and 200 high, a row from 290 to 320
        // ends below 300, so the view moves to 120; a row already in view moves nothing.
        const auto top = viewport->getViewPositionY();
        const auto height = viewport->getViewHeight();

        if (row.getY() < static_cast<float>(top))
            viewport->setViewPosition(0, juce::roundToInt(row.getY()));
        else if (row.getBottom() > static_cast<float>(top + height))
            viewport->setViewPosition(0, juce::roundToInt(row.getBottom()) - height);
    }
}
} // namespace

void BrowsePage::clickRow(MenuComponent& column, int row)
{
    scrollIntoView(column, column.getRowBounds(row));
    Ui::click(column, column.getRowBounds(row).getCentre().toInt());
}

void BrowsePage::clickRow(EntriesComponent& column, int row)
{
    scrollIntoView(column, column.getRowBounds(row));

    // Left of the star, which has a click of its own.
    Ui::click(column, column.getRowBounds(row).getCentre().toInt().withX(100));
}

void BrowsePage::clickCategory(Category category) const
{
    // The category's value serves as its row, so the enum has to keep the order of the column.
    clickRow(list().getCategoriesColumn(), static_cast<int>(category));
}

void BrowsePage::chooseCommonProgression(const juce::String& subfolderText) const
{
    clickCategory(Category::commonProgressions);
    auto& subfolders = list().getSubfoldersColumn();
    // An unknown text gives -1, which the assertion stops before it is used as a row.
    const auto row = subfolders.getItems().indexOf(subfolderText);
    ASSERT_GE(row, 0) << subfolderText;

    clickRow(subfolders, row);
    ASSERT_FALSE(list().getEntriesColumn().getEntries().empty());
    clickRow(list().getEntriesColumn(), 0);
}

juce::StringArray BrowsePage::rankedScaleNames() const
{
    juce::StringArray names;

    // Without a ranking the list stays empty.
    if (const auto results = processor->getBrowse().getScaleAnalysis())
        for (const auto& result : *results)
            names.add(result.scale->getName());

    return names;
}

std::vector<double> BrowsePage::mainTrackStarts() const
{
    const auto track = processor->getMainArrangement()->getMasterTrack();
    std::vector<double> starts;

    for (const auto uid : track->getClipUidsSortedByStart())
        starts.push_back(track->getClipStart(uid));

    return starts;
}
} // namespace Orvanta::Testing
