/*
 * Runs the lower panel of the Browse page: two tables of scales in one place, the current scale
 * with its track, a search field and a lasso over the track's clips. A click on a row only writes
 * the scale's id to the Browse state; the state then calls selectedScaleChanged, which marks the
 * row in both tables. A new analysis refills the analysed table at once, while the table of all
 * scales is rebuilt by its manager on a timer and only while visible. Mouse events from the panel
 * and its children arrive through panelMouse, and every way a lasso can end leads to endLasso.
 */
#include "ui/layout/browse/ScaleComponent.h"

#include "core/music_theory/Scale.h"
#include "core/music_theory/ScaleType.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/base/tracks/TrackComponent.h"
#include "ui/base/tracks/TrackViewComponent.h"
#include "ui/components/headers/ExtensibleHeader.h"
#include "ui/layout/browse/ChordSetList.h"
#include "ui/style/Fonts.h"

namespace Orvanta::UI::Layout
{
namespace
{
const juce::Colour panelBackground { 0xFF1F1F1F };
const juce::Colour titleBand { 0xFF1C1C1C };
const juce::Colour titleLine { 0x66000000 };
const juce::Colour titleText { 0x73FFFFFF };
constexpr int resizerInset = 12;
constexpr int resizerHeight = 10;
constexpr int trackViewX = 442;
constexpr int trackViewY = 10;
constexpr int trackViewRightInset = 725;
constexpr int trackViewHeight = 60;
constexpr int autoScrollBorder = 20;
constexpr int autoScrollSpeed = 10;
const juce::Rectangle<int> searchFieldArea { 184, 22, 180, 34 };
// Equals the bottom of the title band in paint: 81 - 5 + 33 = 109. A change to one of these needs
// a change to the others, or the lists overlap the titles or leave a gap.
constexpr int keysLockHeaderY = 109;
constexpr int keysLockHeaderHeight = 48;
constexpr int listsBottomInset = 116;

using Core::MusicTheory::AnalyseResult;
using Core::MusicTheory::ScalePtr;

/** A row of a scale, with the counts of its result in the analysis; zeros without one. */
void addRowFor(ScaleList& list, const ScalePtr& scale, const AnalyseResult* result)
{
    const auto& type = *scale->getScaleType();

    if (result == nullptr)
    {
        list.addRow(scale, scale->getName(), 0, 0, 0, 0, type.getModeLabel(), type.getStyles());
        return;
    }

    // A result may come without recorded data; the count of analysed notes is then 0.
    const auto analysedNotes =
        result->recordedData != nullptr ? static_cast<int>(result->recordedData->notes.size()) : 0;
    // The counts go in pairs, found and then total: 5 matched of 7 notes, then 3 fitting of 4
    // chords, are passed as 5, 7, 3, 4.
    list.addRow(scale, scale->getName(), static_cast<int>(result->matchedNotes.size()), analysedNotes,
                static_cast<int>(result->chordsInScale.size()), result->consideredChordCount, type.getModeLabel(),
                type.getStyles());
}

bool sameScale(const ScalePtr& a, const ScalePtr& b)
{
    // Compares ids, so two objects for the same scale are equal. Null equals nothing, not even
    // null, which makes a search for no scale end without a row.
    return a != nullptr && b != nullptr && a->getId() == b->getId();
}
} // namespace

//======================================================================================================================
BrowseComponent::ScaleComponent::AllScalesListManager::AllScalesListManager(ScaleList& listToFill,
                                                                            State::AllScalesFilters& filtersToFollow,
                                                                            State::Browse& browseState)
    : WakingTimer(intervalMs), list(listToFill), filters(filtersToFollow), browse(browseState)
{
    filters.addListener(this);
    browse.addListener(this);
    list.addComponentListener(this);
    // The listeners hear later changes, so the present state is fetched here and the list filled
    // once directly.
    analysis = browse.getScaleAnalysis();
    filteredScales = filters.getFilteredScales();
    rebuild();
}

// The list is still alive here: the panel declares it before this manager, and members are
// destroyed in reverse order. Keep that order, as the constructor fills the list too.
BrowseComponent::ScaleComponent::AllScalesListManager::~AllScalesListManager()
{
    filters.removeListener(this);
    browse.removeListener(this);
    list.removeComponentListener(this);
    sleep();
}

void BrowseComponent::ScaleComponent::AllScalesListManager::markDirty()
{
    // The flag is set before the timer wakes, so its tick finds it. Several changes within one
    // interval lead to a single rebuild.
    dirty = true;
    wake();
}

void BrowseComponent::ScaleComponent::AllScalesListManager::componentVisibilityChanged(juce::Component&)
{
    // Picks up changes that came while the list was hidden. The call comes on hiding as well; the
    // tick then finds the list hidden and leaves the flag set.
    if (dirty)
        wake();
}

void BrowseComponent::ScaleComponent::AllScalesListManager::filteredScalesChanged(
    const State::AllScalesFilters::ScaleList& scales)
{
    filteredScales = scales;
    markDirty();
}

void BrowseComponent::ScaleComponent::AllScalesListManager::scaleAnalysisChanged(
    const State::Browse::ScaleAnalysis& results)
{
    analysis = results;
    markDirty();
}

void BrowseComponent::ScaleComponent::AllScalesListManager::timerCallback()
{
    // Visibility is tested first, so a hidden list does not use up the flag. The flag is cleared
    // before the rebuild, so a change marked during the rebuild is kept for the next tick.
    if (list.isVisible() && dirty.exchange(false))
        rebuild();

    // A hidden list waits until it shows again.
    sleepUnless([this] { return dirty.load() && list.isVisible(); });
}

void BrowseComponent::ScaleComponent::AllScalesListManager::rebuild()
{
    list.clear();

    for (const auto& scale : filteredScales)
    {
        // Stays null when there is no analysis or no result for this scale; the row is then still
        // added, with zeros.
        const AnalyseResult* found = nullptr;

        if (analysis != nullptr)
            for (const auto& result : *analysis)
                if (result.scale == scale)
                {
                    found = &result;
                    break;
                }

        addRowFor(list, scale, found);
    }

    list.refresh();
}

BrowseComponent::ScaleComponent::ScaleComponent(Plugin::PluginAudioProcessor& processorToUse,
                                                Utility::ClipSelection* selection)
    : processor(processorToUse),
      analysedList(processorToUse),
      allScalesList(processorToUse),
      allScalesListManager(allScalesList, processorToUse.getAllScalesFilters(), processorToUse.getBrowse()),
      currentScale(processorToUse, true),
      keysLockHeader(processorToUse),
      clipSelection(selection)
{
    // Without an arrangement or a master track there is no scaleTrackView, so each later use tests
    // it for null.
    if (const auto* arrangement = processor.getScaleChordSetArrangement())
    {
        if (const auto master = arrangement->getMasterTrack())
        {
            scaleTrackView = std::make_unique<Base::TrackViewComponent>(processor, master, selection, 0.0f, true);
            scaleTrackView->setShowScrollbarsOnHover(true);
            scaleTrackView->setScrollbarMarginEnabled(false);
        }
    }

    processor.getBrowse().addListener(this);
    analysedList.setWantsKeyboardFocus(true);
    addAndMakeVisible(analysedList);
    addAndMakeVisible(allScalesList);

    analysedList.onRowSelected = [this](int row) { chooseScale(analysedList, row); };
    allScalesList.onRowSelected = [this](int row) { chooseScale(allScalesList, row); };
    // scaleAnalysisChanged calls this callback itself, so it must be set before the first analysis
    // is handed over further down.
    analysedList.onAnalysisChanged = [this](const std::vector<AnalyseResult>& results) { refillAnalysedList(results); };
    allScalesList.onFilterApplied = [this] { resized(); };

    addChildComponent(keysLockHeader);
    keysLockHeader.onScaleClicked = [this](const ScalePtr& scale)
    {
        if (scale != nullptr)
            processor.getBrowse().setSelectedScale(scale->getId());
    };

    addAndMakeVisible(currentScale);

    if (scaleTrackView != nullptr)
        addAndMakeVisible(*scaleTrackView);

    addAndMakeVisible(resizer);

    // Until an analysis arrives, the analysed table offers every scale with zero counts.
    for (const auto& scale : Core::MusicTheory::ScalesData::getInstance()->getAllScales())
        addRowFor(analysedList, scale, nullptr);

    analysedList.refresh();

    // The listener hears later changes, so an analysis that exists already is passed on by hand.
    // An empty one is skipped here, which keeps the rows of all scales just added. The panel has
    // no parent yet, so the call does not reach the chord-set list.
    if (const auto analysis = processor.getBrowse().getScaleAnalysis(); analysis != nullptr && !analysis->empty())
        scaleAnalysisChanged(analysis);

    // Comes after the rows are in place, because selectedScaleChanged looks for the scale among
    // them.
    if (const auto scale = processor.getBrowse().getSelectedScale())
        selectedScaleChanged(scale);

    if (clipSelection != nullptr)
        selectionRegistration.emplace(*this, *clipSelection);

    // True asks for the events of all nested children too. Their positions are relative to the
    // child, so handlers convert them with getEventRelativeTo before use.
    addMouseListener(&panelMouse, true);
    addChildComponent(lasso);
    lassoSelection.addChangeListener(this);
    addChildComponent(searchField);
    searchField.addListener(this);
}

BrowseComponent::ScaleComponent::~ScaleComponent()
{
    // Deleted mid-lasso, as the page's unload before a restore does: the lasso's gesture ends with it.
    endLasso();
    // The listeners are taken off while all members still exist, so no callback can reach a panel
    // that is partly destroyed.
    processor.getBrowse().removeListener(this);
    searchField.removeListener(this);
    lassoSelection.removeChangeListener(this);
    removeMouseListener(&panelMouse);
}

//======================================================================================================================
void BrowseComponent::ScaleComponent::paint(juce::Graphics& g)
{
    // The band starts at 81 - 5 = 76 and ends at 109, where the lists or the keys-lock header
    // begin; its dark line is the last pixel row, 108.
    const auto y0 = currentScaleHeight - 5;
    const auto width = getWidth();

    // The list above ends where this panel begins: nothing of it shows through.
    g.fillAll(panelBackground);
    g.setColour(titleBand);
    g.fillRect(0, y0, width, titleBandHeight);
    g.setColour(titleLine);
    g.fillRect(0, y0 + titleBandHeight - 1, width, 1);

    g.setColour(titleText);
    g.setFont(Style::getRegularTypeface().withHeight(titleFontHeight));

    for (const auto& [text, x] : columnTitles)
        g.drawText(text, x, y0, width - x, titleBandHeight, juce::Justification::centredLeft, true);
}

void BrowseComponent::ScaleComponent::resized()
{
    const auto width = getWidth();
    // Two insets of 12 take 24 pixels, so below 25 the width is set to 0 rather than going
    // negative; at 25 it is 1.
    resizer.setBounds(resizerInset, 0, width < 25 ? 0 : width - 2 * resizerInset, resizerHeight);

    currentScale.setBounds(0, 0, width, currentScaleHeight);
    searchField.setBounds(searchFieldArea);

    // At a panel width of 1000 the track is 275 wide, from 442 to 717.
    if (scaleTrackView != nullptr)
        scaleTrackView->setBounds(trackViewX, trackViewY, std::max(0, width - trackViewRightInset), trackViewHeight);

    keysLockHeader.setBounds(0, keysLockHeaderY, width, keysLockHeaderHeight);
    const auto headerShown = keysLockHeader.isVisible();
    const auto top = headerShown ? keysLockHeaderY + keysLockHeaderHeight : keysLockHeaderY;
    const auto inset = headerShown ? keysLockHeaderHeight : 0;
    // The lists end at the same place with and without the header. At a height of 400 they start
    // at 157 and are 236 high with it, or start at 109 and are 284 high without it; both end at
    // 393.
    const auto listHeight = std::max(0, getHeight() - inset - listsBottomInset);

    for (auto* list : { &analysedList, &allScalesList })
        list->setBounds(0, top, width, listHeight);
}

//======================================================================================================================
// The lists.

void BrowseComponent::ScaleComponent::showAllScalesList(bool shouldShowAllScales)
{
    // Showing the list also triggers componentVisibilityChanged in its manager, which then applies
    // any changes held back while it was hidden.
    allScalesList.setVisible(shouldShowAllScales);
    analysedList.setVisible(!shouldShowAllScales);
}

void BrowseComponent::ScaleComponent::chooseScale(ScaleList& list, int row)
{
    if (row < 0)
        return;

    // No row is marked here; that follows from the state's call to selectedScaleChanged, so both
    // lists stay in step.
    if (const auto scale = list.getScale(row))
        processor.getBrowse().setSelectedScale(scale->getId());
}

void BrowseComponent::ScaleComponent::refillAnalysedList(const std::vector<AnalyseResult>& results)
{
    // Taken before clear, since the rows may come back in another order. If the scale is not among
    // the new results, rowToSelect stays -1 and nothing is selected.
    const auto remembered = analysedList.getScale(analysedList.getSelectedRow());
    int rowToSelect = -1;
    analysedList.clear();

    for (size_t index = 0; index < results.size(); ++index)
    {
        // One row is added per result, in order, which is why the index of a result can serve as
        // its row.
        addRowFor(analysedList, results[index].scale, &results[index]);

        if (sameScale(results[index].scale, remembered))
            rowToSelect = static_cast<int>(index);
    }

    analysedList.refresh();
    analysedList.selectRow(rowToSelect, false);
}

void BrowseComponent::ScaleComponent::scaleAnalysisChanged(const State::Browse::ScaleAnalysis& results)
{
    // Null means no analysis and leaves the rows alone; an empty vector goes on and empties the
    // table.
    if (results == nullptr)
        return;

    analysedList.onAnalysisChanged(*results);

    // A new analysis belongs to the analysed table, so the chord-set list is asked to leave its
    // view of all scales.
    if (auto* page = findParentComponentOfClass<BrowseComponent>())
        if (auto* list = page->getChordSetList())
            list->leaveAllScalesView();

    resized();
}

void BrowseComponent::ScaleComponent::selectedScaleChanged(const State::Browse::ScalePtr& scale)
{
    // The lists hold different rows, so the scale is looked up in each. A list without it gets -1
    // and loses its selection.
    const auto rowOf = [&scale](ScaleList& list)
    {
        for (int row = 0; row < list.getNumRows(); ++row)
            if (sameScale(list.getScale(row), scale))
                return row;

        return -1;
    };

    currentScaleName = scale != nullptr ? scale->getName() : juce::String();
    currentScaleRow = rowOf(analysedList);
    analysedList.selectRow(currentScaleRow, false);
    allScalesList.selectRow(rowOf(allScalesList), false);
}

//======================================================================================================================
// The search, which takes the place of the scale's name while it is in use.

void BrowseComponent::ScaleComponent::openSearch()
{
    // Must come before grabKeyboardFocus, because JUCE gives the focus only to a component that is
    // showing.
    searchField.setVisible(true);
    searchField.grabKeyboardFocus();
    currentScale.getScaleCombo().setVisible(false);
    analysedList.setFilterText(searchField.getText());
}

void BrowseComponent::ScaleComponent::textEditorTextChanged(juce::TextEditor&)
{
    for (auto* list : { &analysedList, &allScalesList })
        list->setFilterText(searchField.getText());
}

void BrowseComponent::ScaleComponent::closeSearchWhenEmpty()
{
    // Escape and loss of focus both come here. While there is text the field stays open, so a
    // filter in force remains visible to the user.
    if (searchField.getText().isNotEmpty())
        return;

    for (auto* list : { &analysedList, &allScalesList })
        list->setFilterText({});

    currentScale.getScaleCombo().setVisible(true);
    searchField.setVisible(false);
}

//======================================================================================================================
// The split, and the lasso over the scale's row.

void BrowseComponent::ScaleComponent::doubleClicked(const juce::MouseEvent& event)
{
    if (event.originalComponent == &resizer && onResizerDoubleClick)
        onResizerDoubleClick();
}

bool BrowseComponent::ScaleComponent::isLassoPress(const juce::MouseEvent& event) const
{
    // A lasso may start on the track's viewport or on the kinds of component listed below. A press
    // on anything else, such as a button or a scale row, is left to that component.
    if (scaleTrackView != nullptr && event.eventComponent == &scaleTrackView->getViewport())
        return true;

    const auto* hit = event.originalComponent;
    return dynamic_cast<const juce::ImageComponent*>(hit) != nullptr
           || dynamic_cast<const Base::TrackComponent*>(hit) != nullptr
           || dynamic_cast<const Base::TrackViewComponent*>(hit) != nullptr
           || dynamic_cast<const Components::ExtensibleHeader*>(hit) != nullptr;
}

void BrowseComponent::ScaleComponent::pressed(const juce::MouseEvent& event)
{
    // Tested before the mouse button, so any press on the scale's name or a child of it opens the
    // search and starts no lasso.
    if (auto& combo = currentScale.getScaleCombo();
        event.originalComponent == &combo || combo.isParentOf(event.originalComponent))
    {
        openSearch();
        return;
    }

    if (event.originalComponent == &resizer || !event.mods.isLeftButtonDown() || !isLassoPress(event))
        return;

    // The combiner is set up with the modifier keys before the lasso starts, and lassoActive is
    // set once both have begun, since dragged and endLasso rely on it.
    lassoCombiner.begin(clipSelection, event.mods, lassoSelection, *this, lassoedCells);
    lasso.beginLasso(event.getEventRelativeTo(this), this);
    lassoActive = true;
    // If the release never arrives, this ends the gesture by the same path as a normal release.
    lassoCombiner.endWhenPressIsLost(event, *this, [this] { endLasso(); });
}

void BrowseComponent::ScaleComponent::dragged(const juce::MouseEvent& event)
{
    if (!lassoActive || !event.mouseWasDraggedSinceMouseDown())
        return;

    // Comes before dragLasso, which changes lassoSelection, so the step already knows the modifier
    // keys held now.
    lassoCombiner.beginStep(event.mods, lassoSelection);
    lasso.dragLasso(event.getEventRelativeTo(this));
    const auto mouse = event.getEventRelativeTo(&analysedList).getPosition();
    analysedList.autoScroll(mouse.x, mouse.y, autoScrollBorder, autoScrollSpeed);
}

void BrowseComponent::ScaleComponent::released(const juce::MouseEvent& event)
{
    if (event.originalComponent == &resizer)
    {
        // The panel's top edge is the split, so its y is what gets stored. It is written once on
        // release and not during the drag.
        processor.getParameterManager().setValue(ParameterIds::browseScaleComponentY, static_cast<float>(getY()));
        return;
    }

    endLasso();
}

void BrowseComponent::ScaleComponent::endLasso()
{
    // Also reached by releases that began no lasso and by the destructor; the flag lets finish run
    // only for a gesture in progress.
    if (lassoActive)
        lassoCombiner.finish(lasso, lassoSelection, *this, clipSelection, lassoedCells);

    lasso.setVisible(false);
    lassoActive = false;
}

void BrowseComponent::ScaleComponent::findLassoItemsInArea(juce::Array<Cell*>& results,
                                                           const juce::Rectangle<int>& area)
{
    if (scaleTrackView == nullptr)
        return;

    auto& lane = scaleTrackView->getLane();

    for (int i = 0; i < lane.getNumClipComponents(); ++i)
    {
        auto* cell = lane.getClipComponent(i);

        if (cell == nullptr || !cell->isVisible() || results.contains(cell))
            continue;

        // The cell's bounds are converted to the panel's coordinates, in which the lasso's area is
        // given. Touching the area is enough; the cell need not lie wholly inside.
        if (getLocalArea(cell, cell->getLocalBounds()).intersects(area))
        {
            results.add(cell);
            lassoedCells[cell] = cell;
        }
    }
}

void BrowseComponent::ScaleComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // lassoSelection is the only broadcaster registered, so the argument is not needed. Each
    // change in it is carried over to the shared clip selection, if there is one.
    if (clipSelection != nullptr)
        lassoCombiner.follow(*clipSelection, lassoSelection, lassoedCells);
}
} // namespace Orvanta::UI::Layout
