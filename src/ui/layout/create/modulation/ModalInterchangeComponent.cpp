/*
 * Shows five chord-size radios with captions beside rows of borrowed chords, all at fixed
 * positions moved down by contentOffset. A click on a radio or on its caption ends in
 * selectChordType(), which writes the voicing parameter; the parameter listener then hands the
 * note count to the Create state through applyVoicing(). Changes from the host take that same last
 * step. The row names follow the browsed scale through selectedScaleChanged().
 */
#include "ui/layout/create/modulation/ModalInterchangeComponent.h"

#include "core/parameters/ParameterIds.h"
#include "plugin/PluginAudioProcessor.h"
#include "state/generators/ModalInterchange.h"
#include "ui/layout/create/rows/ToolStyle.h"
#include "ui/style/Fonts.h"
#include "ui/utility/TooltipTexts.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Layout
{
namespace
{
namespace Ids = ParameterIds;

const std::array<const char*, ModalInterchangeComponent::numChordTypes> chordTypeTexts {
    "Triads", "7th", "9th", "11th", "13th",
};

const std::array<const char*, ModalInterchangeComponent::numRows> defaultModeNames {
    "Major", "Dorian", "Phrygian", "Minor", "Lydian", "Mixolydian", "Locrian",
};

const juce::Rectangle<int> frameBounds { 90, 158, 96, 136 };
// Radio i starts at y = 170 + 24 * i, so the fifth covers 266 to 286 and stays inside the frame,
// which ends at 294.
constexpr juce::Point<int> firstRadio { 108, 170 };
constexpr int radioSize = 20;
constexpr int radioPitch = 24;
constexpr int radioLabelX = 118;
constexpr int firstRadioLabelY = 163;
// The length is deduced from this list and not from numChordTypes, yet resized() indexes it by
// radio: a further chord type needs a width here too.
constexpr std::array radioLabelWidths { 56, 39, 40, 44, 46 };
constexpr int labelHeight = 29;

constexpr int firstRowY = 22;
// Strips are 60 high, so a pitch of 62 leaves 2 pixels between rows.
constexpr int rowPitch = 62;
const juce::Rectangle<int> stripBounds { 346, 0, 566, 60 };
const juce::Rectangle<int> toggleBounds { 919, 0, 44, 44 };
const juce::Rectangle<int> modeLabelBounds { 200, 7, 140, 29 };

void styleCaption(juce::Component& tool, juce::Label& label, const juce::String& text, juce::Justification where)
{
    label.setText(text, juce::dontSendNotification);
    label.setJustificationType(where);
    label.setFont(Style::getMediumTypeface().withPointHeight(CreateRows::labelFontHeight));
    label.setColour(juce::Label::textColourId, CreateRows::captionColour);
    tool.addAndMakeVisible(label);
}
} // namespace

ModalInterchangeComponent::ModalInterchangeComponent(Plugin::PluginAudioProcessor& processorToUse,
                                                     Utility::ClipSelection* selection)
    : processor(processorToUse)
{
    auto& parameters = processor.getParameterManager();
    // Listening starts before the value is read below, so a change that lands in between still
    // leads to applyVoicing().
    parameters.addListener(Ids::modalInterchangeVoicing, this);
    processor.getBrowse().addListener(this);

    using namespace Resources::Artwork;
    frame.setImage(juce::ImageCache::getFromMemory(modal_radio_frame_png, modal_radio_frame_pngSize),
                   juce::RectanglePlacement::stretchToFit);
    // The frame is added first, so it lies behind the radios, and it takes no clicks.
    frame.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(frame);

    const auto chosen = parameters.getValue(Ids::modalInterchangeVoicing);

    for (int index = 0; index < numChordTypes; ++index)
    {
        auto& radio = radios[(size_t)index];
        radio.setRadioGroupId(radioGroup);
        radio.setClickingTogglesState(true);
        radio.setTooltip(Tooltips::Create::modalInterchangeType);
        radio.onClick = [this, index] { selectChordType(index); };
        // Set without notification, so that building the tool doesn't run onClick and write the
        // parameter back. A value of 2 lights the third radio, "9th".
        radio.setToggleState(chosen == static_cast<float>(index), juce::dontSendNotification);
        addAndMakeVisible(radio);

        auto& label = radioLabels[(size_t)index];
        styleCaption(*this, label, chordTypeTexts[(size_t)index], juce::Justification::centred);
        label.setTooltip(Tooltips::Create::modalInterchangeType);
        // The label receives the clicks on the caption, so the tool has to listen to it for
        // mouseUp() to hear of them.
        label.addMouseListener(this, false);
    }

    const auto manager = processor.getCreateArrangementManager();

    for (int index = 0; index < numRows; ++index)
    {
        styleCaption(*this, modeLabels[(size_t)index], defaultModeNames[(size_t)index], juce::Justification::topRight);
        modeLabels[(size_t)index].setInterceptsMouseClicks(false, false);

        // Without a manager the row stays an empty optional. resized() checks for that; getRow()
        // dereferences it, so it may be called only when the rows exist.
        if (manager == nullptr)
            continue;

        // The zone is found by adding the index to the first one, so the zones of these rows must
        // stay consecutive and in row order in Bind::Zone.
        auto& row = rows[(size_t)index].emplace(processor, manager->getModalInterchangeTrack(index),
                                                Bind::Zone(static_cast<int>(Bind::Zone::createModalIntTrack1) + index),
                                                CreateRows::trackStrips<ModalInterchangeTrackViewComponent>(
                                                    processor, selection, { .scrollbarsOnHover = false }));
        row.addTo(*this);
    }

    selectedScaleChanged(processor.getBrowse().getSelectedScale());

    // The rows start as triads, whatever size a restored song or the host chose before this tool was made.
    applyVoicing();
}

ModalInterchangeComponent::~ModalInterchangeComponent()
{
    cancelPendingUpdate();
    processor.getParameterManager().removeListener(ParameterIds::modalInterchangeVoicing, this);
    processor.getBrowse().removeListener(this);
}

// The tool's own bounds don't change here, so JUCE would not call resized() by itself.
void ModalInterchangeComponent::setContentOffset(int offset)
{
    contentOffset = offset;
    resized();
}

// Runs for a radio that goes off as well as for one that goes on, and only the latter writes the
// parameter. Going from "Triads" to "9th" calls it with 0, which just dims that caption, and with
// 2, which writes 2.
void ModalInterchangeComponent::selectChordType(int index)
{
    auto& radio = radios[(size_t)index];

    if (radio.getToggleState())
        processor.getParameterManager().setValue(Ids::modalInterchangeVoicing, static_cast<float>(index));

    // Switching one radio on switches the others off, each of which comes here to dim its caption.
    radioLabels[(size_t)index].setColour(juce::Label::textColourId,
                                         CreateRows::optionCaptionColour(radio.getToggleState()));
}

void ModalInterchangeComponent::mouseUp(const juce::MouseEvent& event)
{
    for (int index = 0; index < numChordTypes; ++index)
    {
        auto& label = radioLabels[(size_t)index];

        // The tool's own mouse events arrive here too, so the source is compared with each
        // caption. As with a button, a release outside the caption doesn't count.
        if (event.eventComponent != &label || !label.getLocalBounds().contains(event.getPosition()))
            continue;

        // A radio that is on stays on, and the click still counts.
        if (auto& radio = radios[(size_t)index]; radio.getToggleState())
            selectChordType(index);
        else
            radio.setToggleState(true, juce::sendNotification);
    }
}

// The arguments can be ignored: the tool listens to a single parameter, and applyVoicing() reads
// its value afresh, so a delayed update uses the latest one.
void ModalInterchangeComponent::parameterChanged(const juce::String&, float)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        applyVoicing();
    else
        triggerAsyncUpdate();
}

void ModalInterchangeComponent::handleAsyncUpdate()
{
    applyVoicing();
}

// Choice 0 gives 3 notes and choice 2, "9th", gives 5.
void ModalInterchangeComponent::applyVoicing()
{
    processor.getCreate().setSelectedModalVoicing(processor.getParameterManager().getInt(Ids::modalInterchangeVoicing)
                                                  + triadNoteCount);
}

void ModalInterchangeComponent::selectedScaleChanged(const State::Browse::ScalePtr& scale)
{
    // A StringArray returns an empty string for an index past its end, so a null scale, or one
    // with fewer names than rows, leaves labels blank.
    const auto names = scale != nullptr ? State::Utils::getScaleAndModeNames(scale) : juce::StringArray();

    for (int index = 0; index < numRows; ++index)
        modeLabels[(size_t)index].setText(names[index], juce::dontSendNotification);
}

void ModalInterchangeComponent::paint(juce::Graphics& g)
{
    CreateRows::paintToolBackground(g, *this);
}

void ModalInterchangeComponent::resized()
{
    const auto offset = juce::Point<int>(0, contentOffset);
    frame.setBounds(frameBounds + offset);

    for (int index = 0; index < numChordTypes; ++index)
    {
        radios[(size_t)index].setBounds(
            juce::Rectangle<int>(firstRadio.x, firstRadio.y + radioPitch * index, radioSize, radioSize) + offset);
        radioLabels[(size_t)index].setBounds(radioLabelX, contentOffset + firstRadioLabelY + radioPitch * index,
                                             radioLabelWidths[(size_t)index], labelHeight);
    }

    for (int index = 0; index < numRows; ++index)
    {
        // Label, strip and toggle of a row share this shift. For row 2 it is 22 + 2 * 62 = 146
        // below the content offset.
        const auto rowOffset = offset + juce::Point<int>(0, firstRowY + rowPitch * index);
        modeLabels[(size_t)index].setBounds(modeLabelBounds + rowOffset);

        if (rows[(size_t)index])
            rows[(size_t)index]->setBounds(stripBounds + rowOffset, toggleBounds + rowOffset);
    }
}
} // namespace Orvanta::UI::Layout
