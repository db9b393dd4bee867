#pragma once

#include "ui/components/controls/ArrowComboComponent.h"
#include "ui/components/fields/SearchTextEditor.h"
#include "ui/components/switches/ChoiceToggle.h"
#include "ui/layout/suggest/SuggestVariationsGridComponent.h"
#include "ui/utility/ClipSelection.h"
#include "ui/utility/HoveredItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Layout
{
/** The Variations page of the Suggest panel: the current chord in other qualities and voicings as a grid, a field
    that makes a typed chord the current one, and the voicing, octave and semitone controls that the variations follow.
    The grid selects in the page's own selection. Message thread only. */
class SuggestVariationsComponent final : public juce::Component, private juce::TextEditor::Listener, private juce::Timer
{
public:
    using Clip = Core::Sequencer::Clip;

    /** The search waits for this long after the last key. */
    static constexpr int searchDelayMs = 500;

    static constexpr int designWidth = 1292;

    explicit SuggestVariationsComponent(Plugin::PluginAudioProcessor& processor);
    ~SuggestVariationsComponent() override;

    /** While a chord is edited the search field is hidden, and a pending search is dropped. */
    void setEditMode(bool editing);

    /** Lets go of the grid and the page's selection before a restore replaces the model. */
    void unload();

    /** The arrows' step: clamped to the range. Outside a chord edit it also lets go of the selected chord, so that the
        variations stay on the shifted one. */
    void stepArrowCombo(Components::ArrowComboComponent& shifter, int delta);

    SuggestVariationsGridComponent* getGrid() const { return grid.get(); }
    Components::SearchTextEditor& getSearchField() { return searchField; }
    Components::SegmentedToggle& getVoicingSelector() { return voicing; }
    Components::ArrowComboComponent& getOctaveShifter() { return octaves; }
    Components::ArrowComboComponent& getSemitoneShifter() { return semitones; }
    Utility::ClipSelection& getSelection() { return selection; }
    bool isSearchPending() const { return isTimerRunning(); }

    void visibilityChanged() override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void refreshGrid();
    int getContentLeft() const { return (getWidth() - designWidth) / 2; }

    void textEditorTextChanged(juce::TextEditor& editor) override;
    void timerCallback() override;

    Plugin::PluginAudioProcessor& processor;
    Components::SearchTextEditor searchField { "Find any Chord" };
    Components::SegmentedToggle voicing;
    Components::ArrowComboComponent octaves;
    Components::ArrowComboComponent semitones;
    Utility::ClipSelection selection;
    Utility::HoveredItem<std::shared_ptr<Clip>> hover;
    std::unique_ptr<SuggestVariationsGridComponent> grid;
};
} // namespace Orvanta::UI::Layout
