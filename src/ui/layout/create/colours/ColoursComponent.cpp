/*
 * Builds a set of controls for each colours row and turns clicks on them into calls on the
 * CreateArrangementManager or into a pop-up request. The callbacks keep only the row's index and
 * look its arrangement up again at every click. Label changes come back separately, through
 * colorsRowLabelChanged(). Controls stay null when there is no manager, and the octave control
 * also when the row has no track, so layout and getters check for null. Child positions are row
 * 0's bounds moved by rowPitch and contentOffset.
 */
#include "ui/layout/create/colours/ColoursComponent.h"

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "plugin/PluginAudioProcessor.h"
#include "state/create/CreateArrangementManager.h"
#include "ui/layout/create/rows/ToolStyle.h"
#include "ui/layout/main/PopUpManager.h"
#include "ui/utility/TooltipTexts.h"

namespace Orvanta::UI::Layout
{
namespace
{
constexpr int rowPitch = 88;
// Row r binds to the zone firstBindZone + r, so the rows' zones must follow one another in
// Bind::Zone.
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
constexpr std::array darkLineY { 123, 212, 299, 387 };
// The lines are fixed y values, not worked out from rowPitch, so a new pitch or row count needs
// new values. The first pair, 123 and 124, lies between row 0's strip, which ends at 114, and row
// 1's, which starts at 142.
constexpr std::array lightLineY { 124, 213, 300, 388 };

void place(juce::Component* child, juce::Rectangle<int> bounds, int row, int offset)
{
    // Row 2 with an offset of 10 puts its combo at y = 66 + 10 + 2 * 88 = 252. Null children are
    // skipped, since a row may lack some of its controls.
    if (child != nullptr)
        child->setBounds(bounds.translated(0, offset + row * rowPitch));
}
} // namespace

ColoursComponent::ColoursComponent(Plugin::PluginAudioProcessor& processorToUse, Utility::ClipSelection* clipSelection)
    : processor(processorToUse), selection(clipSelection), createObserver(*this, processorToUse.getCreate())
{
    // The labels are plain members and need no manager, so they are added before the check that
    // can end construction early.
    for (auto& row : rows)
        CreateRows::addRowLabel(*this, row.octaveLabel, "Oct");

    // buildControls() uses the manager without a check of its own and relies on this one.
    if (processor.getCreateArrangementManager() == nullptr)
        return;

    for (int row = 0; row < numRows; ++row)
    {
        buildControls(row);
        buildPlayback(row);
    }
}

ColoursComponent::~ColoursComponent() = default;

void ColoursComponent::buildControls(int index)
{
    auto& row = rows[static_cast<size_t>(index)];
    row.combo = std::make_unique<Components::HighlightCombo>(Components::HighlightCombo::Background::standard,
                                                             Components::HighlightCombo::Arrows::shown);
    addAndMakeVisible(*row.combo);
    row.combo->setTooltip(Tooltips::Create::rowVoicing);
    // This sets only the starting text; later labels arrive through colorsRowLabelChanged().
    row.combo->setText(processor.getCreate().getColoursRowLabel(index));
    row.combo->onClick = [this, index](const juce::MouseEvent&) { openColours(index); };
    row.combo->onPrevious = [this, index] { stepColour(index, false); };
    row.combo->onNext = [this, index] { stepColour(index, true); };

    // The maker reads the track to decide about scrollbars, so it must be given one that is not
    // null. It also captures this, so it must not be called after the component has gone.
    const CreateRows::StripMaker<Components::ColoursTrackViewComponent> makeStrip =
        [this](const CreateRows::TrackPtr& track)
    {
        auto strip = std::make_unique<Components::ColoursTrackViewComponent>(processor, track, selection);
        strip->setShowScrollbarsOnHover(Components::ColoursTrackViewComponent::needsScrolling(*track));
        strip->setScrollbarMarginEnabled(false);
        return strip;
    };

    row.chords = std::make_unique<CreateRows::ChordRow<Components::ColoursTrackViewComponent>>(
        processor, processor.getCreateArrangementManager()->getColoursTrack(index), Bind::Zone(firstBindZone + index),
        makeStrip);
    row.chords->addTo(*this);
}

void ColoursComponent::buildPlayback(int index)
{
    auto& row = rows[static_cast<size_t>(index)];
    // The toggle is made before the track is checked, so a row without a track still shows one,
    // tied to no track and with no octave control.
    row.playToggle = std::make_unique<Components::PlayToggle>(processor, Components::PlayToggle::Style::filled);
    addAndMakeVisible(*row.playToggle);
    row.playToggle->setTooltip(Tooltips::Create::playColoursRow);

    const auto arrangement = arrangementOf(index);
    const auto track = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    if (track == nullptr)
        return;

    row.playToggle->setTrack(arrangement->getUid(), track->getUid());

    // Bound to no parameter: the row's octave lives in the Create state.
    row.octaveControl = std::make_unique<Components::ArrowComboComponent>(processor.getParameterManager(), "");
    auto& octave = *row.octaveControl;
    octave.setRange(lowestOctave, highestOctave, 1.0);
    octave.setValue(processor.getCreate().getColoursRowOctave(index), juce::sendNotificationAsync);
    // Steps are counted from the octave in the Create state, not from the number on show. At
    // octave 0 this asks for -1, which setOctave() refuses.
    octave.onDecrement = [this, index] { setOctave(index, processor.getCreate().getColoursRowOctave(index) - 1); };
    octave.onIncrement = [this, index] { setOctave(index, processor.getCreate().getColoursRowOctave(index) + 1); };
    // The control takes the default at once and without a notification, and the manager is asked
    // only if the row's arrangement still exists. No range check is needed, since 2 lies between 0
    // and 6.
    octave.onDoubleClick = [this, index]
    {
        rows[static_cast<size_t>(index)].octaveControl->setValue(defaultOctave, juce::dontSendNotification);

        if (const auto shown = arrangementOf(index))
            if (const auto manager = processor.getCreateArrangementManager())
                manager->setTrackOctave(shown->getUid(), defaultOctave);
    };
    addAndMakeVisible(octave);
    octave.setTooltip(Tooltips::Create::rowOctave);
}

std::shared_ptr<Core::Sequencer::Arrangement> ColoursComponent::arrangementOf(int row) const
{
    // Null stands for a missing manager as well as for an arrangement that has gone. The row is
    // not checked here, so callers must pass a valid one. The shared pointer returned keeps the
    // arrangement alive while the caller works with it.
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
    // The window is told which row to recolour by the uid of the row's arrangement, in targetUid;
    // this value only gives the kind of request.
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

    // The step starts from the settings that the Create state holds for the row, so this class
    // keeps no copy of them. The combo's text is not set here either.
    const auto current = processor.getCreate().getColourSettings(row);
    manager->applyColourSettings(arrangement->getUid(), forward ? current.next() : current.previous());
}

void ColoursComponent::setOctave(int row, int octave)
{
    const auto arrangement = arrangementOf(row);
    const auto manager = processor.getCreateArrangementManager();

    // An octave out of range is refused, not clamped: at 6 another increment asks for 7, and
    // neither the row nor its control changes.
    if (arrangement == nullptr || manager == nullptr || octave < lowestOctave || octave > highestOctave)
        return;

    manager->setTrackOctave(arrangement->getUid(), octave);

    // A row built without a track has no octave control.
    if (auto& control = rows[static_cast<size_t>(row)].octaveControl)
        control->setValue(octave, juce::sendNotificationAsync);
}

void ColoursComponent::colorsRowLabelChanged(int row, const std::string& text)
{
    // The index is checked before it reaches the array, and a label for a row without a combo is
    // dropped.
    if (!juce::isPositiveAndBelow(row, numRows))
        return;

    if (auto& combo = rows[static_cast<size_t>(row)].combo)
        combo->setText(text);
}

//======================================================================================================================
Components::HighlightCombo* ColoursComponent::getCombo(int row) const
{
    // Null means either a row out of range or a control that was not built, here and in the
    // getters below, so callers must check the result.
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
    if (!juce::isPositiveAndBelow(row, numRows) || rows[static_cast<size_t>(row)].chords == nullptr)
        return nullptr;

    return rows[static_cast<size_t>(row)].chords->getStrip();
}

Components::LinkToggle* ColoursComponent::getBindToggle(int row) const
{
    if (!juce::isPositiveAndBelow(row, numRows) || rows[static_cast<size_t>(row)].chords == nullptr)
        return nullptr;

    // The toggle is part of the chord row, so this pointer is good only as long as that row
    // exists.
    return &rows[static_cast<size_t>(row)].chords->getBindToggle();
}

void ColoursComponent::setContentOffset(int offset)
{
    contentOffset = offset;
    // The component's own size has not changed, so JUCE would not call resized() by itself.
    resized();
}

void ColoursComponent::paint(juce::Graphics& g)
{
    // The background comes first, or it would cover the dividers.
    CreateRows::paintToolBackground(g, *this);

    CreateRows::paintRowDividers(g, getWidth(), darkLineY, lightLineY, contentOffset);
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

        // The chord row takes the bounds of its strip and bind toggle together, so place() does
        // not fit and the same sum is done here. With no offset, row 2's strip sits at y = 54 + 2
        // * 88 = 230.
        if (row.chords != nullptr)
            row.chords->setBounds(stripBounds.translated(0, contentOffset + index * rowPitch),
                                  bindToggleBounds.translated(0, contentOffset + index * rowPitch));
    }
}
} // namespace Orvanta::UI::Layout
