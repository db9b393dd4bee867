/*
 * Stacks three chord rows around a circle of fifths and the controls for the destination. The top
 * row is a set of strips in the same place, slot 0 for the main arrangement and the later slots
 * for the sketches, of which updateMainTrackView() shows one and names it. It runs at the end of
 * construction, when the track parameter changes and when the sketch on show is renamed. The
 * destination controls come from the Modulation helpers and get only their positions and arrow
 * shapes from here.
 */
#include "ui/layout/create/modulation/ProgressionComponent.h"

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/create/modulation/DestinationKey.h"
#include "ui/layout/create/rows/ToolStyle.h"
#include "ui/utility/TooltipTexts.h"

namespace Orvanta::UI::Layout
{
namespace
{
namespace Ids = ParameterIds;
using Row = State::CreateArrangementManager::ProgressionRow;
using State::CreateArrangementManager;

const juce::String mainTrackCaption { "Main Track Chords" };

// All these bounds are for a content offset of zero; resized() adds the offset. The main and
// destination strips end at 426 + 647 = 1073, 8 pixels before their toggles, and the shorter
// pathway strip keeps its toggle in the same column.
const juce::Rectangle<int> destinationArrowBounds { 465, 148, 18, 86 };
const juce::Rectangle<int> pathwayArrowBounds { 744, 269, 48, 43 };
const juce::Rectangle<int> mainLabelBounds { 421, 39, 300, 29 };
const juce::Rectangle<int> pathwayLabelBounds { 497, 161, 138, 29 };
const juce::Rectangle<int> destinationLabelBounds { 416, 294, 121, 29 };
const juce::Rectangle<int> mainToggleBounds { 1081, 74, 44, 44 };
const juce::Rectangle<int> sliderBounds { 637, 163, 86, 28 };
const juce::Rectangle<int> pathwayToggleBounds { 1081, 207, 44, 44 };
const juce::Rectangle<int> destinationToggleBounds { 1081, 339, 44, 44 };
const juce::Rectangle<int> comboBounds { 536, 294, 194, 31 };
const juce::Rectangle<int> mainStripBounds { 426, 70, 647, 60 };
const juce::Rectangle<int> pathwayStripBounds { 507, 203, 323, 60 };
const juce::Rectangle<int> destinationStripBounds { 426, 335, 647, 60 };

// Reads the rectangles above, so it must stay below them: objects in one source are initialised in
// the order of their definitions.
const Modulation::DestinationControls::Layout controlsLayout { .pathwayArrow = pathwayArrowBounds,
                                                               .destinationArrow = destinationArrowBounds,
                                                               .pathwayLabel = pathwayLabelBounds,
                                                               .destinationLabel = destinationLabelBounds,
                                                               .slider = sliderBounds,
                                                               .combo = comboBounds };

// Without a manager this gives an empty row, so the constructor can build both chord rows in its
// initialiser list without a branch.
CreateRows::Row rowOf(Plugin::PluginAudioProcessor& processor, Row type)
{
    const auto manager = processor.getCreateArrangementManager();
    return manager != nullptr ? manager->getProgressionTrack(type) : CreateRows::Row();
}

CreateRows::StripMaker<Base::TrackViewComponent> progressionStrips(Plugin::PluginAudioProcessor& processor,
                                                                   Utility::ClipSelection* selection)
{
    return CreateRows::trackStrips(processor, selection,
                                   { .scrollbarMargin = false, .cells = Base::TrackComponent::Cells::inView });
}
} // namespace

ProgressionComponent::ProgressionComponent(Plugin::PluginAudioProcessor& processorToUse,
                                           Utility::ClipSelection* selection)
    : processor(processorToUse),
      controls(processor),
      mainBindToggle(processor, Bind::Zone::createProgMain),
      pathwayRow(processor, rowOf(processor, Row::modulationPathway), Bind::Zone::createProgModulationPath,
                 progressionStrips(processor, selection), Tooltips::Create::bindPathway),
      destinationRow(processor, rowOf(processor, Row::scaleChords), Bind::Zone::createProgDestinationScale,
                     progressionStrips(processor, selection), Tooltips::Create::bindDestination),
      createObserver(*this, processor.getCreate())
{
    // Gives null for a row without a master track, and the slot then stays empty. A strip is added
    // hidden, because updateMainTrackView() decides which one shows.
    auto makeMainRowStrip = [&](const CreateRows::Row& row) -> std::unique_ptr<Base::TrackViewComponent>
    {
        const auto track = CreateRows::masterTrackOf(row);

        if (track == nullptr)
            return nullptr;

        auto strip = std::make_unique<Base::TrackViewComponent>(processor, track, selection, 0.0f, false);
        strip->setScrollbarMarginEnabled(false);
        addChildComponent(*strip);
        return strip;
    };

    // Slot 0 comes from the main arrangement and not from the manager, so it can exist without
    // one. It stays empty when there is no arrangement or no master track.
    if (auto* main = processor.getMainArrangement())
        if (const auto track = main->getMasterTrack())
        {
            mainRowStrips[0] = std::make_unique<Base::TrackViewComponent>(processor, track, selection, 0.0f, false,
                                                                          Base::TrackComponent::Cells::inView);
            mainRowStrips[0]->setScrollbarMarginEnabled(false);
            addChildComponent(*mainRowStrips[0]);
        }

    // Sketch k goes to slot k + 1, the same number the parameter uses: sketch 2 is in slot 3 and
    // shows for a value of 3.
    if (const auto manager = processor.getCreateArrangementManager())
        for (int sketch = 0; sketch < State::Create::numSketches; ++sketch)
            mainRowStrips[(size_t)sketch + 1] = makeMainRowStrip(manager->getSketchTrack(sketch));

    controls.addTo(*this, Modulation::arrowDownThenLeft(), Modulation::arrowDownThenRight());

    addAndMakeVisible(mainBindToggle);
    mainBindToggle.setTooltip(Tooltips::Create::bindMainTrack);
    CreateRows::addRowLabel(*this, mainLabel, mainTrackCaption);
    mainLabel.setJustificationType(juce::Justification::centredLeft);

    pathwayRow.addTo(*this);
    destinationRow.addTo(*this);

    processor.getBrowse().addListener(this);
    processor.getParameterManager().addListener(Ids::sectionCTrackSelection, this);
    // The listeners report only later changes, so the first strip and caption are chosen by hand,
    // once the strips exist.
    updateMainTrackView();
}

// createObserver is a member declared after the strips and the label, so it is destroyed before
// them.
ProgressionComponent::~ProgressionComponent()
{
    processor.getParameterManager().removeListener(Ids::sectionCTrackSelection, this);
    processor.getBrowse().removeListener(this);
}

void ProgressionComponent::setContentOffset(int offset)
{
    contentOffset = offset;
    resized();
}

// SecondaryScaleComponent passes its key presses to the same helper, so a change there affects
// both tools.
void ProgressionComponent::chooseDestinationKey(const Core::MusicTheory::NotePtr& key, bool minor, bool flat)
{
    Modulation::chooseDestinationKey(processor, controls.circle, key, minor, flat);
}

void ProgressionComponent::updateMainTrackView()
{
    const auto chosen = juce::roundToInt(processor.getParameterManager().getValue(Ids::sectionCTrackSelection));

    // A value out of range, or a slot without a strip, leaves shownSlot as it was, so the previous
    // row and its caption stay.
    if (juce::isPositiveAndBelow(chosen, numMainRowSlots) && mainRowStrips[(size_t)chosen] != nullptr)
        shownSlot = chosen;

    for (std::size_t slot = 0; slot < mainRowStrips.size(); ++slot)
        if (mainRowStrips[slot] != nullptr)
            mainRowStrips[slot]->setVisible(static_cast<int>(slot) == shownSlot);

    auto caption = mainTrackCaption;

    if (shownSlot > 0)
    {
        // Labels count sketches from 0 while choices count the main track first, hence the two
        // indices. For slot 3 this reads label 2 and, if that is empty, falls back to choice 3.
        caption = processor.getCreate().getSketchLabels()[shownSlot - 1];

        if (caption.isEmpty())
            caption = processor.getParameterManager().getParamData(Ids::sectionCTrackSelection).choices[shownSlot];
    }

    mainLabel.setText(caption, juce::dontSendNotification);
}

void ProgressionComponent::parameterChanged(const juce::String& id, float)
{
    if (id != Ids::sectionCTrackSelection)
        return;

    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        updateMainTrackView();
        return;
    }

    // Perhaps the audio thread, which must not post a message of its own.
    triggerAsyncUpdate();
}

void ProgressionComponent::handleAsyncUpdate()
{
    updateMainTrackView();
}

// The index counts sketches, so it is one less than the slot. A rename of a hidden sketch needs no
// work here, since its label is read when its slot is next shown.
void ProgressionComponent::sketchLabelChanged(int index, const juce::String&)
{
    if (index + 1 == shownSlot)
        updateMainTrackView();
}

void ProgressionComponent::selectedScaleChanged(const State::Browse::ScalePtr&)
{
    controls.circle.updateHighlights();
}

// Called by JUCE when the tool is hidden as well as when it is shown.
void ProgressionComponent::visibilityChanged()
{
    controls.circle.updateHighlights();
}

// The background gets the offset too, so that it moves with the controls laid out in resized().
void ProgressionComponent::paint(juce::Graphics& g)
{
    Modulation::DestinationControls::paintBackground(g, *this, contentOffset);
}

void ProgressionComponent::resized()
{
    const auto offset = juce::Point<int>(0, contentOffset);

    controls.setBounds(controlsLayout, offset);

    mainLabel.setBounds(mainLabelBounds + offset);
    mainBindToggle.setBounds(mainToggleBounds + offset);

    // Hidden strips get the same bounds as the one on show, so a change of slot needs only a
    // change of visibility and no new layout.
    for (auto& strip : mainRowStrips)
        if (strip != nullptr)
            strip->setBounds(mainStripBounds + offset);

    pathwayRow.setBounds(pathwayStripBounds + offset, pathwayToggleBounds + offset);
    destinationRow.setBounds(destinationStripBounds + offset, destinationToggleBounds + offset);
}
} // namespace Orvanta::UI::Layout
