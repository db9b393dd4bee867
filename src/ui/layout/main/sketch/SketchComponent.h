#pragma once

#include "ui/components/controls/LinkToggle.h"
#include "ui/components/headers/PlayToggle.h"
#include "ui/components/switches/PlusMinusModifier.h"
#include "ui/layout/main/sketch/SketchTrackViewComponent.h"
#include "ui/utility/ClipSelection.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Platform
{
class FileChooser;
}

namespace Orvanta::UI::Layout
{
/** The Create page's scratch pad: seven named rows of up to eight chords each, which the user plays, binds to incoming
    MIDI, moves by octaves and sends elsewhere from a row menu. Each row shows the master track of a sketch arrangement
    of its own. Built again with the page after a state restore. Message thread only. */
class SketchComponent final : public juce::Component, private juce::TextEditor::Listener
{
public:
    static constexpr int numRows = 7;

    /** The ids of the row menu; the rows that chords can be sent to follow firstSketch. */
    enum MenuItem
    {
        selectAll = 1,
        detect = 2,
        unselectAll = 3,
        deleteAll = 4,
        removeEmptySpaces = 5,
        appendToMain = 6,
        insertAtPlayhead = 7,
        replaceAtPlayhead = 8,
        firstSketch = 9,
        applyExtractedVoicing = 16,
        saveAsUserChordSet = 17
    };

    SketchComponent(Plugin::PluginAudioProcessor& processor, Utility::ClipSelection* selection);
    ~SketchComponent() override;

    void setTopOffset(int offset);

    /** Builds the row's menu and shows it; returns at once. Nothing opens for a row without a track. */
    void createLaneMenu(int row);

    /** Builds the menu that createLaneMenu() shows, so that tests can look at it. */
    std::optional<juce::PopupMenu> buildLaneMenu(int row) const;
    void handleLaneMenu(int row, int itemId);

    juce::TextEditor* getLabel(int row) const;
    Components::PlusMinusModifier* getOctaveModifier(int row) const;
    Components::PlayToggle* getPlayToggle(int row) const;
    Components::SketchTrackViewComponent* getLane(int row) const;
    Components::LinkToggle* getBindToggle(int row) const;
    juce::Button* getMenuButton(int row) const;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    struct Row
    {
        std::unique_ptr<juce::TextEditor> label;
        std::unique_ptr<Components::PlusMinusModifier> octaveModifier;
        std::unique_ptr<Components::PlayToggle> playToggle;
        std::unique_ptr<Components::SketchTrackViewComponent> lane;
        std::unique_ptr<Components::LinkToggle> bindToggle;
        std::unique_ptr<juce::Button> menuButton;
    };

    void buildRow(int index);
    std::shared_ptr<Core::Sequencer::Track> trackOfRow(int row) const;
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void saveRowAsChordSet(int row);

    Plugin::PluginAudioProcessor* processor;
    Utility::ClipSelection* selection;
    std::array<Row, numRows> rows;
    std::unique_ptr<Platform::FileChooser> fileChooser;
    int topOffset = 0;
};
} // namespace Orvanta::UI::Layout
