#pragma once

#include "state/browse/AllScalesFilters.h"
#include "ui/layout/browse/combos/ClearFiltersButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace Orvanta::UI::Components
{
/** The filters of the "All Scales" view: a one-octave keyboard whose keys ask for notes (the first chosen becomes the
    root), a MODE column of scale families and a MOOD column of styles. Each click switches one filter; the filters
    themselves compute the list. It also passes on the text of a search field it listens to. Message thread only. */
class AllScalesComponent final : public juce::Component,
                                 private juce::ValueTree::Listener,
                                 public juce::TextEditor::Listener,
                                 public juce::SettableTooltipClient
{
public:
    using FilterType = State::AllScalesFilters::ParameterType;

    explicit AllScalesComponent(State::AllScalesFilters& filters);

    /** Told the trimmed text of the search field whenever it changes or Return is pressed. */
    std::function<void(const juce::String&)> onSearchTextChanged;

    static constexpr int numKeys = 12;
    static constexpr int rowHeight = 48;

    /** Of the taller column, its header counted; the owner makes the component rowHeight pixels a row. */
    int getNumRows() const { return std::max(modeRows, moodRows); }

    const std::vector<juce::String>& getModeNames() const { return modeNames; }
    const std::vector<juce::String>& getMoodNames() const { return moodNames; }
    juce::Rectangle<float> getKeyBounds(int key) const { return keyBounds[static_cast<size_t>(key)]; }
    juce::Rectangle<float> getModeCell(int index) const { return modeCells[static_cast<size_t>(index)]; }
    juce::Rectangle<float> getMoodCell(int index) const { return moodCells[static_cast<size_t>(index)]; }
    int getNumMoodCells() const { return static_cast<int>(moodCells.size()); }
    juce::Button& getClearButton() { return clearButton; }
    int getHoveredKey() const { return hoveredKey; }

    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;

    bool hitTest(int x, int y) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    bool isSelected(FilterType type, int index) const;
    void toggle(FilterType type, int index);
    int keyAt(juce::Point<float> point) const;
    static int cellAt(const std::vector<juce::Rectangle<float>>& cells, juce::Point<float> point);
    void paintKey(juce::Graphics& g, int key) const;
    void paintCell(juce::Graphics& g, juce::Rectangle<float> cell, const juce::String& name, bool selected,
                   bool hovered) const;

    State::AllScalesFilters& filters;
    std::vector<juce::String> modeNames;
    std::vector<juce::String> moodNames;
    std::vector<juce::Rectangle<float>> modeCells;
    std::vector<juce::Rectangle<float>> moodCells;
    juce::Label modeLabel;
    juce::Label moodLabel;
    int hoveredKey = -1;
    int hoveredModeCell = -1;
    int hoveredMoodCell = -1;
    int modeRows = 1;
    int moodRows = 1;
    juce::Rectangle<float> keyboardArea;
    std::array<juce::Rectangle<float>, numKeys> keyBounds {};
    juce::Rectangle<float> modeArea;
    juce::Rectangle<float> moodArea;
    ClearFiltersButton clearButton;
};
} // namespace Orvanta::UI::Components
