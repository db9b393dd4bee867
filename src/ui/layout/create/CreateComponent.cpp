#include "ui/layout/create/CreateComponent.h"

#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "playback/live/LivePlaybackEngine.h"
#include "plugin/PluginAudioProcessor.h"
#include "state/create/CreateArrangementManager.h"
#include "ui/base/tracks/TrackViewComponent.h"
#include "ui/layout/browse/BrowseComponent.h"
#include "ui/layout/browse/panels/LeftMenuComponent.h"
#include "ui/layout/browse/scales/CurrentScaleComponent.h"
#include "ui/layout/create/circle/CircleFifthsComponent.h"
#include "ui/layout/create/colours/ColoursComponent.h"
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
constexpr int scaleStripRightInset = 725;
constexpr int scaleStripHeight = 60;
constexpr int menuY = 76;
constexpr int menuWidth = 103;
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
    handleAsyncUpdate();
}

CreateComponent::~CreateComponent()
{
    cancelPendingUpdate();
    removeParameterListeners();
    lassoSelection.removeChangeListener(this);
    removeMouseListener(this);
    unload();
}

void CreateComponent::addParameterListeners()
{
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
    unload();

    circleOfFifths = std::make_unique<CircleFifthsComponent>(processor, clipSelection);
    colours = std::make_unique<ColoursComponent>(processor, clipSelection);
    sketch = std::make_unique<SketchComponent>(processor, clipSelection);

    // The modulation and explore tools join here, at their places in the table.
    tools = { circleOfFifths.get(), nullptr, nullptr, colours.get(), sketch.get() };

    leftMenu =
        std::make_unique<Components::LeftMenuComponent>(processor.getParameterManager(), ParameterIds::createMode);
    currentScale = std::make_unique<CurrentScaleComponent>(processor, false);

    if (auto* arrangement = processor.getScaleChordSetArrangement())
        if (const auto track = arrangement->getMasterTrack())
            scaleStrip = std::make_unique<Base::TrackViewComponent>(processor, track, clipSelection, 0.0f, true);

    for (auto* tool : tools)
        if (tool != nullptr)
            addChildComponent(*tool);

    addAndMakeVisible(*leftMenu);
    addAndMakeVisible(*currentScale);

    if (scaleStrip != nullptr)
    {
        addAndMakeVisible(*scaleStrip);
        scaleStrip->setShowScrollbarsOnHover(false);
    }

    lasso.toFront(false);
    addParameterListeners();
    handleAsyncUpdate();
}

void CreateComponent::unload()
{
    endLasso();
    lassoSelection.deselectAll();
    lassoedCells.clear();

    for (auto* child : std::initializer_list<juce::Component*> { circleOfFifths.get(), colours.get(), sketch.get(),
                                                                 leftMenu.get(), currentScale.get(), scaleStrip.get() })
        if (child != nullptr)
            removeChildComponent(child);

    tools = {};
    scaleStrip.reset();
    currentScale.reset();
    leftMenu.reset();
    sketch.reset();
    colours.reset();
    circleOfFifths.reset();
    removeParameterListeners();
}

//======================================================================================================================
void CreateComponent::parameterChanged(const juce::String&, float)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void CreateComponent::handleAsyncUpdate()
{
    auto& parameters = processor.getParameterManager();

    if (const auto rows = processor.getCreateArrangementManager())
        rows->applyPendingBrowseScale();

    setContentOffset(parameters.getValue(ParameterIds::keyFretMode) > 0.0f ? 0 : collapsedKeyboardOffset);

    const auto mode = parameters.getValue(ParameterIds::createMode);

    for (size_t index = 0; index < tools.size(); ++index)
        if (tools[index] != nullptr)
            tools[index]->setVisible(mode == static_cast<float>(index));

    resized();

    if (static_cast<int>(parameters.getValue(ParameterIds::mainTabs)) != createPage)
        return;

    if (mode == static_cast<float>(Tool::circleOfFifths))
        keepOneChordSelected();

    // The explore tool selects its first chord here once it joins the page.
}

void CreateComponent::setContentOffset(int offset)
{
    if (circleOfFifths != nullptr)
        circleOfFifths->setContentOffset(offset);

    if (colours != nullptr)
        colours->setContentOffset(offset);

    if (sketch != nullptr)
        sketch->setTopOffset(offset);
}

void CreateComponent::keepOneChordSelected()
{
    auto* main = processor.getMainArrangement();
    const auto track = main != nullptr ? main->getMasterTrack() : nullptr;

    if (track == nullptr || clipSelection == nullptr)
        return;

    const auto uids = track->getClipUidsSortedByStart();

    if (uids.empty())
        return;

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
    return dynamic_cast<const Cell*>(event.eventComponent) == nullptr && !isScrollBar(event.eventComponent)
           && !isScrollBar(event.originalComponent);
}

void CreateComponent::mouseDown(const juce::MouseEvent& event)
{
    if (!event.mods.isLeftButtonDown() || !startsLasso(event))
        return;

    lasso.beginLasso(event.getEventRelativeTo(this), this);
    lassoActive = true;
}

void CreateComponent::mouseDrag(const juce::MouseEvent& event)
{
    if (!lassoActive || !event.mouseWasDraggedSinceMouseDown())
        return;

    beginDragAutoRepeat(lassoAutoRepeatMs);
    lasso.dragLasso(event.getEventRelativeTo(this));
}

void CreateComponent::mouseUp(const juce::MouseEvent&)
{
    endLasso();
}

void CreateComponent::endLasso()
{
    if (lassoActive)
        lasso.endLasso();

    lasso.setVisible(false);
    lassoActive = false;
}

bool CreateComponent::addCellsOfLane(Base::TrackViewComponent& strip, juce::Array<Cell*>& results,
                                     juce::Rectangle<int> area)
{
    auto& lane = strip.getLane();

    if (lane.getNumClipComponents() == 0)
        return false;

    for (int i = 0; i < lane.getNumClipComponents(); ++i)
    {
        auto* cell = lane.getClipComponent(i);

        if (cell == nullptr || results.contains(cell))
            continue;

        if (getLocalArea(cell, cell->getLocalBounds()).intersects(area))
        {
            results.add(cell);
            lassoedCells[cell] = cell;
        }
    }

    return true;
}

void CreateComponent::findLassoItemsInArea(juce::Array<Cell*>& results, const juce::Rectangle<int>& area)
{
    for (auto* tool : tools)
    {
        if (tool == nullptr || !tool->isVisible())
            continue;

        for (auto* child : tool->getChildren())
        {
            auto* strip = dynamic_cast<Base::TrackViewComponent*>(child);

            if (strip == nullptr || !strip->isVisible() || !getLocalArea(tool, strip->getBounds()).intersects(area))
                continue;

            // Only one strip is ever selected from: the first that has cells.
            if (addCellsOfLane(*strip, results, area))
                return;
        }
    }

    if (scaleStrip != nullptr)
        addCellsOfLane(*scaleStrip, results, area);
}

void CreateComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    if (clipSelection != nullptr)
        BrowseComponent::syncSelectionWithLasso(*clipSelection, lassoSelection, lassoedCells);
}
} // namespace Orvanta::UI::Layout
