/*
 * Keeps one header component for each scene it is given and places it over the scene's span on the
 * timeline. Headers are matched to scenes by uid, and resized() turns each header's span into
 * pixels, so a change of span shows only after a layout. A drag runs through the callbacks set on
 * each new header: the start clears old ghosts, each move adds the ghosts still lacking and shifts
 * the other selected headers, and the end drops the ghosts and shows the spans of the model again.
 * The group moves change only what the headers show, not the scenes.
 */
#include "ui/layout/arrange/timeline/SceneHeaderList.h"

#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/arrange/timeline/ArrangerTrackViewComponent.h"

namespace Orvanta::UI::Layout
{
namespace
{
constexpr float ghostAlpha = 0.5f;
} // namespace

SceneHeaderList::SceneHeaderList(Plugin::PluginAudioProcessor& processorToUse, Utility::ITimeline* timelineToUse,
                                 Header::SceneSelection* selectionToUse)
    : ITimelineItem(timelineToUse), processor(processorToUse), selection(selectionToUse)
{
}

SceneHeaderList::~SceneHeaderList()
{
    // The vectors own the headers and ghosts, while the component only refers to them, so they are
    // detached before the vectors delete them.
    removeAllChildren();
}

// A known uid refreshes its header and lays out at once, whatever relayout says; if its scene is
// absent or null, the header stays as it is. A new header with relayout false is not placed until
// the next resized().
void SceneHeaderList::addOrUpdateSceneHeader(Uid sceneUid, const Scenes& scenes, bool relayout)
{
    const auto found = scenes.find(sceneUid);

    if (auto* header = findHeader(sceneUid))
    {
        if (found != scenes.end() && found->second != nullptr)
        {
            header->setScene(*found->second);
            resized();
        }

        return;
    }

    if (found == scenes.end() || found->second == nullptr)
        return;

    auto header = std::make_unique<Header>(processor, found->second, timeline, selection);
    header->setEditMode(editMode);
    setupSceneHeaderCallbacks(*header, found->second);
    addAndMakeVisible(*header);
    headers.emplace_back(sceneUid, std::move(header));

    if (relayout)
        resized();
}

void SceneHeaderList::updateSceneHeader(Uid sceneUid, const Scenes& scenes)
{
    auto* header = findHeader(sceneUid);
    const auto found = scenes.find(sceneUid);

    if (header != nullptr && found != scenes.end() && found->second != nullptr)
    {
        header->setScene(*found->second);
        resized();
    }
}

void SceneHeaderList::removeSceneHeader(Uid sceneUid)
{
    // The header may be the one whose handler runs now: it is deleted later, once that handler has returned.
    for (auto it = headers.begin(); it != headers.end();)
    {
        if (it->first != sceneUid)
        {
            ++it;
            continue;
        }

        // Detached while the entry still holds the pointer, since the next line moves it out.
        // erase() then returns the following entry, so the iterator is advanced only for entries
        // that stay.
        removeChildComponent(it->second.get());
        removedHeaders.add(std::move(it->second));
        it = headers.erase(it);
    }

    resized();
}

void SceneHeaderList::removeHeadersNotIn(const Scenes& scenes)
{
    // The uids are collected first because removeSceneHeader() erases from headers, which would
    // invalidate the loop over it.
    std::vector<Uid> gone;

    for (const auto& [uid, header] : headers)
        if (!scenes.contains(uid))
            gone.push_back(uid);

    for (const auto uid : gone)
        removeSceneHeader(uid);
}

SceneHeaderList::Header* SceneHeaderList::findHeader(Uid sceneUid) const
{
    const auto found = std::ranges::find(headers, sceneUid, &std::pair<Uid, std::unique_ptr<Header>>::first);
    return found != headers.end() ? found->second.get() : nullptr;
}

void SceneHeaderList::setEditMode(int mode)
{
    // Kept as well as forwarded, so that a header created later starts in the current mode.
    editMode = mode;

    for (const auto& [uid, header] : headers)
        header->setEditMode(mode);
}

void SceneHeaderList::resized()
{
    if (timeline == nullptr)
        return;

    for (const auto& [uid, header] : headers)
    {
        // The span comes from the header rather than the scene, which is how the shifted span set
        // by moveGroup() reaches the screen.
        const auto x1 = timeline->ticksToPixels(header->getStart());
        const auto width = timeline->ticksToPixels(header->getEnd()) - x1;
        header->setBounds(static_cast<int>(x1), 0, static_cast<int>(width), getHeight());
    }
}

void SceneHeaderList::mouseMove(const juce::MouseEvent& event)
{
    const auto over = std::ranges::any_of(headers, [](const auto& entry) { return entry.second->isMouseOver(); });

    if (over)
    {
        setTooltip({});
        return;
    }

    if (auto* viewport = dynamic_cast<juce::Viewport*>(getParentComponent()))
        if (auto* outer = viewport->getParentComponent())
            outer->mouseMove(event.getEventRelativeTo(outer));
}

//======================================================================================================================
void SceneHeaderList::setupSceneHeaderCallbacks(Header& header, const std::shared_ptr<Core::Sequencer::Scene>&)
{
    // The pointer turns null once the list is deleted, so each handler tests it before touching
    // the list.
    const auto safe = juce::Component::SafePointer<SceneHeaderList>(this);

    header.onDragStarted = [safe](Uid, double, double)
    {
        if (safe != nullptr)
            safe->removeGhosts();
    };

    header.onDragged = [safe]
    {
        if (safe == nullptr)
            return;

        safe->addMissingGhosts();
        safe->repaintTimeline();
    };

    header.onCopyModeChanged = [safe](bool copying)
    {
        if (safe == nullptr)
            return;

        for (const auto& ghost : safe->ghosts)
            ghost->setAlpha(copying ? 1.0f : ghostAlpha);
    };

    header.onGroupDragged = [safe](Uid draggedUid, double delta)
    {
        if (safe != nullptr)
            safe->moveGroup(draggedUid, delta);
    };

    header.onDragEnded = [safe](Uid)
    {
        if (safe == nullptr)
            return;

        safe->removeGhosts();
        safe->restoreSelectedFromModel();
    };
}

void SceneHeaderList::removeGhosts()
{
    // Ghosts are deleted at once, unlike headers: they let mouse clicks through and are given no
    // callbacks here, so none of their handlers has to return first.
    for (const auto& ghost : ghosts)
        removeChildComponent(ghost.get());

    ghosts.clear();
}

void SceneHeaderList::addMissingGhosts()
{
    const auto* main = processor.getMainArrangement();

    if (selection == nullptr || main == nullptr || timeline == nullptr)
        return;

    for (const auto& scene : selection->getItems())
    {
        // Compares the scene itself and not just its uid: a selected scene that the main
        // arrangement does not hold gets no ghost, even if its uid is in use there.
        if (scene == nullptr || main->getScene(scene->getUid()) != scene)
            continue;

        const auto haveGhost =
            std::ranges::any_of(ghosts, [&scene](const auto& ghost) { return ghost->getUid() == scene->getUid(); });

        if (haveGhost)
            continue;

        // A ghost gets no selection to work with. It takes its bounds from the scene here, as
        // resized() places only the headers.
        auto ghost = std::make_unique<Header>(processor, scene, timeline, nullptr);
        ghost->setAlpha(ghostAlpha);
        ghost->setInterceptsMouseClicks(false, false);
        const auto x1 = timeline->ticksToPixels(scene->getStart());
        const auto x2 = timeline->ticksToPixels(scene->getEnd());
        ghost->setBounds(static_cast<int>(x1), 0, static_cast<int>(x2 - x1), getHeight());
        addAndMakeVisible(*ghost);
        ghosts.push_back(std::move(ghost));
    }
}

// The delta is the whole distance of the drag, not the step since the last call: it is added to
// the scene's own span, so repeated calls do not add up. A scene at 960 to 1920 shows at 1440 to
// 2400 for a delta of 480, and at 1920 to 2880 when the next call brings 960. The dragged header
// is skipped, since its span is not set from here.
void SceneHeaderList::moveGroup(Uid draggedUid, double delta)
{
    const auto* main = processor.getMainArrangement();

    if (selection == nullptr || main == nullptr)
        return;

    for (const auto& [uid, header] : headers)
    {
        if (uid == draggedUid)
            continue;

        const auto scene = main->getScene(uid);

        if (scene != nullptr && selection->contains(scene))
            header->setShownSpan(scene->getStart() + delta, scene->getEnd() + delta);
    }

    resized();
}

void SceneHeaderList::restoreSelectedFromModel()
{
    const auto* main = processor.getMainArrangement();

    if (selection == nullptr || main == nullptr)
        return;

    for (const auto& scene : selection->getItems())
    {
        if (scene == nullptr)
            continue;

        // Only a header whose scene is still the one in the main arrangement is reset, which
        // replaces the span moveGroup() gave it.
        if (auto* header = findHeader(scene->getUid()); header != nullptr && main->getScene(scene->getUid()) == scene)
            header->setScene(*scene);

        resized();
    }
}

void SceneHeaderList::repaintTimeline()
{
    // The timeline draws the dragged spans over all lanes.
    if (auto* arranger = findParentComponentOfClass<ArrangerTrackViewComponent>())
        arranger->repaint();
}
} // namespace Orvanta::UI::Layout
