/*
 * Lays the page out at a fixed design width, centred in the component, and ties its controls to
 * the suggestion model. Typing starts a timer, and when it runs out the text goes to the model as
 * a chord; the model's chord callback in turn empties the field. refreshGrid makes the grid once
 * the variations arrangement has a master track, and makes it anew only when that track is a
 * different one.
 */
#include "ui/layout/suggest/SuggestVariationsComponent.h"

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "plugin/PluginAudioProcessor.h"
#include "state/edit/EditChordManager.h"
#include "suggest/Model.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Layout
{
namespace
{
namespace Palette = Style::Palette;

// These positions count from the left edge of the design; paint and resized shift them by
// getContentLeft. At a width of 1400 the shift is 54, which puts the search field at 603.
const juce::Rectangle<int> searchBounds { 549, 14, 195, 28 };
const juce::Rectangle<int> voicingBounds { 309, 70, 664, 30 };
const juce::Rectangle<int> octavesBounds { 1159, 195, 86, 26 };
const juce::Rectangle<int> semitonesBounds { 1159, 272, 86, 26 };
const juce::Rectangle<int> gridBounds { 145, 98, 972, 355 };

struct Caption
{
    const char* text;
    juce::Rectangle<int> bounds;
    juce::Justification justification;
};

const std::array captions {
    Caption { "Voicing", { 241, 70, 68, 30 }, juce::Justification::centredLeft },
    Caption { "Octaves", { 1159, 228, 86, 13 }, juce::Justification::centred },
    Caption { "Semitones", { 1159, 305, 86, 13 }, juce::Justification::centred },
};

constexpr float captionPointHeight = 12.0f;
} // namespace

SuggestVariationsComponent::SuggestVariationsComponent(Plugin::PluginAudioProcessor& processorToUse)
    : processor(processorToUse),
      voicing(processorToUse, ParameterIds::suggestVoicing),
      octaves(processorToUse.getParameterManager(), ParameterIds::suggestOctaves),
      semitones(processorToUse.getParameterManager(), ParameterIds::suggestSemitones)
{
    setWantsKeyboardFocus(true);

    if (processor.getVariationsArrangement() != nullptr)
        refreshGrid();

    searchField.setStyle(Components::SearchTextEditor::Style::pill);
    addAndMakeVisible(searchField);
    searchField.addListener(this);

    addAndMakeVisible(voicing);
    addAndMakeVisible(octaves);
    addAndMakeVisible(semitones);

    // The handlers copy the pointer to the shifter, which is a member, so it stays valid after the
    // loop.
    for (auto* shifter : { &octaves, &semitones })
    {
        shifter->onDecrement = [this, shifter] { stepArrowCombo(*shifter, -1); };
        shifter->onIncrement = [this, shifter] { stepArrowCombo(*shifter, 1); };
    }

    // The model has a single slot for this callback, so one page at a time can own it. The safe
    // pointer turns a call into nothing once the page is gone.
    processor.getSuggestModel().onCurrentChordChanged =
        [safe = juce::Component::SafePointer<SuggestVariationsComponent>(this)]
    {
        if (safe != nullptr)
            safe->searchField.clear();
    };
}

SuggestVariationsComponent::~SuggestVariationsComponent()
{
    processor.getSuggestModel().onCurrentChordChanged = nullptr;
    searchField.removeListener(this);
    // The grid was given plain pointers to the selection and the hover item, so it goes before
    // them.
    grid.reset();
}

// Runs on hiding as well as showing, and is what brings the grid back after unload. With an
// unchanged track it does nothing.
void SuggestVariationsComponent::visibilityChanged()
{
    refreshGrid();
}

void SuggestVariationsComponent::textEditorTextChanged(juce::TextEditor& editor)
{
    // Starting a running timer restarts its wait, so a chord typed without long pauses is searched
    // once, after its last letter.
    if (&editor == &searchField)
        startTimer(searchDelayMs);
}

void SuggestVariationsComponent::timerCallback()
{
    // JUCE timers repeat until stopped; this one is meant to fire once.
    stopTimer();
    processor.getSuggestModel().setChordFromText(searchField.getText());
}

void SuggestVariationsComponent::setEditMode(bool editing)
{
    if (editing)
    {
        // Otherwise a search typed just before the edit would still reach the model during it.
        stopTimer();

        if (!searchField.isEmpty())
            searchField.clear();
    }

    searchField.setVisible(!editing);
}

void SuggestVariationsComponent::unload()
{
    hover.setHoverItem({});
    grid.reset();
    selection.clearSelection(Utility::SelectionGesture::finished);
}

void SuggestVariationsComponent::stepArrowCombo(Components::ArrowComboComponent& shifter, int delta)
{
    const auto stepped = juce::jlimit(shifter.getMinimum(), shifter.getMaximum(), shifter.getValue() + delta);
    shifter.setValue(stepped, juce::sendNotificationAsync);

    // This is the processor's selection, not the page's own: the grid keeps its selected cell.
    if (!processor.getEditChordManager().isEditing())
        processor.getClipSelection().clearSelection(Utility::SelectionGesture::finished);
}

void SuggestVariationsComponent::refreshGrid()
{
    const auto arrangement = processor.getVariationsArrangement();
    const auto track = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    // Without a track the present grid stays; unload is what removes it.
    if (track == nullptr || (grid != nullptr && grid->getTrack() == track))
        return;

    // The old grid lets go of the shared selection and hover item before the new one takes them.
    grid.reset();
    grid = std::make_unique<SuggestVariationsGridComponent>(processor, track, &selection, &hover);
    // Index 0 puts the grid behind the other controls: its top at 98 runs under the voicing
    // selector, which ends at 100.
    addAndMakeVisible(*grid, 0);
    resized();
}

void SuggestVariationsComponent::paint(juce::Graphics& g)
{
    const auto left = getContentLeft();
    g.setColour(Palette::whiteAt40);
    g.setFont(Style::getMediumTypeface().withPointHeight(captionPointHeight));

    for (const auto& caption : captions)
        g.drawText(caption.text, caption.bounds.translated(left, 0), caption.justification, true);
}

void SuggestVariationsComponent::resized()
{
    const auto left = getContentLeft();
    searchField.setBounds(searchBounds.translated(left, 0));
    voicing.setBounds(voicingBounds.translated(left, 0));
    octaves.setBounds(octavesBounds.translated(left, 0));
    semitones.setBounds(semitonesBounds.translated(left, 0));

    if (grid != nullptr)
        grid->setBounds(gridBounds.translated(left, 0));
}
} // namespace Orvanta::UI::Layout
