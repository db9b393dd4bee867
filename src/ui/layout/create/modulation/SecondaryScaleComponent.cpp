/*
 * Places a pair of short strips, holding the chords that lead into one chord of the destination
 * scale, above that chord's cell, together with the pathway and destination rows and the
 * destination controls. The chevrons only ask the Create state for another index; its reply in
 * selectedSecScaleIndexChanged() stores the index and lays the tool out again, which moves the
 * pair. A change of the voicing parameter has the current destination selected once more, on the
 * message thread.
 */
#include "ui/layout/create/modulation/SecondaryScaleComponent.h"

#include "core/music_theory/Scale.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/create/modulation/DestinationKey.h"
#include "ui/layout/create/rows/ToolStyle.h"
#include "ui/utility/TooltipTexts.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Layout
{
namespace
{
namespace Ids = ParameterIds;
using Row = State::CreateArrangementManager::SecondaryScaleRow;

const juce::Rectangle<int> pathwayArrowBounds { 465, 40, 18, 62 };
const juce::Rectangle<int> destinationArrowBounds { 743, 138, 48, 43 };
const juce::Rectangle<int> chordsLabelBounds { 127, 403, 62, 29 };
const juce::Rectangle<int> voicingComboBounds { 190, 412, 42, 9 };
const juce::Rectangle<int> pathwayLabelBounds { 497, 32, 138, 29 };
const juce::Rectangle<int> destinationLabelBounds { 416, 164, 121, 29 };
const juce::Rectangle<int> sliderBounds { 635, 31, 90, 32 };
const juce::Rectangle<int> pathwayToggleBounds { 838, 77, 44, 44 };
const juce::Rectangle<int> comboBounds { 536, 165, 194, 31 };
const juce::Rectangle<int> destinationToggleBounds { 1081, 354, 44, 44 };
const juce::Rectangle<int> pathwayStripBounds { 507, 70, 323, 60 };
const juce::Rectangle<int> destinationStripBounds { 426, 348, 647, 60 };

// Matches the left edge of destinationStripBounds and has to move with it, or the pair no longer
// stands over its chord. Cell 3 starts at 426 + 3 * 80 = 666.
constexpr int firstCellX = 426;
constexpr int cellWidth = 80;
// The upper strip ends at 227 + 52 = 279 and the lower one at 287 + 52 = 339, which leaves 8
// pixels between them and 9 above the destination strip at 348.
constexpr int preDominantY = 227;
constexpr int dominantY = 287;
constexpr int secondaryStripHeight = 52;
constexpr int secondaryLabelY = 200;
constexpr int secondaryLabelInset = 10;
constexpr int secondaryLabelWidth = 100;
constexpr int labelHeight = 29;
constexpr int chevronSize = 44;

// Defined after the rectangles it reads, since they are initialised in order.
const Modulation::DestinationControls::Layout controlsLayout { .pathwayArrow = pathwayArrowBounds,
                                                               .destinationArrow = destinationArrowBounds,
                                                               .pathwayLabel = pathwayLabelBounds,
                                                               .destinationLabel = destinationLabelBounds,
                                                               .slider = sliderBounds,
                                                               .combo = comboBounds };

// An empty row stands in when there is no manager, so the callers need no check of their own.
CreateRows::Row rowOf(Plugin::PluginAudioProcessor& processor, Row type)
{
    const auto manager = processor.getCreateArrangementManager();
    return manager != nullptr ? manager->getSecondaryScaleTrack(type) : CreateRows::Row();
}

// The images are made at chevronSize, which resized() also uses for the buttons, so one constant
// keeps picture and button equal.
Components::IconImages chevron(bool left)
{
    using namespace Resources::Artwork;
    return left ? Components::makeIconImages(chevronSize, chevronSize, sec_scale_left_on_icon_png,
                                             sec_scale_left_on_icon_pngSize, sec_scale_left_off_icon_png,
                                             sec_scale_left_off_icon_pngSize)
                : Components::makeIconImages(chevronSize, chevronSize, sec_scale_right_on_icon_png,
                                             sec_scale_right_on_icon_pngSize, sec_scale_right_off_icon_png,
                                             sec_scale_right_off_icon_pngSize);
}
} // namespace

SecondaryScaleComponent::SecondaryScaleComponent(Plugin::PluginAudioProcessor& processorToUse,
                                                 Utility::ClipSelection* selection)
    : processor(processorToUse),
      createObserver(*this, processor.getCreate()),
      controls(processor),
      previousButton(chevron(true)),
      nextButton(chevron(false)),
      pathwayRow(processor, rowOf(processor, Row::modulationPathway), Bind::Zone::createSecScaleModulationPath,
                 CreateRows::trackStrips(processor, selection, { .scrollbarMargin = false }),
                 Tooltips::Create::bindPathway),
      destinationRow(processor, rowOf(processor, Row::destination), Bind::Zone::createSecScaleDestinationScale,
                     CreateRows::trackStrips(processor, selection, { .scrollbarMargin = false }),
                     Tooltips::Create::bindDestination),
      voicingCombo(processor, processor.getParameterManager(), Ids::secondaryScaleVoicing)
{
    // These two strips have no bind toggle, so they are made as plain strips and not as ChordRows.
    const auto secondaryStrips =
        CreateRows::trackStrips(processor, selection, { .scrollbarsOnHover = false, .scrollbarMargin = false });

    // A row without a master track leaves the pointer null, which the loop below and resized()
    // both check.
    if (const auto track = CreateRows::masterTrackOf(rowOf(processor, Row::preDominant)))
        preDominantStrip = secondaryStrips(track);

    if (const auto track = CreateRows::masterTrackOf(rowOf(processor, Row::dominant)))
        dominantStrip = secondaryStrips(track);

    controls.addTo(*this, Modulation::arrowDownThenRight(), Modulation::arrowDownThenLeft());

    CreateRows::addRowLabel(*this, chordsLabel, "Chords");
    CreateRows::addRowLabel(*this, secondaryLabel, "II Secondary V");

    // The handlers read secScaleIndex at the time of the click, so they step from the latest index
    // that the state reported. At either end chooseSecScaleIndex() limits the step.
    previousButton.onClick = [this] { chooseSecScaleIndex(secScaleIndex - 1); };
    nextButton.onClick = [this] { chooseSecScaleIndex(secScaleIndex + 1); };
    addAndMakeVisible(previousButton);
    addAndMakeVisible(nextButton);

    for (auto* strip : { preDominantStrip.get(), dominantStrip.get() })
        if (strip != nullptr)
            addAndMakeVisible(*strip);

    pathwayRow.addTo(*this);
    destinationRow.addTo(*this);

    addAndMakeVisible(voicingCombo);

    // The observer tells only of later changes, so the starting index is fetched here. No layout
    // is needed yet: ModulationComponent::build() calls setContentOffset() right after
    // construction, and that runs resized().
    secScaleIndex = processor.getCreate().getSelectedSecScaleIndex();
    processor.getBrowse().addListener(this);
    processor.getParameterManager().addListener(Ids::secondaryScaleVoicing, this);

    // Without a main arrangement or master track the observer stays empty, and the destructor's
    // reset() then has no effect.
    if (auto* main = processor.getMainArrangement())
        if (const auto track = main->getMasterTrack())
            mainTrackObserver.emplace(*this, *track);
}

SecondaryScaleComponent::~SecondaryScaleComponent()
{
    cancelPendingUpdate();
    processor.getBrowse().removeListener(this);
    processor.getParameterManager().removeListener(Ids::secondaryScaleVoicing, this);
    // Dropped by hand while all members are still alive, so it doesn't depend on the order in
    // which they are destroyed.
    mainTrackObserver.reset();
}

void SecondaryScaleComponent::setContentOffset(int offset)
{
    contentOffset = offset;
    resized();
}

void SecondaryScaleComponent::chooseDestinationKey(const Core::MusicTheory::NotePtr& key, bool minor, bool flat)
{
    Modulation::chooseDestinationKey(processor, controls.circle, key, minor, flat);
}

// Index -1, from the left chevron at the first chord, becomes 0, and an index past
// lastSecScaleIndex becomes that last one. The member secScaleIndex isn't touched here; it changes
// when the state reports back.
void SecondaryScaleComponent::chooseSecScaleIndex(int index)
{
    processor.getCreate().setSelectedSecScaleIndex(juce::jlimit(0, lastSecScaleIndex, index));
}

// The pair, its caption and both chevrons take their x from the index, so the layout is run again.
// The index is used as given, since the limit is applied in chooseSecScaleIndex().
void SecondaryScaleComponent::selectedSecScaleIndexChanged(const State::Browse::ScalePtr&,
                                                           const State::Browse::ScalePtr&, int index)
{
    secScaleIndex = index;
    resized();
}

void SecondaryScaleComponent::refreshDestination()
{
    // This is the tool's own flag, which ModulationComponent sets for the chosen tab, so a tool
    // behind another tab leaves the destination alone.
    if (!isVisible())
        return;

    // The scale stays the same: its id is passed back to the state as a new selection. With no
    // destination chosen there is nothing to select again.
    if (const auto destination = processor.getCreate().getSelectedDestinationScale())
        processor.getCreate().setSelectedCO5DestinationScale(destination->getId());
}

// A change from another thread is queued, because refreshDestination() reads component state and
// writes to the Create state. The value isn't needed for that, so both arguments are ignored.
void SecondaryScaleComponent::parameterChanged(const juce::String&, float)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        refreshDestination();
    else
        triggerAsyncUpdate();
}

void SecondaryScaleComponent::handleAsyncUpdate()
{
    refreshDestination();
}

void SecondaryScaleComponent::selectedScaleChanged(const State::Browse::ScalePtr&)
{
    controls.circle.updateHighlights();
}

// Hiding the tool brings a call here as well as showing it.
void SecondaryScaleComponent::visibilityChanged()
{
    controls.circle.updateHighlights();
}

void SecondaryScaleComponent::paint(juce::Graphics& g)
{
    Modulation::DestinationControls::paintBackground(g, *this, contentOffset);
}

void SecondaryScaleComponent::resized()
{
    const auto offset = juce::Point<int>(0, contentOffset);

    controls.setBounds(controlsLayout, offset);

    chordsLabel.setBounds(chordsLabelBounds + offset);
    voicingCombo.setBounds(voicingComboBounds + offset);
    pathwayRow.setBounds(pathwayStripBounds + offset, pathwayToggleBounds + offset);
    destinationRow.setBounds(destinationStripBounds + offset, destinationToggleBounds + offset);

    // The two chords that lead into chord r of the destination stand above it.
    const juce::Rectangle<int> preDominant { firstCellX + cellWidth * secScaleIndex, contentOffset + preDominantY,
                                             cellWidth, secondaryStripHeight };
    if (preDominantStrip != nullptr)
        preDominantStrip->setBounds(preDominant);
    if (dominantStrip != nullptr)
        dominantStrip->setBounds(preDominant.withY(contentOffset + dominantY));

    // The caption is 100 wide over a cell of 80, so the inset of 10 centres it. For index 3 it
    // spans 656 to 756 over the cell from 666 to 746.
    secondaryLabel.setBounds(preDominant.getX() - secondaryLabelInset, contentOffset + secondaryLabelY,
                             secondaryLabelWidth, labelHeight);

    // Centres the chevrons on the upper strip and not on the pair: 227 + 26 - 22 = 231 at offset
    // zero. They touch the cell on both sides, so for index 0 they start at 382 and 506.
    const auto chevronY = preDominant.getY() + preDominant.getHeight() / 2 - chevronSize / 2;
    previousButton.setBounds(preDominant.getX() - chevronSize, chevronY, chevronSize, chevronSize);
    nextButton.setBounds(preDominant.getRight(), chevronY, chevronSize, chevronSize);
}
} // namespace Orvanta::UI::Layout
