// The arranger's mouse gestures: the lasso across all lanes, clearing the selections, the track menu of headers and
// lanes, and the hint that makes a scene of the selected chords.

#include "core/sequencer/arrangement/ClipClipboard.h"
#include "core/sequencer/arrangement/Project.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/base/PopupMenus.h"
#include "ui/layout/arrange/timeline/ArrangerTrackViewComponent.h"
#include "ui/style/Palette.h"
#include "ui/style/PopupMenuOptions.h"
#include "ui/utility/TooltipTexts.h"
#include "ui/utility/clips/RenameTrackDialog.h"

#include <utility>

namespace Orvanta::UI::Layout
{
namespace
{
namespace Palette = Style::Palette;
using Core::Sequencer::ActionContext;

constexpr int menuItemHeight = 44;
constexpr int menuMinimumWidth = 254;
// About 30 repeated drags a second; with the largest scroll step of 10 pixels, a pointer held
// still at the edge scrolls by at most about 300 pixels a second.
constexpr int autoRepeatMs = 33;
constexpr int autoScrollBorder = 20;
constexpr int autoScrollSpeed = 10;
constexpr float hintCorner = 4.0f;
constexpr float addIconSize = 14.0f;

/** The part of a dashed outline to make for a paint of an area that meets it: a hint over a whole long song would make
    thousands of dashes at every paint. Either end moves in by whole periods of the dashes and stays out of the area,
    so that every dash painted stands where the whole outline has it. */
juce::Rectangle<float> outlinePainted(juce::Rectangle<float> outline, juce::Rectangle<float> area, float period)
{
    // With dashes of 7 and gaps of 4 the period is 11 and the margin 15. For an outline from x = 0
    // and an area from x = 100, 85 pixels can go, which is 7 whole periods: the left end moves to
    // 77, and its rounded corner ends at 81, well out of the area.
    const auto margin = hintCorner + period;
    // A negative length, where the area reaches to the outline's end or past it, becomes 0, so an
    // end never moves outwards.
    const auto wholePeriods = [period](float length) { return std::floor(std::max(0.0f, length) / period) * period; };
    const auto left = wholePeriods(area.getX() - margin - outline.getX());
    const auto right = wholePeriods(outline.getRight() - area.getRight() - margin);
    return outline.withLeft(outline.getX() + left).withRight(outline.getRight() - right);
}
} // namespace

// Looks at the component the event first went to, not the one it is reported for, so that a press
// on a cell is told from one on the free lane around it. The mouse handlers leave such events to
// the child.
bool ArrangerTrackViewComponent::comesFromInteractiveChild(const juce::MouseEvent& event)
{
    auto* original = event.originalComponent;

    if (original == nullptr)
        return false;

    // A cell's edges and its close button lie inside the cell.
    const auto isOrIsIn = [original]<typename Kind>(Kind*)
    { return dynamic_cast<Kind*>(original) != nullptr || original->findParentComponentOfClass<Kind>() != nullptr; };

    // The null pointers only carry the type to the lambda and are never dereferenced. An edge
    // counts wherever it lies, the other kinds also through any of their children.
    return isOrIsIn(static_cast<Components::ClipComponent*>(nullptr))
           || dynamic_cast<juce::ResizableEdgeComponent*>(original) != nullptr
           || isOrIsIn(static_cast<Components::CustomScrollbar*>(nullptr))
           || isOrIsIn(static_cast<Components::SceneHeaderComponent*>(nullptr));
}

bool ArrangerTrackViewComponent::isInRulerLoopArea(const juce::MouseEvent& event) const
{
    // The cast is needed because this method is const while getEventRelativeTo takes a pointer to
    // a non-const component.
    auto& shownRuler = const_cast<Components::TrackViewTimeline&>(ruler);
    return event.originalComponent == &shownRuler && shownRuler.isInLoopArea(event.getEventRelativeTo(&shownRuler).x);
}

//======================================================================================================================
void ArrangerTrackViewComponent::mouseDown(const juce::MouseEvent& event)
{
    if (comesFromInteractiveChild(event))
        return;

    auto* header = dynamic_cast<TrackHeader*>(event.eventComponent);
    auto* lane = dynamic_cast<TrackContent*>(event.eventComponent);

    if ((header != nullptr || lane != nullptr) && event.mods.isPopupMenu())
    {
        // Drops the position left by an earlier menu, so that a paste from a header's menu goes to
        // the end of the track.
        pastePositionValid = false;

        if (lane != nullptr)
        {
            // Clamped before and after snapping, so the position is never negative, whatever the
            // snapping gives.
            pastePosition = std::max(0.0, pixelsToSnappedTicks(std::max(0.0f, event.position.x)));
            pastePositionValid = true;
        }

        // One of the two is set here, so the lane can be used when there is no header. A missing
        // track gets the menu of an ordinary one. The menu is only told the kind of track pressed:
        // its commands act on the selected track.
        const auto track = header != nullptr ? header->getTrack() : lane->getTrack();
        createPopUpMenu(header != nullptr, track != nullptr && track->isMaster());
        return;
    }

    // A press on free lane space begins a lasso; one on a header is the header's.
    if (header != nullptr)
        return;

    if (isInRulerLoopArea(event))
        return;

    const auto local = event.getEventRelativeTo(this).position;

    // The shown flag must be tested too: the bounds of a hidden hint are empty at 0, and the
    // comparisons with both ends included would accept a press at x = 0. The viewport test keeps
    // presses off the parts of the hint that are scrolled out of view.
    if (const auto hint = getNewSceneHintBounds(); newSceneHintShown
                                                   && sceneViewport.getBounds().toFloat().contains(local)
                                                   && local.x >= hint.getX() && local.x <= hint.getRight())
    {
        createSceneFromHint();
        return;
    }

    // The lasso's set holds the cells in its area alone: the selected clips that it combines with are kept apart.
    lassoCombiner.begin(selectedClips, event.mods, lassoSelection, *this, lassoedCells);
    // Set only here, past all the early returns, so mouseDrag and endLasso do nothing for a press
    // that opened a menu, made a scene or belonged to a child.
    lassoActive = true;
    lassoCombiner.endWhenPressIsLost(event, *this, [this] { endLasso(); });

    // Each step changes some clips of a selection that may hold thousands: the hint follows those alone.
    lassoChordSpans.emplace();

    // Fills the spans with the clips selected before the lasso, since later steps report only what
    // they change.
    if (selectedClips != nullptr)
    {
        ++hintSelectionWalks;

        for (const auto& clip : selectedClips->getItems())
            followInLassoChordSpans(clip, true);
    }

    // The start must be noted before the first drag, because findLassoItemsInArea corrects its
    // area by it.
    lassoStart.begin({ *this, slaveViewport }, *this, event.getEventRelativeTo(this).getMouseDownPosition());
    lasso.beginLasso(event.getEventRelativeTo(this), this);
}

void ArrangerTrackViewComponent::mouseDrag(const juce::MouseEvent& event)
{
    // The original component stays that of the press for the whole drag, so a drag begun on a cell
    // remains the cell's even when it leaves it.
    if (comesFromInteractiveChild(event) || isInRulerLoopArea(event) || !lassoActive
        || !event.mouseWasDraggedSinceMouseDown())
        return;

    lasso.toFront(false);
    // Must come before dragLasso, which calls findLassoItemsInArea and so already hands this
    // step's clips to the combiner.
    lassoCombiner.beginStep(event.mods, lassoSelection);
    lasso.dragLasso(event.getEventRelativeTo(this));
    // dragLasso has set the band from the press to the pointer and has already searched with it;
    // this changes only what is seen.
    lasso.setBounds(lassoStart.shownBand({ *this, slaveViewport }, *this, lasso.getBounds()));
    // Repeats the drag while the pointer rests, so that the view goes on scrolling and the lasso
    // goes on growing at the edge.
    beginDragAutoRepeat(autoRepeatMs);
    rulerViewport.autoScroll(event.getEventRelativeTo(&rulerViewport).x, event.getEventRelativeTo(&rulerViewport).y,
                             autoScrollBorder, autoScrollSpeed);
}

void ArrangerTrackViewComponent::mouseUp(const juce::MouseEvent& event)
{
    if (comesFromInteractiveChild(event))
        return;

    // With Ctrl or Shift held, a click on free space leaves the selections as they are.
    const auto click = !event.mouseWasDraggedSinceMouseDown() && !event.mods.isCtrlDown() && !event.mods.isShiftDown();
    const auto onHeader = dynamic_cast<TrackHeader*>(event.eventComponent) != nullptr;
    const auto onScrollbar = dynamic_cast<Components::CustomScrollbar*>(event.eventComponent) != nullptr;

    // Only a plain click on free space clears the scenes and clips. The ruler is compared by the
    // original component, headers and scrollbars by the one the event is reported for.
    if (click && !onHeader && !onScrollbar && event.originalComponent != &ruler)
    {
        if (selectedScenes != nullptr)
            selectedScenes->clearSelection(Utility::SelectionGesture::finished);

        if (selectedClips != nullptr)
            selectedClips->clearSelection(Utility::SelectionGesture::finished);
    }

    // A lasso that moved finishes its own gesture as it ends, also when a rebuild ends it with no release; any other
    // release finishes one here.
    const auto lassoFinishes = lassoActive && lassoCombiner.hasStepped();
    // Comes after lassoFinishes is read, since it resets lassoActive.
    endLasso();

    if (!lassoFinishes && selectedClips != nullptr)
        selectedClips->finishSelectionGesture();
}

// May run more than once for a lasso, from the release and from the lost press: the flag and the
// exchange let each half run a single time. The spans are gone before the hint is updated, which
// makes it walk the real selection again.
void ArrangerTrackViewComponent::endLasso()
{
    // A lane lets go of a cell once it is out of view and no longer selected: the set forgets the cells here.
    if (lassoActive)
    {
        // Cleared before the combiner finishes, so that a nested call finds no lasso left to end.
        lassoActive = false;
        lassoCombiner.finish(lasso, lassoSelection, *this, selectedClips, lassoedCells);
    }

    // Once from the selection as it stands, which the document may have changed under the lasso.
    if (std::exchange(lassoChordSpans, std::nullopt).has_value())
        updateNewSceneHint();
}

void ArrangerTrackViewComponent::mouseMove(const juce::MouseEvent& event)
{
    const auto local = event.getEventRelativeTo(this).position;
    const auto hint = getNewSceneHintBounds();
    const auto overHint = newSceneHintShown && sceneViewport.getBounds().toFloat().contains(local)
                          && local.x >= hint.getX() && local.x < hint.getRight() && hint.getRight() >= 0.0f
                          && hint.getX() <= static_cast<float>(getWidth());

    if (overHint)
    {
        // The pointer is over the row of scene headers there, so the text has to be theirs and not
        // this component's.
        sceneHeaders.setTooltip(Tooltips::Arrange::newScene);
        return;
    }

    sceneHeaders.setTooltip({});

    if (!comesFromInteractiveChild(event))
        setTooltip({});
}

void ArrangerTrackViewComponent::mouseEnter(const juce::MouseEvent& event)
{
    // Passes the event on in the viewport's own coordinates; one that already belongs to the
    // viewport is not delivered to it a second time.
    if (event.eventComponent != &slaveViewport)
        slaveViewport.mouseEnter(event.getEventRelativeTo(&slaveViewport));
}

void ArrangerTrackViewComponent::mouseExit(const juce::MouseEvent& event)
{
    if (event.eventComponent != &slaveViewport)
        slaveViewport.mouseExit(event.getEventRelativeTo(&slaveViewport));
}

//======================================================================================================================
void ArrangerTrackViewComponent::findLassoItemsInArea(juce::Array<Components::ClipComponent*>& results,
                                                      const juce::Rectangle<int>& area)
{
    // Called by the lasso at each drag step. The correction comes first, as every lane is then
    // searched with the same area.
    const auto corrected = lassoStart.area({ *this, slaveViewport }, *this, area);

    std::set<ClipPtr> narrow;

    for (auto* list : { &masterLanes, &slaveLanes })
    {
        for (int index = 0; index < list->getNumLanes(); ++index)
        {
            auto* lane = list->getLane(index);
            // Each lane has its own place and scroll offset, so the area is converted for each of
            // them.
            const auto inLane = lane->getLocalArea(this, corrected);

            // The lasso can reach beyond the view, where the clips have no cells yet.
            for (auto* cell : lane->cellsInArea(inLane))
            {
                results.add(cell);
                lassoedCells[cell] = cell;
            }

            for (auto& clip : lane->narrowClipsInArea(inLane))
                narrow.insert(std::move(clip));
        }
    }

    // These clips have no entry in lassoSelection, so a change among them alone would send no
    // message; sending it here makes changeListenerCallback run for them as well.
    if (lassoCombiner.meetNarrowClips(std::move(narrow)))
        lassoSelection.sendChangeMessage();
}

// Change messages arrive asynchronously and may be merged, so this works from the current state of
// the set and not from single changes.
void ArrangerTrackViewComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    if (selectedClips == nullptr)
        return;

    // A step of the lasso continues its gesture: the release ends it.
    lassoCombiner.follow(*selectedClips, lassoSelection, lassoedCells);

    updateNewSceneHint();
}

//======================================================================================================================
juce::PopupMenu ArrangerTrackViewComponent::buildPopUpMenu(bool isMaster)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel(&getLookAndFeel());

    if (isMaster)
    {
        menu.addItem(clearTrack, "Clear Track");

        const auto track = selectedTrack != nullptr ? selectedTrack->getSelectedItem() : nullptr;

        // The item is left out, not greyed, when the clipboard cannot paste into the selected
        // track.
        if (track != nullptr
            && processor.getProject().getClipboard().getPasteMode(track->getArrangement().getUid(), track->getUid())
                   != Core::Sequencer::ClipClipboard::PasteMode::impossible)
            menu.addItem(pasteChord, "Paste Chord");
    }
    else
    {
        menu.addItem(renameTrack, "Rename Track");
        menu.addItem(deleteTrack, "Delete Track");
    }

    return menu;
}

void ArrangerTrackViewComponent::createPopUpMenu(bool, bool isMaster)
{
    auto menu = buildPopUpMenu(isMaster);
    const auto options =
        Style::defaultPopupMenuOptions(this).withStandardItemHeight(menuItemHeight).withMinimumWidth(menuMinimumWidth);

    // The answer comes later, when this component may already be deleted; the weak reference then
    // turns it into nothing.
    Utility::showPopupMenuInEditor(menu, processor.getActiveEditor(), options,
                                   [weak = juce::WeakReference<ArrangerTrackViewComponent>(this)](int result)
                                   {
                                       if (auto* self = weak.get())
                                           self->handleMenu(result);
                                   });
}

void ArrangerTrackViewComponent::handleMenu(int itemId)
{
    const auto track = selectedTrack != nullptr ? selectedTrack->getSelectedItem() : nullptr;
    const auto position = pastePositionValid ? std::optional<double>(pastePosition) : std::nullopt;
    // Used up by any answer, also by the 0 of a dismissed menu, which falls to the default case.
    pastePositionValid = false;

    switch (itemId)
    {
        case deleteTrack:
            if (onDeleteTrack)
                onDeleteTrack();
            break;
        case clearTrack:
            TrackHeader::clearMainTrack(processor);
            break;
        case renameTrack:
            Utility::showRenameTrackDialog(processor, track);
            break;
        case pasteChord:
            // A menu opened on a lane pastes at the snapped place of the press, one opened on a
            // header after the last clip of the track.
            if (track != nullptr)
                processor.getProject().getClipboard().paste(*track, position.value_or(track->getEndTime()),
                                                            ActionContext::userEdit());
            break;
        default:
            break;
    }
}

//======================================================================================================================
std::optional<std::pair<double, double>> ArrangerTrackViewComponent::chordSpanOnMaster(const Clip& clip) const
{
    const auto* main = processor.getMainArrangement();
    const auto master = main != nullptr ? main->getMasterTrack() : nullptr;
    const auto uid = clip.getUid();

    // The uid alone is not enough: the arrangement must hold this very object under it, so a clip
    // of another arrangement or one since replaced gives no span.
    if (master == nullptr || main->getClip(uid).get() != &clip || !master->hasClip(uid))
        return std::nullopt;

    const auto* sequence = main->getNoteSequence(uid);

    if (sequence == nullptr || !sequence->isChord())
        return std::nullopt;

    const auto start = master->getClipStart(uid);
    return std::pair { start, start + master->getClipLength(uid) };
}

bool ArrangerTrackViewComponent::overlapsAScene(std::pair<double, double> range) const
{
    const auto* main = processor.getMainArrangement();

    if (main == nullptr)
        return false;

    // Spans that only touch do not overlap: for a scene from 0 to 3840 and a range from 3840 to
    // 7680, 3840 < 3840 is false, so a new scene may follow directly.
    for (const auto& [uid, scene] : main->getScenes())
        if (range.second > scene->getStart() && range.first < scene->getEnd())
            return true;

    return false;
}

std::optional<std::pair<double, double>> ArrangerTrackViewComponent::getNewSceneRange() const
{
    const auto* main = processor.getMainArrangement();

    if (selectedClips == nullptr || selectedClips->empty() || main == nullptr || main->getMasterTrack() == nullptr)
        return std::nullopt;

    // Counted past the early returns, so only real walks of the selection add to it.
    ++hintSelectionWalks;
    std::optional<std::pair<double, double>> range;

    for (const auto& clip : selectedClips->getItems())
    {
        const auto span = clip != nullptr ? chordSpanOnMaster(*clip) : std::nullopt;

        if (!span.has_value())
            continue;

        // Gaps between chords are taken in: chords at 0 to 1920 and 3840 to 5760 give 0 to 5760.
        range = range.has_value()
                    ? std::pair { std::min(range->first, span->first), std::max(range->second, span->second) }
                    : *span;
    }

    // A single scene anywhere in the range, even in a gap between the chords, rules out the whole
    // range; it is not trimmed.
    if (!range.has_value() || overlapsAScene(*range))
        return std::nullopt;

    return range;
}

void ArrangerTrackViewComponent::followInLassoChordSpans(const ClipPtr& clip, bool selected)
{
    if (clip == nullptr)
        return;

    // Must hold a value: mouseDown creates it before the first call, and endLasso takes it away.
    auto& spans = *lassoChordSpans;

    // The old span goes first in either case, so a clip reported twice is not counted twice and
    // one that has moved gets its new span.
    if (const auto kept = spans.byClip.find(clip.get()); kept != spans.byClip.end())
    {
        // Erased by iterator, because erasing by value would remove the equal starts of other
        // chords too. The values come from byClip and not from the clip, so they are found even if
        // the clip has moved since. The pointer is a mere key.
        spans.starts.erase(spans.starts.find(kept->second.first));
        spans.ends.erase(spans.ends.find(kept->second.second));
        spans.byClip.erase(kept);
    }

    if (!selected)
        return;

    if (const auto span = chordSpanOnMaster(*clip))
    {
        spans.byClip.emplace(clip.get(), *span);
        spans.starts.insert(span->first);
        spans.ends.insert(span->second);
    }
}

std::optional<std::pair<double, double>> ArrangerTrackViewComponent::spanOfLassoChords() const
{
    const auto& spans = *lassoChordSpans;

    // Needed before reading the first start and the last end, which empty sets do not have.
    if (spans.byClip.empty())
        return std::nullopt;

    // The sets are ordered, so the earliest start and the latest end are read without a walk over
    // the clips.
    const std::pair range { *spans.starts.begin(), *spans.ends.rbegin() };
    return overlapsAScene(range) ? std::nullopt : std::optional(range);
}

void ArrangerTrackViewComponent::updateNewSceneHint()
{
    // During a lasso the kept spans stand in for the selection, which would otherwise be walked at
    // each step.
    const auto range = lassoChordSpans.has_value() ? spanOfLassoChords() : getNewSceneRange();
    const auto shown = range.has_value();
    // A hidden hint has both ends at 0, so that two hidden states compare equal below and cause no
    // repaint.
    const auto start = shown ? range->first : 0.0;
    const auto end = shown ? range->second : 0.0;

    if (shown == newSceneHintShown && start == newSceneHintStart && end == newSceneHintEnd)
        return;

    newSceneHintShown = shown;
    newSceneHintStart = start;
    newSceneHintEnd = end;
    repaint();
}

juce::Rectangle<float> ArrangerTrackViewComponent::getNewSceneHintBounds() const
{
    if (!newSceneHintShown)
        return {};

    // In this component's coordinates and not clipped to the row: with the view scrolled, either
    // end may lie outside it.
    const auto x1 = static_cast<float>(tickToX(newSceneHintStart));
    const auto x2 = static_cast<float>(tickToX(newSceneHintEnd));
    const auto row = sceneViewport.getBounds().toFloat();
    return { x1, row.getY(), x2 - x1, row.getHeight() };
}

void ArrangerTrackViewComponent::createSceneFromHint()
{
    // The second argument is a length: a hint from 3840 to 9600 makes a scene 5760 long.
    if (auto* main = processor.getMainArrangement())
        main->createSceneNamed(newSceneHintStart, newSceneHintEnd - newSceneHintStart, {}, ActionContext::userEdit());
}

void ArrangerTrackViewComponent::paintNewSceneHint(juce::Graphics& g)
{
    if (!newSceneHintShown)
        return;

    const juce::Graphics::ScopedSaveState state(g);
    // Comes before the tests below, so that getClipBounds already gives only the part of the scene
    // row being painted.
    g.reduceClipRegion(sceneViewport.getBounds());
    const auto hint = getNewSceneHintBounds();

    // The add icon stands out over the sides of a hint narrower than itself, and a hint 0 wide is still its outline's
    // line: neither would meet the area painted.
    if (!g.getClipBounds().toFloat().intersects(hint.expanded(addIconSize / 2.0f + 1.0f)))
        return;

    g.setColour(Palette::teal5EADB2At15);
    g.fillRoundedRectangle(hint, hintCorner);

    const float dashes[] { 7.0f, 4.0f };
    juce::Path outline;
    outline.addRoundedRectangle(outlinePainted(hint.reduced(0.5f), g.getClipBounds().toFloat(), dashes[0] + dashes[1]),
                                hintCorner);
    juce::Path dashed;
    // Gives the dashes as closed shapes, which is why they are filled and not stroked. The 2 is
    // the number of lengths in the array, a dash and a gap.
    juce::PathStrokeType(1.0f).createDashedStroke(dashed, outline, dashes, 2);
    g.setColour(Palette::teal75C8CD);
    g.fillPath(dashed);

    if (hint.getWidth() > 0.0f)
        g.drawImage(addIcon, juce::Rectangle<float>(addIconSize, addIconSize).withCentre(hint.getCentre()));
}
} // namespace Orvanta::UI::Layout
