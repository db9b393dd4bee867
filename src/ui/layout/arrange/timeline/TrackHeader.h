#pragma once

#include "core/parameters/controls/ButtonAttachment.h"
#include "core/sequencer/arrangement/Track.h"
#include "playback/transport/Transport.h"
#include "ui/base/TimerWhileShowing.h"
#include "ui/components/buttons/IconButtons.h"
#include "ui/components/cells/ClipComponent.h"
#include "ui/components/controls/LinkToggle.h"
#include "ui/utility/ClipSelection.h"
#include "ui/utility/selectable/SyncedHoverable.h"
#include "ui/utility/selectable/SyncedSelectable.h"

namespace Orvanta::Playback
{
class PlaybackEngine;
}

namespace Orvanta::UI::Layout
{
/** The left-hand header of one lane of the arranger: the track's name, its link, solo and mute toggles, for the user's
    own (detached) tracks the record arm with its prompt to start playback, and the track menu. A click makes the track
    the live MIDI input, a double-click on the name renames it, and a drag moves it to another place in the list. Holds
    only a weak handle to its track, and does nothing once the track is gone. Message thread only. */
class TrackHeader final : public Utility::SyncedSelectable<std::shared_ptr<Core::Sequencer::Track>>,
                          public Utility::SyncedHoverable<std::shared_ptr<Core::Sequencer::Track>>,
                          public Core::Sequencer::Track::Observer,
                          public Playback::Transport::Observer,
                          private juce::Timer,
                          public juce::SettableTooltipClient
{
public:
    using juce::Timer::isTimerRunning;

    using Track = Core::Sequencer::Track;
    using TrackPtr = std::shared_ptr<Track>;
    using Uid = Core::Sequencer::Uid;

    enum MenuItem
    {
        deleteTrack = 1,
        clearTrack = 2,
        removeEmptySpaces = 3,
        selectAll = 4,
        renameTrack = 5,
        lead = 6,
        follow = 7,
        autoSync = 8
    };

    /** The hover holder may be null. */
    TrackHeader(Plugin::PluginAudioProcessor& processor, const TrackPtr& track,
                Utility::SelectedItem<TrackPtr>* trackSelection, Utility::HoveredItem<TrackPtr>* trackHover,
                Utility::ClipSelection* clipSelection);
    ~TrackHeader() override;

    TrackPtr getTrack() const { return track.lock(); }

    /** The menu that createPopUpMenu() shows, built from the present state. */
    juce::PopupMenu buildPopUpMenu(bool isMaster);
    void createPopUpMenu(bool isMaster);

    /** Ids of 0 or less do nothing. */
    void handleMenu(int itemId);

    /** Deletes every clip of the main arrangement's master track, and the scenes left empty, as one undo step. */
    static void clearMainTrack(Plugin::PluginAudioProcessor& processor);

    /** Whether closing the gaps between the clips would move any. */
    bool hasEmptySpaces() const;

    /** These do nothing for a track without a playback engine. */
    void setMidiOutputChannel(int channel);
    void setMidiOutputDevice(const juce::String& identifier);

    juce::Button& getLinkToggle() { return linkToggle; }
    juce::Button& getSoloToggle() { return soloToggle; }
    juce::Button& getMuteToggle() { return muteToggle; }
    juce::Button& getRecordArmToggle() { return recordArmToggle; }
    juce::Button& getStartPlaybackPrompt() { return startPlaybackPrompt; }
    juce::Button& getMenuButton() { return menuButton; }

    /** Where the name is drawn, and where a double-click renames. */
    static juce::Rectangle<int> getNameArea() { return { 20, 0, 150, 20 }; }

    void hoveredItemChanged(const TrackPtr& hoveredItem) override;
    void onTrackPropertyChanged(Track&, const std::string& key, const std::any& value,
                                const std::optional<std::any>& previous) override;
    void playingStateChanged(bool isPlaying) override;

    void mouseMove(const juce::MouseEvent&) override;
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseDoubleClick(const juce::MouseEvent&) override;

    /** The header hears its toggles' wheels and pinches as their listener, and passes on only its own. */
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseMagnify(const juce::MouseEvent&, float scale) override;
    void paint(juce::Graphics&) override;
    void resized() override;

private:
    bool isDetachedTrack() const;
    bool isMasterOfMain() const;
    Playback::PlaybackEngine* findEngine() const;
    void toggleRecordArm();
    bool isArmedHere() const;
    void timerCallback() override;
    void addOutputMenus(juce::PopupMenu& menu);
    void removeEmptySpacesOfTrack();
    void selectAllClips();
    void paintMaster(juce::Graphics& g, const Track& shown);
    void paintOther(juce::Graphics& g, const Track* shown);
    std::vector<juce::Component*> getListenedChildren();

    Plugin::PluginAudioProcessor& processor;
    std::weak_ptr<Track> track;
    Components::LinkToggle linkToggle;
    Components::IconToggle soloToggle;
    std::unique_ptr<Core::Parameters::ButtonAttachment> soloAttachment;
    Components::IconToggle muteToggle;
    std::unique_ptr<Core::Parameters::ButtonAttachment> muteAttachment;
    Components::IconToggle recordArmToggle;
    Components::IconToggle startPlaybackPrompt;
    Components::IconButton menuButton;
    Utility::ClipSelection* const clipSelection;
    Core::Sequencer::ScopedObserver<TrackHeader, Playback::Transport> transportRegistration;
    std::unique_ptr<Core::Sequencer::ScopedObserver<TrackHeader, Track>> trackRegistration;
    int refreshCount = 0;
    juce::VBlankAttachment vBlank;
    bool dragStarted = false;
    juce::Point<int> mouseDownPosition;
    std::unique_ptr<Components::BlinkAnimator> recordArmBlink;
    std::unique_ptr<Components::BlinkAnimator> promptBlink;

    juce::Component::SafePointer<TrackHeader> self { this };

    std::optional<Base::TimerWhileShowing> timerWhileShowing;
};
} // namespace Orvanta::UI::Layout
