#include "ui/base/tracks/TrackComponent.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/transforms/Transform.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/base/OwnGestures.h"
#include "ui/style/Cursors.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace Orvanta::UI::Base
{
namespace
{
using namespace Core::Sequencer;
namespace Palette = Style::Palette;

constexpr float cellTop = 1.0f;
constexpr float cellHeight = 50.0f;
constexpr float shortestEdgeLength = 0.01;
constexpr float addIconSize = 14.0f;
constexpr float slotCorner = 4.0f;

/** Where the edges of one track's clips may go when several are resized at once: a clip's start stops at the end of
    those that start before it, its end at the start of the next one. Found from the track's sorted placements once for
    each step of an edge drag, so that each selected clip looks its neighbours up instead of walking the track. */
class EdgeLimits
{
public:
    explicit EdgeLimits(const std::vector<Track::PlacedClip>& sorted)
    {
        starts.reserve(sorted.size());
        ends.reserve(sorted.size());
        uids.reserve(sorted.size());
        Latest latest;

        for (const auto& placed : sorted)
        {
            starts.push_back(placed.start);
            uids.push_back(placed.clipUid);

            if (const auto end = placed.getEnd(); end > latest.end)
                latest = { end, placed.clipUid, latest.end };
            else
                latest.runnerUp = std::max(latest.runnerUp, end);

            ends.push_back(latest);
        }
    }

    /** The latest end of the other clips that start before the time; minus infinity when none does. */
    double latestEndBefore(double start, Uid uid) const
    {
        const auto before = std::ranges::lower_bound(starts, start) - starts.begin();

        if (before == 0)
            return -std::numeric_limits<double>::infinity();

        const auto& latest = ends[static_cast<std::size_t>(before - 1)];
        return latest.uid != uid ? latest.end : latest.runnerUp;
    }

    /** The earliest start of the other clips that start after the time; infinity when none does. */
    double earliestStartAfter(double start, Uid uid) const
    {
        for (auto index = static_cast<std::size_t>(std::ranges::upper_bound(starts, start) - starts.begin());
             index < starts.size(); ++index)
            if (uids[index] != uid)
                return starts[index];

        return std::numeric_limits<double>::infinity();
    }

private:
    /** The latest end so far, whose clip it is, and the latest of the other clips. */
    struct Latest
    {
        double end = -std::numeric_limits<double>::infinity();
        Uid uid = noUid;
        double runnerUp = -std::numeric_limits<double>::infinity();
    };

    std::vector<double> starts;
    std::vector<Latest> ends;
    std::vector<Uid> uids;
};

/** The size class of a chord pad by the lane's mode and the pad's place: the first pads of a row are the largest. */
int sizeClassFor(int mode, int index)
{
    if (mode >= 2 && mode <= 4)
        return index < 5 ? 4 : index < 10 ? 3 : 2;

    if (mode >= 5 && mode <= 7)
        return index < 6 ? 7 : index < 12 ? 6 : 5;

    return mode;
}

std::shared_ptr<Track> trackOf(const Clip& clip)
{
    auto& arrangement = clip.getArrangement();
    return arrangement.getTrack(arrangement.getTrackUidOfClip(clip.getUid()));
}
} // namespace

TrackComponent::TrackComponent(Plugin::PluginAudioProcessor& processorToUse, const std::shared_ptr<Track>& trackToShow,
                               Utility::ITimeline* timelineToUse, Selection* selectionToUse, Hover* hoverToUse,
                               Cells cellsToMake)
    : ClipDropTarget(timelineToUse),
      processor(processorToUse),
      track(trackToShow),
      cellsMade(cellsToMake),
      selection(selectionToUse),
      hover(hoverToUse),
      addIcon(juce::ImageCache::getFromMemory(Resources::Artwork::plus_icon_png, Resources::Artwork::plus_icon_pngSize))
{
    setRepaintsOnMouseActivity(true);

    if (trackToShow == nullptr)
        return;

    if (const auto rows = processor.getCreateArrangementManager())
        createRegistration.emplace(*this, *rows);

    trackRegistration.emplace(*this, *trackToShow);
    processor.getBrowse().addListener(this);
    updateClipComponents(false);
}

TrackComponent::~TrackComponent()
{
    if (watchedViewport != nullptr)
        watchedViewport->removeComponentListener(&viewWatcher);

    if (watchedContent != nullptr)
        watchedContent->removeComponentListener(&viewWatcher);

    processor.getBrowse().removeListener(this);
    createRegistration.reset();
    trackRegistration.reset();
    edgeDragPlacements.clear();
    edgeTransaction.reset();
    cellsByUid.clear();
    cells.clear();
}

TrackComponent::Cell* TrackComponent::getClipComponent(int index) const
{
    return juce::isPositiveAndBelow(index, cells.size()) ? cells[(size_t)index].get() : nullptr;
}

bool TrackComponent::isMasterTrack() const
{
    const auto shown = getTrack();
    return shown != nullptr && shown->isMaster();
}

bool TrackComponent::isMainMasterTrack() const
{
    const auto shown = getTrack();
    auto* main = processor.getMainArrangement();
    return shown != nullptr && main != nullptr && main->getMasterTrack() == shown;
}

void TrackComponent::setToolMode(int mode)
{
    toolMode = mode;

    if (mode == static_cast<int>(ToolMode::split))
        setMouseCursor(Style::getScissorsCursor());
    else if (mode == static_cast<int>(ToolMode::mute))
        setMouseCursor(Style::getMuteCursor());
    else
        setMouseCursor(juce::MouseCursor::NormalCursor);

    for (const auto& cell : cells)
        cell->setEditTool(mode);
}

//======================================================================================================================
std::unique_ptr<TrackComponent::Cell> TrackComponent::createClipComponent(const ClipPtr& clip)
{
    std::unique_ptr<Cell> cell;
    const auto* sequence = clip->getNoteSequence();

    if (isMasterTrack() && sequence != nullptr && sequence->isChord())
        cell = std::make_unique<Components::ChordComponent>(processor, clip, selection, hover, !isMainMasterTrack());
    else
        cell = std::make_unique<Cell>(processor, clip, selection, hover, true);

    addAndMakeVisible(*cell);
    cell->addMouseListener(this, true);
    return cell;
}

void TrackComponent::styleCell(Cell& cell, int index) const
{
    cell.setEditTool(toolMode);

    if (auto* pad = dynamic_cast<Components::ChordComponent*>(&cell))
    {
        pad->setOnMainTrack(isMainMasterTrack());
        pad->setCellSizeClass(sizeClassFor(cellSizeMode, index));
        pad->setInEditableLane(lengthLimited);
    }
}

void TrackComponent::updateCellClasses()
{
    for (std::size_t index = 0; index < cells.size(); ++index)
        styleCell(*cells[index], static_cast<int>(index));
}

bool TrackComponent::addCellFor(const Track& shown, Uid uid)
{
    const auto clip = shown.getArrangement().getClip(uid);

    if (clip == nullptr || !shown.hasClip(uid))
        return false;

    // A clip out of view gets its cell when it comes into view.
    if (!cellsByUid.contains(uid)
        && !wantsCellFor({ uid, shown.getClipStart(uid), shown.getClipLength(uid), shown.getClipContentOffset(uid) }))
        return false;

    if (const auto found = cellsByUid.find(uid); found != cellsByUid.end())
    {
        if (found->second->getClip() == clip)
        {
            positionCell(*found->second, shown);
            return false;
        }

        removeCellFor(uid);
    }

    auto cell = createClipComponent(clip);
    styleCell(*cell, static_cast<int>(cells.size()));
    positionCell(*cell, shown);
    cellsByUid[uid] = cell.get();
    cells.push_back(std::move(cell));
    return true;
}

void TrackComponent::removeCellFor(Uid uid)
{
    const auto found = cellsByUid.find(uid);

    if (found == cellsByUid.end())
        return;

    auto* gone = found->second;
    cellsByUid.erase(found);
    const auto place =
        std::find_if(cells.begin(), cells.end(), [gone](const auto& cell) { return cell.get() == gone; });

    if (place == cells.end())
        return;

    // The cell goes once the lane's lists no longer hold it.
    const auto cell = std::move(*place);
    cells.erase(place);
}

void TrackComponent::updateClipComponents(bool shouldRelayout)
{
    ++numWholeUpdates;
    settling.cancel();
    settleReconciles = false;
    appendedCells.clear();
    matchPlacementChanges();

    const auto shown = getTrack();

    if (shown == nullptr)
        return;

    // A lane that follows only explicit rebuilds makes all of its cells anew, so that each shows its clip as it is now.
    if (ignoreTrackNotifications)
    {
        cellsByUid.clear();
        cells.clear();
    }

    // Cells of clips that are still on the track are kept; a second cell of one clip, or a cell whose clip has gone,
    // is deleted with the rest of what is left over.
    std::unordered_map<Uid, std::unique_ptr<Cell>> previous;
    previous.reserve(cells.size());

    for (auto& cell : cells)
        if (const auto clip = cell->getClip())
            previous.try_emplace(clip->getUid(), std::move(cell));

    std::vector<std::unique_ptr<Cell>> leftOver = std::exchange(cells, {});
    cellsByUid.clear();
    auto& arrangement = shown->getArrangement();
    madeTicks = ticksToMake();

    for (const auto& placed : shown->getPlacedClips())
    {
        // A cell made already is kept here, in view or not: those the view has left go once it settles.
        const auto kept = previous.find(placed.clipUid);

        if (cellsByUid.contains(placed.clipUid) || (kept == previous.end() && !wantsCellFor(placed)))
            continue;

        const auto clip = arrangement.getClip(placed.clipUid);

        if (clip == nullptr)
            continue;

        auto cell = kept != previous.end() && kept->second->getClip() == clip ? std::move(kept->second)
                                                                              : createClipComponent(clip);
        cellsByUid[placed.clipUid] = cell.get();
        cells.push_back(std::move(cell));
    }

    previous.clear();
    leftOver.clear();
    updateCellClasses();

    // The cells made here have no place yet.
    placedBy = {};
    updateTimelinePosition(false);

    if (shouldRelayout && timeline != nullptr)
        timeline->timelineLayoutChanged();
}

void TrackComponent::scheduleSettle(bool reconcile)
{
    settleReconciles = settleReconciles || reconcile;

    if (settling.isScheduled())
        return;

    const auto shown = getTrack();
    settling.schedule(shown != nullptr ? shown->getUndoManager() : processor.getUndoManager());
}

void TrackComponent::settle()
{
    if ((settleReconciles || !cellsStillMatchTrack()) && !ignoreTrackNotifications)
    {
        updateClipComponents(true);
        return;
    }

    settleReconciles = false;
    appendedCells.clear();
    matchPlacementChanges();
    relayout();
}

void TrackComponent::matchPlacementChanges()
{
    const auto shown = getTrack();
    matchedPlacementChanges = shown != nullptr ? shown->getNumPlacementChanges() : 0;
    announcedPlacementChanges = 0;
}

bool TrackComponent::cellsStillMatchTrack() const
{
    const auto shown = getTrack();

    // A placement changed without a word has left the cells as they were.
    if (shown == nullptr || shown->getNumPlacementChanges() != matchedPlacementChanges + announcedPlacementChanges)
        return false;

    if (appendedCells.empty())
        return true;

    if (appendedCells.size() > cells.size())
        return false;

    // The cells made for clips placed after all the others are the last cells, in the order of those clips, and in a
    // lane with a cell for every clip they are as many as the clips. Anything else is put right by the whole update.
    const auto& placed = shown->getPlacedClips();
    const auto firstAppended = cells.size() - appendedCells.size();

    if (cellsMade == Cells::all && (cells.size() != placed.size() || placed.back().clipUid != appendedCells.back()))
        return false;

    auto previousStart = firstAppended > 0 ? startOf(*cells[firstAppended - 1], *shown) : -1.0;

    for (std::size_t i = 0; i < appendedCells.size(); ++i)
    {
        const auto& cell = *cells[firstAppended + i];
        const auto clip = cell.getClip();

        if (clip == nullptr || clip->getUid() != appendedCells[i] || !shown->hasClip(appendedCells[i]))
            return false;

        const auto start = shown->getClipStart(appendedCells[i]);

        if (start < previousStart)
            return false;

        previousStart = start;
    }

    return true;
}

double TrackComponent::startOf(const Cell& cell, const Track& shown)
{
    const auto clip = cell.getClip();
    return clip != nullptr && shown.hasClip(clip->getUid()) ? shown.getClipStart(clip->getUid()) : 0.0;
}

TrackComponent::Cell* TrackComponent::findCellForClip(const ClipPtr& clip) const
{
    if (clip == nullptr)
        return nullptr;

    const auto found = cellsByUid.find(clip->getUid());

    if (found == cellsByUid.end())
        return nullptr;

    // Uids count within one arrangement only.
    const auto shown = found->second->getClip();
    return shown == clip ? found->second : nullptr;
}

juce::Range<int> TrackComponent::pixelsInView() const
{
    auto area = getLocalBounds();

    if (const auto* viewport = findParentComponentOfClass<juce::Viewport>())
        if (auto* content = viewport->getViewedComponent())
            area = area.getIntersection(getLocalArea(content, viewport->getViewArea()));

    return area.getHorizontalRange();
}

juce::Range<double> TrackComponent::ticksToMake() const
{
    if (cellsMade == Cells::all || timeline == nullptr)
        return {};

    // A view's width on either side, so that a short scroll finds its cells made.
    const auto view = pixelsInView();

    if (view.isEmpty())
        return {};

    const auto margin = view.getLength();
    return { timeline->pixelsToTicks(view.getStart() - margin), timeline->pixelsToTicks(view.getEnd() + margin) };
}

bool TrackComponent::wantsCellFor(const Track::PlacedClip& placed) const
{
    return cellsMade == Cells::all
           || (!madeTicks.isEmpty() && placed.start <= madeTicks.getEnd() && placed.getEnd() >= madeTicks.getStart()
               && isWideEnough(placed.length));
}

bool TrackComponent::isWideEnough(double lengthInTicks) const
{
    return cellsMade == Cells::all || timeline == nullptr || timeline->ticksToPixels(lengthInTicks) >= narrowestCell;
}

void TrackComponent::makeCellsIn(const Track& shown, juce::Range<double> ticks)
{
    auto& arrangement = shown.getArrangement();
    auto added = false;

    // While the selected clips of this lane are moved, their cells stay hidden, those made meanwhile too.
    const auto moving =
        std::ranges::any_of(cells, [](const auto& cell) { return cell->isDraggingClips() && !cell->isVisible(); });

    for (const auto uid : shown.getClipUidsInInterval(ticks.getStart(), ticks.getLength()))
    {
        if (cellsByUid.contains(uid) || !isWideEnough(shown.getClipLength(uid)))
            continue;

        const auto clip = arrangement.getClip(uid);

        if (clip == nullptr)
            continue;

        auto cell = createClipComponent(clip);
        positionCell(*cell, shown);

        if (moving && selection != nullptr && selection->contains(clip))
            cell->setVisible(false);

        cellsByUid[uid] = cell.get();
        cells.push_back(std::move(cell));
        added = true;
    }

    if (!added)
        return;

    // The cells stay in the order of their clips' starts.
    std::ranges::stable_sort(cells, {},
                             [&shown](const auto& cell)
                             {
                                 const auto clip = cell->getClip();
                                 return clip != nullptr ? shown.getClipStart(clip->getUid()) : 0.0;
                             });
    updateCellClasses();
}

void TrackComponent::followView()
{
    const auto shown = getTrack();

    if (cellsMade == Cells::all || shown == nullptr || timeline == nullptr)
        return;

    // Taken out of its viewport, as when the page is taken apart, the lane has no view to fill: outside of one it
    // would make a cell for every clip.
    if (hasBeenInViewport && watchedViewport == nullptr)
        return;

    const auto view = pixelsInView();

    if (view.isEmpty())
        return;

    const juce::Range<double> viewTicks { timeline->pixelsToTicks(view.getStart()),
                                          timeline->pixelsToTicks(view.getEnd()) };

    // A zoom changes how wide the clips are, and so which of them want cells, without moving the view's ticks.
    if (!madeTicks.isEmpty() && madeTicks.contains(viewTicks) && placedBy == madeBy)
        return;

    madeTicks = ticksToMake();
    madeBy = placedBy;
    makeCellsIn(*shown, madeTicks);
    cellsReleased.ask();
}

bool TrackComponent::isHeld(const Cell& cell) const
{
    const auto clip = cell.getClip();
    return cell.isMouseOverOrDragging(true) || cell.isDraggingClips() || !cell.isVisible()
           || cell.hasKeyboardFocus(true) || (clip != nullptr && selection != nullptr && selection->contains(clip));
}

void TrackComponent::releaseCellsOutOfView()
{
    const auto shown = getTrack();

    if (cellsMade == Cells::all || shown == nullptr || timeline == nullptr
        || (hasBeenInViewport && watchedViewport == nullptr))
        return;

    // A gesture under way may hold any cell, and an edit that has not settled may still find its cells. A button held
    // elsewhere, as on the thumb of the view's scrollbar through a whole zoom, is waited for: the view settles once it
    // is let go.
    if (juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
    {
        buttonWatcher.waitForRelease();
        return;
    }

    if (edgeDragging || dragOver || settling.isScheduled())
        return;

    const auto keep = ticksToMake();

    if (keep.isEmpty())
        return;

    madeTicks = keep;
    std::vector<std::unique_ptr<Cell>> kept;
    std::vector<std::unique_ptr<Cell>> gone;
    kept.reserve(cells.size());

    for (auto& cell : cells)
    {
        const auto clip = cell->getClip();
        const auto uid = clip != nullptr ? clip->getUid() : noUid;
        const auto placement =
            uid != noUid && shown->hasClip(uid) ? shown->getClipPlacement(uid) : Track::ClipPlacement {};
        const auto wanted = uid != noUid && shown->hasClip(uid)
                            && wantsCellFor({ uid, placement.start, placement.length, placement.contentOffset });

        if (wanted || isHeld(*cell))
        {
            kept.push_back(std::move(cell));
            continue;
        }

        if (const auto named = cellsByUid.find(uid); named != cellsByUid.end() && named->second == cell.get())
            cellsByUid.erase(named);

        // Hidden first, the cell and its parts leave without asking the display whether they were showing.
        cell->setVisible(false);
        gone.push_back(std::move(cell));
    }

    cells = std::move(kept);

    if (!gone.empty())
        updateCellClasses();
}

std::vector<TrackComponent::Cell*> TrackComponent::cellsInArea(juce::Rectangle<int> area)
{
    std::vector<Cell*> found;
    const auto shown = getTrack();

    if (shown == nullptr || timeline == nullptr)
        return found;

    if (cellsMade == Cells::inView && !area.getIntersection(getLocalBounds()).isEmpty())
    {
        const auto from = timeline->pixelsToTicks(area.getX());
        makeCellsIn(*shown, { from, std::max(from, timeline->pixelsToTicks(area.getRight())) });
    }

    // A cell of a clip narrower than a cell's margins has no width: the lasso meets the clip where the band draws it.
    const auto reach = [&](const Cell& cell, Uid uid)
    {
        const auto bounds = cell.getBounds();

        if (bounds.getWidth() > 0 || !shown->hasClip(uid))
            return bounds;

        const auto placement = shown->getClipPlacement(uid);
        const auto x1 = static_cast<int>(std::floor(timeline->ticksToPixels(placement.start)));
        const auto x2 = static_cast<int>(std::ceil(timeline->ticksToPixels(placement.start + placement.length)));
        return bounds.withX(x1).withWidth(std::max(x2 - x1, 1));
    };

    for (const auto& cell : cells)
        if (const auto clip = cell->getClip(); clip != nullptr && reach(*cell, clip->getUid()).intersects(area))
            found.push_back(cell.get());

    return found;
}

std::vector<TrackComponent::ClipPtr> TrackComponent::narrowClipsInArea(juce::Rectangle<int> area) const
{
    std::vector<ClipPtr> found;
    const auto shown = getTrack();

    // The band spans the cells' height, not the lane's: a lasso under it meets no narrow chord, as it meets no cell.
    const auto band =
        juce::Rectangle<float>(0.0f, cellTop, static_cast<float>(getWidth()), cellHeight).getSmallestIntegerContainer();

    if (shown == nullptr || timeline == nullptr || area.getIntersection(band).isEmpty())
        return found;

    const auto from = timeline->pixelsToTicks(area.getX());
    const auto to = std::max(from, timeline->pixelsToTicks(area.getRight()));
    auto& arrangement = shown->getArrangement();

    for (const auto uid : shown->getClipUidsInInterval(from, to - from))
        if (!cellsByUid.contains(uid) && !isWideEnough(shown->getClipLength(uid)))
            if (auto clip = arrangement.getClip(uid))
                found.push_back(std::move(clip));

    return found;
}

void TrackComponent::parentHierarchyChanged()
{
    watchViewport();
    followView();
}

void TrackComponent::watchViewport()
{
    if (cellsMade == Cells::all)
        return;

    auto* viewport = findParentComponentOfClass<juce::Viewport>();
    auto* content = viewport != nullptr ? viewport->getViewedComponent() : nullptr;

    if (viewport == watchedViewport.getComponent() && content == watchedContent.getComponent())
        return;

    if (watchedViewport != nullptr)
        watchedViewport->removeComponentListener(&viewWatcher);

    if (watchedContent != nullptr)
        watchedContent->removeComponentListener(&viewWatcher);

    watchedViewport = viewport;
    watchedContent = content;
    hasBeenInViewport = hasBeenInViewport || viewport != nullptr;

    // A scroll moves the viewed component; a resize of the viewport shows more or less of it.
    if (viewport != nullptr)
        viewport->addComponentListener(&viewWatcher);

    if (content != nullptr)
        content->addComponentListener(&viewWatcher);
}

TrackComponent::Cell* TrackComponent::cellAtPixel(float x) const
{
    const auto shown = getTrack();

    if (shown == nullptr || timeline == nullptr)
        return nullptr;

    const auto uid = shown->getClipUidAt(std::round(timeline->pixelsToTicks(x)));
    const auto found = cellsByUid.find(uid);
    return found != cellsByUid.end() ? found->second : nullptr;
}

double TrackComponent::getTimeRange() const
{
    const auto shown = getTrack();
    return shown != nullptr ? shown->getEndTime() : 0.0;
}

bool TrackComponent::fitNewClipLength(double start, double& length) const
{
    if (!lengthLimited)
        return true;

    const auto bar = timeline != nullptr ? timeline->getTicksPerBar() : 0.0;
    const auto limit = limitedBars * bar;

    if (start >= limit)
        return false;

    length = bar;

    if (start + bar <= limit)
        return true;

    length = limit - start;
    return false;
}

void TrackComponent::positionCell(Cell& cell, const Track& shown) const
{
    const auto clip = cell.getClip();

    if (clip == nullptr || timeline == nullptr || !shown.hasClip(clip->getUid()))
        return;

    const auto placement = shown.getClipPlacement(clip->getUid());
    const juce::Rectangle<float> area { timeline->ticksToPixels(placement.start) + 1.0f, cellTop,
                                        std::max(timeline->ticksToPixels(placement.length) - 2.0f, 0.0f), cellHeight };

    // JUCE asks the window whether it is minimised for every showing component that moves, its children too: a round
    // trip to the display. A cell out of the pointer's way moves hidden, and only asks to be repainted.
    if (!cell.isVisible() || cell.isMouseOverOrDragging(true))
    {
        cell.setFloatBounds(area);
        return;
    }

    cell.setVisible(false);
    cell.setFloatBounds(area);
    cell.setVisible(true);
}

TrackComponent::Mapping TrackComponent::currentMapping() const
{
    if (timeline == nullptr)
        return {};

    return { timeline->getBarWidth(), timeline->getTicksPerBar(), timeline->ticksToPixels(timeline->getTicksPerBar()) };
}

void TrackComponent::updateTimelinePosition(bool)
{
    const auto shown = getTrack();

    if (shown == nullptr || timeline == nullptr)
        return;

    // Each cell was placed when it was made and again whenever its clip moved or was resized: while ticks map to the
    // same pixels, a lane that only grew wider or narrower, or gained cells, keeps every other cell where it is.
    if (const auto mapping = currentMapping(); placedBy != mapping)
    {
        placedBy = mapping;

        for (const auto& cell : cells)
            positionCell(*cell, *shown);
    }

    followView();
}

void TrackComponent::resized()
{
    updateTimelinePosition(false);
}

void TrackComponent::relayout()
{
    if (timeline != nullptr)
        timeline->timelineLayoutChanged();

    updateTimelinePosition(false);
}

//======================================================================================================================
void TrackComponent::onClipAttached(Track& shown, Uid clipUid)
{
    if (ignoreTrackNotifications)
        return;

    countAnnouncedPlacementChange();

    // A clip placed after all the others, as detection adds them, needs its cell last; the settle checks that it is.
    const auto& placed = shown.getPlacedClips();
    const auto goesLast = !cellsByUid.contains(clipUid) && !placed.empty() && placed.back().clipUid == clipUid;

    const auto hadCell = cellsByUid.contains(clipUid);

    if (addCellFor(shown, clipUid) && goesLast)
    {
        appendedCells.push_back(clipUid);
        scheduleSettle(false);
        return;
    }

    // A clip out of view that has no cell leaves the cells as they were: in a long row, where nearly every chord
    // lands out of view, the whole update would walk the row for each of them.
    const auto staysWithoutCell = !hadCell && !cellsByUid.contains(clipUid) && shown.hasClip(clipUid)
                                  && !wantsCellFor({ clipUid, shown.getClipStart(clipUid), shown.getClipLength(clipUid),
                                                     shown.getClipContentOffset(clipUid) });
    scheduleSettle(!staysWithoutCell);
}

void TrackComponent::onClipDetached(Track&, Uid clipUid)
{
    countAnnouncedPlacementChange();

    if (ignoreTrackNotifications)
        return;

    // Likewise a clip that had no cell: in a lane that makes cells only near the view, one out of it.
    const auto hadCell = cellsByUid.contains(clipUid);
    removeCellFor(clipUid);
    scheduleSettle(hadCell || cellsMade == Cells::all);
}

void TrackComponent::onClipChanged(Track& shown, Uid clipUid)
{
    if (ignoreTrackNotifications)
        return;

    // A clip that keeps its cell keeps its place among the cells. One out of view that has no cell and gets none, as
    // each chord that detection appends to a long row when it gives it its notes, leaves the cells as they were.
    const auto found = cellsByUid.find(clipUid);
    const auto hadCell = found != cellsByUid.end();
    const auto keepsCell = hadCell && found->second->getClip() == shown.getArrangement().getClip(clipUid);

    addCellFor(shown, clipUid);
    scheduleSettle(!keepsCell && (hadCell || cellsByUid.contains(clipUid)));
}

void TrackComponent::onClipMoved(Track& shown, Uid clipUid)
{
    countAnnouncedPlacementChange();

    if (const auto found = cellsByUid.find(clipUid); found != cellsByUid.end())
        positionCell(*found->second, shown);

    // The order of the cells follows their starts.
    scheduleSettle(true);
}

void TrackComponent::onClipResized(Track& shown, Uid clipUid)
{
    countAnnouncedPlacementChange();

    if (const auto found = cellsByUid.find(clipUid); found != cellsByUid.end())
        positionCell(*found->second, shown);

    scheduleSettle(false);
}

void TrackComponent::onClipContentOffsetChanged(Track& shown, Uid clipUid)
{
    countAnnouncedPlacementChange();

    if (const auto found = cellsByUid.find(clipUid); found != cellsByUid.end())
    {
        found->second->refreshContent();
        positionCell(*found->second, shown);
    }

    scheduleSettle(true);
}

void TrackComponent::selectedScaleChanged(const State::Browse::ScalePtr&)
{
    // The cells of a lane that follows its track name their chords anew as each chord takes on the scale, which on a
    // long track reaches the chords a few hundred at a time; only a lane that follows explicit rebuilds makes its
    // cells again here.
    if (ignoreTrackNotifications)
        updateClipComponents(false);
}

void TrackComponent::onCreateTrackRebuilt(Uid arrangementUid)
{
    const auto shown = getTrack();

    if (shown == nullptr || arrangementUid != shown->getArrangement().getUid())
        return;

    cellsByUid.clear();
    cells.clear();
    updateClipComponents(true);
}

//======================================================================================================================
TrackComponent::Cell* TrackComponent::cellUnderMouse(const juce::MouseEvent& event) const
{
    for (auto* component = event.eventComponent; component != nullptr && component != this;
         component = component->getParentComponent())
        if (auto* cell = dynamic_cast<Cell*>(component))
            return cell;

    return nullptr;
}

void TrackComponent::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    Utility::passOnOwnWheel(*this, event, wheel);
}

void TrackComponent::mouseMagnify(const juce::MouseEvent& event, float scale)
{
    Utility::passOnOwnPinch(*this, event, scale);
}

void TrackComponent::mouseMove(const juce::MouseEvent& event)
{
    const auto shown = getTrack();

    if (shown == nullptr || timeline == nullptr || shown->isMaster())
        return;

    const auto previous = addSlot;
    addSlot = {};
    const auto time = timeline->pixelsToTicks(event.getEventRelativeTo(this).position.x);
    const auto master = shown->getArrangement().getMasterTrack();

    if (master != nullptr && shown->getClipUidAt(time) == noUid)
        if (const auto chordUid = master->getClipUidAt(time); chordUid != noUid)
        {
            const auto chord = master->getClipPlacement(chordUid);

            if (shown->getClipUidsInInterval(chord.start, chord.length).empty())
                addSlot = { timeline->ticksToPixels(chord.start), 0.0f, timeline->ticksToPixels(chord.length),
                            (float)laneHeight };
        }

    if (addSlot != previous)
        repaint();
}

void TrackComponent::mouseDown(const juce::MouseEvent& event)
{
    pressBeganOnCell = event.eventComponent != this;
    const auto position = event.getEventRelativeTo(this).position;
    auto* cell = cellUnderMouse(event);

    if (cell != nullptr && cell->getEditTool() == static_cast<int>(ToolMode::split))
    {
        if (const auto clip = cell->getClip())
        {
            splitClip(clip, position.x);
            return;
        }
    }

    if (!addSlot.isEmpty() && addSlot.contains(position) && !isMasterTrack())
    {
        // The new clip is selected, and the release of this press must not clear that again.
        pressBeganOnCell = true;
        addClipInSlot();
        return;
    }

    if (const auto* edge = dynamic_cast<juce::ResizableEdgeComponent*>(event.eventComponent))
        startEdgeDrag(event, *edge);
}

void TrackComponent::addClipInSlot()
{
    const auto shown = getTrack();

    if (shown == nullptr || timeline == nullptr)
        return;

    auto& arrangement = shown->getArrangement();
    auto& project = arrangement.getProject();
    const auto master = arrangement.getMasterTrack();

    if (master == nullptr)
        return;

    const auto chordUid = master->getClipUidAt(std::round(timeline->pixelsToTicks(addSlot.getCentreX())));

    if (chordUid == noUid)
        return;

    const auto chord = master->getClipPlacement(chordUid);
    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "TrackComponent::addClipTransaction");
    const auto context = ActionContext::userEdit();

    auto transformUid = noUid;
    std::string name;

    if (const auto* factory = shown->getDefaultTransformFactory())
    {
        transformUid = project.createTransform(*factory, true, context);

        if (const auto transform = project.getTransform(transformUid).lock())
            name = transform->getProperties().get<std::string>("name");
    }

    const auto clipUid = arrangement.createClip({ .contentType = Clip::ContentType::noteSequence, .name = name },
                                                { .detached = shown->isDetached(), .isChord = false }, context);
    const auto clip = arrangement.getClip(clipUid);

    if (clip == nullptr || clip->getNoteSequence() == nullptr)
        return;

    if (transformUid != noUid)
        clip->getNoteSequence()->attachTransform(transformUid, context);

    shown->attachClip(clipUid, chord.start, chord.length, context);

    if (selection != nullptr)
    {
        selection->clearSelection(Utility::SelectionGesture::continues);
        selection->addItem(clip, Utility::SelectionGesture::finished);
    }
}

void TrackComponent::splitClip(const ClipPtr& clip, float x)
{
    const auto owner = trackOf(*clip);

    if (owner == nullptr || timeline == nullptr)
        return;

    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "TrackComponent::splitClip");
    owner->splitClipAt(std::round(timeline->pixelsToSnappedTicks(x)), ActionContext::userEdit());
}

//======================================================================================================================
float TrackComponent::mouseXOf(const juce::MouseEvent& event) const
{
    return event.getEventRelativeTo(const_cast<TrackComponent*>(this)).position.x;
}

void TrackComponent::startEdgeDrag(const juce::MouseEvent& event, const juce::ResizableEdgeComponent& edge)
{
    if (selection == nullptr)
        return;

    // The lane hears the press before the cell's own selection does: an edge of an unselected cell resizes that cell.
    auto* pressed = cellUnderMouse(event);

    if (const auto clip = pressed != nullptr ? pressed->getClip() : nullptr;
        clip != nullptr && !selection->contains(clip))
    {
        selection->clearSelection(Utility::SelectionGesture::continues);
        selection->setAnchor(clip);
        selection->addItem(clip, Utility::SelectionGesture::finished);
    }

    if (selection->empty())
        return;

    edgeTransaction.reset();
    edgeTransaction = std::make_unique<UndoManager::ScopedTransaction>(processor.getUndoManager(),
                                                                       "TrackComponent::startEdgeDragging");
    edgeDragStartX = mouseXOf(event);
    edgeDragging = true;
    edgeIsLeft = pressed != nullptr && &edge == pressed->getLeftResizer();
    edgeDragPlacements.clear();

    // Placements are recorded by uid, which counts only within one arrangement: clips selected in another one (a
    // sketch row's, say) keep out of this drag. Each track is recorded once, however many of its clips are selected.
    std::set<const Track*> recorded;

    for (const auto& clip : *selection)
        if (const auto owner = clip != nullptr ? ownTrackOf(*clip) : nullptr;
            owner != nullptr && recorded.insert(owner.get()).second)
            for (const auto& placed : owner->getPlacedClips())
                edgeDragPlacements[placed.clipUid] = { placed.start, placed.length, placed.contentOffset };

    for (const auto& cell : cells)
        if (const auto clip = cell->getClip(); clip != nullptr && selection->contains(clip))
            cell->setAlwaysOnTop(true);
}

void TrackComponent::mouseDrag(const juce::MouseEvent& event)
{
    if (edgeDragging && selection != nullptr && !selection->empty())
        dragEdge(event);
}

void TrackComponent::dragEdge(const juce::MouseEvent& event)
{
    if (timeline == nullptr)
        return;

    const auto moved = mouseXOf(event) - edgeDragStartX;
    const auto longer = edgeIsLeft ? -moved : moved;
    const auto grid = std::max(0.01, timeline->getSnapTicks());
    const auto several = selection->size() > 1;
    const auto context = ActionContext::userEdit();

    // The neighbours are those placed when the step began: a right edge moves no start, a left edge no end.
    std::map<const Track*, EdgeLimits> limits;
    const auto limitsOf = [&limits](const Track& owner) -> const EdgeLimits&
    {
        if (const auto found = limits.find(&owner); found != limits.end())
            return found->second;

        return limits.emplace(&owner, EdgeLimits(owner.getPlacedClips())).first->second;
    };

    for (const auto& clip : *selection)
    {
        const auto owner = clip != nullptr ? ownTrackOf(*clip) : nullptr;

        if (owner == nullptr)
            continue;

        const auto recorded = edgeDragPlacements.find(clip->getUid());

        if (recorded == edgeDragPlacements.end())
            return;

        const auto [s, l, offset] = recorded->second;
        const auto width = timeline->ticksToPixels(l) + longer;

        if (width <= 0.0f)
            continue;

        const auto uid = clip->getUid();

        // A clip whose edge stays where it is is left alone: each change is announced to every view of the track.
        if (edgeIsLeft)
        {
            auto newStart =
                std::min(timeline->pixelsToSnappedTicks(timeline->ticksToPixels(s + l) - width), s + l - grid);

            if (several)
                newStart = std::max(newStart, limitsOf(*owner).latestEndBefore(s, uid));

            if (std::isfinite(newStart) && newStart >= 0.0 && s + l - newStart >= shortestEdgeLength
                && owner->getClipStart(uid) != newStart)
                owner->setClipContentOffset(uid, newStart, context);
        }
        else
        {
            auto newEnd = std::max(s + grid, timeline->pixelsToSnappedTicks(timeline->ticksToPixels(s) + width));

            if (several)
                newEnd = std::min(newEnd, limitsOf(*owner).earliestStartAfter(s, uid));

            if (std::isfinite(newEnd - s) && newEnd - s >= shortestEdgeLength
                && owner->getClipLength(uid) != newEnd - s)
                owner->setClipLength(uid, newEnd - s, context);
        }
    }

    if (selection->size() == 1)
        if (const auto& clip = *selection->begin())
            if (const auto owner = ownTrackOf(*clip))
                trimNeighbours(*owner, clip->getUid());
}

std::shared_ptr<Track> TrackComponent::ownTrackOf(const Clip& clip) const
{
    const auto shown = track.lock();

    if (shown == nullptr || &clip.getArrangement() != &shown->getArrangement())
        return nullptr;

    return trackOf(clip);
}

void TrackComponent::trimNeighbours(Track& owner, Uid draggedUid)
{
    const auto a = owner.getClipStart(draggedUid);
    const auto b = std::max(a + owner.getClipLength(draggedUid), a);
    const auto context = ActionContext::userEdit();

    for (const auto& [uid, recorded] : edgeDragPlacements)
    {
        if (uid == draggedUid)
            continue;

        const auto s = recorded.start;
        const auto e = s + recorded.length;

        if (a <= s && b >= std::max(e, s))
        {
            if (owner.hasClip(uid))
                owner.setClipLength(uid, 0.0, context);

            continue;
        }

        // Every trim starts from the recorded placement, content offset included, so that dragging over a clip and
        // back leaves its notes where they were.
        restorePlacement(owner, uid, recorded);

        if (b > s && a < std::max(e, s))
        {
            if (s < a && a < e)
                owner.setClipLength(uid, a - s, context);
            else if (s < b && b < e)
                owner.setClipContentOffset(uid, b, context);
        }
    }
}

void TrackComponent::restorePlacement(Track& owner, Uid uid, const Placement& recorded)
{
    const auto context = ActionContext::userEdit();

    if (!owner.hasClip(uid))
    {
        if (owner.getArrangement().getTrackUidOfClip(uid) == noUid)
            owner.attachClip(uid, { recorded.start, recorded.length, recorded.contentOffset }, context);

        return;
    }

    if (owner.getClipStart(uid) != recorded.start)
        owner.setClipContentOffset(uid, recorded.start, context);

    if (owner.getClipLength(uid) != recorded.length)
        owner.setClipLength(uid, recorded.length, context);

    if (owner.getClipContentOffset(uid) != recorded.contentOffset)
    {
        owner.detachClip(uid, context);
        owner.attachClip(uid, { recorded.start, recorded.length, recorded.contentOffset }, context);
    }
}

void TrackComponent::mouseUp(const juce::MouseEvent& event)
{
    if (selection == nullptr)
        return;

    for (const auto& cell : cells)
        cell->setAlwaysOnTop(false);

    if (edgeDragging)
        if (const auto shown = getTrack())
            shown->getArrangement().cleanupEmptyScenes(ActionContext::userEdit());

    edgeDragging = false;
    edgeDragPlacements.clear();
    edgeTransaction.reset();

    const auto keys = event.mods;

    if (!pressBeganOnCell && !event.mouseWasDraggedSinceMouseDown() && !keys.isShiftDown() && !keys.isCtrlDown())
        selection->clearSelection(Utility::SelectionGesture::finished);
}

//======================================================================================================================
void TrackComponent::paint(juce::Graphics& g)
{
    if (backgroundPainter)
        backgroundPainter(g, getLocalBounds().toFloat());
}

void TrackComponent::paintNarrowClips(juce::Graphics& g, const Track& shown) const
{
    const auto area = g.getClipBounds();
    const auto from = timeline->pixelsToTicks(area.getX() - 1);
    const auto to = timeline->pixelsToTicks(area.getRight() + 1);
    const auto onMainTrack = isMainMasterTrack();
    const auto colourOf = [&](const ClipPtr& clip)
    {
        if (selection != nullptr && selection->contains(clip))
            return Palette::whiteAt90;

        const auto* sequence = clip->getNoteSequence();
        return isMasterTrack() && sequence != nullptr && sequence->isChord()
                   ? Components::ChordComponent::padColour(0, onMainTrack)
                   : Palette::blue377CD9;
    };

    // Neighbours of one colour that meet within a pixel are one run, so that a whole song in view is a few rectangles.
    std::optional<juce::Colour> runColour;
    auto runStart = 0.0f;
    auto runEnd = 0.0f;
    const auto fillRun = [&]
    {
        if (runColour.has_value())
        {
            g.setColour(*runColour);
            g.fillRect(juce::Rectangle<float>(runStart, cellTop, std::max(runEnd - runStart, 1.0f), cellHeight));
        }
    };

    auto& arrangement = shown.getArrangement();

    for (const auto uid : shown.getClipUidsInInterval(from, std::max(to - from, 0.0)))
    {
        const auto placement = shown.getClipPlacement(uid);
        const auto clip = arrangement.getClip(uid);

        if (clip == nullptr || isWideEnough(placement.length))
            continue;

        // A cell kept for a clip this narrow, as the selection or a zoom that has not settled keeps one, is at most a
        // pixel or two wide: the band draws the clip over it. One hidden while its clip is moved stays out of sight.
        if (const auto cell = cellsByUid.find(uid); cell != cellsByUid.end() && !cell->second->isVisible())
            continue;

        const auto x1 = timeline->ticksToPixels(placement.start);
        const auto x2 = timeline->ticksToPixels(placement.start + placement.length);
        const auto colour = colourOf(clip);

        if (runColour == colour && x1 <= runEnd + 1.0f)
        {
            runEnd = std::max(runEnd, x2);
            continue;
        }

        fillRun();
        runColour = colour;
        runStart = x1;
        runEnd = x2;
    }

    fillRun();
}

void TrackComponent::paintOverChildren(juce::Graphics& g)
{
    const auto shown = getTrack();

    if (shown == nullptr)
        return;

    if (cellsMade == Cells::inView && timeline != nullptr)
        paintNarrowClips(g, *shown);

    if (!isMasterTrack() && !addSlot.isEmpty() && isMouseOver(true)
        && !juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
    {
        const auto slot = addSlot.reduced(1.0f);
        g.setColour(Palette::teal5EADB2At15);
        g.fillRoundedRectangle(slot, slotCorner);

        juce::Path outline;
        outline.addRoundedRectangle(slot, slotCorner);
        const float dashes[] { 7.0f, 4.0f };
        juce::Path dashed;
        juce::PathStrokeType(1.0f).createDashedStroke(dashed, outline, dashes, 2);
        g.setColour(Palette::teal75C8CD);
        g.fillPath(dashed);
        g.drawImage(addIcon, juce::Rectangle<float>(addIconSize, addIconSize).withCentre(slot.getCentre()));
    }

    // Asking where the pointer is can take a round trip to the display: only the lane under it asks.
    if (timeline != nullptr && isMouseOver(true))
    {
        const auto mouse = getMouseXYRelative().toFloat();

        if (auto* cell = cellAtPixel(mouse.x);
            cell != nullptr && cell->getEditTool() == static_cast<int>(ToolMode::split))
        {
            g.setColour(Palette::whiteAt90);
            g.fillRect(
                juce::Rectangle<float>(timeline->snapPixelPosition(mouse.x) - 1.0f, 0.0f, 2.0f, (float)laneHeight));
        }
    }

    lastPreview.reset();

    if (dragOver)
        drawDropPreview(g);
}
} // namespace Orvanta::UI::Base
