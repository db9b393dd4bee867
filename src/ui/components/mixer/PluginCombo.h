#pragma once

#include "core/parameters/controls/ButtonAttachment.h"
#include "playback/engines/PlaybackEngine.h"
#include "ui/components/buttons/IconButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** One slot of a mixer channel: the track's instrument or one of its insert effects. It names what is loaded (with a
    warning when the project names a plug-in that is not installed), switches the slot on and off, and opens the
    sound's settings or the plug-in's window. It names its engine by uid, a track's or a bus's, and follows it, so that
    a plug-in loaded anywhere shows. Message thread only. */
class PluginCombo final : public juce::Component,
                          public Playback::PlaybackEngine::Observer,
                          public juce::SettableTooltipClient
{
public:
    /** Without an engine of that uid the combo observes nothing and shows "None". */
    PluginCombo(Plugin::PluginAudioProcessor& processor, Core::Sequencer::Uid engineUid, bool instrumentSlot,
                int insertSlot, bool drawsBorder);
    ~PluginCombo() override;

    Core::Sequencer::Uid getEngineUid() const { return engineUid; }
    int getInsertSlot() const { return insertSlot; }
    bool isInstrumentSlot() const { return instrumentSlot; }

    bool isMissing() const { return missing; }
    const juce::Label& getNameLabel() const { return nameLabel; }
    juce::Button& getPowerToggle() { return powerToggle; }

    /** A left click on the name opens the plug-in chooser for this slot. */
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics&) override;
    void paintOverChildren(juce::Graphics&) override;
    void resized() override;

    void instrumentChanged(Playback::PlaybackEngine&, const juce::String& identifier,
                           const juce::String& name) override;
    void insertChanged(Playback::PlaybackEngine&, const juce::String& identifier, int slot,
                       const juce::String& name) override;

private:
    void showName(const juce::String& identifier, const juce::String& storedName);
    void openEditor();
    Playback::PlaybackEngine* findEngine() const;

    Plugin::PluginAudioProcessor& processor;
    juce::Label nameLabel;
    bool missing = false;
    juce::Rectangle<int> labelBounds;
    Core::Sequencer::Uid engineUid;
    bool instrumentSlot;
    int insertSlot;
    IconToggle powerToggle;
    IconButton editorButton;
    std::unique_ptr<Core::Sequencer::ScopedObserver<PluginCombo, Playback::PlaybackEngine>> engineRegistration;
    std::unique_ptr<Core::Parameters::ButtonAttachment> powerAttachment;
    bool drawsBorder;
    juce::Image warning;
};
} // namespace Orvanta::UI::Components
