#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "state/browse/Browse.h"
#include "ui/components/buttons/IconButtons.h"
#include "ui/layout/create/rows/ChordRow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

namespace Orvanta::UI::Layout
{
/** A strip of one modal-interchange row; it behaves as any chord strip. */
class ModalInterchangeTrackViewComponent final : public Base::TrackViewComponent
{
public:
    using Base::TrackViewComponent::TrackViewComponent;
};

/** The third modulation tool: seven rows of chords, one for each mode of the Browse page's scale on its root, to
    borrow chords from, and five radio buttons that choose how many notes the chords have. The CreateArrangementManager
    fills the rows; the tool chooses the chord size and names the rows. Message thread only; parameter news from
    another thread is moved there. */
class ModalInterchangeComponent final : public juce::Component,
                                        private ParameterManager::Listener,
                                        private Orvanta::Core::PolledAsyncUpdater,
                                        public State::Browse::Listener
{
public:
    static constexpr int numRows = State::CreateArrangementManager::numModalInterchangeRows;
    static constexpr int numChordTypes = 5;
    static constexpr int radioGroup = 1001;

    /** "mod_int_voicing" counts from triads; the Create state counts notes. */
    static constexpr int triadNoteCount = 3;

    ModalInterchangeComponent(Plugin::PluginAudioProcessor& processor, Utility::ClipSelection* selection);
    ~ModalInterchangeComponent() override;

    void setContentOffset(int offset);

    /** The click of radio i. */
    void selectChordType(int index);

    void selectedScaleChanged(const State::Browse::ScalePtr& scale) override;

    Components::RadioToggle& getRadio(int index) { return radios[(size_t)index]; }
    const juce::Label& getRadioLabel(int index) const { return radioLabels[(size_t)index]; }
    const juce::Label& getModeLabel(int index) const { return modeLabels[(size_t)index]; }
    CreateRows::ChordRow<ModalInterchangeTrackViewComponent>& getRow(int index) { return *rows[(size_t)index]; }

    /** A caption lies over the right of its radio and shows the radio's tooltip: a click on it is one on the radio. */
    void mouseUp(const juce::MouseEvent&) override;

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;
    void applyVoicing();

    Plugin::PluginAudioProcessor& processor;
    juce::ImageComponent frame;
    std::array<Components::RadioToggle, numChordTypes> radios;
    std::array<juce::Label, numChordTypes> radioLabels;
    std::array<juce::Label, numRows> modeLabels;
    std::array<std::optional<CreateRows::ChordRow<ModalInterchangeTrackViewComponent>>, numRows> rows;
    int contentOffset = 0;
};
} // namespace Orvanta::UI::Layout
