#pragma once

#include "core/sequencer/arrangement/Track.h"
#include "playback/live/LivePlaybackEngine.h"
#include "ui/components/buttons/IconButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** Auditions a whole track through the live playback engine: lit while the engine plays that track as a whole, never
    starting while the transport runs. A right-click arms it, so that the preview starts again whenever it ends,
    until a left-click switches it off. Owners call setTrack again after the model was reloaded. Message thread
    only. */
class PlayToggle final : public IconToggle,
                         public Playback::LivePlaybackEngine::Observer,
                         public Core::Sequencer::Track::Observer,
                         private juce::Timer
{
public:
    enum class Style
    {
        filled,
        outlined
    };

    PlayToggle(Plugin::PluginAudioProcessor& processor, Style style);
    ~PlayToggle() override;

    void setTrack(Core::Sequencer::Uid arrangementUid, Core::Sequencer::Uid trackUid);

    /** The toggle keeps its preview going. */
    bool armed = false;

    bool isPolling() const { return isTimerRunning(); }

    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;

private:
    using Uid = Core::Sequencer::Uid;

    void livePlaybackChanged(Uid arrangementUid, Uid trackUid, Uid clipUid, Playback::RequestKind state) override;
    void onClipAttached(Core::Sequencer::Track&, Uid clipUid) override;
    void timerCallback() override;
    void stateChanged();
    void goDark();
    bool transportPlays() const;
    std::shared_ptr<Core::Sequencer::Track> findTrack() const;

    Uid arrangementUid = 0;
    Uid trackUid = 0;
    Plugin::PluginAudioProcessor& processor;
    Playback::LivePlaybackEngine& engine;
    Core::Sequencer::ScopedObserver<PlayToggle, Playback::LivePlaybackEngine> engineRegistration;
    std::unique_ptr<Core::Sequencer::ScopedObserver<PlayToggle, Core::Sequencer::Track>> trackRegistration;
    bool lastState = false;
};
} // namespace Orvanta::UI::Components
