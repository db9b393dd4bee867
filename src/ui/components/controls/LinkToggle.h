#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "state/bind/Model.h"
#include "state/bind/Zone.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** Ties chords to incoming MIDI. The track form binds one track to the main track's chords; the zone form makes its
    zone the bind zone, so that of the toggles sharing the parameter at most one is on. Message thread only; the
    model's and the parameter's news from other threads are moved there. */
class LinkToggle final : public juce::ToggleButton,
                         private ParameterManager::Listener,
                         public Bind::Model::Observer,
                         private Orvanta::Core::PolledAsyncUpdater
{
public:
    LinkToggle(Plugin::PluginAudioProcessor& processor, Core::Sequencer::Uid trackUid);
    LinkToggle(Plugin::PluginAudioProcessor& processor, Bind::Zone zone);
    ~LinkToggle() override;

    /** Zone form only. */
    void setZone(int zone);

    /** Track form: on while the set holds the track. May be called from any thread; a call from another is carried to
        the message thread, and dropped there when the toggle is gone. */
    void onBoundChildTracksChanged(const std::set<Core::Sequencer::Uid>& boundTrackUids);

    void paintButton(juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

private:
    void bindingsChanged(const std::set<Core::Sequencer::Uid>& boundTrackUids) override
    {
        onBoundChildTracksChanged(boundTrackUids);
    }

    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;
    void showZoneState();

    ParameterManager* parameterManager;
    Bind::Model* bindModel = nullptr;
    Core::Sequencer::Uid trackUid = 0;
    int zone = 0;
    juce::String parameterId;
    std::unique_ptr<Core::Sequencer::ScopedObserver<LinkToggle, Bind::Model>> modelRegistration;
    juce::Image offImage;
    juce::Image onImage;
    // Made on the message thread, so that news from another thread only copies it: JUCE makes a component's weak
    // handle on first use, which two threads must not do at once.
    juce::Component::SafePointer<LinkToggle> self { this };
};
} // namespace Orvanta::UI::Components
