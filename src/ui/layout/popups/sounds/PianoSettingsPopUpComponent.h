#pragma once

#include "core/sequencer/base/UidOwner.h"
#include "ui/components/horizontal/SliderAttachedLabel.h"
#include "ui/components/popups/PopUpComponent.h"
#include "ui/components/sliders/RotarySlider.h"
#include "ui/components/sliders/VerticalSlider.h"

namespace Orvanta::Playback
{
class PlaybackEngine;
}

namespace Orvanta::UI::Layout
{
/** "Sound Settings": the envelope, filter, reverb and delay of one engine that plays a built-in sound, as faders and
    knobs bound to the engine's own parameters. Modeless. Around a state restore it lets the engine go and then binds
    to the engine that its track has in the restored state. Message thread only. */
class PianoSettingsPopUpComponent final : public Components::PopUpComponent
{
public:
    explicit PianoSettingsPopUpComponent(Plugin::PluginAudioProcessor& processor);
    ~PianoSettingsPopUpComponent() override;

    /** Rebuilds the controls for the engine; none without one. */
    void setEngine(Playback::PlaybackEngine* engine);

    void unload() override;
    void load() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    /** The control with this caption ("A", "D", "S", "R", "Cutoff", "Amount", "Delay"); null without an engine. */
    juce::Slider* getControl(const juce::String& caption) const;
    const Components::SliderAttachedLabel* getCaption(const juce::String& caption) const;
    int getNumControls() const { return static_cast<int>(controls.size()); }

private:
    struct Control
    {
        juce::String caption;
        std::unique_ptr<juce::Slider> slider;
        std::unique_ptr<Components::SliderAttachedLabel> label;
        juce::Rectangle<int> sliderBounds;
        juce::Rectangle<int> labelBounds;
    };

    void removeControls();
    void addSectionLabel(juce::Label& label, const juce::String& text);

    Plugin::PluginAudioProcessor& processor;
    std::array<juce::Label, 4> sectionLabels;
    std::vector<Control> controls;
    Core::Sequencer::Uid trackUid = Core::Sequencer::noUid;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PianoSettingsPopUpComponent)
};
} // namespace Orvanta::UI::Layout
