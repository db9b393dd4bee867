#pragma once

#include "state/browse/Browse.h"
#include "ui/components/switches/ChoiceToggle.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** An on/off switch drawn as a round icon with its text beside it, such as "Live" and "Minimize Movement". The owner
    sets the text and binds the state. Message thread only. */
class SuggestRadioToggle final : public juce::ToggleButton
{
public:
    static constexpr int iconSize = 24;
    static constexpr int textGap = 4;

    SuggestRadioToggle();

    /** The width that shows the icon and the whole text. */
    int getIdealWidth() const;

    void paintButton(juce::Graphics& g, bool isHighlighted, bool isDown) override;

private:
    juce::Image offIcon;
    juce::Image onIcon;
};

/** The column of pills that chooses which Discover suggestions show. Without a scale on the Browse page the
    diatonic choice reads "Common", since there is no scale for the chords to belong to. Message thread only, except
    for the parameter callback of the base. */
class SuggestFilterToggle final : public ChoiceToggle, private State::Browse::Listener
{
public:
    static constexpr int pillHeight = 32;
    static constexpr int pillPitch = 40;

    /** One choice of the column. */
    class PillButton final : public juce::Button
    {
    public:
        PillButton(const juce::String& text, juce::Colour colour);

        juce::Colour getColour() const { return colour; }

        void paintButton(juce::Graphics& g, bool isHighlighted, bool isDown) override;

    private:
        juce::Colour colour;
    };

    explicit SuggestFilterToggle(Plugin::PluginAudioProcessor& processor);
    ~SuggestFilterToggle() override;

    void updateScaleLabel();

protected:
    juce::Rectangle<int> getButtonBounds(int index) override;

private:
    void selectedScaleChanged(const State::Browse::ScalePtr&) override { updateScaleLabel(); }

    State::Browse& browse;
};
} // namespace Orvanta::UI::Components
