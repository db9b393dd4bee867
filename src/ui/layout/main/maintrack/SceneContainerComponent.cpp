/*
 * Lays a bind button and an outline for each scene over the main track's view and keeps them in
 * place as the lane scrolls or zooms. News of scenes from the arrangement leads to
 * rebuildSceneButtons, which matches the buttons to the scenes by uid, while a move of the lane
 * only lays them out again. Buttons and outlines both get their place from getSceneBounds, so they
 * cannot drift apart. The main arrangement is asked for anew on each use and may be null.
 */
#include "ui/layout/main/maintrack/SceneContainerComponent.h"

#include "plugin/PluginAudioProcessor.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Components
{
namespace
{
/** The view sits this far in from the container's left edge. */
constexpr int viewInset = 3;
constexpr float outlineTop = 1.0f;
constexpr float outlineHeight = 50.0f;
// Equals outlineTop plus outlineHeight, 1 + 50, so the buttons stand on the outline's lower edge.
constexpr int buttonBottom = 51;
constexpr float outlineCorner = 4.0f;
constexpr float outlineThickness = 2.0f;
} // namespace

SceneContainerComponent::SceneContainerComponent(Plugin::PluginAudioProcessor& processorToUse,
                                                 const std::shared_ptr<Core::Sequencer::Track>& mainTrack,
                                                 Utility::ClipSelection* selection)
    : processor(processorToUse), view(std::make_unique<MainTrackViewComponent>(processorToUse, mainTrack, selection))
{
    if (auto* main = processor.getMainArrangement())
        arrangementRegistration.emplace(*this, *main);

    addAndMakeVisible(*view);
    view->setScrollbarMarginEnabled(false);
    // Scrolling moves the lane inside its viewport, which is how the markers learn of it.
    view->getLane().addComponentListener(this);
    // Comes last, since placing the buttons needs the view and its lane.
    rebuildSceneButtons();
}

SceneContainerComponent::~SceneContainerComponent()
{
    // Both sources of callbacks are cut off before the buttons and the view go, and the lane must
    // still exist to take the listener off.
    view->getLane().removeComponentListener(this);
    arrangementRegistration.reset();
    sceneButtons.clear();
    view.reset();
}

// Null for a scene without a button. The map owns the button, so the pointer is good only until a
// rebuild finds the scene gone.
SceneBindButton* SceneContainerComponent::getSceneButton(Uid sceneUid) const
{
    const auto found = sceneButtons.find(sceneUid);
    return found != sceneButtons.end() ? found->second.get() : nullptr;
}

int SceneContainerComponent::getViewX() const
{
    // The lane's own position, which is up to date when the lane reports its move.
    return -view->getLane().getX();
}

void SceneContainerComponent::resized()
{
    const auto bounds = getLocalBounds();
    // The lower bound of 0 keeps the width from turning negative when the container is narrower
    // than the two insets. The buttons follow afterwards, as they are placed by the view.
    view->setBounds(bounds.getX() + viewInset, bounds.getY(), std::max(bounds.getWidth() - 2 * viewInset, 0),
                    std::max(bounds.getHeight(), 0));
    layoutSceneButtons();
}

SceneContainerComponent::SceneBounds SceneContainerComponent::getSceneBounds(double start, double length, int viewX,
                                                                             juce::Point<int> buttonSize) const
{
    // Converts from the lane to this component: a scene from pixel 200 to 360 with the view
    // scrolled to 120 runs from 83 to 243. Its button starts at x 84, and one 18 high has its top
    // at 33. A scene that just touches a side still counts as visible.
    const auto x1 = view->ticksToPixels(start) - static_cast<float>(viewX) + viewInset;
    const auto x2 = view->ticksToPixels(start + length) - static_cast<float>(viewX) + viewInset;

    SceneBounds result;
    result.visible = x2 >= 0.0f && x1 <= static_cast<float>(getWidth());
    result.outline = { x1, outlineTop, x2 - x1, outlineHeight };
    result.button = { static_cast<int>(x1) + 1, buttonBottom - buttonSize.y, buttonSize.x, buttonSize.y };
    return result;
}

void SceneContainerComponent::layoutSceneButtons()
{
    auto* main = processor.getMainArrangement();

    if (main == nullptr)
        return;

    for (auto& [uid, button] : sceneButtons)
    {
        const auto scene = main->getScene(uid);

        // A button can outlast its scene until the next rebuild, for instance if the lane moves
        // first; it is hidden meanwhile.
        if (scene == nullptr)
        {
            button->setVisible(false);
            continue;
        }

        const auto size = button->getIdealBounds();
        const auto placed =
            getSceneBounds(scene->getStart(), scene->getLength(), getViewX(), { size.getWidth(), size.getHeight() });
        button->setBounds(placed.button);
        button->setVisible(placed.visible);
    }
}

// Drops the buttons whose scene is gone, adds those that are new, then refreshes and places them
// all. A scene that stays keeps its button object, and without a main arrangement every button
// goes.
void SceneContainerComponent::rebuildSceneButtons()
{
    auto* main = processor.getMainArrangement();

    for (auto it = sceneButtons.begin(); it != sceneButtons.end();)
    {
        if (main == nullptr || main->getScene(it->first) == nullptr)
        {
            removeChildComponent(it->second.get());
            // Erasing returns the next entry, so the iterator is advanced by hand only when
            // nothing was erased.
            it = sceneButtons.erase(it);
        }
        else
        {
            ++it;
        }
    }

    if (main != nullptr)
        for (const auto& [uid, scene] : main->getScenes())
            if (!sceneButtons.contains(uid))
            {
                auto button = std::make_unique<SceneBindButton>(processor, uid);
                addAndMakeVisible(*button);
                sceneButtons.emplace(uid, std::move(button));
            }

    for (auto& [uid, button] : sceneButtons)
        button->refreshState();

    layoutSceneButtons();
}

// Drawn after the children, since the view would otherwise cover the outlines. The button size is
// left empty because only the outline is used here.
void SceneContainerComponent::paintOverChildren(juce::Graphics& g)
{
    auto* main = processor.getMainArrangement();

    if (main == nullptr || main->getScenes().empty() || view == nullptr)
        return;

    g.setColour(Style::Palette::teal5EADB2);

    for (const auto& [uid, scene] : main->getScenes())
    {
        const auto placed = getSceneBounds(scene->getStart(), scene->getLength(), getViewX(), {});

        if (placed.visible)
            g.drawRoundedRectangle(placed.outline, outlineCorner, outlineThickness);
    }
}

void SceneContainerComponent::scenesChanged()
{
    rebuildSceneButtons();
    // Needed besides the rebuild, because the outlines are painted by this component and do not
    // move with the buttons.
    repaint();
}

void SceneContainerComponent::onSceneAdded(Core::Sequencer::Arrangement&, Uid)
{
    scenesChanged();
}

void SceneContainerComponent::onSceneRemoved(Core::Sequencer::Arrangement&, Uid)
{
    scenesChanged();
}

void SceneContainerComponent::onSceneChanged(Core::Sequencer::Arrangement&, Uid)
{
    scenesChanged();
}

void SceneContainerComponent::onBoundSceneChanged(Core::Sequencer::Arrangement&, Uid)
{
    // A new bound scene changes how buttons look but not which scenes exist or where they lie, so
    // no rebuild is needed.
    for (auto& [uid, button] : sceneButtons)
        button->refreshState();

    repaint();
}

// Called for the lane: scrolling moves it and a change of its length resizes it, and either shifts
// the scenes.
void SceneContainerComponent::componentMovedOrResized(juce::Component&, bool wasMoved, bool wasResized)
{
    if (!wasMoved && !wasResized)
        return;

    layoutSceneButtons();
    repaint();
}
} // namespace Orvanta::UI::Components
