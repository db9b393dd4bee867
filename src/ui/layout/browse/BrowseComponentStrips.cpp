/*
 * Offers a menu on the Browse strips that selects a whole strip or copies the selected clips to
 * the end of the main track, and runs the lasso that selects clips by area. Both halves meet in
 * clipSelection: the lasso changes it and the menu reads or refills it. A drag passes from
 * mouseDown through mouseDrag to endLasso, and while lassoActive is set each step prepares
 * lassoCombiner before it moves the lasso. The lasso asks findLassoItemsInArea for cells, and
 * clips too narrow to have one go straight to the combiner.
 */
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/base/UndoManager.h"
#include "core/sequencer/clips/Clip.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/base/PopupMenus.h"
#include "ui/base/tracks/TrackViewComponent.h"
#include "ui/components/headers/ExtensibleHeader.h"
#include "ui/layout/browse/BrowseComponent.h"
#include "ui/layout/browse/ChordSetList.h"
#include "ui/layout/browse/ScaleComponent.h"

#include <set>
#include <utility>

// The Browse strips: their Track Menu, and the lasso that selects their chords.

namespace Orvanta::UI::Layout
{
namespace
{
using Core::Sequencer::ActionContext;
using Core::Sequencer::Clip;
using Core::Sequencer::UndoManager;

constexpr int menuItemHeight = 44;
constexpr int menuMinimumWidth = 254;
// While the mouse rests during a lasso, drag events repeat at this interval in milliseconds, so
// the strip keeps scrolling.
constexpr int autoRepeatMs = 33;
constexpr int autoScrollBorder = 20;
constexpr int autoScrollSpeed = 10;

// A component counts as inside itself, which isParentOf alone would deny. Null on either side
// gives false.
bool isInside(const juce::Component* component, const juce::Component* ancestor)
{
    return component != nullptr && ancestor != nullptr && (component == ancestor || ancestor->isParentOf(component));
}
} // namespace

//======================================================================================================================
// The Track Menu.

std::shared_ptr<Core::Sequencer::Track> BrowseComponent::getChordSetTrack() const
{
    return masterOf(processor.getChordSetArrangement());
}

std::shared_ptr<Core::Sequencer::Track> BrowseComponent::getAnalyseTrack() const
{
    // The returned smart pointer lives until masterOf is done, so the bare pointer holds for the
    // call.
    return masterOf(processor.getAnalyseArrangement().get());
}

// One selected clip from either Browse arrangement is enough to enable "Add to Main Track",
// although addSelectionToMainTrack then copies the whole selection, clips from elsewhere included.
juce::PopupMenu BrowseComponent::createTrackMenu() const
{
    const auto* chordSetArrangement = processor.getChordSetArrangement();
    // Kept in a local so that the pointer compared in the lambda stays valid. If it is null it
    // matches no clip, since an owner's address is never null.
    const auto analyseArrangement = processor.getAnalyseArrangement();
    const auto fromBrowseTracks =
        clipSelection != nullptr
        && std::ranges::any_of(*clipSelection,
                               [&](const std::shared_ptr<Clip>& clip)
                               {
                                   const auto* owner = &clip->getArrangement();
                                   return owner == chordSetArrangement || owner == analyseArrangement.get();
                               });

    juce::PopupMenu menu;
    menu.addItem(static_cast<int>(TrackMenuItem::selectAll), "Select All");
    menu.addItem(static_cast<int>(TrackMenuItem::addToMainTrack), "Add to Main Track", fromBrowseTracks);
    return menu;
}

void BrowseComponent::showTrackMenu()
{
    // The menu is kept in a member, and the callback holds only a weak reference, because the
    // choice can arrive after the page has gone.
    shownMenu = createTrackMenu();
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent(&trackMenuButton)
                             .withStandardItemHeight(menuItemHeight)
                             .withMinimumWidth(menuMinimumWidth);

    Utility::showPopupMenuInEditor(shownMenu, processor.getActiveEditor(), options,
                                   [safe = juce::WeakReference<BrowseComponent>(this)](int itemId)
                                   {
                                       if (auto* page = safe.get())
                                           page->handleMenu(itemId);
                                   });
}

// An id that matches neither case changes nothing.
void BrowseComponent::handleMenu(int itemId)
{
    switch (static_cast<TrackMenuItem>(itemId))
    {
        case TrackMenuItem::selectAll:
            selectAll();
            break;

        case TrackMenuItem::addToMainTrack:
            addSelectionToMainTrack();
            break;
    }
}

void BrowseComponent::selectAll()
{
    // The chord-set strip wins when it is visible; in any other case the detection strip is taken.
    const auto chordSetShown = chordSetTrackView != nullptr && chordSetTrackView->isVisible();
    const auto track = chordSetShown ? getChordSetTrack() : getAnalyseTrack();

    if (clipSelection == nullptr || track == nullptr)
        return;

    // Cleared only after the checks above, so a missing track leaves the old selection as it was.
    clipSelection->clearSelection(Utility::SelectionGesture::finished);

    // A uid whose clip can't be found is skipped. Clips are added in order of their start.
    for (const auto uid : track->getClipUidsSortedByStart())
        if (auto clip = track->getArrangement().getClip(uid))
            clipSelection->addItem(std::move(clip), Utility::SelectionGesture::finished);
}

// Appends copies of the selected clips to the main track, back to back in order of their start.
// Gaps between the originals are not kept.
void BrowseComponent::addSelectionToMainTrack()
{
    // Opened before the first edit, so that the copyClip and attachClip calls of the loop, made as
    // parts of an edit, fall into one transaction.
    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "BrowseComponent::handleMenu");
    auto* main = processor.getMainArrangement();
    const auto mainTrack = masterOf(main);

    if (clipSelection == nullptr || mainTrack == nullptr)
        return;

    const auto startOnOwnTrack = [](const std::shared_ptr<Clip>& clip)
    {
        auto& arrangement = clip->getArrangement();
        const auto track = arrangement.getTrack(arrangement.getTrackUidOfClip(clip->getUid()));
        return track != nullptr ? track->getClipStart(clip->getUid()) : 0.0;
    };

    // A clip that lies on no track counts as if it started at 0.
    std::vector<std::shared_ptr<Clip>> clips(clipSelection->begin(), clipSelection->end());
    // The selection need not be in time order: starts of 960, 0 and 480 become 0, 480 and 960.
    // Clips from different tracks can share a start, and the stable sort leaves those in the order
    // of the selection.
    std::ranges::stable_sort(clips, {}, startOnOwnTrack);

    // In ticks: a duration of 2 quarter notes gives 2 * ticksPerQuarterNote. A negative duration
    // stays negative and tells the loop to keep each clip's own length.
    const auto chordLength = processor.getChordDurationInPpq() * Core::Sequencer::ticksPerQuarterNote;

    for (const auto& clip : clips)
    {
        // A uid of 0 means that no copy was made. The loop then ends, and the copies placed so far
        // stay.
        const auto uid = main->copyClip(clip, ActionContext::partOfEdit());

        if (uid == 0)
            break;

        auto length = chordLength;

        if (length < 0.0)
        {
            // The length belongs to the track and not to the clip, so it is looked up on the track
            // where the original lies. A clip on no track gets length 0.
            auto& arrangement = clip->getArrangement();
            const auto track = arrangement.getTrack(arrangement.getTrackUidOfClip(clip->getUid()));
            length = track != nullptr ? track->getClipLength(clip->getUid()) : 0.0;
        }

        // Read again for each clip, so that the copy just attached counts as the last one. If the
        // last clip starts at 3840 and is 960 long, the next goes to 4800, and with a length of
        // 960 the one after it to 5760. An empty track starts at 0.
        const auto placed = mainTrack->getClipUidsSortedByStart();
        const auto start =
            placed.empty() ? 0.0 : mainTrack->getClipStart(placed.back()) + mainTrack->getClipLength(placed.back());
        mainTrack->attachClip(uid, start, length, ActionContext::partOfEdit());
    }
}

//======================================================================================================================
// The lasso over the Browse strips.

Base::TrackViewComponent* BrowseComponent::getVisibleTrackView() const
{
    if (chordSetTrackView != nullptr && chordSetTrackView->isVisible())
        return chordSetTrackView.get();

    // The detection view is returned without a look at its visibility and may be null, so callers
    // check the result.
    return analyseTrackView.get();
}

bool BrowseComponent::isLassoPress(const juce::MouseEvent& event) const
{
    const auto* component = event.originalComponent;

    // The scale panel's header and pictures begin its own lasso, over its row of the scale's chords: two lassos on one
    // press would each make the one clip selection follow them.
    if (scaleComponent != nullptr && (component == scaleComponent.get() || scaleComponent->isParentOf(component)))
        return false;

    // Only the view itself or the component that its viewport scrolls matches here; a child of
    // that component does not.
    for (auto* view : { chordSetTrackView.get(), analyseTrackView.get() })
        if (view != nullptr && (component == view || component == view->getViewport().getViewedComponent()))
            return true;

    // These two kinds are accepted by type, wherever they sit on the page. That is why the scale
    // panel has to be ruled out first.
    return dynamic_cast<const juce::ImageComponent*>(component) != nullptr
           || dynamic_cast<const Components::ExtensibleHeader*>(component) != nullptr;
}

void BrowseComponent::mouseDown(const juce::MouseEvent& event)
{
    // Set ahead of the early return, because a press on the resizer lies in the scale panel and
    // never starts a lasso.
    draggingSplit = scaleComponent != nullptr && event.originalComponent == &scaleComponent->getResizer();

    if (!event.mods.isLeftButtonDown() || !isLassoPress(event))
        return;

    // Without this, a press with no view to begin on would go on from the start of the previous
    // lasso.
    lassoStart = {};

    if (auto* view = getVisibleTrackView())
        lassoStart.begin(Base::LassoStart::rowOf(*view), *this, event.getEventRelativeTo(this).getMouseDownPosition());

    // The lasso's set holds the cells in its area alone: the selected clips that it combines with are kept apart.
    lassoCombiner.begin(clipSelection, event.mods, lassoSelection, *this, lassoedCells);
    // beginLasso copies the selection that its source reports, so the combiner has to prepare
    // lassoSelection before this call.
    lasso.beginLasso(event.getEventRelativeTo(this), this);
    lassoActive = true;
    // A press can end without a mouseUp; the lasso is then closed by this callback.
    lassoCombiner.endWhenPressIsLost(event, *this, [this] { endLasso(); });
}

void BrowseComponent::mouseDrag(const juce::MouseEvent& event)
{
    // A drag that began in the scale panel can change its size, so the list is laid out again. The
    // split is stored only if the drag began on the resizer.
    if (scaleComponent != nullptr && isInside(event.originalComponent, scaleComponent.get()))
    {
        layOutChordSetList();

        if (draggingSplit)
            storeSplit();
    }

    if (!lassoActive)
        return;

    // The modifier keys can change during a drag, so they are passed on at each step. This comes
    // before dragLasso, which calls findLassoItemsInArea and through it reports to the combiner.
    lassoCombiner.beginStep(event.mods, lassoSelection);
    lasso.dragLasso(event.getEventRelativeTo(this));
    beginDragAutoRepeat(autoRepeatMs);

    // dragLasso has just set the bounds from the mouse alone. They are replaced by the band
    // measured from the recorded start, as the row may have scrolled since the press.
    if (auto* view = getVisibleTrackView())
        lasso.setBounds(lassoStart.shownBand(Base::LassoStart::rowOf(*view), *this, lasso.getBounds()));

    for (auto* view : { chordSetTrackView.get(), analyseTrackView.get() })
    {
        if (view == nullptr)
            continue;

        const auto mouse = event.getEventRelativeTo(&view->getViewport()).getPosition();
        // Within 20 pixels of an edge the view moves by at most 10 pixels per event, so a resting
        // mouse scrolls at most about 300 pixels a second.
        view->getViewport().autoScroll(mouse.x, mouse.y, autoScrollBorder, autoScrollSpeed);
    }
}

void BrowseComponent::mouseUp(const juce::MouseEvent&)
{
    draggingSplit = false;
    endLasso();
}

// Can run without a lasso, as each mouseUp calls it. lassoActive lets finish run once per lasso,
// even if the lost press and a mouseUp both arrive.
void BrowseComponent::endLasso()
{
    if (lassoActive)
        lassoCombiner.finish(lasso, lassoSelection, *this, clipSelection, lassoedCells);

    lasso.setVisible(false);
    lassoActive = false;

    // The flag is cleared before the call, so one request is carried out once. It is honoured even
    // if no lasso was active.
    if (std::exchange(endOfDetectRowWanted, false))
        showTheEndOfTheDetectRow();
}

void BrowseComponent::findLassoItemsInArea(juce::Array<Cell*>& results, const juce::Rectangle<int>& area)
{
    auto* shown = getVisibleTrackView();
    const auto widened = shown != nullptr ? lassoStart.area(Base::LassoStart::rowOf(*shown), *this, area) : area;

    // A set, so that a clip met more than once counts once.
    std::set<Base::LassoCombiner::ClipPtr> narrow;

    for (auto* view : { chordSetTrackView.get(), analyseTrackView.get() })
    {
        // An area without width or height meets nothing.
        if (widened.isEmpty() || view == nullptr || !view->isVisible())
            continue;

        auto& lane = view->getLane();
        const auto inLane = lane.getLocalArea(this, widened);

        // The lasso can reach beyond the view, where the clips of the Detect row have no cells yet, and meets a chord
        // too narrow for a cell where it is drawn.
        for (auto* cell : lane.cellsInArea(inLane))
        {
            if (!cell->isVisible())
                continue;

            results.add(cell);
            // Entered under its own pointer for the combiner, which is given this map when it
            // follows or finishes the lasso.
            lassoedCells[cell] = cell;
        }

        for (auto& clip : lane.narrowClipsInArea(inLane))
            narrow.insert(std::move(clip));
    }

    // Called even with an empty set, so that the combiner learns when the lasso has left a narrow
    // clip. Such clips are not in lassoSelection, so a change among them has to be announced by
    // hand.
    if (lassoCombiner.meetNarrowClips(std::move(narrow)))
        lassoSelection.sendChangeMessage();
}

// The sender is not looked at: any change message brings clipSelection up to date with the lasso.
void BrowseComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    if (clipSelection != nullptr)
        lassoCombiner.follow(*clipSelection, lassoSelection, lassoedCells);
}
} // namespace Orvanta::UI::Layout
