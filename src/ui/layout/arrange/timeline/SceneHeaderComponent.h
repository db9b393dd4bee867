#pragma once

#include "core/sequencer/arrangement/Scene.h"
#include "ui/utility/selectable/SyncedMultiSelectable.h"
#include "ui/utility/timeline/ITimeline.h"

#include <map>

namespace Orvanta::UI::Components
{
/** The labelled bar of one scene above the arranger's lanes. It selects scenes, moves them (Alt copies), resizes one by
    either edge, splits it with the scissors, and has the scene menu. While a drag runs only the bar follows the mouse;
    the document changes at the release, as one undo step. Message thread only. */
class SceneHeaderComponent final : public Utility::SyncedMultiSelectable<std::shared_ptr<Core::Sequencer::Scene>>,
                                   public juce::SettableTooltipClient
{
public:
    using Scene = Core::Sequencer::Scene;
    using ScenePtr = std::shared_ptr<Scene>;
    using Uid = Core::Sequencer::Uid;
    using SceneSelection = Utility::MultiSelectedItem<ScenePtr>;

    enum MenuItem
    {
        rename = 1,
        duplicate = 2,
        insertAtPlayhead = 3,
        replaceAtPlayhead = 4,
        deleteScene = 7,
        deleteSceneAndContent = 8,
        setLoopArea = 9
    };

    /** The edit mode in which a click splits the scene. */
    static constexpr int scissorsMode = 1;

    /** A press this close to an edge drags that edge. */
    static constexpr int edgeWidth = 5;

    /** The timeline and the selection may be null. */
    SceneHeaderComponent(Plugin::PluginAudioProcessor& processor, const ScenePtr& scene, Utility::ITimeline* timeline,
                         SceneSelection* selection);

    std::function<void(Uid sceneUid, double startTicks, double endTicks)> onDragStarted;
    std::function<void(Uid sceneUid)> onDragEnded;
    std::function<void(bool copying)> onCopyModeChanged;
    std::function<void()> onDragged;
    std::function<void(Uid sceneUid, double deltaTicks)> onGroupDragged;

    void setScene(const Scene& scene);
    void setEditMode(int mode);

    Uid getUid() const { return uid; }
    const juce::String& getName() const { return name; }

    /** During a drag these are the dragged values, which the parent lays the header out from. */
    double getStart() const { return start; }
    double getEnd() const { return end; }
    void setShownSpan(double newStart, double newEnd);

    double getDragStartStart() const { return dragBeginStart; }
    double getDragStartEnd() const { return dragBeginEnd; }
    bool isMoving() const { return moving; }
    bool isResizing() const { return resizingLeft || resizingRight; }
    bool isCopying() const { return copying; }

    juce::PopupMenu buildPopUpMenu();
    void createPopUpMenu();
    void handleMenu(int itemId);

    /** x is in the parent's coordinates. */
    void splitScene(float x);
    void deleteScenes(bool withContent);

    void selectionChangedByUser(bool selected) override;

    void mouseMove(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void modifierKeysChanged(const juce::ModifierKeys&) override;
    void paint(juce::Graphics&) override;

private:
    struct DraggedScene
    {
        Uid uid;
        double oldStart;
        double oldEnd;
        double newStart;
    };

    std::vector<DraggedScene> collectDraggedScenes() const;
    void finishMove();
    void finishResize();
    void clearDrag();
    void setCopying(bool shouldCopy);
    void showRenameDialog();
    void onRenameResult(const juce::String& text);
    void duplicateScenes();
    void atPlayhead(int itemId);
    void setLoopToScenes();

    /** The span of the selected scenes when this scene is among them, else this scene's. */
    std::pair<double, double> getSelectionSpanOrOwn() const;
    bool selectionHoldsThis() const;
    std::vector<ScenePtr> getSelectedScenes() const;

    Plugin::PluginAudioProcessor& processor;
    Utility::ITimeline* const timeline;
    SceneSelection* const selection;
    Uid uid = 0;
    juce::String name;
    double start = 0.0;
    double end = 0.0;

    float mouseDownParentX = 0.0f;
    double dragBeginStart = 0.0;
    double dragBeginEnd = 0.0;
    bool resizingLeft = false;
    bool resizingRight = false;
    bool moving = false;
    bool copying = false;
    bool groupMove = false;
    std::vector<Uid> otherDraggedUids;
    std::map<Uid, std::pair<double, double>> otherDraggedSpans;
    int editMode = 0;

    juce::Component::SafePointer<SceneHeaderComponent> self { this };
};
} // namespace Orvanta::UI::Components
