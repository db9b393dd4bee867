/*
 * Puts a column of tabs beside four export panels that share one area, of which at most one is
 * visible. A click on a tab stores its index in `selectedTab`, and `showSelectedTab` uses that
 * index to pick the panel.
 */
#include "ui/layout/popups/export/ExportPopUpComponent.h"

namespace Orvanta::UI::Layout
{
namespace
{
constexpr int popUpWidth = 800;
constexpr int popUpHeight = 538;
constexpr int tabColumnWidth = 200;
} // namespace

ExportPopUpComponent::ExportPopUpComponent(Plugin::PluginAudioProcessor& processor)
    : PopUpComponent(processor),
      tabColumn(processor),
      audioPanel(processor),
      midiPanel(processor),
      chordSetPanel(processor),
      presetPanel(processor)
{
    setPanelSize(popUpWidth, popUpHeight);
    setTitle("Export");

    addAndMakeVisible(tabColumn);
    tabColumn.itemsProvider = [] {
        return juce::StringArray { "Export Audio", "Export MIDI", "Export Chord Set", "Export User Preset" };
    };
    tabColumn.onItemClicked = [this](int index)
    {
        selectedTab = index;
        showSelectedTab();
    };

    // The panels are added hidden; `showSelectedTab` decides which one appears.
    for (juce::Component* panel : getPanels())
        addChildComponent(panel);

    tabColumn.updateItems();
    tabColumn.setSelectedIndex(audio, true);
}

// The order must match both the `Tab` enum and the texts in `itemsProvider`, since one index
// serves all three.
std::array<juce::Component*, 4> ExportPopUpComponent::getPanels()
{
    return { &audioPanel, &midiPanel, &chordSetPanel, &presetPanel };
}

void ExportPopUpComponent::showSelectedTab()
{
    const auto panels = getPanels();

    for (auto* panel : panels)
        panel->setVisible(false);

    // An index outside 0 to 3 leaves all panels hidden.
    if (selectedTab >= 0 && selectedTab < static_cast<int>(panels.size()))
        panels[static_cast<size_t>(selectedTab)]->setVisible(true);
}

void ExportPopUpComponent::resized()
{
    PopUpComponent::resized();

    const auto content = getContentArea().toNearestInt();
    // The column gives way in a narrow pop-up: content 800 wide splits into 200 and 600, content
    // 150 wide into 150 and 0.
    tabColumn.setBounds(content.withWidth(std::min(tabColumnWidth, content.getWidth())));

    const auto rest = content.withTrimmedLeft(std::min(tabColumnWidth, content.getWidth()));

    for (auto* panel : getPanels())
        panel->setBounds(rest);
}
} // namespace Orvanta::UI::Layout
