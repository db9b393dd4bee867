/*
 * Arranges the ruler, scene row, master row, track headers and lanes as separate viewports over
 * one time axis, and keeps them scrolled together. The slave viewport is the hub: its callback
 * passes the position on, and the other panes report their scrolling to it. Zoom and horizontal
 * scroll are mirrored in two parameters, with ownChange and applyingParameter stopping a change
 * from coming back as a new one. resized() sets the content width that the panes share, and a
 * timer moves the playhead and turns the page during playback.
 */
#include "ui/layout/arrange/timeline/ArrangerTrackViewComponent.h"

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/clips/Clip.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/style/Cursors.h"
#include "ui/style/Palette.h"
#include "ui/utility/timeline/WheelZoom.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Layout
{
namespace
{
namespace Palette = Style::Palette;

constexpr int timerHz = 30;
constexpr int arrangerHeaderStyle = 7;
constexpr float masterTopCorner = 12.0f;
constexpr float masterBottomCorner = 2.0f;
constexpr int selectionBarWidth = 6;
constexpr float pinchScale = 0.25f;
constexpr float pinchThreshold = 0.02f;
constexpr int playheadHalfWidth = 6;
// Six pixels on either side of the centre one: 6 + 1 + 6.
constexpr int playheadWidth = 13;

// Where the scene outlines run over the rows, from the top of the component.
constexpr int sceneOutlineTop = 35;
// The fill starts 8 pixels below the outline and its extra height is 8 smaller, so both end at the
// same place: 35 + 76 and 43 + 68 are both 111. Change these four values together.
constexpr int sceneFillTop = 43;
constexpr int sceneOutlineExtra = 76;
constexpr int sceneFillExtra = 68;
constexpr int sceneClipTop = 40;
// Taken off the component's height, not its bottom edge: with the clip starting at 40, a trim of
// 47 ends it 7 pixels above the bottom. The outline's top edge at 35 falls outside the clip.
constexpr int sceneClipBottomTrim = 47;
} // namespace

ArrangerTrackViewComponent::ArrangerTrackViewComponent(Plugin::PluginAudioProcessor& processorToUse,
                                                       Utility::SelectedItem<TrackPtr>* selectedTrackToUse,
                                                       Utility::ClipSelection* selectedClipsToUse,
                                                       SceneSelection* selectedScenesToUse)
    : ITimeline(processorToUse, barWidth, 1.0f, false),
      selectedTrack(selectedTrackToUse),
      selectedClips(selectedClipsToUse),
      selectedScenes(selectedScenesToUse),
      ruler(this, processorToUse),
      rulerViewport(this, true, false, true),
      sceneHeaders(processorToUse, this, selectedScenesToUse),
      sceneViewport(this, true, false, true),
      masterLanes(processorToUse, masterTrackList(), this, selectedTrackToUse, selectedClipsToUse, &hoveredTrack),
      masterViewport(this, false, false, true),
      slaveHeaders(processorToUse, slaveTrackList(), selectedTrackToUse, &hoveredTrack, selectedClipsToUse),
      slaveHeaderViewport(this, false, true, false),
      slaveLanes(processorToUse, slaveTrackList(), this, selectedTrackToUse, selectedClipsToUse, &hoveredTrack),
      slaveViewport(this, false, true, true)
{
    // Without a main arrangement the header is built with a null track, and the arrangement is not
    // listened to.
    auto* main = processor.getMainArrangement();
    const auto master = main != nullptr ? main->getMasterTrack() : nullptr;
    masterHeader = std::make_unique<TrackHeader>(processor, master, selectedTrack, &hoveredTrack, selectedClips);

    hoveredTrackRegistration.emplace(*this, hoveredTrack);

    if (selectedClips != nullptr)
        clipSelectionRegistration.emplace(*this, *selectedClips);

    if (main != nullptr)
        arrangementRegistration.emplace(*this, *main);

    lasso.setColour(juce::LassoComponent<Components::ClipComponent*>::lassoFillColourId,
                    Palette::white.withAlpha(0.0f));
    lasso.setColour(juce::LassoComponent<Components::ClipComponent*>::lassoOutlineColourId, Palette::white);

    // False leaves ownership with this component: the viewed panes are its members, and the
    // viewports must not delete them.
    sceneViewport.setViewedComponent(&sceneHeaders, false);
    sceneViewport.setShowScrollbarsOnHover(false);
    sceneViewport.addMouseListener(this, true);
    addAndMakeVisible(sceneViewport);
    buildScenes();

    ruler.setFilledBackground(false);
    rulerViewport.setViewedComponent(&ruler, false);
    rulerViewport.setShowScrollbarsOnHover(false);
    rulerViewport.addMouseListener(this, true);
    addAndMakeVisible(rulerViewport);

    headerStrip.setInterceptsMouseClicks(true, false);
    headerStrip.setStyle(arrangerHeaderStyle);
    headerStrip.setBufferedToImage(true);
    addAndMakeVisible(headerStrip);
    addAndMakeVisible(*masterHeader);

    masterViewport.setViewedComponent(&masterLanes, false);
    masterViewport.setShowScrollbarsOnHover(false);
    addAndMakeVisible(masterViewport);

    slaveHeaderViewport.setViewedComponent(&slaveHeaders, false);
    slaveHeaderViewport.setShowScrollbarsOnHover(false);
    addAndMakeVisible(slaveHeaderViewport);

    slaveLanes.setBackground(Palette::grey1F);
    slaveViewport.setViewedComponent(&slaveLanes, false);
    slaveViewport.setScrollbarsAutoHide(false);
    slaveViewport.setLargeScrollbars(true);
    slaveViewport.setHorizontalScrollbarBelowContent(true);
    slaveViewport.setScrollbarsResizable(true);
    slaveViewport.setVerticalScrollbarResizable(false);
    addAndMakeVisible(slaveViewport);
    // Wired up only after the viewed components are set, so placing them does not yet run the
    // callbacks.
    connectViewports();

    playhead.onDrag = [this](float x)
    {
        if (contentWidth <= 0)
            return;

        // Turns an x of this component into one of the scrolled content. With the ruler at 200 and
        // scrolled by 1000, an x of 500 becomes 1300. The clamp keeps a drag beyond either end
        // within the content.
        const auto t = juce::jlimit(0.0f, static_cast<float>(contentWidth),
                                    x - static_cast<float>(rulerViewport.getX())
                                        + static_cast<float>(rulerViewport.getViewPositionX()));
        processor.getTransport().setTransportPosition(pixelsToSnappedTicks(t) / ticksPerQuarterNote);
    };
    addChildComponent(playhead);
    addChildComponent(lasso);

    timerWhileShowing.emplace(static_cast<juce::Component&>(*this), static_cast<juce::Timer&>(*this), 1000 / timerHz);

    // The scene and ruler viewports were given this listener above. The destructor removes it from
    // all six, so a pane added here belongs in that list too.
    for (auto* pane : std::initializer_list<juce::Component*> { masterHeader.get(), &masterViewport,
                                                                &slaveHeaderViewport, &slaveViewport })
        pane->addMouseListener(this, true);

    lassoSelection.addChangeListener(this);

    rulerViewport.setName("Timeline Component Viewport");
    masterViewport.setName("Master Track Content Viewport");
    slaveHeaderViewport.setName("Slave Track Header Viewport");
    slaveViewport.setName("Slave Track Content Viewport");

    addIcon = juce::ImageCache::getFromMemory(Resources::Artwork::plus_icon_png, Resources::Artwork::plus_icon_pngSize);
    updateNewSceneHint();

    auto& parameters = processor.getParameterManager();
    parameters.addListener(ParameterIds::arrangeMainZoom, this);
    parameters.addListener(ParameterIds::arrangeMainScrollX, this);
    // Zoom is restored before scroll, because the stored scroll is a pixel offset and only means
    // the same place at the zoom it was stored with.
    setZoom(atLeastAPixelABar(parameters.getValue(ParameterIds::arrangeMainZoom)));
    timelineChanged(false);
    slaveViewport.setViewPosition(juce::roundToInt(parameters.getValue(ParameterIds::arrangeMainScrollX)), 0);
}

ArrangerTrackViewComponent::~ArrangerTrackViewComponent()
{
    // Deleted mid-lasso, as the editor's unload before a restore does: the lasso's gesture ends with it.
    endLasso();

    // The parameter manager is reached through the processor, not owned here, so a listener left
    // in it could be called after this component is gone.
    auto& parameters = processor.getParameterManager();
    parameters.removeListener(ParameterIds::arrangeMainZoom, this);
    parameters.removeListener(ParameterIds::arrangeMainScrollX, this);
    lassoSelection.removeChangeListener(this);

    for (auto* pane : std::initializer_list<juce::Component*> { &sceneViewport, &rulerViewport, masterHeader.get(),
                                                                &masterViewport, &slaveHeaderViewport, &slaveViewport })
        pane->removeMouseListener(this);
}

// Holds one track or none, so that the master row can use the same list type as the slave lanes.
std::list<ArrangerTrackViewComponent::TrackPtr> ArrangerTrackViewComponent::masterTrackList() const
{
    const auto* main = processor.getMainArrangement();
    const auto master = main != nullptr ? main->getMasterTrack() : nullptr;
    return master != nullptr ? std::list<TrackPtr> { master } : std::list<TrackPtr> {};
}

std::list<ArrangerTrackViewComponent::TrackPtr> ArrangerTrackViewComponent::slaveTrackList() const
{
    const auto* main = processor.getMainArrangement();

    if (main == nullptr)
        return {};

    const auto tracks = main->getNonMasterTracks();
    return { tracks.begin(), tracks.end() };
}

// Can be run again on existing headers: it adds or updates one for each scene that is not null,
// then drops those whose scene has left the arrangement.
void ArrangerTrackViewComponent::buildScenes()
{
    if (const auto* main = processor.getMainArrangement())
    {
        for (const auto& [uid, scene] : main->getScenes())
            if (scene != nullptr)
                sceneHeaders.addOrUpdateSceneHeader(uid, main->getScenes(), false);

        sceneHeaders.removeHeadersNotIn(main->getScenes());
    }

    sceneHeaders.resized();
}

// The callbacks set each other's viewports, but each passes on the very position it received, so
// they settle on one x and one y. A scroll of the master row to x moves the slave lanes to x at
// their old y, and the lanes' callback brings the ruler along.
void ArrangerTrackViewComponent::connectViewports()
{
    slaveViewport.onVisibleAreaChanged = [this](int x, int y)
    {
        rulerViewport.setViewPosition(x, 0);
        masterViewport.setViewPosition(x, 0);
        sceneViewport.setViewPosition(x, 0);
        slaveHeaderViewport.setViewPosition(0, y);
        storeScrollX(x);
    };

    rulerViewport.onVisibleAreaChanged = [this](int x, int)
    {
        slaveViewport.setViewPosition(x, slaveViewport.getViewPositionY());
        sceneViewport.setViewPosition(x, 0);
        // The playhead's place on screen depends on the ruler's scroll. An impossible last
        // position makes the next tick place it anew even when the transport stands still.
        lastPlayheadPosition = -1.0;
        storeScrollX(x);
    };

    masterViewport.onVisibleAreaChanged = [this](int x, int)
    {
        slaveViewport.setViewPosition(x, slaveViewport.getViewPositionY());
        sceneViewport.setViewPosition(x, 0);
        storeScrollX(x);
    };

    slaveHeaderViewport.onVisibleAreaChanged = [this](int, int y)
    { slaveViewport.setViewPosition(slaveViewport.getViewPositionX(), y); };

    // Shift and the wheel scroll the scene row as its own pane: the lanes, and the rest with them, follow it as they
    // follow the ruler, so that no scene stands over another scene's bars.
    sceneViewport.onVisibleAreaChanged = [this](int x, int)
    { slaveViewport.setViewPosition(x, slaveViewport.getViewPositionY()); };

    // While the thumb's edge is dragged only the view changes; the zoom parameter is written when
    // the drag ends.
    slaveViewport.onScrollbarResize = [this](float share, bool fromStart, bool isHorizontal)
    { zoomToShare(share, fromStart, isHorizontal); };
    slaveViewport.onScrollbarResizeEnded = [this] { endThumbZoom(); };
    slaveViewport.onScrollbarDoubleClick = [this](bool isVertical) { scrollbarDoubleClicked(isVertical); };
}

void ArrangerTrackViewComponent::storeScrollX(int x)
{
    auto& parameters = processor.getParameterManager();

    // Skips a write that would change nothing. After a real one, the notification that returns
    // finds the lanes already at x and goes no further.
    if (!juce::approximatelyEqual(parameters.getValue(ParameterIds::arrangeMainScrollX), static_cast<float>(x)))
        parameters.setValue(ParameterIds::arrangeMainScrollX, static_cast<float>(x));
}

//======================================================================================================================
void ArrangerTrackViewComponent::rebuildTracks()
{
    // The lane a lasso began on may go, and with it the release that would end the lasso.
    endLasso();
    masterLanes.setTracks(masterTrackList());
    // One list feeds both headers and lanes, so that row n of one belongs to row n of the other.
    const auto slaves = slaveTrackList();
    slaveHeaders.setTracks(slaves);
    slaveLanes.setTracks(slaves);
    // Lanes created just now have not been told the mode, so the current one is sent out again.
    setEditMode(editMode);
    resized();
}

// Mode 1 shows the scissors, mode 2 the mute cursor, and any other value the normal one. The mode
// is kept so that rebuildTracks can apply it again.
void ArrangerTrackViewComponent::setEditMode(int mode)
{
    editMode = mode;

    if (mode == 1)
        setMouseCursor(Style::getScissorsCursor());
    else if (mode == 2)
        setMouseCursor(Style::getMuteCursor());
    else
        setMouseCursor(juce::MouseCursor::NormalCursor);

    masterLanes.setEditMode(mode);
    slaveLanes.setEditMode(mode);
    sceneHeaders.setEditMode(mode);
}

// True counts a press on a lane's children, such as one on a clip, as a press on the lane.
bool ArrangerTrackViewComponent::isMouseDownOnAnyLane() const
{
    for (const auto* list : { &masterLanes, &slaveLanes })
        for (int index = 0; index < list->getNumLanes(); ++index)
            if (list->getLane(index)->isMouseButtonDown(true))
                return true;

    return false;
}

// Cuts rows off the top in order: ruler, scenes, master, with the lanes taking what is left. The
// header column stays in place at the left, while the panes to its right share contentWidth, so
// one scroll offset fits them all.
void ArrangerTrackViewComponent::resized()
{
    const auto bounds = getLocalBounds();
    // Never wider than the component, so w - c below cannot go negative in a narrow window.
    const auto c = std::min(bounds.getWidth(), headerWidth);
    const auto w = bounds.getWidth();
    // Read before the panes change size, since resizing the content can move a viewport. The end
    // of this method puts them back.
    const auto rulerX = rulerViewport.getViewPositionX();
    const auto slaveX = slaveViewport.getViewPositionX();

    auto width = juce::roundToInt(getTotalWidth(static_cast<float>(w - headerWidth)));

    // While a lane is pressed the content may grow but not shrink: at 2000 wide, a computed 1500
    // stays 2000. Otherwise the lanes could move under a clip being dragged.
    if (isMouseDownOnAnyLane())
        width = std::max(width, contentWidth);

    contentWidth = width;

    auto area = bounds;
    // Takes no more than is left, so in a low window the later rows end up with no height rather
    // than a negative one.
    const auto take = [&area](int height) { return area.removeFromTop(std::min(height, area.getHeight())); };

    const auto rulerRow = take(rulerHeight);
    rulerViewport.setBounds(rulerRow.getX() + c, rulerRow.getY(), w - c, rulerRow.getHeight());
    ruler.setSize(contentWidth, rulerHeight);
    take(rowGap);

    const auto sceneRow = take(sceneRowHeight);
    sceneViewport.setBounds(sceneRow.getX() + c, sceneRow.getY(), w - c, sceneRow.getHeight());
    sceneHeaders.setSize(contentWidth, sceneRowHeight);
    take(rowGap);

    masterRowArea = take(masterRowHeight);
    headerStrip.setBounds(0, masterRowArea.getY(), w, masterStripHeight);
    masterHeader->setBounds(masterRowArea.getX(), masterRowArea.getY(), c, masterRowArea.getHeight());
    masterViewport.setBounds(masterRowArea.getX() + c, masterRowArea.getY() + masterLaneInset, w - c,
                             std::max(masterRowArea.getHeight() - 2 * masterLaneInset, 0));
    masterLanes.setSize(contentWidth, TrackContent::laneHeight);

    const auto lanesHeight = TrackContent::laneHeight * slaveLanes.getNumLanes() + emptySpaceBelowLanes;
    slaveViewport.setBounds(area.getX() + c, area.getY(), w - c, area.getHeight());
    slaveLanes.setSize(contentWidth, lanesHeight);

    // As high as the lanes' view, which leaves the horizontal bar its own edge: the headers then scroll as far as
    // their lanes.
    slaveHeaderViewport.setBounds(area.getX(), area.getY(), c,
                                  std::min(area.getHeight(), slaveViewport.getViewHeight()));
    // The same height as the lanes, so that a y offset means the same row in both viewports.
    slaveHeaders.setSize(headerWidth, lanesHeight);

    lasso.setBounds(lasso.getBounds());
    lastPlayheadPosition = -1.0;

    // When ownChange is set, the zoom that caused this layout sets the scroll itself, and
    // restoring the old one would fight it.
    if (!ownChange)
    {
        rulerViewport.setViewPosition(rulerX, 0);
        slaveViewport.setViewPosition(slaveX, 0);
        sceneViewport.setViewPosition(slaveX, 0);
    }
}

//======================================================================================================================
double ArrangerTrackViewComponent::getContentLengthTicks() const
{
    const auto loopEnd = processor.getTransport().getLoopPointsInQuarterNotes().end * ticksPerQuarterNote;
    // The longest of four lengths wins. With no loop and no clips, blockBars bars still remain, so
    // an empty song has a timeline to work on.
    return std::max({ static_cast<double>(loopEnd), TrackContentList::blockBars * getTicksPerBar(),
                      masterLanes.getTimeRange(), slaveLanes.getTimeRange() });
}

void ArrangerTrackViewComponent::timelineChanged(bool relayout)
{
    masterLanes.updateTimelinePosition(relayout);
    slaveLanes.updateTimelinePosition(relayout);
}

void ArrangerTrackViewComponent::timelineLayoutChanged()
{
    // Layout may move the view, so the position is kept across it, unless a zoom of this component
    // is under way and sets its own.
    const auto position = slaveViewport.getViewPosition();
    resized();
    sceneHeaders.resized();

    if (!ownChange)
        slaveViewport.setViewPosition(position);

    updateNewSceneHint();
    repaint();
}

//======================================================================================================================
void ArrangerTrackViewComponent::parameterChanged(const juce::String& id, float value)
{
    // ownChange marks changes that began here; the view already shows them, or is about to.
    if ((id != ParameterIds::arrangeMainZoom && id != ParameterIds::arrangeMainScrollX) || ownChange)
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

void ArrangerTrackViewComponent::handleAsyncUpdate()
{
    auto& parameters = processor.getParameterManager();

    // Zoom goes first, as the scroll value counts pixels at that zoom.
    for (const auto* id : { ParameterIds::arrangeMainZoom, ParameterIds::arrangeMainScrollX })
        applyParameter(id, parameters.getValue(id));
}

void ArrangerTrackViewComponent::applyParameter(const juce::String& id, float value)
{
    // Scrolling below writes the scroll parameter through the viewports' callbacks, which can lead
    // back here. The flag ends that round after one pass.
    if (applyingParameter || ownChange)
        return;

    const juce::ScopedValueSetter guard(applyingParameter, true);

    if (id == ParameterIds::arrangeMainZoom)
    {
        // Compared after the lower limit is applied, so a stored value below the limit does not
        // set the same zoom again each time.
        if (const auto zoom = atLeastAPixelABar(value); !juce::approximatelyEqual(zoom, getZoom()))
            setZoom(zoom);
    }
    else if (id == ParameterIds::arrangeMainScrollX)
    {
        const auto x = std::max(juce::roundToInt(value), 0);

        if (x != slaveViewport.getViewPositionX())
            slaveViewport.setViewPosition(x, slaveViewport.getViewPositionY());
    }
}

void ArrangerTrackViewComponent::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // The panes' own wheel events arrive here twice: as a listener's, and once more when the pane passes them on.
    if (event.eventComponent != this)
        return;

    // A plain wheel turn is left to the panes' own scrolling.
    if (!event.mods.isCtrlDown() && !event.mods.isAltDown())
        return;

    // The accumulator is fed with Alt held too, although only Ctrl without Alt goes on to zoom.
    const auto step = Utility::takeWheelZoomStep(wheelAccumulator, wheel.deltaY);

    if (event.mods.isAltDown())
        return;

    zoomBy(step, event);
}

void ArrangerTrackViewComponent::mouseMagnify(const juce::MouseEvent& event, float scale)
{
    if (event.eventComponent != this || scale == 1.0f)
        return;

    pinchAccumulator += (scale - 1.0f) * pinchScale;

    if (std::abs(pinchAccumulator) < pinchThreshold)
        return;

    // Takes the whole sum and starts again from zero, so no part of a pinch counts twice.
    const auto step = std::exchange(pinchAccumulator, 0.0f);
    zoomBy(step, event);
}

void ArrangerTrackViewComponent::zoomBy(float step, const juce::MouseEvent& event)
{
    // The thumb's handles zoom further out than the wheel does: there a turn of the wheel zooms in by its step, and
    // one out does nothing, where the limit would have made it jump to the wheel's nearest zoom.
    const auto zoom = getZoom();
    // The limits stretch to include the current zoom. If the minimum were 0.5 and the zoom 0.2, a
    // step of -0.1 would stay at 0.2 and one of +0.1 would give 0.3.
    const auto newZoom = juce::jlimit(std::min(minimumZoom, zoom), std::max(maximumZoom, zoom), zoom + step);
    // The same pointer is measured twice: in the lanes to find the time beneath it, and in the
    // viewport to know where that time has to stay.
    const auto inLanes = event.getEventRelativeTo(&slaveLanes).position.x;
    const auto inViewport = event.getEventRelativeTo(&slaveViewport).position.x;
    // As long as the gesture continues, the time found at its start is used again. Reading it anew
    // each step would let the rounding to whole pixels add up to a drift.
    const auto sameGesture =
        zoomAnchor.has_value()
        && zoomAnchor->continues(inViewport, slaveViewport.getViewPositionX(), zoom, getTicksPerBar());

    // The time under the pointer, not its share of the lanes' width: a short song, or one zoomed out far, has lanes as
    // wide as the view, wider than its bars, and the share would land on another bar once the bars fill the lanes.
    const auto ticks = sameGesture ? zoomAnchor->ticks : pixelsToTicks(inLanes);

    {
        const juce::ScopedValueSetter guard(ownChange, true);
        setZoom(newZoom);
        // If the anchored time now lies at pixel 3000 and the pointer is 400 into the view, the
        // view starts at 2600.
        slaveViewport.setViewPosition(static_cast<int>(ticksToPixels(ticks) - inViewport),
                                      slaveViewport.getViewPositionY());
    }

    // Stores the position the viewport really took, which can differ from the one requested near
    // the ends.
    zoomAnchor = Utility::ZoomAnchor { ticks, inViewport, slaveViewport.getViewPositionX(), newZoom, getTicksPerBar() };

    // Written after the guard has ended. The notification finds the zoom already in place, so it
    // does not set it again.
    processor.getParameterManager().setValue(ParameterIds::arrangeMainZoom, newZoom);
    repaint();
}

// share is the part of the whole length that the view is to show, as the thumb's size expresses
// it. Only the horizontal thumb zooms.
void ArrangerTrackViewComponent::zoomToShare(float share, bool fromStart, bool isHorizontal)
{
    if (!isHorizontal)
        return;

    const auto total = getTotalLengthTicks();
    // At closest the view shows one bar: 1/64 of a song of 64 bars. With no length at all the
    // share is fixed at 1.
    const auto smallest = total > 0.0 ? static_cast<float>(getTicksPerBar() / total) : 1.0f;
    const auto viewWidth = static_cast<float>(slaveViewport.getWidth());

    // Bars are whole pixels wide: the view shows no more bars than it has pixels, where a bar would be none wide.
    const auto bars = getTicksPerBar() > 0.0 ? static_cast<float>(total / getTicksPerBar()) : 0.0f;
    // For a view 800 pixels wide, 3200 bars limit the share to 0.25. With 100 bars the result is
    // 8, which the clamp below cuts to 1.
    const auto largest = bars > 0.0f ? std::max(viewWidth / bars, smallest) : 1.0f;
    share = juce::jlimit(std::min(smallest, 1.0f), std::min(largest, 1.0f), share);

    const juce::ScopedValueSetter guard(ownChange, true);
    // Sizes and position are read before the zoom changes them. The lower limit of 1 keeps the
    // divisions below from dividing by zero.
    const auto lanesWidth = static_cast<float>(std::max(slaveLanes.getWidth(), 1));
    const auto lanesHeight = static_cast<float>(std::max(slaveLanes.getHeight(), 1));
    const auto position = slaveViewport.getViewPosition().toFloat();
    const auto visible = static_cast<float>(slaveViewport.getViewWidth());

    // A share of 0.25 in a view of 800 asks for 3200 pixels of content.
    zoomToFit(viewWidth / share);
    timelineChanged(false);

    const auto newWidth = static_cast<float>(slaveLanes.getWidth());
    const auto newHeight = static_cast<float>(slaveLanes.getHeight());
    // Dragging the thumb's start keeps the right edge of the view in place, and dragging its end
    // keeps the left. With lanes growing from 2000 to 4000, an x of 500 and a view of 800, the
    // right edge moves from 1300 to 2600 and x becomes 1800; in the other case x becomes 1000.
    const auto x = fromStart ? juce::roundToInt(newWidth * (position.x + visible) / lanesWidth - viewWidth)
                             : juce::roundToInt(newWidth * position.x / lanesWidth);
    slaveViewport.setViewPosition(x, static_cast<int>(newHeight * position.y / lanesHeight));
}

// Applied to zooms read from the parameter, which may hold less than this view can draw.
float ArrangerTrackViewComponent::atLeastAPixelABar(float zoom)
{
    return std::max(zoom, smallestZoom);
}

// Writes the outcome of a thumb drag to the parameters, as zoomToShare itself writes none. Values
// that already match are not written again.
void ArrangerTrackViewComponent::endThumbZoom()
{
    const juce::ScopedValueSetter guard(ownChange, true);
    auto& parameters = processor.getParameterManager();

    if (!juce::approximatelyEqual(parameters.getValue(ParameterIds::arrangeMainZoom), getZoom()))
        parameters.setValue(ParameterIds::arrangeMainZoom, getZoom());

    const auto x = static_cast<float>(slaveViewport.getViewPositionX());

    if (!juce::approximatelyEqual(parameters.getValue(ParameterIds::arrangeMainScrollX), x))
        parameters.setValue(ParameterIds::arrangeMainScrollX, x);
}

// On the horizontal bar this resets the zoom to 1. On the vertical one there is no zoom to reset,
// and only the lanes are brought up to date.
void ArrangerTrackViewComponent::scrollbarDoubleClicked(bool isVertical)
{
    if (!isVertical)
    {
        setZoom(1.0f);
        processor.getParameterManager().setValue(ParameterIds::arrangeMainZoom, 1.0f);
    }

    timelineChanged(false);
}

//======================================================================================================================
juce::Rectangle<int> ArrangerTrackViewComponent::getPlayheadBounds(double quarterNotes) const
{
    const auto signature = processor.getTransport().getTimeSignature();
    const auto contentLength = getContentLengthTicks();
    const auto ticksPerBar = getTicksPerBar();
    const auto bars = ticksPerBar > 0.0 ? contentLength / ticksPerBar : 0.0;

    // Covers the divisors used below. Callers take the empty rectangle to mean that no playhead
    // can be shown.
    if (contentWidth == 0 || getHeight() == 0 || bars <= 0.0 || signature.numerator == 0)
        return {};

    const auto beatWidth = ticksToPixels(contentLength) / bars / signature.numerator;
    // Beats to a quarter note: 2 in 6/8, 1 in 4/4. With a 6/8 bar of 120 pixels a beat is 20, so 3
    // quarter notes make 6 beats, or 120 pixels, one full bar.
    const auto perQuarter = signature.denominator != 0 ? signature.denominator / 4.0 : 1.0;
    const auto x = juce::roundToInt(beatWidth * quarterNotes * perQuarter - 0.5 - rulerViewport.getViewPositionX()
                                    + rulerViewport.getX());
    return { x - playheadHalfWidth, 0, playheadWidth, getHeight() };
}

void ArrangerTrackViewComponent::timerCallback()
{
    updatePlayhead();
}

// Runs on each timer tick. It first lets the content grow to a new loop end, then moves the
// playhead if its position changed, and scrolls to it when playback has carried it out of view.
void ArrangerTrackViewComponent::updatePlayhead()
{
    const auto& transport = processor.getTransport();
    const auto position = transport.getPositionInQuarterNotes();
    const auto playing = transport.isPlaying();
    const auto loopEnd = static_cast<double>(transport.getLoopPointsInQuarterNotes().end);

    // Lays out once for each new loop end beyond the lanes. With a mouse button down nothing is
    // recorded, so a later tick catches up after the release.
    if (loopEnd * ticksPerQuarterNote > slaveLanes.getTimeRange() && loopEnd != loopEndSeen
        && !juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
    {
        loopEndSeen = loopEnd;
        resized();
    }

    if (juce::approximatelyEqual(position, lastPlayheadPosition))
    {
        // Recorded even when the position stands still, as the next tick needs it to recognise the
        // start of playback.
        wasPlaying = playing;
        return;
    }

    const auto anchorOf = [](juce::Rectangle<int> r) { return juce::Point { r.getX() + r.getWidth() / 2, r.getY() }; };
    const auto rulerBounds = rulerViewport.getBounds();
    // Worked out before the last position is overwritten. After a scroll of the ruler that
    // position is -1, which lies left of the ruler and counts as out of sight, so a user who
    // scrolls away during playback is not pulled back.
    const auto oldVisible = rulerBounds.contains(anchorOf(getPlayheadBounds(lastPlayheadPosition)));
    lastPlayheadPosition = position;
    auto next = getPlayheadBounds(position);
    const auto newVisible = rulerBounds.contains(anchorOf(next));

    // Two cases turn the page: the playhead has just run out of sight, with the mouse off the
    // horizontal scrollbar, or playback has just started with the playhead out of sight.
    const auto follow = playing
                        && ((!newVisible && !slaveViewport.isMouseOverHorizontalScrollbar() && oldVisible)
                            || (!wasPlaying && !oldVisible));

    if (follow)
    {
        timelineChanged(true);
        // Puts the playhead at the left edge of the view, leaving the full width ahead of it.
        rulerViewport.setViewPosition(juce::roundToInt(ticksToPixels(position * ticksPerQuarterNote)),
                                      rulerViewport.getViewPositionY());
        // The scroll has moved the ruler, so bounds worked out before it no longer hold.
        next = getPlayheadBounds(position);
    }

    // Moving the playhead repaints what it leaves and where it goes; a page turn has repainted everything.
    playhead.setBounds(next);
    playhead.setVisible(rulerBounds.contains(anchorOf(next)) && !next.isEmpty());
    wasPlaying = playing;
}

//======================================================================================================================
void ArrangerTrackViewComponent::hoveredItemChanged(const TrackPtr&)
{
    // The master row's hover tint is painted by this component, not by the header, so it needs its
    // own repaint.
    repaint();
}

void ArrangerTrackViewComponent::onSelectedItemsChanged(const ClipPtr& clip, bool selected)
{
    // During a lasso the hint follows each clip that joins or leaves, and each step works it out from them.
    if (lassoChordSpans.has_value())
    {
        followInLassoChordSpans(clip, selected);
        return;
    }

    // The hint spans the selected chords of the main track, which it walks: a selection of thousands announces each of
    // them, and the hint follows at the end of the gesture. A clip of another arrangement, as a Browse row selects,
    // leaves it as it is.
    if (clip != nullptr && &clip->getArrangement() != processor.getMainArrangement())
        return;

    // With more than one clip selected, the work waits for selectionGestureFinished.
    if (selectedClips == nullptr || selectedClips->size() <= 1)
        updateNewSceneHint();
}

void ArrangerTrackViewComponent::selectionGestureFinished()
{
    updateNewSceneHint();
}

void ArrangerTrackViewComponent::onSceneAdded(Core::Sequencer::Arrangement& arrangement, Uid sceneUid)
{
    // The header is brought up to date before the hint and the repaint, here and in the two
    // handlers below.
    sceneHeaders.addOrUpdateSceneHeader(sceneUid, arrangement.getScenes(), true);
    updateNewSceneHint();
    repaint();
}

void ArrangerTrackViewComponent::onSceneRemoved(Core::Sequencer::Arrangement&, Uid sceneUid)
{
    sceneHeaders.removeSceneHeader(sceneUid);
    updateNewSceneHint();
    repaint();
}

void ArrangerTrackViewComponent::onSceneChanged(Core::Sequencer::Arrangement& arrangement, Uid sceneUid)
{
    sceneHeaders.updateSceneHeader(sceneUid, arrangement.getScenes());
    updateNewSceneHint();
    repaint();
}

//======================================================================================================================
int ArrangerTrackViewComponent::tickToX(double ticks) const
{
    // The inverse of the playhead's drag conversion: content pixel 1000, scrolled by 300, with the
    // ruler at 200, lands on 900.
    return juce::roundToInt(ticksToPixels(ticks)) - rulerViewport.getViewPositionX() + rulerViewport.getX();
}

void ArrangerTrackViewComponent::paint(juce::Graphics& g)
{
    g.fillAll(Palette::grey1F);
}

void ArrangerTrackViewComponent::paintOverChildren(juce::Graphics& g)
{
    // Painted over the panes because the highlights and outlines run across several of them. The
    // hint comes last and so lies on top.
    paintMasterRow(g);
    paintScenes(g);
    paintNewSceneHint(g);
}

void ArrangerTrackViewComponent::paintMasterRow(juce::Graphics& g)
{
    const auto area = masterRowArea.toFloat();
    const auto master = masterHeader->getTrack();

    if (area.isEmpty() || master == nullptr)
        return;

    // A rounded rectangle takes one corner size, so two are used: one rounds the top corners by
    // 12, the other the bottom corners by 2. Clipping to both leaves the shape with both kinds.
    juce::Path top;
    top.addRoundedRectangle(area.getX(), area.getY(), area.getWidth(), area.getHeight(), masterTopCorner,
                            masterTopCorner, true, true, false, false);
    juce::Path bottom;
    bottom.addRoundedRectangle(area.getX(), area.getY(), area.getWidth(), area.getHeight(), masterBottomCorner,
                               masterBottomCorner, false, false, true, true);

    // Restores the clip on leaving, so the scenes painted next are not confined to the master row.
    const juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(top);
    g.reduceClipRegion(bottom);

    if (hoveredTrack.getHoverItem() == master)
    {
        g.setColour(Palette::whiteAt5);
        g.fillRect(area.withTrimmedTop(1.0f));
    }

    if (selectedTrack != nullptr && selectedTrack->getSelectedItem() == master)
    {
        g.setColour(Palette::teal396B6E);
        // Each path has two square corners, which the clip cuts away; together the strokes follow
        // the combined shape.
        g.strokePath(top, juce::PathStrokeType(1.0f));
        g.strokePath(bottom, juce::PathStrokeType(1.0f));
        g.setColour(Palette::teal5EADB2);
        g.fillRect(area.withWidth(static_cast<float>(selectionBarWidth)));
    }
}

void ArrangerTrackViewComponent::paintScenes(juce::Graphics& g)
{
    const auto* main = processor.getMainArrangement();

    if (main == nullptr || main->getScenes().empty())
        return;

    const auto bounds = getLocalBounds();
    const juce::Graphics::ScopedSaveState state(g);
    // Leaves out the header column, so that a scene scrolled to the left does not paint over the
    // track headers.
    g.reduceClipRegion(bounds.getX() + headerWidth, bounds.getY() + sceneClipTop,
                       std::max(bounds.getWidth() - headerWidth, 0),
                       std::max(bounds.getHeight() - sceneClipBottomTrim, 0));

    const auto lanes = TrackContent::laneHeight * slaveLanes.getNumLanes();

    if (selectedScenes != nullptr)
    {
        g.setColour(Palette::teal5EADB2);

        for (const auto& [uid, scene] : main->getScenes())
        {
            const auto x1 = tickToX(scene->getStart());
            const auto x2 = tickToX(scene->getEnd());

            // Scenes wholly to one side of the component are skipped before the selection is
            // searched.
            if (x2 >= 0 && x1 <= getWidth() && selectedScenes->contains(scene))
                g.drawRect(x1, sceneOutlineTop, x2 - x1, lanes + sceneOutlineExtra, 1);
        }
    }

    for (int index = 0; index < sceneHeaders.getNumHeaders(); ++index)
    {
        const auto* header = sceneHeaders.getHeader(index);

        // Shows a preview only once a drag has really changed the range; a press that has moved
        // nothing, or a return to the start, paints none.
        if (!(header->isMoving() || header->isResizing())
            || (header->getStart() == header->getDragStartStart() && header->getEnd() == header->getDragStartEnd()))
            continue;

        // Taken from the header, whose range follows the drag, while the outlines above use the
        // scene's own range.
        const auto x1 = tickToX(header->getStart());
        const auto x2 = tickToX(header->getEnd());
        g.setColour(Palette::whiteAt40);
        g.fillRect(x1, sceneFillTop, x2 - x1, lanes + sceneFillExtra);
        g.setColour(Palette::white);
        g.drawRect(x1, sceneOutlineTop, x2 - x1, lanes + sceneOutlineExtra, 1);
    }
}
} // namespace Orvanta::UI::Layout
