#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "state/browse/Browse.h"
#include "state/create/Create.h"
#include "ui/components/buttons/IconButtons.h"
#include "ui/layout/create/modulation/DestinationKey.h"
#include "ui/layout/create/rows/ChordRow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

namespace Orvanta::UI::Layout
{
/** The first modulation tool: the chords of the main track (or of the sketch that "section_c_track_selection"
    chooses) on top, a suggested modulation pathway in the middle and the chords of the destination scale below, with
    a circle of fifths on which the user picks the destination key. The CreateArrangementManager fills the pathway and
    destination rows; the tool chooses the destination. Message thread only; parameter news from another thread is
    carried over there. */
class ProgressionComponent final : public juce::Component,
                                   public State::Browse::Listener,
                                   private ParameterManager::Listener,
                                   public State::Create::Observer,
                                   private Orvanta::Core::PolledAsyncUpdater
{
public:
    /** The main track, then the seven sketches. */
    static constexpr int numMainRowSlots = 1 + State::Create::numSketches;

    ProgressionComponent(Plugin::PluginAudioProcessor& processor, Utility::ClipSelection* selection);
    ~ProgressionComponent() override;

    void setContentOffset(int offset);

    /** Shows the row that "section_c_track_selection" chooses, when it has a strip, and names it. */
    void updateMainTrackView();

    /** The circle's key press: the key becomes the destination, when a scale of that name exists. */
    void chooseDestinationKey(const Core::MusicTheory::NotePtr& key, bool minor, bool flat);

    void selectedScaleChanged(const State::Browse::ScalePtr& scale) override;
    void sketchLabelChanged(int index, const juce::String& label) override;

    int getShownSlot() const { return shownSlot; }
    Base::TrackViewComponent* getMainRowStrip(int slot) const { return mainRowStrips[(size_t)slot].get(); }
    const juce::Label& getMainRowLabel() const { return mainLabel; }
    Components::CircleOfFifths& getCircle() { return controls.circle; }
    Components::ModPathwaySlider& getPathwaySlider() { return controls.pathwaySlider; }
    Components::DestinationCombo& getDestinationCombo() { return controls.destinationCombo; }
    Components::LinkToggle& getMainBindToggle() { return mainBindToggle; }
    CreateRows::ChordRow<>& getPathwayRow() { return pathwayRow; }
    CreateRows::ChordRow<>& getDestinationRow() { return destinationRow; }
    juce::Button& getSoundToggle() { return controls.soundToggle; }

    void visibilityChanged() override;
    void paint(juce::Graphics&) override;
    void resized() override;

private:
    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;

    Plugin::PluginAudioProcessor& processor;
    Modulation::DestinationControls controls;
    Components::LinkToggle mainBindToggle;
    juce::Label mainLabel;
    std::array<std::unique_ptr<Base::TrackViewComponent>, numMainRowSlots> mainRowStrips;
    int shownSlot = 0;
    CreateRows::ChordRow<> pathwayRow;
    CreateRows::ChordRow<> destinationRow;
    Core::Sequencer::ScopedObserver<ProgressionComponent, State::Create> createObserver;
    int contentOffset = 0;
};
} // namespace Orvanta::UI::Layout
