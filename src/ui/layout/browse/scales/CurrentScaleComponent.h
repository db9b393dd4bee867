#pragma once

#include "state/browse/Browse.h"
#include "ui/components/controls/CurrentScaleCombo.h"
#include "ui/components/headers/HeaderComponent.h"
#include "ui/components/sliders/SmallTextSlider.h"
#include "ui/layout/browse/combos/ColorsCombo.h"

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Layout
{
/** The "Current Scale" header that several pages show: the Browse page's scale, the colouring of its chords with
    stepping and a way to the Colours window, the octave of those chords, a play toggle for them and their bind toggle.
    Message thread only. */
class CurrentScaleComponent final : public Components::HeaderComponent, private State::Browse::Listener
{
public:
    /** showArrow: whether the scale's name shows its magnifier. */
    CurrentScaleComponent(Plugin::PluginAudioProcessor& processor, bool showArrow);
    ~CurrentScaleComponent() override;

    /** The octave of the scale's chords when the slider is reset. */
    static constexpr int defaultOctave = 2;

    Components::CurrentScaleCombo& getScaleCombo() { return scaleCombo; }
    Components::ColorsCombo& getColorsCombo() { return colorsCombo; }
    Components::SmallTextSlider& getOctaveSlider() { return octaveSlider; }
    Components::PlayToggle& getPlayToggle() { return playToggle; }
    Components::LinkToggle& getLinkToggle() { return linkToggle; }
    juce::Label& getOctaveCaption() { return caption; }

    void resized() override;

private:
    void stepColours(bool forward);
    void openColours();
    void octaveChanged();
    Core::Sequencer::Uid getScaleArrangementUid() const;

    Plugin::PluginAudioProcessor& processor;
    Components::CurrentScaleCombo scaleCombo;
    Components::ColorsCombo colorsCombo;
    Components::SmallTextSlider octaveSlider;
};
} // namespace Orvanta::UI::Layout
