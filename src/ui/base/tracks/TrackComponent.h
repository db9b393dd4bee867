#pragma once

#include "core/sequencer/base/WhenEditEnds.h"
#include "state/browse/Browse.h"
#include "state/create/CreateArrangementManager.h"
#include "ui/components/cells/ChordComponent.h"
#include "ui/utility/WhenSettled.h"
#include "ui/utility/timeline/ClipDropTarget.h"

#include <map>
#include <tuple>
#include <unordered_map>

namespace Orvanta::UI::Base
{
/** The lane of one track: a cell for each clip on it, placed by the timeline. It keeps the cells in step with the
    document and carries the lane gestures: adding a clip in an empty slot, splitting, resizing cells by their edges
    while trimming their neighbours, and clearing the selection with a click on empty space. It is also where dragged
    clips are dropped (TrackComponentDrop.cpp). A lane of a long track makes the cells of the clips in view, and of a
    view's width on either side, and the others as they come into view. Holds only a weak handle to its track. Message
    thread only. */
class TrackComponent : public juce::SettableTooltipClient,
                       public Utility::ClipDropTarget,
                       public Core::Sequencer::Track::Observer,
                       public State::Browse::Listener,
                       public State::CreateArrangementManager::Observer,
                       public virtual juce::Component
{
public:
    using Track = Core::Sequencer::Track;
    using Clip = Core::Sequencer::Clip;
    using Uid = Core::Sequencer::Uid;
    using Selection = Utility::ClipSelection;
    using Hover = Utility::HoveredItem<ClipPtr>;
    using Cell = Components::ClipComponent;

    enum class ToolMode
    {
        normal = 0,
        split = 1,
        mute = 2
    };

    enum class DropMode
    {
        swap = 0,
        replace = 1,
        insert = 2,
        place = 3
    };

    /** Which clips have cells: all of them, or those in the view of the lane's viewport and near it. */
    enum class Cells
    {
        all,
        inView
    };

    static constexpr int laneHeight = 52;

    /** In a lane that makes cells for what is in view, a clip narrower than this many pixels gets no cell: the lane
        draws it, with its neighbours, as a band. */
    static constexpr float narrowestCell = 4.0f;

    /** A length-limited lane holds this many bars. */
    static constexpr int limitedBars = 8;

    TrackComponent(Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Track>& track,
                   Utility::ITimeline* timeline, Selection* selection, Hover* hover, Cells cells = Cells::all);
    ~TrackComponent() override;

    std::function<void(juce::Graphics&, juce::Rectangle<float>)> backgroundPainter;

    std::shared_ptr<Track> getTrack() const { return track.lock(); }
    int getNumClipComponents() const { return static_cast<int>(cells.size()); }
    Cell* getClipComponent(int index) const;
    bool isMasterTrack() const;
    bool isLengthLimited() const { return lengthLimited; }
    int getToolMode() const { return toolMode; }
    juce::Rectangle<float> getAddSlot() const { return addSlot; }

    void setAcceptsAnyArrangement(bool accepts) { acceptsAnyArrangement = accepts; }
    void setCellSizeMode(int mode) { cellSizeMode = mode; }
    void setLengthLimited(bool limited) { lengthLimited = limited; }
    void setIgnoreTrackNotifications(bool ignore) { ignoreTrackNotifications = ignore; }
    void setToolMode(int mode);

    /** Brings the cells in line with the track at once: one cell for each clip, in the order of their starts. The lane
        does this by itself at the end of each edit. */
    void updateClipComponents(bool relayout);

    /** How many times the cells were brought in line with the whole track, which walks all of its clips. */
    int getNumWholeUpdates() const { return numWholeUpdates; }

    Cell* findCellForClip(const ClipPtr& clip) const;
    Cell* cellAtPixel(float x) const;

    /** The cells of the clips that overlap an area of the lane, made for those wide enough for a cell that have none
        yet, as a lasso that reaches beyond the view needs them. */
    std::vector<Cell*> cellsInArea(juce::Rectangle<int> area);

    /** The clips too narrow for a cell that overlap an area of the lane where the band draws them, and that have no
        cell: a lasso over a whole long song meets them without a component each. */
    std::vector<ClipPtr> narrowClipsInArea(juce::Rectangle<int> area) const;

    /** Makes the cells of the clips that have come into view. Its viewport's moves and resizes call it; once the view
        has settled, the cells that it has left behind go, but for those that a gesture, the selection or the pointer
        holds. */
    void followView();

    /** Fits a new clip into a length-limited lane: one bar, within the first eight. False when it does not fit. */
    virtual bool fitNewClipLength(double start, double& length) const;

    double getTimeRange() const override;
    void updateTimelinePosition(bool relayout) override;

    // The drop side, in TrackComponentDrop.cpp.
    bool isInterestedInClip(const ClipPtr& clip) override;
    void clipDragMove(const ClipPtr& firstClip, const std::vector<ClipPtr>& clips, juce::Point<int> imagePosition,
                      juce::Point<float> snappedPosition) override;
    void clipDropped(const ClipPtr& firstClip, juce::Point<int> localPosition,
                     juce::Point<float> snappedPosition) override;
    void clipDragEnter(const ClipPtr& firstClip, juce::Point<int> localPosition,
                       juce::Point<float> snappedPosition) override;
    void clipDragExit(const ClipPtr& firstClip, juce::Point<int> localPosition,
                      juce::Point<float> snappedPosition) override;
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;

    bool isDragOver() const { return dragOver; }

    /** The last drop preview drawn: its tick, or none when nothing was drawn. */
    std::optional<double> getLastPreviewTick() const { return lastPreview; }

    void onClipAttached(Track&, Uid clipUid) override;
    void onClipDetached(Track&, Uid clipUid) override;
    void onClipMoved(Track&, Uid clipUid) override;
    void onClipResized(Track&, Uid clipUid) override;
    void onClipChanged(Track&, Uid clipUid) override;
    void onClipContentOffsetChanged(Track&, Uid clipUid) override;
    void selectedScaleChanged(const State::Browse::ScalePtr&) override;
    void onCreateTrackRebuilt(Uid arrangementUid) override;

    void mouseMove(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;

    /** A lane hears its cells' wheels and pinches as their listener, and passes on only its own: a cell's already
        went up to the view that scrolls or zooms, and a second time would come after that view has moved. */
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseMagnify(const juce::MouseEvent&, float scale) override;

    void paint(juce::Graphics&) override;
    void paintOverChildren(juce::Graphics&) override;
    void resized() override;
    void parentHierarchyChanged() override;

protected:
    Plugin::PluginAudioProcessor& processor;

private:
    struct DropPlan;
    /** How ticks become pixels: a bar's width, its ticks, and whether they convert at all. */
    using Mapping = std::tuple<float, double, float>;

    struct Placement
    {
        double start = 0.0;
        double length = 0.0;
        double contentOffset = 0.0;
    };

    bool isMainMasterTrack() const;
    juce::Range<int> pixelsInView() const;
    juce::Range<double> ticksToMake() const;
    bool wantsCellFor(const Track::PlacedClip& placed) const;
    bool isWideEnough(double lengthInTicks) const;
    void makeCellsIn(const Track& shown, juce::Range<double> ticks);
    void releaseCellsOutOfView();
    bool isHeld(const Cell& cell) const;
    void paintNarrowClips(juce::Graphics& g, const Track& shown) const;
    void watchViewport();
    Cell* cellUnderMouse(const juce::MouseEvent& event) const;
    std::unique_ptr<Cell> createClipComponent(const ClipPtr& clip);
    /** True when it made a cell. */
    bool addCellFor(const Track& shown, Uid uid);
    void removeCellFor(Uid uid);
    void positionCell(Cell& cell, const Track& shown) const;
    void styleCell(Cell& cell, int index) const;
    void updateCellClasses();
    void relayout();
    void scheduleSettle(bool reconcile);
    void settle();
    bool cellsStillMatchTrack() const;
    static double startOf(const Cell& cell, const Track& shown);

    void addClipInSlot();
    void splitClip(const ClipPtr& clip, float x);
    float mouseXOf(const juce::MouseEvent& event) const;
    void startEdgeDrag(const juce::MouseEvent& event, const juce::ResizableEdgeComponent& edge);
    void dragEdge(const juce::MouseEvent& event);
    void trimNeighbours(Track& shown, Uid draggedUid);
    /** The track of a clip of this lane's arrangement; null for a clip of another arrangement. */
    std::shared_ptr<Track> ownTrackOf(const Clip& clip) const;
    void restorePlacement(Track& shown, Uid uid, const Placement& recorded);

    // The drop side.
    /** What a drop plan takes from the dragged clips alone, found once for each set of them: the preview is drawn at
        every step of a drag, and a drag of a long song's chords carries thousands. The drop finds it anew. */
    struct DraggedFacts;
    std::shared_ptr<const DraggedFacts> findDraggedFacts(const std::vector<ClipPtr>& clips) const;

    DropPlan computeDropPlan(const ClipPtr& firstClip, float dropX, float snappedX,
                             const DraggedFacts* facts = nullptr) const;
    bool isDropValid(const DropPlan& plan) const;
    bool usesChordDurationPlacement(const DropPlan& plan) const;
    bool isStartOccupied(double tick) const;
    bool aimsAtCell(const Cell& cell, float dropX, float snappedX) const;
    void swapClips(const ClipPtr& a, const ClipPtr& b);
    void moveOrCopyClips(const DropPlan& plan, double tick);
    void drawDropPreview(juce::Graphics& g);
    void wakePollers();
    void importCapturedMidi();
    void copyTrackDragClips(const Utility::DraggedItemInfo& info, float dropX);

    /** Tells the lane that its viewport scrolled or changed its size. */
    struct ViewWatcher final : juce::ComponentListener
    {
        explicit ViewWatcher(TrackComponent& laneToTell) : lane(laneToTell) {}
        void componentMovedOrResized(juce::Component&, bool, bool) override { lane.followView(); }
        TrackComponent& lane;
    };

    std::weak_ptr<Track> track;
    const Cells cellsMade;

    /** The ticks that the cells of a lane of Cells::inView cover, besides cells made earlier. */
    juce::Range<double> madeTicks;
    ViewWatcher viewWatcher { *this };
    juce::Component::SafePointer<juce::Viewport> watchedViewport;
    juce::Component::SafePointer<juce::Component> watchedContent;
    bool hasBeenInViewport = false;
    std::vector<std::unique_ptr<Cell>> cells;
    std::unordered_map<Uid, Cell*> cellsByUid;
    bool dragOver = false;
    juce::Point<float> dropPoint;
    std::optional<double> lastPreview;
    juce::Point<float> snappedDropPoint;
    std::weak_ptr<Clip> draggedFirstClip;
    std::vector<std::weak_ptr<Clip>> draggedClips;
    mutable std::shared_ptr<const DraggedFacts> draggedFacts;
    bool edgeDragging = false;
    bool edgeIsLeft = false;
    float edgeDragStartX = 0.0f;
    std::unique_ptr<Core::Sequencer::UndoManager::ScopedTransaction> edgeTransaction;
    std::map<Uid, Placement> edgeDragPlacements;
    Selection* const selection;
    Hover* const hover;
    std::optional<Core::Sequencer::ScopedObserver<TrackComponent, Track>> trackRegistration;
    std::optional<Core::Sequencer::ScopedObserver<TrackComponent, State::CreateArrangementManager>> createRegistration;
    bool acceptsAnyArrangement = false;
    int cellSizeMode = 0;
    bool lengthLimited = false;
    bool ignoreTrackNotifications = false;
    juce::Rectangle<float> addSlot;
    int toolMode = 0;
    bool pressBeganOnCell = false;
    juce::Image addIcon;

    // A notification changes only the cells of its clip; the order, the classes and the layout of all of them follow
    // once, when the edit ends, and on the next message while it stays open, as a drag's does.
    bool settleReconciles = false;
    int numWholeUpdates = 0;

    /** The clips placed after all the others since the last settle that have cells, in the order they came. */
    std::vector<Uid> appendedCells;

    /** The track's count of placement changes when the cells last matched it, and the announced changes since. */
    std::uint64_t matchedPlacementChanges = 0;
    std::uint64_t announcedPlacementChanges = 0;
    void countAnnouncedPlacementChange() { ++announcedPlacementChanges; }
    void matchPlacementChanges();

    /** The mapping by which every cell was last placed, and the one by which the lane last chose the cells to make. */
    Mapping placedBy {};
    Mapping madeBy {};
    Core::Sequencer::WhenEditEnds settling { [this] { settle(); } };

    /** Lets go of the cells that the view has left, once it settles. */
    Utility::WhenSettled cellsReleased { [this] { releaseCellsOutOfView(); } };

    /** Asks for the cells to be let go again at the next mouse-up that JUCE passes to global listeners. It does so
        after the pressed component's own mouseUp, and skips the release when that component was deleted there or a
        modal window blocked the press: the watcher then waits for the next release anywhere. */
    struct ButtonWatcher final : juce::MouseListener
    {
        explicit ButtonWatcher(TrackComponent& laneToTell) : lane(laneToTell) {}
        ~ButtonWatcher() override { stopWatching(); }

        void waitForRelease()
        {
            if (!std::exchange(watching, true))
                juce::Desktop::getInstance().addGlobalMouseListener(this);
        }

        void mouseUp(const juce::MouseEvent&) override
        {
            stopWatching();
            lane.cellsReleased.ask();
        }

        void stopWatching()
        {
            if (std::exchange(watching, false))
                juce::Desktop::getInstance().removeGlobalMouseListener(this);
        }

        TrackComponent& lane;
        bool watching = false;
    };

    ButtonWatcher buttonWatcher { *this };

    Mapping currentMapping() const;

    JUCE_DECLARE_WEAK_REFERENCEABLE(TrackComponent)
};
} // namespace Orvanta::UI::Base
