/*
 * Shows the create page: a header with the current scale and a strip of clips, a side menu, and
 * one of five tools chosen by the createMode parameter. Parameter changes lead to
 * handleAsyncUpdate on the message thread, which makes the chosen tool on first use, shows it
 * alone, lays the page out and adjusts the chord selection. Tools can be made only after load, and
 * unload drops them all. The page also hears its children's mouse events, and so runs one lasso
 * over the cells of the visible tool or the strip, whose catch is combined with clipSelection.
 */
#include "ui/layout/create/CreateComponent.h"

#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "playback/live/LivePlaybackEngine.h"
#include "plugin/PluginAudioProcessor.h"
#include "state/create/CreateArrangementManager.h"
#include "ui/base/tracks/TrackViewComponent.h"
#include "ui/layout/browse/panels/LeftMenuComponent.h"
#include "ui/layout/browse/scales/CurrentScaleComponent.h"
#include "ui/layout/create/circle/CircleFifthsComponent.h"
#include "ui/layout/create/colours/ColoursComponent.h"
#include "ui/layout/create/explore/ExploreComponent.h"
#include "ui/layout/create/modulation/ModulationComponent.h"
#include "ui/layout/create/rows/RowLasso.h"
#include "ui/layout/create/rows/ToolStyle.h"
#include "ui/layout/main/sketch/SketchComponent.h"

namespace Orvanta::UI::Layout
{
namespace
{
constexpr int createPage = 1;
constexpr int lassoAutoRepeatMs = 33;

const std::array listenedParameters { ParameterIds::keyFretMode, ParameterIds::createMode, ParameterIds::mainTabs };

constexpr int headerHeight = 81;
constexpr int scaleStripX = 442;
constexpr int scaleStripY = 8;
// Taken from the page's width, not measured from the strip's right end: a page 1400 wide gives a
// strip 675 wide, from 442 to 1117.
constexpr int scaleStripRightInset = 725;
constexpr int scaleStripHeight = 60;
constexpr int menuY = 76;
constexpr int menuWidth = 103;
// Less than the menu's width, so the tool begins 7 pixels under the menu; likewise toolY lies 5
// above the header's bottom.
constexpr int toolX = 96;
constexpr int toolY = 76;

bool isScrollBar(const juce::Component* component)
{
    return dynamic_cast<const juce::ScrollBar*>(component) != nullptr;
}
} // namespace

CreateComponent::CreateComponent(Plugin::PluginAudioProcessor& processorToUse, Utility::ClipSelection* selection)
    : processor(processorToUse), clipSelection(selection)
{
    addParameterListeners();

    if (clipSelection != nullptr)
        selectionObserver.emplace(*this, *clipSelection);

    addMouseListener(this, true);
    addChildComponent(lasso);
    lassoSelection.addChangeListener(this);
    // Before load this makes no tool, since ensureTool wants loaded to be set, but it does apply a
    // pending scale and may adjust the selection.
    handleAsyncUpdate();
}

CreateComponent::~CreateComponent()
{
    // Deleted mid-lasso, as the editor's unload does: the lasso's gesture ends with it, while the page still hears
    // its set's last change.
    endLasso();
    cancelPendingUpdate();
    removeParameterListeners();
    lassoSelection.removeChangeListener(this);
    removeMouseListener(this);
    unload();
}

void CreateComponent::addParameterListeners()
{
    // The constructor and load both come here; the flag keeps the page registered once for each
    // parameter.
    if (listening)
        return;

    for (const auto* id : listenedParameters)
        processor.getParameterManager().addListener(id, this);

    listening = true;
}

void CreateComponent::removeParameterListeners()
{
    if (!listening)
        return;

    for (const auto* id : listenedParameters)
        processor.getParameterManager().removeListener(id, this);

    listening = false;
}

//======================================================================================================================
void CreateComponent::load()
{
    // Lets load be called again: the old children go first, and with them the parameter listeners,
    // which are added again below.
    unload();

    leftMenu =
        std::make_unique<Components::LeftMenuComponent>(processor.getParameterManager(), ParameterIds::createMode);
    currentScale = std::make_unique<CurrentScaleComponent>(processor, false);

    if (auto* arrangement = processor.getScaleChordSetArrangement())
        if (const auto track = arrangement->getMasterTrack())
            scaleStrip = std::make_unique<Base::TrackViewComponent>(processor, track, clipSelection, 0.0f, true);

    addAndMakeVisible(*leftMenu);
    addAndMakeVisible(*currentScale);

    if (scaleStrip != nullptr)
    {
        addAndMakeVisible(*scaleStrip);
        scaleStrip->setShowScrollbarsOnHover(false);
    }

    // Set before the update at the end, in which ensureTool makes the current tool only when
    // loaded is true.
    loaded = true;
    lasso.toFront(false);
    addParameterListeners();
    handleAsyncUpdate();
}

juce::Component* CreateComponent::ensureTool(int mode)
{
    if (!loaded || !juce::isPositiveAndBelow(mode, numTools))
        return nullptr;

    // A reference into the table, so the assignments below fill it. The table holds plain
    // pointers; the unique_ptr members own the tools.
    auto& slot = tools[static_cast<size_t>(mode)];

    if (slot != nullptr)
        return slot;

    switch (Tool(mode))
    {
        case Tool::circleOfFifths:
            circleOfFifths = std::make_unique<CircleFifthsComponent>(processor, clipSelection);
            slot = circleOfFifths.get();
            break;
        case Tool::explore:
            explore = std::make_unique<ExploreComponent>(processor);
            slot = explore.get();
            break;
        case Tool::colours:
            colours = std::make_unique<ColoursComponent>(processor, clipSelection);
            slot = colours.get();
            break;
        case Tool::sketch:
            sketch = std::make_unique<SketchComponent>(processor, clipSelection);
            slot = sketch.get();
            break;
        case Tool::modulation:
            modulation = std::make_unique<ModulationComponent>(processor, clipSelection);
            slot = modulation.get();
            break;
    }

    // Behind the menu, the header and the strip, which the tool overlaps at its edges.
    addChildComponent(*slot, 0);
    return slot;
}

void CreateComponent::unload()
{
    // The lasso's set holds cells only while a lasso is under way, and lets them go quietly as it ends.
    endLasso();

    for (auto* child :
         std::initializer_list<juce::Component*> { circleOfFifths.get(), modulation.get(), explore.get(), colours.get(),
                                                   sketch.get(), leftMenu.get(), currentScale.get(), scaleStrip.get() })
        if (child != nullptr)
            removeChildComponent(child);

    // The plain pointers go before their owners are reset, so no code that walks the table meets a
    // deleted tool.
    tools = {};
    loaded = false;
    scaleStrip.reset();
    currentScale.reset();
    leftMenu.reset();
    sketch.reset();
    colours.reset();
    explore.reset();
    modulation.reset();
    circleOfFifths.reset();
    removeParameterListeners();
}

//======================================================================================================================
void CreateComponent::parameterChanged(const juce::String&, float)
{
    // Parameters may change on other threads, where components must not be touched; the triggered
    // update then runs on the message thread, and several triggers may end in one run.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void CreateComponent::handleAsyncUpdate()
{
    auto& parameters = processor.getParameterManager();

    // Comes first, so that a tool made further down in this call is built with the scale already
    // applied.
    if (const auto rows = processor.getCreateArrangementManager())
        rows->applyPendingBrowseScale();

    // Compared as a float: 2.0 makes and shows tools[2], while 2.5 equals no index, so nothing is
    // made and the tools that exist are hidden.
    const auto mode = parameters.getValue(ParameterIds::createMode);

    // Each tool is made when it first shows.
    if (const auto whole = static_cast<int>(mode); static_cast<float>(whole) == mode)
        ensureTool(whole);

    setContentOffset(parameters.getValue(ParameterIds::keyFretMode) > 0.0f ? 0 : CreateRows::collapsedKeyboardOffset);

    for (size_t index = 0; index < tools.size(); ++index)
        if (tools[index] != nullptr)
            tools[index]->setVisible(mode == static_cast<float>(index));

    resized();

    // The rest can change what is selected, so it is left out unless this page is the one shown.
    if (static_cast<int>(parameters.getValue(ParameterIds::mainTabs)) != createPage)
        return;

    if (mode == static_cast<float>(Tool::circleOfFifths))
        keepOneChordSelected();

    if (mode == static_cast<float>(Tool::explore) && explore != nullptr)
        explore->selectFirstChord();
}

void CreateComponent::setContentOffset(int offset)
{
    if (circleOfFifths != nullptr)
        circleOfFifths->setContentOffset(offset);

    if (modulation != nullptr)
        modulation->setContentOffset(offset);

    if (explore != nullptr)
        explore->setContentOffset(offset);

    if (colours != nullptr)
        colours->setContentOffset(offset);

    if (sketch != nullptr)
        sketch->setTopOffset(offset);
}

// Narrows the selection to one clip. With three selected the first of the set stays; with none,
// the earliest clip on the main arrangement's master track is taken; if that track has no clips
// the selection is left as it is.
void CreateComponent::keepOneChordSelected()
{
    auto* main = processor.getMainArrangement();
    const auto track = main != nullptr ? main->getMasterTrack() : nullptr;

    if (track == nullptr || clipSelection == nullptr)
        return;

    const auto uids = track->getClipUidsSortedByStart();

    if (uids.empty())
        return;

    // A copy, so the clip is still held after the selection that it came from is cleared.
    auto kept = clipSelection->empty() ? main->getClip(uids.front()) : *clipSelection->begin();

    if (kept == nullptr)
        return;

    // Told again even when it is the only one already: the circle of fifths links its controls on this news.
    clipSelection->clearSelection(Utility::SelectionGesture::continues);
    clipSelection->addItem(std::move(kept), Utility::SelectionGesture::finished);
}

void CreateComponent::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();

    if (currentScale != nullptr)
        currentScale->setBounds(0, 0, width, headerHeight);

    if (scaleStrip != nullptr)
        scaleStrip->setBounds(scaleStripX, scaleStripY, std::max(0, width - scaleStripRightInset), scaleStripHeight);

    if (leftMenu != nullptr)
        leftMenu->setBounds(0, menuY, menuWidth, height);

    for (auto* tool : tools)
        if (tool != nullptr)
            tool->setBounds(toolX, toolY, std::max(0, width - toolX), std::max(0, height - toolY));
}

//======================================================================================================================
// The lasso.

bool CreateComponent::startsLasso(const juce::MouseEvent& event) const
{
    // A press on a cell is left to the cell and one on a scroll bar to the bar; the bar is looked
    // for in both components, as the two can differ when an event is passed on.
    return dynamic_cast<const Cell*>(event.eventComponent) == nullptr && !isScrollBar(event.eventComponent)
           && !isScrollBar(event.originalComponent);
}

void CreateComponent::mouseDown(const juce::MouseEvent& event)
{
    if (!event.mods.isLeftButtonDown() || !startsLasso(event))
        return;

    // The lasso's set holds the cells in its area alone: the selected clips that it combines with are kept apart.
    lassoCombiner.begin(clipSelection, event.mods, lassoSelection, *this, lassoedCells);
    // The event may come from a child, in that child's coordinates, so it is converted to the
    // page's.
    lasso.beginLasso(event.getEventRelativeTo(this), this);
    lassoActive = true;
    // Covers a press that ends without a mouseUp here, which would leave the lasso open.
    lassoCombiner.endWhenPressIsLost(event, *this, [this] { endLasso(); });
}

void CreateComponent::mouseDrag(const juce::MouseEvent& event)
{
    if (!lassoActive || !event.mouseWasDraggedSinceMouseDown())
        return;

    // Repeats the drag about every 33 ms while the button is held, so the cells are looked up
    // again even when the pointer rests.
    beginDragAutoRepeat(lassoAutoRepeatMs);
    // Goes before dragLasso, which changes the set: the combiner needs the modifier keys of this
    // step first.
    lassoCombiner.beginStep(event.mods, lassoSelection);
    lasso.dragLasso(event.getEventRelativeTo(this));
}

void CreateComponent::mouseUp(const juce::MouseEvent&)
{
    endLasso();
}

void CreateComponent::endLasso()
{
    // Each release that the page hears ends up here, so the flag keeps a plain click on a cell
    // from finishing a lasso that never began.
    if (lassoActive)
        lassoCombiner.finish(lasso, lassoSelection, *this, clipSelection, lassoedCells);

    lasso.setVisible(false);
    lassoActive = false;
}

void CreateComponent::findLassoItemsInArea(juce::Array<Cell*>& results, const juce::Rectangle<int>& area)
{
    namespace Lasso = CreateRows::Lasso;
    auto found = false;

    // The first visible tool that yields cells ends the search; the strip in the header is tried
    // only when no tool does, so one catch does not mix the two.
    for (auto* tool : tools)
        if (tool != nullptr && tool->isVisible() && addCellsOfTool(*tool, area, results))
        {
            found = true;
            break;
        }

    if (!found && scaleStrip != nullptr)
        Lasso::addCellsInArea(*this, scaleStrip->getLane(), area, results);

    // The selection follows later, when the cells may have gone with their clips: only live ones count then.
    for (auto* cell : results)
        lassoedCells[cell] = cell;
}

bool CreateComponent::addCellsOfTool(juce::Component& tool, const juce::Rectangle<int>& area,
                                     juce::Array<Cell*>& results)
{
    namespace Lasso = CreateRows::Lasso;

    if (&tool != modulation.get())
        return Lasso::addCellsOfFirstStrip(*this, tool, area, results);

    // The modulation panel's strips lie in its visible tool, below the tab row.
    auto* shown = modulation->getVisibleTool();

    if (shown == nullptr)
        return false;

    if (shown != modulation->getMediants())
        return Lasso::addCellsOfFirstStrip(*this, *shown, area, results);

    // Of the mediants only the row of the chords last played takes part.
    const auto rows = processor.getCreateArrangementManager();
    const auto lastPlayed =
        rows != nullptr ? rows->getMediantTrack(State::CreateArrangementManager::lastPlayedRow).lock() : nullptr;

    return Lasso::addCellsOfFirstStrip(*this, *shown, area, results,
                                       [&lastPlayed](const Base::TrackComponent& lane)
                                       {
                                           // A lane is known by its first clip, so an empty one is
                                           // turned down, as is every lane when there is no last
                                           // played row.
                                           const auto* first = lane.getClipComponent(0);
                                           const auto clip = first != nullptr ? first->getClip() : nullptr;
                                           return clip != nullptr && lastPlayed != nullptr
                                                  && clip->getArrangement().getUid() == lastPlayed->getUid();
                                       });
}

void CreateComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // Called for changes of the lasso's set; without a clip selection there is nothing to bring in
    // line with it.
    if (clipSelection != nullptr)
        lassoCombiner.follow(*clipSelection, lassoSelection, lassoedCells);
}
} // namespace Orvanta::UI::Layout
