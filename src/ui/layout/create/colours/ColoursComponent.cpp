#include "ui/layout/create/colours/ColoursComponent.h"

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "plugin/PluginAudioProcessor.h"
#include "state/create/CreateArrangementManager.h"
#include "ui/layout/main/PopUpManager.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"
#include "ui/utility/TooltipTexts.h"

namespace Orvanta::UI::Layout
{
namespace
{
namespace Palette = Style::Palette;

constexpr float octaveLabelHeight = 12.0f;
constexpr int rowPitch = 88;
constexpr int firstBindZone = static_cast<int>(Bind::Zone::createColoursTrack1);

/** The kind of request that asks the Colours window to recolour one row. */
constexpr int recolourRow = 1;

/** Where row 0's children sit, before the content offset moves them down; row r sits r * rowPitch lower. */
const juce::Rectangle<int> octaveLabelBounds { 236, 65, 41, 29 };
const juce::Rectangle<int> comboBounds { 41, 66, 184, 31 };
const juce::Rectangle<int> octaveControlBounds { 277, 64, 90, 32 };
const juce::Rectangle<int> playToggleBounds { 377, 61, 38, 38 };
const juce::Rectangle<int> stripBounds { 427, 54, 690, 60 };
const juce::Rectangle<int> bindToggleBounds { 1125, 58, 44, 44 };

/** The double lines between the rows: a dark one with a faint light one below it. */
constexpr std::array separatorY { 123, 212, 299, 387 };

void place(juce::Component* child, juce::Rectangle<int> bounds, int row, int offset)
{
    if (child != nullptr)
        child->setBounds(bounds.translated(0, offset + row * rowPitch));
}
} // namespace

ColoursComponent::ColoursComponent(Plugin::PluginAudioProcessor& processorToUse, Utility::ClipSelection* clipSelection)
    : processor(processorToUse), selection(clipSelection), createObserver(*this, processorToUse.getCreate())
{
    for (auto& row : rows)
    {
        row.octaveLabel.setText("Oct", juce::dontSendNotification);
        row.octaveLabel.setJustificationType(juce::Justification::centred);
        row.octaveLabel.setFont(Style::getMediumTypeface().withPointHeight(octaveLabelHeight));
        row.octaveLabel.setColour(juce::Label::textColourId, Palette::whiteAt45);
        row.octaveLabel.setInterceptsMouseClicks(false, false);
        addAndMakeVisible(row.octaveLabel);
    }

    if (processor.getCreateArrangementManager() != nullptr)
        for (int row = 0; row < numRows; ++row)
            buildControls(row);

    for (int row = 0; row < numRows; ++row)
        if (!buildStrip(row))
            break;
}

ColoursComponent::~ColoursComponent() = default;

void ColoursComponent::buildControls(int index)
{
    auto& row = rows[static_cast<size_t>(index)];
    row.combo = std::make_unique<Components::HighlightCombo>(Components::HighlightCombo::Background::standard,
                                                             Components::HighlightCombo::Arrows::shown);
    addAndMakeVisible(*row.combo);
    row.combo->setTooltip(Tooltips::Create::rowVoicing);
    row.combo->setText(processor.getCreate().getColoursRowLabel(index));
    row.combo->onClick = [this, index](const juce::MouseEvent&) { openColours(index); };
    row.combo->onPrevious = [this, index] { stepColour(index, false); };
    row.combo->onNext = [this, index] { stepColour(index, true); };

    row.bindToggle = std::make_unique<Components::LinkToggle>(processor, Bind::Zone(firstBindZone + index));
    addAndMakeVisible(*row.bindToggle);
    row.bindToggle->setTooltip(Tooltips::MainTrack::bindRow);
}

bool ColoursComponent::buildStrip(int index)
{
    auto& row = rows[static_cast<size_t>(index)];
    row.playToggle = std::make_unique<Components::PlayToggle>(processor, Components::PlayToggle::Style::filled);
    row.octaveControl = std::make_unique<Components::ArrowComboComponent>(processor.getParameterManager(), "");
    addAndMakeVisible(*row.playToggle);
    row.playToggle->setTooltip(Tooltips::Create::playColoursRow);

    const auto arrangement = arrangementOf(index);

    if (arrangement == nullptr)
    {
        row.octaveControl.reset();
        return true;
    }

    const auto track = arrangement->getMasterTrack();

    if (track == nullptr)
    {
        row.octaveControl.reset();
        return false;
    }

    row.strip = std::make_unique<Components::ColoursTrackViewComponent>(processor, track, selection);
    row.strip->setShowScrollbarsOnHover(Components::ColoursTrackViewComponent::needsScrolling(*track));
    row.strip->setScrollbarMarginEnabled(false);
    addAndMakeVisible(*row.strip);

    row.playToggle->setTrack(arrangement->getUid(), track->getUid());

    auto& octave = *row.octaveControl;
    octave.setRange(lowestOctave, highestOctave, 1.0);
    octave.setValue(processor.getCreate().getColoursRowOctave(index), juce::sendNotificationAsync);
    octave.onDecrement = [this, index] { setOctave(index, processor.getCreate().getColoursRowOctave(index) - 1); };
    octave.onIncrement = [this, index] { setOctave(index, processor.getCreate().getColoursRowOctave(index) + 1); };
    octave.onDoubleClick = [this, index]
    {
        auto& control = *rows[static_cast<size_t>(index)].octaveControl;
        control.setValue(defaultOctave, juce::dontSendNotification);

        if (const auto arrangement = arrangementOf(index))
            if (const auto manager = processor.getCreateArrangementManager())
                manager->setTrackOctave(arrangement->getUid(), defaultOctave);
    };
    addAndMakeVisible(octave);
    octave.setTooltip(Tooltips::Create::rowOctave);
    return true;
}

std::shared_ptr<Core::Sequencer::Arrangement> ColoursComponent::arrangementOf(int row) const
{
    const auto manager = processor.getCreateArrangementManager();
    return manager != nullptr ? manager->getColoursTrack(row).lock() : nullptr;
}

//======================================================================================================================
void ColoursComponent::openColours(int row) const
{
    const auto arrangement = arrangementOf(row);
    auto* popUps = PopUpManager::of(processor);

    if (arrangement == nullptr || popUps == nullptr)
        return;

    PopUpManager::Options options;
    options.forInstrument = recolourRow;
    options.trackUid = 0;
    options.targetUid = static_cast<int>(arrangement->getUid());
    popUps->showPopUp(PopUpManager::Colours, std::move(options));
}

void ColoursComponent::stepColour(int row, bool forward) const
{
    const auto arrangement = arrangementOf(row);
    const auto manager = processor.getCreateArrangementManager();

    if (arrangement == nullptr || manager == nullptr)
        return;

    const auto current = processor.getCreate().getColourSettings(row);
    manager->applyColourSettings(arrangement->getUid(), forward ? current.next() : current.previous());
}

void ColoursComponent::setOctave(int row, int octave)
{
    const auto arrangement = arrangementOf(row);
    const auto manager = processor.getCreateArrangementManager();

    if (arrangement == nullptr || manager == nullptr || octave < lowestOctave || octave > highestOctave)
        return;

    manager->setTrackOctave(arrangement->getUid(), octave);

    if (auto& control = rows[static_cast<size_t>(row)].octaveControl)
        control->setValue(octave, juce::sendNotificationAsync);
}

void ColoursComponent::colorsRowLabelChanged(int row, const std::string& text)
{
    if (!juce::isPositiveAndBelow(row, numRows))
        return;

    if (auto& combo = rows[static_cast<size_t>(row)].combo)
        combo->setText(text);
}

//======================================================================================================================
Components::HighlightCombo* ColoursComponent::getCombo(int row) const
{
    return juce::isPositiveAndBelow(row, numRows) ? rows[static_cast<size_t>(row)].combo.get() : nullptr;
}

Components::ArrowComboComponent* ColoursComponent::getOctaveControl(int row) const
{
    return juce::isPositiveAndBelow(row, numRows) ? rows[static_cast<size_t>(row)].octaveControl.get() : nullptr;
}

Components::PlayToggle* ColoursComponent::getPlayToggle(int row) const
{
    return juce::isPositiveAndBelow(row, numRows) ? rows[static_cast<size_t>(row)].playToggle.get() : nullptr;
}

Components::ColoursTrackViewComponent* ColoursComponent::getStrip(int row) const
{
    return juce::isPositiveAndBelow(row, numRows) ? rows[static_cast<size_t>(row)].strip.get() : nullptr;
}

Components::LinkToggle* ColoursComponent::getBindToggle(int row) const
{
    return juce::isPositiveAndBelow(row, numRows) ? rows[static_cast<size_t>(row)].bindToggle.get() : nullptr;
}

void ColoursComponent::setContentOffset(int offset)
{
    contentOffset = offset;
    resized();
}

void ColoursComponent::paint(juce::Graphics& g)
{
    g.fillAll(Palette::grey1F);
    const auto width = static_cast<float>(getWidth());

    for (const auto y : separatorY)
    {
        const auto top = static_cast<float>(contentOffset + y);
        g.setColour(Palette::blackAt40);
        g.fillRect(0.0f, top, width, 1.0f);
        g.setColour(Palette::whiteAt5);
        g.fillRect(0.0f, top + 1.0f, width, 1.0f);
    }
}

void ColoursComponent::resized()
{
    for (int index = 0; index < numRows; ++index)
    {
        auto& row = rows[static_cast<size_t>(index)];
        place(&row.octaveLabel, octaveLabelBounds, index, contentOffset);
        place(row.combo.get(), comboBounds, index, contentOffset);
        place(row.octaveControl.get(), octaveControlBounds, index, contentOffset);
        place(row.playToggle.get(), playToggleBounds, index, contentOffset);
        place(row.strip.get(), stripBounds, index, contentOffset);
        place(row.bindToggle.get(), bindToggleBounds, index, contentOffset);
    }
}
} // namespace Orvanta::UI::Layout
