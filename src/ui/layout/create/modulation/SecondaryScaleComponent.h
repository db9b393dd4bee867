#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "state/browse/Browse.h"
#include "state/create/Create.h"
#include "ui/components/buttons/IconButtons.h"
#include "ui/components/combos/PopUpComboBox.h"
#include "ui/layout/create/modulation/DestinationKey.h"
#include "ui/layout/create/rows/ChordRow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace Orvanta::UI::Layout
{
/** The second modulation tool: like the Progression tool a destination key on a circle of fifths, a pathway and the
    destination's chords, and above one chosen chord of the destination the pre-dominant and secondary dominant that
    lead into it, moved along the destination chords by two arrows. The CreateArrangementManager fills the four rows;
    the tool chooses the destination, the chord led into and the size of the chords. Message thread only; parameter
    news from another thread is moved there. */
class SecondaryScaleComponent final : public juce::Component,
                                      public State::Browse::Listener,
                                      public State::Create::Observer,
                                      public Core::Sequencer::Track::Observer,
                                      private Orvanta::Core::PolledAsyncUpdater,
                                      private ParameterManager::Listener
{
public:
    using Track = Core::Sequencer::Track;
    using Uid = Core::Sequencer::Uid;

    static constexpr int lastSecScaleIndex = 6;

    SecondaryScaleComponent(Plugin::PluginAudioProcessor& processor, Utility::ClipSelection* selection);
    ~SecondaryScaleComponent() override;

    void setContentOffset(int offset);

    /** While the tool shows a destination, chooses it again, so that the rows are made again with the settings and
        chords of now. */
    void refreshDestination();

    void chooseDestinationKey(const Core::MusicTheory::NotePtr& key, bool minor, bool flat);

    void selectedScaleChanged(const State::Browse::ScalePtr& scale) override;
    void selectedSecScaleIndexChanged(const State::Browse::ScalePtr& destination,
                                      const State::Browse::ScalePtr& browseScale, int index) override;

    void onClipAttached(Track&, Uid) override { refreshDestination(); }
    void onClipDetached(Track&, Uid) override { refreshDestination(); }
    void onClipMoved(Track&, Uid) override { refreshDestination(); }
    void onClipResized(Track&, Uid) override { refreshDestination(); }
    void onClipChanged(Track&, Uid) override { refreshDestination(); }

    int getSecScaleIndex() const { return secScaleIndex; }
    Components::CircleOfFifths& getCircle() { return controls.circle; }
    Components::ModPathwaySlider& getPathwaySlider() { return controls.pathwaySlider; }
    Components::DestinationCombo& getDestinationCombo() { return controls.destinationCombo; }
    Components::PopUpComboBox& getVoicingCombo() { return voicingCombo; }
    juce::Button& getPreviousButton() { return previousButton; }
    juce::Button& getNextButton() { return nextButton; }
    const juce::Label& getSecondaryLabel() const { return secondaryLabel; }
    Base::TrackViewComponent* getPreDominantStrip() const { return preDominantStrip.get(); }
    Base::TrackViewComponent* getDominantStrip() const { return dominantStrip.get(); }
    CreateRows::ChordRow<>& getPathwayRow() { return pathwayRow; }
    CreateRows::ChordRow<>& getDestinationRow() { return destinationRow; }

    void visibilityChanged() override;
    void paint(juce::Graphics&) override;
    void resized() override;

private:
    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;
    void chooseSecScaleIndex(int index);

    Plugin::PluginAudioProcessor& processor;
    Core::Sequencer::ScopedObserver<SecondaryScaleComponent, State::Create> createObserver;
    Modulation::DestinationControls controls;
    juce::Label chordsLabel;
    juce::Label secondaryLabel;
    Components::IconButton previousButton;
    Components::IconButton nextButton;
    std::unique_ptr<Base::TrackViewComponent> preDominantStrip;
    std::unique_ptr<Base::TrackViewComponent> dominantStrip;
    CreateRows::ChordRow<> pathwayRow;
    CreateRows::ChordRow<> destinationRow;
    Components::PopUpComboBox voicingCombo;
    int contentOffset = 0;
    int secScaleIndex = 0;
    std::optional<Core::Sequencer::ScopedObserver<SecondaryScaleComponent, Track>> mainTrackObserver;
};
} // namespace Orvanta::UI::Layout
