#pragma once

#include "core/sequencer/arrangement/Arrangement.h"
#include "ui/components/controls/SceneBindButton.h"
#include "ui/layout/main/maintrack/MainTrackViewComponent.h"

#include <map>

namespace Orvanta::UI::Components
{
/** Holds the main track's row of pads and marks the main arrangement's scenes on it: an outline around each scene's
    span and its bind toggle beneath it. Follows the scenes and the row's scrolling. Message thread only. */
class SceneContainerComponent final : public juce::Component,
                                      public Core::Sequencer::Arrangement::Observer,
                                      public juce::ComponentListener,
                                      public juce::SettableTooltipClient
{
public:
    using Uid = Core::Sequencer::Uid;

    /** Where one scene is drawn, in the container. */
    struct SceneBounds
    {
        juce::Rectangle<float> outline;
        juce::Rectangle<int> button;
        bool visible = false;
    };

    SceneContainerComponent(Plugin::PluginAudioProcessor& processor,
                            const std::shared_ptr<Core::Sequencer::Track>& mainTrack,
                            Utility::ClipSelection* selection);
    ~SceneContainerComponent() override;

    MainTrackViewComponent& getTrackView() { return *view; }
    SceneBindButton* getSceneButton(Uid sceneUid) const;
    int getNumSceneButtons() const { return static_cast<int>(sceneButtons.size()); }

    void rebuildSceneButtons();
    void layoutSceneButtons();
    SceneBounds getSceneBounds(double start, double length, int viewX, juce::Point<int> buttonSize) const;

    void resized() override;
    void paintOverChildren(juce::Graphics&) override;

    void onSceneAdded(Core::Sequencer::Arrangement&, Uid) override;
    void onSceneRemoved(Core::Sequencer::Arrangement&, Uid) override;
    void onSceneChanged(Core::Sequencer::Arrangement&, Uid) override;
    void onBoundSceneChanged(Core::Sequencer::Arrangement&, Uid) override;
    void componentMovedOrResized(juce::Component&, bool wasMoved, bool wasResized) override;

private:
    void scenesChanged();
    int getViewX() const;

    Plugin::PluginAudioProcessor& processor;
    std::unique_ptr<MainTrackViewComponent> view;
    std::map<Uid, std::unique_ptr<SceneBindButton>> sceneButtons;
    std::optional<Core::Sequencer::ScopedObserver<SceneContainerComponent, Core::Sequencer::Arrangement>>
        arrangementRegistration;
};
} // namespace Orvanta::UI::Components
