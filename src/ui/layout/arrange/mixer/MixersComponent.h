#pragma once

#include "core/parameters/controls/ButtonAttachment.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "playback/engines/PlaybackEngine.h"
#include "ui/base/TimerWhileShowing.h"
#include "ui/components/buttons/IconButtons.h"
#include "ui/utility/SelectedItem.h"
#include "ui/utility/selectable/SyncedSelectable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
class PluginCombo;
class RotarySlider;
class SliderAttachedLabel;
class VerticalSliderWithMeter;
} // namespace Orvanta::UI::Components

namespace Orvanta::UI::Layout
{
/** The mixer of the Arrange page: a channel strip for each track of the main arrangement, in track order, then one for
    each bus. A strip shows and sets its engine's volume, pan, solo, mute, instrument and five inserts; instruments
    and inserts are dragged between strips. The strips are made anew by rebuildChannels. Message thread only. */
class MixersComponent final : public juce::Component
{
public:
    using Track = Core::Sequencer::Track;
    using TrackSelection = Utility::SelectedItem<std::shared_ptr<Track>>;

    static constexpr int stripWidth = 149;
    static constexpr int numInsertSlots = 5;

    /** What the strips have in common. */
    class Channel : public juce::DragAndDropTarget,
                    public Playback::PlaybackEngine::Observer,
                    public Track::Observer,
                    public virtual juce::Component
    {
    public:
        /** A track's strip. */
        Channel(Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Track>& track);
        /** A bus strip. */
        Channel(Plugin::PluginAudioProcessor& processor, Playback::PlaybackEngine& engine);
        ~Channel() override;

        std::function<void()> deleteTrackCallback;

        std::shared_ptr<Track> getTrack() const { return track.lock(); }
        Playback::PlaybackEngine* getEngine() const { return engine; }
        bool isBusStrip() const { return isBus; }
        juce::Label& getNameLabel() { return nameLabel; }
        juce::Slider& getVolumeFader();
        juce::Slider& getPanKnob();
        juce::Button& getSoloToggle() { return soloToggle; }
        juce::Button& getMuteToggle() { return muteToggle; }
        Components::PluginCombo* getInstrumentChooser() const { return instrumentChooser.get(); }
        Components::PluginCombo& getInsertChooser(int slot) const { return *insertChoosers[static_cast<size_t>(slot)]; }
        int getDropTarget() const { return dropTarget; }
        bool isDropOnCentre() const { return dropOnCentre; }

        /** The menu that a right-click opens. */
        juce::PopupMenu createPopUpMenu(bool isMaster) const;

        void resized() override;
        void paint(juce::Graphics& g) override;
        void paintOverChildren(juce::Graphics& g) override;
        void mouseEnter(const juce::MouseEvent& event) override;
        void mouseExit(const juce::MouseEvent& event) override;
        void mouseDown(const juce::MouseEvent& event) override;
        void mouseDoubleClick(const juce::MouseEvent& event) override;
        void mouseDrag(const juce::MouseEvent& event) override;
        void mouseUp(const juce::MouseEvent& event) override;

        bool isInterestedInDragSource(const SourceDetails& details) override;
        void itemDragMove(const SourceDetails& details) override;
        void itemDragExit(const SourceDetails& details) override;
        void itemDropped(const SourceDetails& details) override;

        void insertChanged(Playback::PlaybackEngine&, const juce::String& id, int slot,
                           const juce::String& name) override;
        void onTrackPropertyChanged(Track&, const std::string& key, const std::any& value,
                                    const std::optional<std::any>& previous) override;

    protected:
        /** Whether the strip is drawn as selected; only a track's strip can be. */
        virtual bool isShownSelected() const { return false; }
        /** Called before the menu opens, so that what it acts on is this strip's track. */
        virtual void prepareMenu() {}
        void openMenu();
        /** The four texts that a track's strip shows whenever it has an engine manager, and a bus strip always. */
        static void setTooltips(Channel& channel);

        Components::VerticalSliderWithMeter& fader() { return *volumeFader; }

    private:
        void build();
        void showInsertName(int slot, const juce::String& name);

        Plugin::PluginAudioProcessor& processor;
        std::weak_ptr<Track> track;
        std::unique_ptr<Core::Sequencer::ScopedObserver<Channel, Playback::PlaybackEngine>> engineObservation;
        std::unique_ptr<Core::Sequencer::ScopedObserver<Channel, Track>> trackObservation;
        Playback::PlaybackEngine* engine = nullptr;

        juce::Label nameLabel;
        std::unique_ptr<Components::VerticalSliderWithMeter> volumeFader;
        std::unique_ptr<Components::SliderAttachedLabel> volumeLabel;
        std::unique_ptr<Components::RotarySlider> panKnob;
        std::unique_ptr<Components::SliderAttachedLabel> panLabel;
        Components::IconToggle soloToggle;
        std::unique_ptr<Core::Parameters::ButtonAttachment> soloAttachment;
        Components::IconToggle muteToggle;
        std::unique_ptr<Core::Parameters::ButtonAttachment> muteAttachment;
        std::unique_ptr<Components::PluginCombo> instrumentChooser;
        std::array<std::unique_ptr<Components::PluginCombo>, numInsertSlots> insertChoosers;

        int dropTarget = noDropTarget;
        bool dropOnCentre = false;
        bool hovered = false;
        const bool isBus;

        static constexpr int noDropTarget = -1;
        static constexpr int instrumentDropTarget = -2;

        JUCE_DECLARE_NON_COPYABLE(Channel)
    };

    class TrackChannel final : public Channel, public Utility::SyncedSelectable<std::shared_ptr<Track>>
    {
    public:
        TrackChannel(Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Track>& track,
                     TrackSelection* selection);

    protected:
        bool isShownSelected() const override { return isSelected(); }
        void prepareMenu() override;

    private:
        TrackSelection* selection;
    };

    class BusChannel final : public Channel, private juce::Timer
    {
    public:
        using juce::Timer::isTimerRunning;

        BusChannel(Plugin::PluginAudioProcessor& processor, Playback::PlaybackEngine& engine);

        juce::Label& getPeakLabel() { return peakLabel; }

        /** The peak label's text for a linear level: "-INF", or decibels with one decimal and a sign from 0 up. */
        static juce::String peakText(float level);
        /** Red above 0 dB. */
        static juce::Colour peakColour(float level);

        void resized() override;
        void mouseDown(const juce::MouseEvent& event) override;
        void timerCallback() override;

    private:
        juce::Label peakLabel;
        float lastShownPeak = -1.0f;

        std::optional<Base::TimerWhileShowing> timerWhileShowing;
    };

    MixersComponent(Plugin::PluginAudioProcessor& processor, TrackSelection* trackSelection);
    ~MixersComponent() override;

    /** Reaches the Arrange page's deletion of the selected track. */
    std::function<void()> deleteTrackCallback;

    void rebuildChannels();
    void createChannel(const std::shared_ptr<Track>& track);
    const std::vector<std::unique_ptr<Channel>>& getChannels() const { return channels; }

    void resized() override;

private:
    Plugin::PluginAudioProcessor& processor;
    std::vector<std::unique_ptr<Channel>> channels;
    TrackSelection* trackSelection;

    JUCE_DECLARE_NON_COPYABLE(MixersComponent)
};
} // namespace Orvanta::UI::Layout
