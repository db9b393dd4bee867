#pragma once

#include "ui/components/lists/PopUpMenuComponent.h"
#include "ui/components/popups/PopUpComponent.h"
#include "ui/layout/popups/export/ExportAudioComponent.h"
#include "ui/layout/popups/export/ExportChordSetComponent.h"
#include "ui/layout/popups/export/ExportMidiComponent.h"
#include "ui/layout/popups/export/ExportPresetComponent.h"

namespace Orvanta::UI::Layout
{
/** The "Export" pop-up: a column of four tabs, for audio, MIDI, the main track's chord set and the current user
    preset, beside the panel of the chosen one. Its choices last as long as the pop-up. Message thread only. */
class ExportPopUpComponent final : public Components::PopUpComponent
{
public:
    enum Tab
    {
        audio,
        midi,
        chordSet,
        userPreset
    };

    explicit ExportPopUpComponent(Plugin::PluginAudioProcessor& processor);

    void resized() override;

    Components::PopUpMenuComponent& getTabColumn() { return tabColumn; }
    ExportAudioComponent& getAudioPanel() { return audioPanel; }
    ExportMidiComponent& getMidiPanel() { return midiPanel; }
    ExportChordSetComponent& getChordSetPanel() { return chordSetPanel; }
    ExportPresetComponent& getPresetPanel() { return presetPanel; }
    int getSelectedTab() const { return selectedTab; }

private:
    std::array<juce::Component*, 4> getPanels();
    void showSelectedTab();

    Components::PopUpMenuComponent tabColumn;
    ExportAudioComponent audioPanel;
    ExportMidiComponent midiPanel;
    ExportChordSetComponent chordSetPanel;
    ExportPresetComponent presetPanel;
    int selectedTab = audio;
};
} // namespace Orvanta::UI::Layout
