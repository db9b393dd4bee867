#pragma once

#include "core/sequencer/base/ScopedObserver.h"
#include "state/create/Create.h"
#include "ui/components/combos/HighlightCombo.h"
#include "ui/components/controls/ArrowComboComponent.h"
#include "ui/components/controls/LinkToggle.h"
#include "ui/components/headers/PlayToggle.h"
#include "ui/layout/create/colours/ColoursTrackViewComponent.h"
#include "ui/utility/ClipSelection.h"

#include <array>

namespace Orvanta::UI::Layout
{
/** The Create page's colours tool ("Extended Chords"): five rows, each the current chords in one colouring (an
    extension, inversion, variation, substitution or voicing), with a combo that names the colouring and steps through
    them or opens the Colours window, an octave control, a play toggle, the row's strip and its bind toggle. The
    CreateArrangementManager computes and keeps the rows; this tool shows them and asks it to recolour or transpose
    one. Message thread only. */
class ColoursComponent final : public juce::Component, public State::Create::Observer
{
public:
    static constexpr int numRows = State::Create::numColoursRows;
    static constexpr int lowestOctave = 0;
    static constexpr int highestOctave = 6;
    static constexpr int defaultOctave = 2;

    ColoursComponent(Plugin::PluginAudioProcessor& processor, Utility::ClipSelection* selection);
    ~ColoursComponent() override;

    /** Moves every child down by this many pixels. */
    void setContentOffset(int offset);
    int getContentOffset() const { return contentOffset; }

    Components::HighlightCombo* getCombo(int row) const;
    Components::ArrowComboComponent* getOctaveControl(int row) const;
    Components::PlayToggle* getPlayToggle(int row) const;
    Components::ColoursTrackViewComponent* getStrip(int row) const;
    Components::LinkToggle* getBindToggle(int row) const;

    void colorsRowLabelChanged(int row, const std::string& text) override;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    struct Row
    {
        juce::Label octaveLabel;
        std::unique_ptr<Components::HighlightCombo> combo;
        std::unique_ptr<Components::LinkToggle> bindToggle;
        std::unique_ptr<Components::PlayToggle> playToggle;
        std::unique_ptr<Components::ArrowComboComponent> octaveControl;
        std::unique_ptr<Components::ColoursTrackViewComponent> strip;
    };

    void buildControls(int row);
    bool buildStrip(int row);
    std::shared_ptr<Core::Sequencer::Arrangement> arrangementOf(int row) const;
    void openColours(int row) const;
    void stepColour(int row, bool forward) const;
    void setOctave(int row, int octave);

    Plugin::PluginAudioProcessor& processor;
    Utility::ClipSelection* selection;
    Core::Sequencer::ScopedObserver<ColoursComponent, State::Create> createObserver;
    std::array<Row, numRows> rows;
    int contentOffset = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ColoursComponent)
};
} // namespace Orvanta::UI::Layout
