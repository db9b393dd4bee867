#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/parameters/controls/ButtonAttachment.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "platform/FileChooser.h"
#include "ui/components/buttons/IconButtons.h"
#include "ui/components/headers/HeaderComponent.h"
#include "ui/components/sliders/SmallTextSlider.h"
#include "ui/layout/browse/combos/ChordSetCombo.h"
#include "ui/layout/browse/combos/RecModeCombo.h"

namespace Orvanta::UI::Layout
{
/** The panel at the top of the Browse page. With the chord-set strip shown it names the chosen set, locks it to the
    scale and transposes it; with the detection strip shown it is "Detect": live detection on or off, detection from
    a MIDI or audio file, and a button that deletes what was detected. Message thread only, except for the parameter
    callback. */
class ChordSetComponent final : public Components::HeaderComponent,
                                private ParameterManager::Listener,
                                private Orvanta::Core::PolledAsyncUpdater,
                                private juce::Timer
{
public:
    enum class Mode
    {
        chordSet = 0,
        detection = 1
    };

    static constexpr int blinkIntervalMs = 100;
    static constexpr float blinkDimAlpha = 0.0f;
    static constexpr int semitoneDragDistance = 400;

    explicit ChordSetComponent(Plugin::PluginAudioProcessor& processor);
    ~ChordSetComponent() override;

    void setMode(Mode newMode);
    Mode getMode() const { return mode; }

    /** Empty functions keep the ones set before. */
    void setNextChordSetFunction(std::function<void()> function);
    void setPreviousChordSetFunction(std::function<void()> function);
    void setSemisChangedFunction(std::function<void(int)> function);
    void setDetectionClearedFunction(std::function<void()> function);

    /** Stops live detection, then asks for a MIDI or an audio file, as "rec_modes" says, and detects its chords. */
    void openDetectFileChooser();

    /** The patterns that the chooser offers now. */
    juce::String getDetectFilePatterns() const;

    Components::ChordSetCombo& getChordSetCombo() { return chordSetCombo; }
    Components::RecModeCombo& getRecModeCombo() { return recModeCombo; }
    Components::IconToggle& getLiveDetectionToggle() { return liveDetectionToggle; }
    Components::IconButton& getDetectFileButton() { return detectFileButton; }
    Components::IconButton& getDeleteAllButton() { return deleteAllButton; }
    Components::IconToggle& getLockToggle() { return lockToggle; }
    Components::SmallTextSlider& getSemitoneSlider() { return semitoneSlider; }
    Components::PlayToggle& getPlayToggle() { return playToggle; }
    juce::Component& getSeparatorsOverlay() { return separatorsOverlay; }
    juce::String getTitle() const { return title.getText(); }

    void resized() override;

private:
    /** In the header's own fill, so that the divider beside the chord-set controls goes with them. */
    struct SeparatorsOverlay final : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xFF212121)); }
    };

    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void deleteAllDetections();
    void pointPlayToggleAt(Core::Sequencer::Arrangement* arrangement);

    Plugin::PluginAudioProcessor& processor;
    Components::ChordSetCombo chordSetCombo;
    Components::RecModeCombo recModeCombo;
    Components::IconToggle liveDetectionToggle;
    Core::Parameters::ButtonAttachment liveDetectionAttachment;
    Components::BlinkAnimator liveDetectionBlinker;
    Components::IconButton detectFileButton;
    Components::IconButton deleteAllButton;
    std::function<void()> onDetectionCleared;
    Components::IconToggle lockToggle;
    Components::SmallTextSlider semitoneSlider;
    std::unique_ptr<Platform::FileChooser> fileChooser;
    Mode mode = Mode::chordSet;
    SeparatorsOverlay separatorsOverlay;

    /** Whether the live detection toggle blinks while it records; the panel needs its arrangement for that. */
    bool blinks = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE(ChordSetComponent)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChordSetComponent)
};
} // namespace Orvanta::UI::Layout
