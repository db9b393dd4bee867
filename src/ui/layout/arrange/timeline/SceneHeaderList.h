#pragma once

#include "core/sequencer/arrangement/Arrangement.h"
#include "ui/base/DeletedLater.h"
#include "ui/layout/arrange/timeline/SceneHeaderComponent.h"

namespace Orvanta::UI::Layout
{
/** The row of scene headers of the arranger, each over its scene's span. While scenes are dragged the other selected
    ones move along, and half-transparent copies, the ghosts, mark where the dragged scenes were: opaque while Alt
    copies them. Message thread only. */
class SceneHeaderList final : public juce::Component, public Utility::ITimelineItem, public juce::SettableTooltipClient
{
public:
    using Uid = Core::Sequencer::Uid;
    using Header = Components::SceneHeaderComponent;
    using Scenes = Core::Sequencer::Arrangement::SceneMap;

    SceneHeaderList(Plugin::PluginAudioProcessor& processor, Utility::ITimeline* timeline,
                    Header::SceneSelection* selection);
    ~SceneHeaderList() override;

    void addOrUpdateSceneHeader(Uid sceneUid, const Scenes& scenes, bool relayout);
    void updateSceneHeader(Uid sceneUid, const Scenes& scenes);
    void removeSceneHeader(Uid sceneUid);

    /** Headers whose scene the arrangement no longer holds go. */
    void removeHeadersNotIn(const Scenes& scenes);

    Header* findHeader(Uid sceneUid) const;
    int getNumHeaders() const { return static_cast<int>(headers.size()); }
    Header* getHeader(int index) const
    {
        return index >= 0 && index < getNumHeaders() ? headers[index].second.get() : nullptr;
    }
    int getNumGhosts() const { return static_cast<int>(ghosts.size()); }
    const Header* getGhost(int index) const { return ghosts[static_cast<std::size_t>(index)].get(); }

    /** Forwarded to every header. */
    void setEditMode(int mode);

    void resized() override;
    void mouseMove(const juce::MouseEvent&) override;

private:
    void setupSceneHeaderCallbacks(Header& header, const std::shared_ptr<Core::Sequencer::Scene>& scene);
    void removeGhosts();
    void addMissingGhosts();
    void moveGroup(Uid draggedUid, double delta);
    void restoreSelectedFromModel();
    void repaintTimeline();

    Plugin::PluginAudioProcessor& processor;
    std::vector<std::pair<Uid, std::unique_ptr<Header>>> headers;
    Header::SceneSelection* const selection;
    std::vector<std::unique_ptr<Header>> ghosts;
    int editMode = 0;
    Base::DeletedLater<Header> removedHeaders;
};
} // namespace Orvanta::UI::Layout
