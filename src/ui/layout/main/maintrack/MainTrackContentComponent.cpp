/*
 * Lays out a time ruler over the main lane, or one sketch row in their place, and keeps the lane's
 * zoom and horizontal scroll equal to two shared parameters. The lane leads: its scroll callback
 * moves the ruler and the playhead, then stores the new position. Parameter changes come back
 * through applyParameter on the message thread. The flags applyingParameter and storingParameter
 * break the loop between the two directions, and showsSharedView holds back storing until the
 * shared values have been applied once. The playhead is placed from the transport position, by a
 * timer while it plays and directly when a stopped position changes.
 */
#include "ui/layout/main/maintrack/MainTrackContentComponent.h"

#include "core/parameters/ParameterIds.h"
#include "plugin/PluginAudioProcessor.h"
#include "state/create/CreateArrangementManager.h"
#include "ui/layout/main/sketch/SketchTrackViewComponent.h"
#include "ui/utility/TooltipTexts.h"

#include <cmath>

namespace Orvanta::UI::Components
{
namespace
{
constexpr int rulerHeight = TrackViewTimeline::preferredHeight;
constexpr int sceneContainerHeight = 60;
constexpr int sketchViewHeight = 60;
// Odd, so that the handle has a middle pixel: 9 / 2 gives 4 pixels on either side of the centre.
constexpr int playheadWidth = 9;
constexpr int playheadTimerMs = 30;

/** The single-precision minimum normal and epsilon, as absolute and relative tolerance. */
bool approximatelyEqual(float a, float b)
{
    // The absolute limit matters only around zero, where the relative one vanishes. At a scroll of
    // 1000 the relative limit is about 0.00012, so float rounding does not count as a change.
    constexpr auto absolute = 1.17549435e-38f;
    constexpr auto relative = 1.1920929e-07f;
    const auto difference = std::abs(a - b);
    return difference <= absolute || difference <= relative * std::max(std::abs(a), std::abs(b));
}

bool isSyncedParameter(const juce::String& id)
{
    return id == ParameterIds::arrangeMainZoom || id == ParameterIds::arrangeMainScrollX;
}
} // namespace

// The ruler is handed the address of the scene container's track view, so the container has to be
// constructed first; the order of the member declarations decides that, not this list.
MainTrackContentComponent::MainTrackContentComponent(Plugin::PluginAudioProcessor& processorToUse,
                                                     const std::shared_ptr<Core::Sequencer::Track>& mainTrack,
                                                     Utility::ClipSelection* selection)
    : WakingTimer(playheadTimerMs),
      processor(processorToUse),
      sceneContainer(processorToUse, mainTrack, selection),
      ruler(&sceneContainer.getTrackView(), processorToUse),
      transportObservation(*this, processorToUse.getTransport())
{
    ruler.setFilledBackground(false);
    // Clicks on the bare area fall through to what lies behind, while the children still receive
    // theirs.
    setInterceptsMouseClicks(false, true);
    sceneContainer.setTooltip(Tooltips::MainTrack::scene);

    // The false keeps ownership here: the ruler is a member and must not be deleted by the
    // viewport.
    rulerViewport.setViewedComponent(&ruler, false);
    rulerViewport.setShowScrollbarsOnHover(false);
    // The ruler follows the lane and never scrolls by itself: the wheel over it comes here and moves the lane.
    rulerViewport.setScrollBarsShown(false, false, false, false);
    addAndMakeVisible(rulerViewport);

    auto& view = getMainTrackView();
    auto& laneViewport = view.getViewport();
    laneViewport.onVisibleAreaChanged = [this](int x, int y) { laneScrolled(x, y); };
    // The view ends its own handle zoom first; then both values are stored once.
    laneViewport.onScrollbarResizeEnded = [this, endZoom = laneViewport.onScrollbarResizeEnded]
    {
        // The capture took the handler that was set before this assignment replaced it; it may be
        // empty, hence the test.
        if (endZoom)
            endZoom();

        storeZoomAndScroll();
    };
    view.layoutChanged = [this] { viewLayoutChanged(); };

    addAndMakeVisible(playhead);
    playhead.toFront(false);
    playhead.onDrag = [this](float centre) { seekTo(centre); };

    // A transport that is already playing reports no change of state, so the timer has to be
    // started here.
    if (processor.getTransport().isPlaying())
        wake();

    view.setScrollbarMarginEnabled(false);
    addAndMakeVisible(sceneContainer);

    // A row without an arrangement or master track leaves its slot in sketchViews null. Every use
    // of a slot has to allow for that, and showTrack shows the main track instead.
    if (const auto manager = processor.getCreateArrangementManager())
    {
        for (int row = 0; row < numSketchRows; ++row)
        {
            const auto arrangement = manager->getSketchTrack(row).lock();
            const auto track = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

            if (track == nullptr)
                continue;

            auto sketch = std::make_unique<SketchTrackViewComponent>(processor, track, selection);
            sketch->setAcceptsAnyArrangement(true);
            sketch->setLengthLimited(true);
            sketch->updateClipComponents();
            // Added without being made visible; showTrack decides which row is seen.
            addChildComponent(*sketch);
            sketchViews[static_cast<size_t>(row)] = std::move(sketch);
        }
    }

    // Repeated because the scene container and the sketch rows were added after the first call and
    // would otherwise lie above the playhead.
    playhead.toFront(false);

    auto& parameters = processor.getParameterManager();
    parameters.addListener(ParameterIds::arrangeMainZoom, this);
    parameters.addListener(ParameterIds::arrangeMainScrollX, this);
}

MainTrackContentComponent::~MainTrackContentComponent()
{
    // The timer stops and the listeners go before the members they use are destroyed. The view's
    // callbacks capture this object, so they are cleared too.
    sleep();
    auto& parameters = processor.getParameterManager();
    parameters.removeListener(ParameterIds::arrangeMainZoom, this);
    parameters.removeListener(ParameterIds::arrangeMainScrollX, this);

    auto& view = getMainTrackView();
    view.getViewport().onVisibleAreaChanged = nullptr;
    view.getViewport().onScrollbarResizeEnded = nullptr;
    view.layoutChanged = nullptr;
}

//======================================================================================================================
void MainTrackContentComponent::showTrack(int index)
{
    // Index 0 is the main track and sketch rows count from 1, so index 3 uses sketchViews[2]. An
    // index out of range, or one whose slot is null, falls back to 0.
    const auto hasView = index >= 1 && index <= numSketchRows && sketchViews[static_cast<size_t>(index - 1)] != nullptr;
    const auto sketchWasShown = shownIndex != 0;
    shownIndex = hasView ? index : 0;

    sceneContainer.setVisible(shownIndex == 0);
    rulerViewport.setVisible(shownIndex == 0);

    for (int k = 1; k <= numSketchRows; ++k)
        if (auto& sketch = sketchViews[static_cast<size_t>(k - 1)])
            sketch->setVisible(shownIndex == k);

    // Laid out before the shared scroll is applied, since the scroll can only reach as far as the
    // current widths allow.
    resized();

    if (sketchWasShown && shownIndex == 0)
        showSharedScroll();

    placePlayhead();
}

void MainTrackContentComponent::showSharedScroll()
{
    // Only as it comes back: a row in view stays where it stands as its lane grows, as it does for a chord added at
    // its end, which a move on to the shared scroll would leave out of view.
    if (showsSharedView)
        applyParameter(ParameterIds::arrangeMainScrollX,
                       processor.getParameterManager().getValue(ParameterIds::arrangeMainScrollX));
}

Base::TrackViewComponent* MainTrackContentComponent::getShownTrackView()
{
    if (shownIndex == 0)
        return &getMainTrackView();

    // The subtraction relies on showTrack, which keeps a nonzero index only for a row that has a
    // view.
    return sketchViews[static_cast<size_t>(shownIndex - 1)].get();
}

Base::TrackComponent* MainTrackContentComponent::getShownLane()
{
    auto* view = getShownTrackView();
    return view != nullptr ? &view->getLane() : nullptr;
}

ViewportWithScrollbar* MainTrackContentComponent::getShownViewport()
{
    auto* view = getShownTrackView();
    return view != nullptr ? &view->getViewport() : nullptr;
}

int MainTrackContentComponent::getBindZone() const
{
    return shownIndex == 0 ? mainTrackBindZone : firstSketchBindZone + shownIndex;
}

bool MainTrackContentComponent::isInLoopArea(const juce::MouseEvent& event) const
{
    // The cast only satisfies getEventRelativeTo, which takes a non-const component; the ruler is
    // not changed.
    return shownIndex == 0 && ruler.isInLoopArea(event.getEventRelativeTo(const_cast<TrackViewTimeline*>(&ruler)).x);
}

//======================================================================================================================
void MainTrackContentComponent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    auto& view = getMainTrackView();

    sceneContainer.setBounds(0, rulerHeight, w, sceneContainerHeight);
    rulerViewport.setBounds(sideInset, 0, w - 2 * sideInset, rulerHeight);
    const auto visibleWidth = static_cast<float>(w - 2 * sideInset);
    // At least as wide as its viewport, so that a short song still fills the strip. The width has
    // to be set before the view position below, which the viewport limits to its content.
    ruler.setBounds(0, 0, std::max(juce::roundToInt(view.getTotalWidth(visibleWidth)), w - 2 * sideInset), rulerHeight);
    rulerViewport.setViewPosition(view.getViewport().getViewPositionX(), 0);
    playhead.setBounds(getPlayheadBounds());
    showSharedViewOnce();

    for (auto& sketch : sketchViews)
        if (sketch != nullptr)
            sketch->setBounds(sideInset, (h - Base::TrackComponent::laneHeight) / 2, w - 2 * sideInset,
                              sketchViewHeight);
}

void MainTrackContentComponent::showSharedViewOnce()
{
    // The row opens where the other views of the song left it, once it has the width to scroll that far.
    if (showsSharedView || applyingParameter || getMainTrackView().getViewport().getViewWidth() <= 0)
        return;

    // Set before the values are applied, because applying a zoom calls resized, which comes back
    // here. Zoom goes first, as it decides how far the lane can scroll.
    showsSharedView = true;
    auto& parameters = processor.getParameterManager();

    for (const auto* id : { ParameterIds::arrangeMainZoom, ParameterIds::arrangeMainScrollX })
        applyParameter(id, parameters.getValue(id));
}

juce::Rectangle<int> MainTrackContentComponent::getPlayheadBounds() const
{
    auto& view = const_cast<MainTrackContentComponent*>(this)->getMainTrackView();
    const auto ticks = processor.getTransport().getPositionInQuarterNotes() * Utility::ITimeline::ticksPerQuarterNote;
    // Converts from lane to component coordinates. With the tick at pixel 200, the ruler viewport
    // at x 10 and a scroll of 50, the centre is 160 and the left edge 156.
    const auto x = juce::roundToInt(view.ticksToPixels(ticks)) + rulerViewport.getX() - rulerViewport.getViewPositionX()
                   - playheadWidth / 2;
    return { x, rulerViewport.getY(), playheadWidth, rulerViewport.getHeight() };
}

void MainTrackContentComponent::placePlayhead()
{
    if (shownIndex != 0)
    {
        playhead.setVisible(false);
        return;
    }

    const auto bounds = getPlayheadBounds();
    playhead.setBounds(bounds);
    const auto area = rulerViewport.getBounds();
    const auto centre = bounds.getX() + bounds.getWidth() / 2;
    // The handle shows only while its centre is within the ruler's visible span, left edge
    // included and right edge excluded.
    playhead.setVisible(centre >= area.getX() && centre < area.getRight() && bounds.getY() >= area.getY()
                        && bounds.getY() < area.getBottom());
}

void MainTrackContentComponent::timerCallback()
{
    // Placed before the timer may go to sleep, so the last tick after a stop still draws the final
    // position.
    placePlayhead();
    sleepUnless([this] { return processor.getTransport().isPlaying(); });
}

void MainTrackContentComponent::playingStateChanged(bool)
{
    // Woken for a stop as well as a start; timerCallback then lets the timer sleep again if
    // nothing plays.
    wake();
}

void MainTrackContentComponent::stoppedPositionChanged(double)
{
    placePlayhead();
}

void MainTrackContentComponent::seekTo(float handleCentre)
{
    if (ruler.getWidth() <= 0)
        return;

    // The reverse of getPlayheadBounds: a centre of 160 with the viewport at 10 and a scroll of 50
    // gives pixel 200 on the ruler. The limit keeps a drag past either end on the ruler.
    const auto p = juce::jlimit(0.0f, static_cast<float>(ruler.getWidth()),
                                handleCentre - static_cast<float>(rulerViewport.getX())
                                    + static_cast<float>(rulerViewport.getViewPositionX()));
    const auto ticks = std::round(getMainTrackView().pixelsToSnappedTicks(p));
    processor.getTransport().setTransportPosition(ticks / Utility::ITimeline::ticksPerQuarterNote);
}

//======================================================================================================================
bool MainTrackContentComponent::isResizingScrollbar()
{
    return getMainTrackView().getViewport().isResizingScrollbar();
}

void MainTrackContentComponent::storeIfDifferent(const char* id, float value)
{
    auto& parameters = processor.getParameterManager();

    // Skipping equal values spares the other listeners a notification that changes nothing.
    if (!approximatelyEqual(parameters.getValue(id), value))
        parameters.setValue(id, value);
}

void MainTrackContentComponent::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    auto& view = getMainTrackView();

    if (shownIndex == 0 && event.mods.isCtrlDown())
    {
        view.mouseWheelMove(event.getEventRelativeTo(&view), wheel);
        return;
    }

    // Scrolled as over the lane, so that the ruler, which follows the lane, keeps its bars over the pads.
    auto& laneViewport = view.getViewport();
    const auto overRuler = shownIndex == 0 && rulerViewport.isParentOf(event.originalComponent);

    // Passed on to the parent when the pointer is not over the ruler or the lane viewport did not
    // use the wheel movement.
    if (!overRuler || !laneViewport.useMouseWheelMoveIfNeeded(event.getEventRelativeTo(&laneViewport), wheel))
        juce::Component::mouseWheelMove(event, wheel);
}

void MainTrackContentComponent::laneScrolled(int x, int)
{
    // The ruler and playhead follow every scroll, even those that the checks below keep from being
    // stored. During a handle resize the storing waits for storeZoomAndScroll at its end.
    rulerViewport.setViewPosition(x, 0);
    playhead.setBounds(getPlayheadBounds());

    if (storingParameter || applyingParameter || !showsSharedView || isResizingScrollbar())
        return;

    // A scroll beyond the row's end is the arranger's, which the row shows at its end: a layout that moves the row's
    // end, as a wider editor or a shorter song does, pushes the row back without a scroll of the user's and leaves it.
    const auto& laneViewport = getMainTrackView().getViewport();
    const auto* lane = laneViewport.getViewedComponent();
    const auto end = lane != nullptr ? std::max(0, lane->getWidth() - laneViewport.getViewWidth()) : 0;
    const auto shared = processor.getParameterManager().getValue(ParameterIds::arrangeMainScrollX);

    // With the row's end at 600 and a shared scroll of 900, arriving at 600 leaves the 900 alone,
    // while a scroll to 400 is stored.
    if (x >= end && shared > static_cast<float>(x))
        return;

    storeIfDifferent(ParameterIds::arrangeMainScrollX, static_cast<float>(x));
}

void MainTrackContentComponent::storeZoomAndScroll()
{
    // While this is set, applyParameter ignores the change that storing the zoom sends back, so
    // the row cannot move before its scroll is read and stored.
    const juce::ScopedValueSetter<bool> storing(storingParameter, true);
    auto& view = getMainTrackView();
    storeIfDifferent(ParameterIds::arrangeMainZoom, view.getZoom());
    storeIfDifferent(ParameterIds::arrangeMainScrollX, static_cast<float>(view.getViewport().getViewPositionX()));
}

void MainTrackContentComponent::viewLayoutChanged()
{
    // applyParameter lays the row out itself after setting a zoom, and a value just received must
    // not be stored again.
    if (applyingParameter)
        return;

    const auto resizing = isResizingScrollbar();

    {
        // During a handle drag the new layout can scroll the lane; the flag keeps laneScrolled
        // from storing these passing positions.
        const juce::ScopedValueSetter<bool> storing(storingParameter, resizing);
        resized();
    }

    // A zoom beyond the row's range is the arranger's, which the row shows at its nearest: a layout of the row is no
    // zoom of the user's and leaves it.
    const auto zoom = getMainTrackView().getZoom();
    const auto shared = processor.getParameterManager().getValue(ParameterIds::arrangeMainZoom);
    // The shared zoom is limited to the row's range before comparing, so a row standing at
    // maximumZoom counts as showing any larger shared value and does not overwrite it.
    const auto showsShared = approximatelyEqual(
        zoom, juce::jlimit(MainTrackViewComponent::minimumZoom, MainTrackViewComponent::maximumZoom, shared));

    if (!resizing && showsSharedView && !showsShared)
        storeIfDifferent(ParameterIds::arrangeMainZoom, zoom);
}

void MainTrackContentComponent::parameterChanged(const juce::String& id, float value)
{
    if (!isSyncedParameter(id))
        return;

    // Perhaps the audio thread, which must not post a message of its own: the message thread takes what both hold by
    // then.
    if (!juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        triggerAsyncUpdate();
        return;
    }

    applyParameter(id, value);
}

void MainTrackContentComponent::handleAsyncUpdate()
{
    auto& parameters = processor.getParameterManager();

    // Zoom before scroll: with the old zoom the lane could be too short to reach the new position.
    for (const auto* id : { ParameterIds::arrangeMainZoom, ParameterIds::arrangeMainScrollX })
        applyParameter(id, parameters.getValue(id));
}

void MainTrackContentComponent::applyParameter(const juce::String& id, float value)
{
    if (applyingParameter || storingParameter || isResizingScrollbar())
        return;

    // Moving the lane below calls laneScrolled, which returns on this flag. Otherwise a position
    // cut off at the row's end could be written back over the shared one.
    const juce::ScopedValueSetter<bool> applying(applyingParameter, true);
    auto& view = getMainTrackView();

    if (id == ParameterIds::arrangeMainZoom)
    {
        const auto zoom = juce::jlimit(MainTrackViewComponent::minimumZoom, MainTrackViewComponent::maximumZoom, value);

        if (!approximatelyEqual(zoom, view.getZoom()))
        {
            view.setZoom(zoom);
            resized();
        }

        return;
    }

    // Whole pixels, never negative: 3.6 becomes 4 and -2 becomes 0.
    const auto x = std::max(0, juce::roundToInt(value));
    auto& laneViewport = view.getViewport();

    if (laneViewport.getViewPositionX() != x)
        laneViewport.setViewPosition(x, 0);

    // Set here as well, because a lane that already stands at x does not scroll and so makes no
    // call to laneScrolled.
    rulerViewport.setViewPosition(x, 0);
    placePlayhead();
}
} // namespace Orvanta::UI::Components
