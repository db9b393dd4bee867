#include "ui/layout/browse/ScaleComponent.h"

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/base/tracks/TrackComponent.h"
#include "ui/base/tracks/TrackViewComponent.h"
#include "ui/components/headers/ExtensibleHeader.h"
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
} // namespace

BrowseComponent::ScaleComponent::ScaleComponent(Plugin::PluginAudioProcessor& processorToUse,
                                                Utility::ClipSelection* selection)
    : processor(processorToUse), clipSelection(selection)
{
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

    if (scaleTrackView != nullptr)
        addAndMakeVisible(*scaleTrackView);

    addAndMakeVisible(resizer);

    if (clipSelection != nullptr)
        selectionRegistration.emplace(*this, *clipSelection);

    addMouseListener(&panelMouse, true);
    addChildComponent(lasso);
    lassoSelection.addChangeListener(this);
}

BrowseComponent::ScaleComponent::~ScaleComponent()
{
    processor.getBrowse().removeListener(this);
    lassoSelection.removeChangeListener(this);
    removeMouseListener(&panelMouse);
}

//======================================================================================================================
void BrowseComponent::ScaleComponent::paint(juce::Graphics& g)
{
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
    resizer.setBounds(resizerInset, 0, width < 25 ? 0 : width - 2 * resizerInset, resizerHeight);

    if (scaleTrackView != nullptr)
        scaleTrackView->setBounds(trackViewX, trackViewY, std::max(0, width - trackViewRightInset), trackViewHeight);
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
    if (event.originalComponent == &resizer || !event.mods.isLeftButtonDown() || !isLassoPress(event))
        return;

    lasso.beginLasso(event.getEventRelativeTo(this), this);
    lassoActive = true;
}

void BrowseComponent::ScaleComponent::dragged(const juce::MouseEvent& event)
{
    if (!lassoActive || !event.mouseWasDraggedSinceMouseDown())
        return;

    lasso.dragLasso(event.getEventRelativeTo(this));
    juce::ignoreUnused(autoScrollBorder, autoScrollSpeed);
}

void BrowseComponent::ScaleComponent::released(const juce::MouseEvent& event)
{
    if (event.originalComponent == &resizer)
    {
        processor.getParameterManager().setValue(ParameterIds::browseScaleComponentY, static_cast<float>(getY()));
        return;
    }

    endLasso();
}

void BrowseComponent::ScaleComponent::endLasso()
{
    if (lassoActive)
        lasso.endLasso();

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

        if (getLocalArea(cell, cell->getLocalBounds()).intersects(area))
        {
            results.add(cell);
            lassoedCells[cell] = cell;
        }
    }
}

void BrowseComponent::ScaleComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    if (clipSelection != nullptr)
        syncSelectionWithLasso(*clipSelection, lassoSelection, lassoedCells);
}
} // namespace Orvanta::UI::Layout
