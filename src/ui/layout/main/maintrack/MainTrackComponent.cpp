/*
 * Runs the strip that shows either the main track or one sketch row, as a parameter chooses. A
 * change of that parameter ends in sectionChanged, which closes any lasso on the old row, has the
 * content show the new one, and then points the link toggle, drag handle and play button at it.
 * Mouse events from the children arrive here as well and become a lasso, a paste menu, playback or
 * a cleared selection. The lasso fills its own set of cells, whose change messages lead to the
 * shared clip selection; clips it added are remembered so that a change of row can deselect them.
 */
#include "ui/layout/main/maintrack/MainTrackComponent.h"

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "playback/live/LivePlaybackEngine.h"
#include "plugin/PluginAudioProcessor.h"
#include "sync/SyncManager.h"
#include "ui/components/timeline/TrackViewTimeline.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"
#include "ui/utility/TooltipTexts.h"

#include <ArtworkResources.h>

#include <algorithm>
#include <utility>

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Components;

constexpr int headerStyle = 2;
constexpr float sectionPointHeight = 15.0f;
// The interval at which a held drag repeats. As each repeat can scroll by up to 10 pixels, the row
// moves at most about 300 pixels a second.
constexpr int autoRepeatMs = 33;
constexpr int autoScrollBorder = 20;
constexpr int autoScrollSpeed = 10;
/** The Live Sync label follows role changes made elsewhere on every this many display refreshes, plus one. */
constexpr int vblanksPerRepaint = 10;
const juce::Rectangle<int> syncLabelArea { 59, 38, 150, 22 };
constexpr float syncLabelPointHeight = 12.0f;

IconImages menuIcon()
{
    using namespace Resources::Artwork;
    return makeIconImages(30, 30, menu_on_icon_png, menu_on_icon_pngSize, menu_off_icon_png, menu_off_icon_pngSize);
}

IconImages suggestIcon()
{
    using namespace Resources::Artwork;
    return makeIconImages(44, 52, suggest_button_icon_png, suggest_button_icon_pngSize, suggest_button_icon_png,
                          suggest_button_icon_pngSize);
}

// Walks up from the component itself through its parents, so a click on a control within a chord's
// cell counts as a click on the cell. False for null.
bool isInsideCell(const juce::Component* component)
{
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<const ClipComponent*>(c) != nullptr)
            return true;

    return false;
}
} // namespace

// The selection may be null; the strip then observes none, and a click or lasso changes none.
MainTrackComponent::MainTrackComponent(Plugin::PluginAudioProcessor& processorToUse,
                                       const std::shared_ptr<Track>& mainTrack, Utility::ClipSelection* selectionToUse)
    : HeaderComponent(processorToUse, Bind::Zone::mainTrack),
      processor(processorToUse),
      transportRegistration(*this, processorToUse.getTransport()),
      content(processorToUse, mainTrack, selectionToUse),
      soundCombo(processorToUse),
      sectionSelector(processorToUse, processorToUse.getParameterManager(), ParameterIds::sectionCTrackSelection),
      createRegistration(*this, processorToUse.getCreate()),
      menuButton(menuIcon()),
      suggestButton(suggestIcon()),
      selection(selectionToUse),
      vblank(this, [this] { onVBlank(); })
{
    setHeaderStyle(headerStyle);
    setImage(juce::ImageCache::getFromMemory(Resources::Artwork::c_icon_png, Resources::Artwork::c_icon_pngSize));
    setTitle("Main Track");
    title.setVisible(false);
    caption.setVisible(false);

    sectionSelector.setStyle(PopUpComboBox::Style::pill);
    sectionSelector.font = Style::getMediumTypeface().withPointHeight(sectionPointHeight);
    sectionSelector.setTitle("Track selection");
    sectionSelector.setTooltip(Tooltips::MainTrack::sectionSelector);
    // Has to be set before updateText below, so that the first text shown already comes from
    // sectionText.
    sectionSelector.textForIndex = [this](int index) { return sectionText(index); };
    sectionSelector.updateText();
    addAndMakeVisible(sectionSelector);

    soundCombo.setTooltip(Tooltips::MainTrack::sound);
    addAndMakeVisible(soundCombo);
    addAndMakeVisible(content);

    menuButton.setTooltip(Tooltips::MainTrack::trackMenu);
    menuButton.onClick = [this]
    {
        if (getShownTrack() == nullptr)
            return;

        // Forgets the place of an earlier right-click: a menu opened from the button has no
        // position in the row, and getPastePosition then returns nothing.
        hasPastePosition = false;
        createPopUpMenu();
    };
    addAndMakeVisible(menuButton);

    suggestButton.setTooltip(Tooltips::MainTrack::suggest);
    suggestButton.onClick = [this]
    {
        auto& parameters = processor.getParameterManager();
        parameters.setValue(ParameterIds::suggestOpen,
                            parameters.getValue(ParameterIds::suggestOpen) > 0.5f ? 0.0f : 1.0f);
    };
    addAndMakeVisible(suggestButton);

    if (selection != nullptr)
        selectionRegistration.emplace(*this, *selection);

    auto* main = processor.getMainArrangement();

    // Without a main track the strip stays inert: no drag handle, no lasso and no parameter
    // listener. The listening flag remains false, which mouseDown and the destructor both check.
    if (main == nullptr || main->getMasterTrack() == nullptr)
        return;

    dragHandle.setTooltip(Tooltips::MainTrack::dragMidi);
    addAndMakeVisible(dragHandle);
    linkToggle.setTooltip(Tooltips::MainTrack::bind);
    addChildComponent(lasso);
    // Reaches only the children present now, so it must follow the last of the calls that add one.
    listenToChildren();
    lassoSelection.addChangeListener(this);
    processor.getParameterManager().addListener(ParameterIds::sectionCTrackSelection, this);
    listening = true;
    // Brings the content and the controls to the row that the parameter already holds, since no
    // change will announce it.
    sectionChanged();
}

MainTrackComponent::~MainTrackComponent()
{
    // Deleted mid-lasso, as the editor's unload before a restore does: the lasso's gesture ends with it.
    endLasso();

    if (listening)
    {
        processor.getParameterManager().removeListener(ParameterIds::sectionCTrackSelection, this);
        lassoSelection.removeChangeListener(this);

        for (auto* child : getChildren())
            child->removeMouseListener(this);
    }

    // Released only after endLasso, whose last step can still change the selection and is to be
    // heard here.
    selectionRegistration.reset();
}

void MainTrackComponent::listenToChildren()
{
    // Each child and everything inside it, but not the strip itself, which would hear its own events twice.
    for (auto* child : getChildren())
        child->addMouseListener(this, true);
}

std::shared_ptr<MainTrackComponent::Track> MainTrackComponent::getShownTrack()
{
    auto* lane = content.getShownLane();
    return lane != nullptr ? lane->getTrack() : nullptr;
}

std::optional<double> MainTrackComponent::getPastePosition() const
{
    return hasPastePosition ? std::optional<double>(pastePosition) : std::nullopt;
}

// Index 0 is the main track; sketch rows count from 1 while their labels count from 0, so row 3
// reads labels[2]. If that is empty, the parameter's own choice text is used, and "Sketch 3" if
// there is no such choice.
juce::String MainTrackComponent::sectionText(int index) const
{
    if (index == 0)
        return "Main Track";

    const auto& labels = processor.getCreate().getSketchLabels();

    if (index >= 1 && index <= labels.size() && labels[index - 1].isNotEmpty())
        return labels[index - 1];

    const auto& record = processor.getParameterManager().getParamData(ParameterIds::sectionCTrackSelection);
    return juce::isPositiveAndBelow(index, record.choices.size()) ? record.choices[index]
                                                                  : "Sketch " + juce::String(index);
}

//======================================================================================================================
void MainTrackComponent::resized()
{
    HeaderComponent::resized();
    const auto w = getWidth();
    const auto h = getHeight();

    sectionSelector.setBounds(54, (h - 32) / 2, 126, 32);
    soundCombo.setBounds(192, 22, 168, 34);
    playToggle.setBounds(364, 19, 38, 38);

    auto b = w;
    // Lays the buttons out from the right, where b is the edge still free. With a width of 1000
    // the menu begins at 959, the link toggle at 903, the drag handle at 850 and Suggest at 793.
    // In a strip too narrow for all, b stops at 0 and the leftmost buttons lose their width first.
    const auto take = [&b](int amount)
    {
        const auto taken = std::min(std::max(b, 0), amount);
        b -= taken;
        return taken;
    };

    take(11);
    const auto menuWidth = std::min(std::max(b, 0), 30);
    menuButton.setBounds(b - menuWidth, 23, menuWidth, 30);
    take(30);
    take(12);
    const auto bindWidth = std::min(std::max(b, 0), 44);
    linkToggle.setBounds(b - bindWidth, 16, bindWidth, 44);
    take(44);
    take(9);
    const auto dragWidth = std::min(std::max(b, 0), 44);
    dragHandle.setBounds(b - dragWidth, 16, dragWidth, 44);
    take(44);
    take(5);
    const auto suggestWidth = std::min(std::max(b, 0), 52);
    suggestButton.setBounds(b - suggestWidth, 16, suggestWidth, 44);

    // The row ends where the Suggest button begins: none of it lies under the button, where it would take no drop.
    constexpr int contentLeft = 406;
    content.setBounds(contentLeft, 0,
                      std::max(suggestButton.getX() + MainTrackContentComponent::sideInset - contentLeft, 0), 77);

    caption.setVisible(false);
}

void MainTrackComponent::visibilityChanged()
{
    // Back from the Arrange page, where chords added past the row's end may have let it reach the shared scroll.
    if (isVisible())
        content.showSharedScroll();
}

//======================================================================================================================
void MainTrackComponent::parameterChanged(const juce::String&, float)
{
    // On the message thread the row changes before this call returns, so code that follows already
    // sees the new one.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        sectionChanged();
        return;
    }

    // Perhaps the audio thread, which must not post a message of its own.
    triggerAsyncUpdate();
}

void MainTrackComponent::handleAsyncUpdate()
{
    sectionChanged();
}

// The order matters. The lasso takes its area and cells from the shown row, so it has to be
// settled before showTrack replaces that row. deselectWhatTheLassoLeft comes before endLasso
// because it needs to know whether a lasso is still active. The zone, lane and index are read only
// after showTrack, when they describe the new row.
void MainTrackComponent::sectionChanged()
{
    deselectWhatTheLassoLeft();
    endLasso();

    hasPastePosition = false;
    const auto index = juce::roundToInt(processor.getParameterManager().getValue(ParameterIds::sectionCTrackSelection));
    content.showTrack(index);

    linkToggle.setZone(content.getBindZone());
    linkToggle.setTooltip(content.getShownIndex() == 0 ? Tooltips::MainTrack::bind : Tooltips::MainTrack::bindRow);
    dragHandle.setLane(content.getShownLane());
    sectionSelector.updateText();
    updatePlayToggle();
    repaint();
}

void MainTrackComponent::updatePlayToggle()
{
    auto& transport = processor.getTransport();

    // Reads the button's old state, so it must run before the state is set below. A button that is
    // on while the transport stands still belongs to a sketch row's own playing, and the live
    // engine is told to reschedule.
    if (playToggle.getToggleState() && !transport.isPlaying())
        processor.getLivePlaybackEngine().requestReschedule(true);

    if (content.getShownIndex() != 0)
    {
        const auto sketch = processor.getSectionCArrangement();
        const auto master = sketch != nullptr ? sketch->getMasterTrack() : nullptr;
        playToggle.setTrack(sketch != nullptr ? sketch->getUid() : 0, master != nullptr ? master->getUid() : 0);
        // On a sketch row a click switches the button itself; on the main track mouseUp starts or
        // stops the transport and the button only mirrors it.
        playToggle.setClickingTogglesState(true);
        playToggle.setTooltip(Tooltips::MainTrack::playSketchRow);
        playToggle.setToggleState(false, juce::dontSendNotification);
        return;
    }

    playToggle.setTrack(0, 0);
    playToggle.setClickingTogglesState(false);
    playToggle.setTooltip(Tooltips::MainTrack::play);
    playToggle.setToggleState(transport.isPlaying(), juce::dontSendNotification);
}

void MainTrackComponent::playingStateChanged(bool isPlaying)
{
    // A sketch row's button shows its own state, which the transport must not overwrite.
    if (content.getShownIndex() == 0)
        playToggle.setToggleState(isPlaying, juce::dontSendNotification);
}

void MainTrackComponent::sketchLabelChanged(int, const juce::String&)
{
    sectionSelector.updateText();
}

// Counts the clips whose end is not the start of another. The last clip is always one, so only a
// second one means a gap: clips at 0-4, 4-8 and 12-16 leave 8 and 16 open and give true, while 0-4
// and 4-8 leave only 8. An empty track gives false.
bool MainTrackComponent::hasEmptySpaces() const
{
    auto* lane = const_cast<MainTrackContentComponent&>(content).getShownLane();
    const auto track = lane != nullptr ? lane->getTrack() : nullptr;

    if (track == nullptr)
        return false;

    const auto& placed = track->getPlacedClips();
    auto open = 0;

    for (const auto& clip : placed)
    {
        const auto end = clip.getEnd();
        const auto followed =
            std::any_of(placed.begin(), placed.end(), [end](const auto& other) { return other.start == end; });
        open += followed ? 0 : 1;
    }

    return open > 1;
}

//======================================================================================================================
bool MainTrackComponent::isBackgroundHit(const juce::MouseEvent& event) const
{
    auto& shown = const_cast<MainTrackContentComponent&>(content);
    const auto* component = event.eventComponent;

    if (component == shown.getShownTrackView() || component == &background || component == shown.getShownLane())
        return true;

    const auto* origin = event.originalComponent;
    return dynamic_cast<const Base::TrackComponent*>(origin) != nullptr
           || dynamic_cast<const Base::TrackViewComponent*>(origin) != nullptr
           || dynamic_cast<const ExtensibleHeader*>(origin) != nullptr
           || dynamic_cast<const TrackViewTimeline*>(origin) != nullptr;
}

void MainTrackComponent::mouseDown(const juce::MouseEvent& event)
{
    if (!listening || !isBackgroundHit(event))
        return;

    const auto onRuler = dynamic_cast<TrackViewTimeline*>(event.originalComponent) != nullptr;

    // A press in the loop area of the main track's ruler belongs to the loop, so it starts no
    // lasso.
    if (onRuler && content.getShownIndex() == 0 && content.isInLoopArea(event))
        return;

    auto* view = content.getShownTrackView();
    auto* viewport = content.getShownViewport();

    if (view == nullptr || viewport == nullptr || getShownTrack() == nullptr)
        return;

    if (!onRuler && event.mods.isRightButtonDown())
    {
        // Measured in the view rather than the strip, so the scroll position is already included.
        // A press left of the view's start gives tick 0.
        const auto x = event.getEventRelativeTo(view).position.x;
        pastePosition = std::max(0.0, view->pixelsToSnappedTicks(std::max(0.0f, x)));
        hasPastePosition = true;
        createPopUpMenu(true);
        return;
    }

    if (!event.mods.isLeftButtonDown())
        return;

    lassoCombiner.endWhenPressIsLost(event, *this, [this] { endLasso(); });

    // The lasso's set holds the cells in its area alone: the selected clips that it combines with are kept apart.
    lassoStart.begin(Base::LassoStart::rowOf(*view), *this, event.getEventRelativeTo(this).getMouseDownPosition());
    lassoCombiner.begin(selection, event.mods, lassoSelection, *this, lassoedCells);
    // The lasso is a child of the strip, so an event from a nested view has to be converted to the
    // strip's coordinates.
    lasso.beginLasso(event.getEventRelativeTo(this), this);
    lassoActive = true;
}

void MainTrackComponent::mouseDrag(const juce::MouseEvent& event)
{
    // The mouse test lets a plain click, even one that trembles a little, pass without selecting
    // anything.
    if (!lassoActive || !isBackgroundHit(event) || !event.mouseWasDraggedSinceMouseDown())
        return;

    // A lasso that moves takes the place of the last for a change of row; a click leaves the last.
    if (!lassoCombiner.hasStepped())
        leftByLasso.clear();

    // Must come before dragLasso, which calls findLassoItemsInArea at once; that in turn reports
    // narrow clips to the combiner for this step.
    lassoCombiner.beginStep(event.mods, lassoSelection);
    lasso.dragLasso(event.getEventRelativeTo(this));
    beginDragAutoRepeat(autoRepeatMs);

    if (const auto row = lassoRow())
    {
        // Replaces the bounds that dragLasso has just derived from the pointer, so it cannot be
        // moved before that call.
        lasso.setBounds(lassoStart.shownBand(*row, *this, lasso.getBounds()));
        auto* viewport = content.getShownViewport();
        const auto mouse = event.getEventRelativeTo(viewport).getPosition();
        viewport->autoScroll(mouse.x, mouse.y, autoScrollBorder, autoScrollSpeed);
    }
}

// Asked again at each step instead of being stored, because the view moves under the lasso while
// the row scrolls.
std::optional<Base::LassoStart::Row> MainTrackComponent::lassoRow()
{
    auto* view = content.getShownTrackView();
    return view != nullptr ? std::optional(Base::LassoStart::rowOf(*view)) : std::nullopt;
}

void MainTrackComponent::mouseUp(const juce::MouseEvent& event)
{
    // Comes first and for every component, since the button can be released over something other
    // than where the lasso began.
    endLasso();
    const auto* component = event.eventComponent;

    if (component == &playToggle)
    {
        if (content.getShownIndex() == 0 && !event.mouseWasDraggedSinceMouseDown())
            togglePlayback();

        return;
    }

    // What leaves the selection alone. It is cleared only by a plain click, with no drag, Ctrl or
    // Shift, on the strip itself or on something within the row that is not part of a cell. The
    // strip's other controls keep it.
    const auto keeps = component == &suggestButton || isInsideCell(component)
                       || (component != this && !content.isParentOf(component)) || event.mouseWasDraggedSinceMouseDown()
                       || event.mods.isCtrlDown() || event.mods.isShiftDown();

    if (!keeps && selection != nullptr)
        selection->clearSelection(Utility::SelectionGesture::finished);
}

void MainTrackComponent::togglePlayback()
{
    auto& transport = processor.getTransport();

    // On the main track the click has not switched the button, so its state still tells whether
    // the transport was playing.
    if (playToggle.getToggleState())
        transport.stop(Playback::Transport::StopSource::user);
    else
        processor.startPlayback();
}

// May be called at any time and more than once: the combiner finishes only while a lasso is
// active, and hiding the lasso again changes nothing.
void MainTrackComponent::endLasso()
{
    if (lassoActive)
        lassoCombiner.finish(lasso, lassoSelection, *this, selection, lassoedCells);

    lasso.setVisible(false);
    lassoActive = false;
}

void MainTrackComponent::deselectWhatTheLassoLeft()
{
    // A lasso under way takes in its latest step first; its end then finishes the one gesture.
    const auto lassoFinishes = lassoActive && lassoCombiner.hasStepped();

    // Change messages of the lasso's set are delivered later by default. Sending them now runs
    // changeListenerCallback, so the clips of the last step are in leftByLasso before it is read.
    if (lassoActive)
        lassoSelection.dispatchPendingMessages();

    // Emptied before the loop because each removal calls onSelectedItemsChanged, which erases from
    // leftByLasso; looping over the member itself would break the iteration.
    const auto left = std::exchange(leftByLasso, {});

    if (selection == nullptr || left.empty())
        return;

    // The raw pointer is only a key and is never followed. A clip deleted in the meantime fails to
    // lock and is skipped.
    for (const auto& [chord, handle] : left)
        if (auto clip = handle.lock())
            selection->removeItem(std::move(clip), Utility::SelectionGesture::continues);

    // The removals above are all marked as continuing, so the gesture has to be closed once, here
    // or by the end of the lasso.
    if (!lassoFinishes)
        selection->finishSelectionGesture();
}

void MainTrackComponent::onSelectedItemsChanged(const std::shared_ptr<Core::Sequencer::Clip>& clip, bool selected)
{
    // What the lasso adds is its own; a chord that leaves the selection and comes back was selected another way.
    if (clip != nullptr)
    {
        // The handle is replaced even if the key exists, since a new clip can get the address of a
        // deleted one, whose old handle would no longer lock.
        if (selected && followingLasso)
            leftByLasso.insert_or_assign(clip.get(), clip);
        else if (!selected)
            leftByLasso.erase(clip.get());
    }

    repaint();
}

//======================================================================================================================
void MainTrackComponent::findLassoItemsInArea(juce::Array<Cell*>& results, const juce::Rectangle<int>& area)
{
    auto* lane = content.getShownLane();
    const auto row = lassoRow();

    if (lane == nullptr || !row.has_value())
        return;

    const auto widened = lassoStart.area(*row, *this, area);

    // The lasso can reach beyond the view, where the clips have no cells yet, and meets a chord too narrow for a cell
    // where it is drawn.
    const auto inLane = lane->getLocalArea(this, widened);

    for (auto* cell : lane->cellsInArea(inLane))
    {
        if (!cell->isVisible())
            continue;

        results.add(cell);
        lassoedCells[cell] = cell;
    }

    const auto narrow = lane->narrowClipsInArea(inLane);

    // Narrow clips never enter the set of cells, so a change among them alone would announce
    // nothing; the message is sent by hand to have the selection follow.
    if (lassoCombiner.meetNarrowClips({ narrow.begin(), narrow.end() }))
        lassoSelection.sendChangeMessage();
}

void MainTrackComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    if (selection == nullptr)
        return;

    // Marks the selection changes made during follow as the lasso's own, for
    // onSelectedItemsChanged, and restores the flag on leaving the scope.
    const juce::ScopedValueSetter following(followingLasso, true);
    lassoCombiner.follow(*selection, lassoSelection, lassoedCells);
}

//======================================================================================================================
bool MainTrackComponent::isInterestedInDragSource(const SourceDetails& details)
{
    // Only while the chord is held: let go over the buttons, it is no drop, and its picture slides back as before.
    const auto* source = details.sourceComponent.get();
    auto* lane = content.getShownLane();
    // The source is null if its component was deleted during the drag. Otherwise the shown lane
    // decides, so the strip takes nothing that the row itself would refuse.
    return source != nullptr && source->isMouseButtonDown() && lane != nullptr
           && lane->isInterestedInDragSource(details);
}

void MainTrackComponent::itemDragMove(const SourceDetails& details)
{
    auto* viewport = content.getShownViewport();

    if (viewport == nullptr)
        return;

    // Left of the row lie the strip's other controls, which scroll nothing.
    const auto pointer = viewport->getLocalPoint(this, details.localPosition);

    // Acts only past the row's right edge: with a viewport 500 wide, a pointer at 520 scrolls and
    // one at 480 does not.
    if (pointer.x >= viewport->getWidth())
        viewport->autoScroll(pointer.x, pointer.y, autoScrollBorder, autoScrollSpeed);
}

//======================================================================================================================
juce::String MainTrackComponent::getSyncLabel() const
{
    const auto& sync = processor.getSyncManager();

    // Empty on a sketch row as well as while sync is idle, so changing rows is enough to remove
    // the label.
    if (content.getShownIndex() != 0 || sync.isIdle())
        return {};

    return sync.isLeader() ? "Leader" : "Follower";
}

// Drawn over the children so that none of them covers the label.
void MainTrackComponent::paintOverChildren(juce::Graphics& g)
{
    const auto text = getSyncLabel();

    if (text.isEmpty())
        return;

    g.setColour(text == "Leader" ? Style::Palette::orangeF4B45F : Style::Palette::teal5EADB2);
    g.setFont(Style::getMediumTypeface().withPointHeight(syncLabelPointHeight));
    g.drawText(text, syncLabelArea, juce::Justification::bottomLeft, true);
}

void MainTrackComponent::onVBlank()
{
    // Lets ten refreshes pass and acts on the eleventh, about every 180 ms on a 60 Hz display.
    if (++vblankCount <= vblanksPerRepaint)
        return;

    vblankCount = 0;

    // The sync manager tells nobody when the role changes; only the label's own area is drawn again, when it does.
    if (auto text = getSyncLabel(); text != shownSyncLabel)
    {
        // An empty text is stored and repainted like any other, which is how the label disappears
        // when sync goes idle.
        shownSyncLabel = std::move(text);
        repaint(syncLabelArea);
    }
}
} // namespace Orvanta::UI::Layout
