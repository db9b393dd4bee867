#pragma once

#include "core/sequencer/base/UidOwner.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** Marks one scene of the main arrangement as the one whose chords incoming MIDI triggers; a second click leaves no
    scene bound. The owner calls refreshState when the bound scene changes. Message thread only. */
class SceneBindButton final : public juce::ToggleButton
{
public:
    SceneBindButton(Plugin::PluginAudioProcessor& processor, const Core::Sequencer::Uid& sceneUid);

    void refreshState();

    /** The size the picture is drawn for. */
    juce::Rectangle<int> getIdealBounds() const;

    void paintButton(juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

private:
    bool isBoundScene() const;

    Plugin::PluginAudioProcessor& processor;
    Core::Sequencer::Uid sceneUid;
    std::unique_ptr<juce::Drawable> offDrawable;
    std::unique_ptr<juce::Drawable> onDrawable;
};
} // namespace Orvanta::UI::Components
