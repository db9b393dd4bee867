#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "core/sequencer/base/WhenEditEnds.h"
#include "ui/components/buttons/IconButtons.h"
#include "ui/components/headers/ExtensibleHeader.h"
#include "ui/utility/ClipSelection.h"
#include "ui/utility/SelectedItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::Core::Sequencer
{
class Track;
class Scene;
} // namespace Orvanta::Core::Sequencer

namespace Orvanta::UI::Components
{
class CurrentScaleCombo;
class GridSlider;
} // namespace Orvanta::UI::Components

namespace Orvanta::UI::Layout
{
class ArrangerTrackViewComponent;

/** The Arrange page: a header with the scale, the scissors and mute tools, the motion browser's button and the grid,
    the timeline of the main arrangement, and below it the clip editor, whose top edge the user drags. It owns the
    page's track and scene selections, keeps them and the shared clip selection mutually exclusive, and deletes the
    selected clips or track on Delete and Backspace. The selected track and the split are kept in parameters.

    The editor calls load() after making the page and again after each restore, and unload() before a restore replaces
    the model. Message thread only, except for the parameter callback. */
class ArrangeComponent final : public juce::Component,
                               private ParameterManager::Listener,
                               private Orvanta::Core::PolledAsyncUpdater,
                               public Core::Sequencer::Arrangement::Observer,
                               public Utility::SelectedItem<std::shared_ptr<Core::Sequencer::Track>>::Observer,
                               public Utility::ClipSelection::Observer,
                               public Utility::MultiSelectedItem<std::shared_ptr<Core::Sequencer::Scene>>::Observer
{
public:
    using Track = Core::Sequencer::Track;
    using TrackPtr = std::shared_ptr<Track>;
    using Clip = Core::Sequencer::Clip;
    using Scene = Core::Sequencer::Scene;
    using SceneSelection = Utility::MultiSelectedItem<std::shared_ptr<Scene>>;
    using Uid = Core::Sequencer::Uid;

    class EditorMixerWrapper;

    static constexpr int headerHeight = 55;
    /** Below the timeline's fixed rows (111 px), room for two motion tracks (110 px) and for the strip under them
        that keeps the lanes' scrollbar off their notes (14 px). */
    static constexpr int defaultSplitY = 286;
    static constexpr int arrangerTop = 50;
    static constexpr int minimumAreaHeight = 49;
    static constexpr int maximumAreaHeight = 707;
    static constexpr int keyboardReserveWhenOpen = 96;

    explicit ArrangeComponent(Plugin::PluginAudioProcessor& processor);
    ~ArrangeComponent() override;

    void load();
    void unload();

    void deleteSelectedTrack();
    void restoreSelectedTrack();
    void updateKeyboardReserve();

    Utility::SelectedItem<TrackPtr>& getTrackSelection() { return trackSelection; }
    SceneSelection& getSceneSelection() { return sceneSelection; }
    ArrangerTrackViewComponent* getArranger() const { return arranger.get(); }
    EditorMixerWrapper* getEditorMixer() const { return editorMixer.get(); }
    juce::Button* getScissorsToggle() const { return scissorsToggle.get(); }
    juce::Button* getMuteToggle() const { return muteToggle.get(); }
    juce::Button* getMotionButton() const { return motionButton.get(); }
    int getKeyboardReserve() const { return keyboardReserve; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress& key) override;
    void mouseDrag(const juce::MouseEvent& event) override;

    void selectedItemChanged(const TrackPtr& track) override;
    void onSelectedItemsChanged(const std::shared_ptr<Clip>& clip, bool selected) override;
    void onSelectedItemsChanged(const std::shared_ptr<Scene>& scene, bool selected) override;
    void selectionGestureFinished() override;

    void onClipRemoved(Core::Sequencer::Arrangement&, const std::shared_ptr<Clip>& clip) override;
    void onTrackAdded(Core::Sequencer::Arrangement&, Uid trackUid) override;
    void onTrackDeleted(Core::Sequencer::Arrangement&, const TrackPtr& track) override;
    void onTrackReordered(Core::Sequencer::Arrangement&, Uid trackUid) override;
    void onArrangementDeserialized(Core::Sequencer::Arrangement&) override;

private:
    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;

    void makeToolToggles();
    void makeEditorMixer();
    void deleteSelectedClips();

    /** Selects the track of the first selected clip of the main arrangement, the one whose clips the piano roll
        shows, as the lane of that track does when one of its clips is chosen. */
    void selectTrackOfSelectedClips();
    void tracksChanged();
    void resetSplit();

    Plugin::PluginAudioProcessor& processor;
    std::optional<Core::Sequencer::ScopedObserver<ArrangeComponent, Core::Sequencer::Arrangement>> arrangementObserver;
    Components::ExtensibleHeader header;
    juce::Label title;

    std::unique_ptr<Components::CurrentScaleCombo> scaleCombo;
    std::unique_ptr<Components::IconToggle> scissorsToggle;
    std::unique_ptr<Components::IconToggle> muteToggle;
    std::unique_ptr<Components::IconButton> motionButton;
    std::unique_ptr<Components::GridSlider> gridSlider;

    Utility::SelectedItem<TrackPtr> trackSelection;
    Utility::ClipSelection* clipSelection;
    SceneSelection sceneSelection;
    std::optional<Core::Sequencer::ScopedObserver<ArrangeComponent, Utility::SelectedItem<TrackPtr>>> trackObserver;
    std::optional<Core::Sequencer::ScopedObserver<ArrangeComponent, Utility::ClipSelection>> clipObserver;
    std::optional<Core::Sequencer::ScopedObserver<ArrangeComponent, SceneSelection>> sceneObserver;

    /** The clips that an edit deletes leave the selection as one gesture, finished with the edit: the views rebuild
        over all the selected clips at the end of each gesture. */
    Core::Sequencer::WhenEditEnds removalsFinished { [this] { clipSelection->finishSelectionGesture(); } };

    std::unique_ptr<ArrangerTrackViewComponent> arranger;
    std::unique_ptr<EditorMixerWrapper> editorMixer;
    int keyboardReserve = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ArrangeComponent)
};
} // namespace Orvanta::UI::Layout
