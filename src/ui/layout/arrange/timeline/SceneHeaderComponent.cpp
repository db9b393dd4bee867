/*
 * Turns mouse gestures and menu choices on a scene's header into edits of the main arrangement. A
 * press records the span, the mouse position and the kind of drag, each drag step derives the
 * shown span afresh from those values, and the release compares the result with the span at the
 * press before it edits the document. The header keeps its own copy of the uid, name and span, and
 * edits address the scene by uid through the arrangement. Because an edit can rebuild the headers,
 * the edit methods copy what they need from members into locals first. Menu commands act on the
 * selected scenes when this scene is among them, and otherwise on this scene alone.
 */
#include "ui/layout/arrange/timeline/SceneHeaderComponent.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/base/PopupMenus.h"
#include "ui/components/AlertWindow.h"
#include "ui/style/Cursors.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"
#include "ui/style/PopupMenuOptions.h"
#include "ui/utility/TooltipTexts.h"

namespace Orvanta::UI::Components
{
namespace
{
namespace Palette = Style::Palette;
using Core::Sequencer::ActionContext;
using Core::Sequencer::Arrangement;
using Core::Sequencer::UndoManager;

constexpr int menuItemHeight = 44;
constexpr int menuMinimumWidth = 254;
constexpr float cornerSize = 4.0f;
constexpr float nameHeight = 12.0f;
// The same key adds the text field to the rename dialog and reads its contents back, so both uses
// must agree.
constexpr auto renameField = "sceneName";

// The values are the button results that the rename dialog hands to its modal callback, where
// anything but ok leaves the name as it was.
enum class DialogResult
{
    cancel = 0,
    ok = 1
};
} // namespace

SceneHeaderComponent::SceneHeaderComponent(Plugin::PluginAudioProcessor& processorToUse, const ScenePtr& scene,
                                           Utility::ITimeline* timelineToUse, SceneSelection* selectionToUse)
    : SyncedMultiSelectable(selectionToUse, scene, { .leftButtonOnly = false }),
      processor(processorToUse),
      timeline(timelineToUse),
      selection(selectionToUse)
{
    // A null scene is accepted and leaves uid 0, an empty name and a span of zero length.
    if (scene != nullptr)
    {
        uid = scene->getUid();
        name = scene->getName();
        start = scene->getStart();
        end = scene->getEnd();
    }

    // The drag origin starts out equal to the span, so its getters give sensible values before the
    // first press.
    dragBeginStart = start;
    dragBeginEnd = end;
    setTooltip(Tooltips::MainTrack::scene);
}

// Copies the scene's present values into the header. The drag origin is left alone, so a drag in
// progress still measures from its press.
void SceneHeaderComponent::setScene(const Scene& scene)
{
    uid = scene.getUid();
    name = scene.getName();
    start = scene.getStart();
    end = scene.getEnd();
    repaint();
}

// Changes what the header reports to its parent's layout, not the document. It neither repaints
// nor lays anything out itself.
void SceneHeaderComponent::setShownSpan(double newStart, double newEnd)
{
    start = newStart;
    end = newEnd;
}

void SceneHeaderComponent::setEditMode(int mode)
{
    editMode = mode;

    // A mode change can come without a mouse move, so the cursor is swapped at once if the mouse
    // is here. Otherwise the next mouseMove sets it.
    if (isMouseOver())
        setMouseCursor(mode == scissorsMode ? Style::getScissorsCursor() : juce::MouseCursor::NormalCursor);
}

//======================================================================================================================
void SceneHeaderComponent::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto selected = isSelected();

    g.setColour(selected ? Palette::teal75C8CD : Palette::teal5EADB2);
    g.fillRoundedRectangle(bounds, cornerSize);

    g.setFont(Style::getMediumTypeface().withHeight(nameHeight));
    g.setColour(Palette::white.withAlpha(selected ? 0.9f : 0.8f));
    g.drawText(name, getLocalBounds().reduced(4, 0), juce::Justification::centredLeft, true);

    if (selected)
    {
        g.setColour(Palette::teal5EADB2);
        // The side lines run from mid-height to the bottom: at a height of 20 they cover 10 to 20.
        const auto half = static_cast<float>(getHeight()) / 2.0f;
        g.drawVerticalLine(0, half, bounds.getBottom());
        // Pixel columns count from 0, so the last one inside the header is the width minus 1.
        g.drawVerticalLine(getWidth() - 1, half, bounds.getBottom());
    }
}

void SceneHeaderComponent::mouseMove(const juce::MouseEvent& event)
{
    const auto x = event.getEventRelativeTo(this).x;

    // These bounds match the edge tests in mouseDown. With a width of 100 and edges of 5, x from 5
    // to 95 is the middle, while 4 and 96 show the resize cursor.
    if (x >= edgeWidth && x <= getWidth() - edgeWidth)
        setMouseCursor(editMode == scissorsMode ? Style::getScissorsCursor() : juce::MouseCursor::NormalCursor);
    else
        setMouseCursor(juce::MouseCursor::LeftRightResizeCursor);
}

//======================================================================================================================
void SceneHeaderComponent::selectionChangedByUser(bool selected)
{
    SyncedMultiSelectable::selectionChangedByUser(selected);

    if (self != nullptr)
    {
        // The highlight is read back from the shared selection by uid, not taken from the flag
        // that was passed in.
        setSelected(selectionHoldsThis());
        repaint();
    }
}

// Compares uids rather than pointers, so a header still matches when the selection holds another
// object for the same scene. It is false without a selection, which lets callers use the selection
// pointer after a true result.
bool SceneHeaderComponent::selectionHoldsThis() const
{
    if (selection == nullptr)
        return false;

    return std::ranges::any_of(selection->getItems(),
                               [this](const ScenePtr& scene) { return scene != nullptr && scene->getUid() == uid; });
}

// Returns the selected scenes that an edit may act on. A selection can hold null entries, scenes
// of another arrangement or scenes that have since been replaced, so each must belong to the main
// arrangement and be the very object found there under its uid. The result can be empty even if
// the selection is not.
std::vector<SceneHeaderComponent::ScenePtr> SceneHeaderComponent::getSelectedScenes() const
{
    std::vector<ScenePtr> scenes;
    const auto* main = processor.getMainArrangement();

    if (selection == nullptr || main == nullptr)
        return scenes;

    for (const auto& scene : selection->getItems())
        if (scene != nullptr && &scene->getArrangement() == main && main->getScene(scene->getUid()) == scene)
            scenes.push_back(scene);

    return scenes;
}

//======================================================================================================================
void SceneHeaderComponent::mouseDown(const juce::MouseEvent& event)
{
    // Events forwarded from other components carry coordinates that are not relative to this
    // header.
    if (event.eventComponent != this)
        return;

    // Returning before the drag flags are set means that a right-click does not begin a drag, and
    // mouseDrag and mouseUp then have nothing to do.
    if (event.mods.isPopupMenu())
    {
        createPopUpMenu();
        return;
    }

    if (editMode == scissorsMode)
    {
        // Adding the header's own x turns the local position into the parent's coordinates, which
        // splitScene expects.
        splitScene(static_cast<float>(getX()) + event.position.x);
        return;
    }

    setAlwaysOnTop(true);
    // The press is kept in the parent's coordinates because the header itself moves under the
    // mouse during a drag, which would distort a distance measured in its own.
    mouseDownParentX = static_cast<float>(getX()) + event.position.x;
    dragBeginStart = start;
    dragBeginEnd = end;
    resizingLeft = event.x < edgeWidth;
    resizingRight = getWidth() - edgeWidth < event.x;
    // On a header narrower than two edges both resize flags can be set. mouseDrag and finishResize
    // test the left one first, so the left edge wins.
    moving = !resizingLeft && !resizingRight;
    groupMove = false;
    otherDraggedUids.clear();
    otherDraggedSpans.clear();

    // The order of the tests matters: selectionHoldsThis is false for a null selection, so size()
    // is not reached then.
    if (moving && selectionHoldsThis() && selection->size() > 1)
    {
        groupMove = true;

        for (const auto& scene : getSelectedScenes())
        {
            if (scene->getUid() == uid)
                continue;

            // The others' spans are stored as they are at the press, so the release can work out
            // their targets from one common delta. This scene is left out because its span is in
            // dragBeginStart and dragBeginEnd.
            otherDraggedUids.push_back(scene->getUid());
            otherDraggedSpans[scene->getUid()] = { scene->getStart(), scene->getEnd() };
        }
    }

    if (onDragStarted)
        onDragStarted(uid, start, end);

    repaint();
}

// Lets Alt switch between moving and copying while the mouse is held still. mouseDrag does the
// same check on each step.
void SceneHeaderComponent::modifierKeysChanged(const juce::ModifierKeys& modifiers)
{
    if (moving)
        setCopying(modifiers.isAltDown());
}

void SceneHeaderComponent::setCopying(bool shouldCopy)
{
    // mouseDrag calls this repeatedly, so the callback is limited to real changes of mode.
    if (copying == shouldCopy)
        return;

    copying = shouldCopy;

    if (onCopyModeChanged)
        onCopyModeChanged(copying);
}

void SceneHeaderComponent::mouseDrag(const juce::MouseEvent& event)
{
    auto* parent = getParentComponent();

    if (timeline == nullptr || parent == nullptr || !(moving || resizingLeft || resizingRight))
        return;

    const auto dx = event.getEventRelativeTo(parent).position.x - mouseDownParentX;
    // Snaps the resulting position, not the distance, so a scene that starts off the grid lands on
    // it. Working from the span at the press keeps rounding from adding up over many steps.
    const auto snappedFrom = [this, dx](double ticks)
    { return timeline->pixelsToSnappedTicks(timeline->ticksToPixels(ticks) + dx); };

    if (resizingLeft)
    {
        // A position at or past the other edge is ignored and the last valid start stays, so the
        // scene cannot become empty or inverted.
        if (const auto t = snappedFrom(dragBeginStart); t < dragBeginEnd)
            start = t;
    }
    else if (resizingRight)
    {
        if (const auto t = snappedFrom(dragBeginEnd); t > start)
            end = t;
    }
    else
    {
        setCopying(event.mods.isAltDown());
        // Only the start is snapped and the end follows by the same amount, which keeps the
        // length. If a scene at 100 to 1060 snaps to 960, delta is 860 and the end becomes 1920.
        const auto delta = snappedFrom(dragBeginStart) - dragBeginStart;
        start = dragBeginStart + delta;
        end = dragBeginEnd + delta;

        if (groupMove && onGroupDragged)
            onGroupDragged(uid, delta);
    }

    // The parent lays the headers out from getStart and getEnd, so the new span must be stored
    // before this call.
    parent->resized();

    if (onDragged)
        onDragged();

    repaint();
}

void SceneHeaderComponent::mouseUp(const juce::MouseEvent& event)
{
    if (event.eventComponent != this || !(moving || resizingLeft || resizingRight))
        return;

    // A click, or a drag that returns to where it began, leaves both values equal and makes no
    // edit. onDragEnded is still called.
    const auto changed = start != dragBeginStart || end != dragBeginEnd;

    if (changed && moving)
        finishMove();
    else if (changed)
        finishResize();

    // The document's news may have rebuilt the list: the scene is looked up again by its uid.
    const auto endedUid = uid;

    if (onDragEnded)
        onDragEnded(endedUid);

    if (self != nullptr)
        clearDrag();
}

void SceneHeaderComponent::clearDrag()
{
    resizingLeft = resizingRight = moving = copying = groupMove = false;
    otherDraggedUids.clear();
    otherDraggedSpans.clear();
    setAlwaysOnTop(false);
    repaint();
}

// Pairs each dragged scene's old span with its new start and puts them in an order that is safe to
// apply one by one. For scenes at 960 and 2880 moved by 960, the one at 2880 goes to 3840 first,
// then the one at 960 goes to 1920. Moving left, the earliest goes first.
std::vector<SceneHeaderComponent::DraggedScene> SceneHeaderComponent::collectDraggedScenes() const
{
    std::vector<DraggedScene> scenes { { uid, dragBeginStart, dragBeginEnd, start } };
    const auto delta = start - dragBeginStart;

    for (const auto other : otherDraggedUids)
        if (const auto found = otherDraggedSpans.find(other); found != otherDraggedSpans.end())
            scenes.push_back({ other, found->second.first, found->second.second, found->second.first + delta });

    // Moving right, the latest scene goes first, so that none lands on one that has yet to move.
    if (delta > 0.0)
        std::ranges::stable_sort(scenes, std::greater {}, &DraggedScene::oldStart);
    else
        std::ranges::stable_sort(scenes, std::less {}, &DraggedScene::oldStart);

    return scenes;
}

void SceneHeaderComponent::finishMove()
{
    auto* main = processor.getMainArrangement();

    if (main == nullptr)
        return;

    // The list and the copy flag are taken before the first edit, since an edit can rebuild the
    // headers and the loop must not depend on this one.
    const auto scenes = collectDraggedScenes();
    const auto copy = copying;
    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), copy ? "Copy Scene" : "Move Scene");

    // The original stays in place when copying, so its bar returns to the span it had at the
    // press.
    if (copy)
        setShownSpan(dragBeginStart, dragBeginEnd);

    for (const auto& scene : scenes)
    {
        if (copy)
            main->duplicateScene(scene.uid, scene.newStart, ActionContext::userEdit());
        else
            main->moveSceneAndContent(scene.uid, scene.newStart, ActionContext::userEdit());
    }
}

// Applies the new edge in steps: it clears the new span, sets the start for a left drag, sets the
// length, and then clears the tracks where the scene used to be.
void SceneHeaderComponent::finishResize()
{
    auto* main = processor.getMainArrangement();

    if (main == nullptr)
        return;

    const auto beganAt = dragBeginStart;
    const auto endedAt = dragBeginEnd;
    const auto newStart = start;
    const auto newEnd = end;
    // A left drag keeps the end from the press. Dragging the start of 960 to 3840 up to 1920 gives
    // a length of 1920.
    const auto length = (resizingLeft ? endedAt : newEnd) - newStart;
    const auto sceneUid = uid;
    const auto left = resizingLeft;
    constexpr auto context = ActionContext::userEdit();

    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "Left/Right scene drag");
    main->clearInterval(newStart, length, Arrangement::SceneContent::keep, { sceneUid }, Core::Sequencer::Track::noGrid,
                        context);

    if (left)
        main->setSceneStart(sceneUid, newStart, context);

    main->setSceneLength(sceneUid, length, context);

    // The content that the scene gave up goes with it.
    for (const auto& track : main->getTracks())
    {
        // Runs only if the start moved later. In the same example it clears 960 ticks from 960. A
        // scene that grew gives nothing up, so neither branch runs.
        if (newStart > beganAt)
            track->clearInterval(beganAt, newStart - beganAt, {}, Core::Sequencer::Track::noGrid, context);

        if (newEnd < endedAt)
            track->clearInterval(newEnd, endedAt - newEnd, {}, Core::Sequencer::Track::noGrid, context);
    }
}

//======================================================================================================================
void SceneHeaderComponent::splitScene(float x)
{
    auto* main = processor.getMainArrangement();

    if (timeline == nullptr || main == nullptr)
        return;

    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "SceneHeaderComponent::splitScene");
    const auto t = timeline->pixelsToSnappedTicks(x);

    // Snapping can put the cut on or beyond an edge of the scene, and such a cut is dropped. The
    // approximate comparison also rejects a position that differs from an edge only by rounding,
    // which would leave a sliver.
    if (t > start && t < end && !juce::approximatelyEqual(t, start) && !juce::approximatelyEqual(t, end))
        main->splitSceneAt(t, {}, ActionContext::userEdit());
}

juce::PopupMenu SceneHeaderComponent::buildPopUpMenu()
{
    const auto suffix = selection != nullptr && selection->size() > 1 ? juce::String("s") : juce::String();
    juce::PopupMenu menu;
    menu.setLookAndFeel(&getLookAndFeel());
    menu.addItem(rename, "Rename Scene" + suffix);
    menu.addItem(duplicate, "Duplicate Scene" + suffix);
    menu.addItem(insertAtPlayhead, "Insert Scene at Playhead Position");
    menu.addItem(replaceAtPlayhead, "Replace Scene at Playhead Position");
    menu.addItem(deleteScene, "Delete Scene" + suffix);
    menu.addItem(deleteSceneAndContent, "Delete Scene" + suffix + " And Content");
    menu.addItem(setLoopArea, "Set Loop Area");
    return menu;
}

void SceneHeaderComponent::createPopUpMenu()
{
    auto menu = buildPopUpMenu();
    const auto options =
        Style::defaultPopupMenuOptions(this).withStandardItemHeight(menuItemHeight).withMinimumWidth(menuMinimumWidth);

    // The menu closes later, when this header may be gone, so the callback holds a copy of the
    // safe pointer and checks it.
    Utility::showPopupMenuInEditor(menu, processor.getActiveEditor(), options,
                                   [safe = self](int result)
                                   {
                                       if (safe != nullptr)
                                           safe->handleMenu(result);
                                   });
}

// The ids come from buildPopUpMenu. A menu dismissed without a choice gives 0, which falls through
// to the default.
void SceneHeaderComponent::handleMenu(int itemId)
{
    // Most of these rebuild the list of headers, this one among them: what they need is copied first.
    switch (itemId)
    {
        case rename:
            showRenameDialog();
            break;
        case duplicate:
            duplicateScenes();
            break;
        case insertAtPlayhead:
        case replaceAtPlayhead:
            atPlayhead(itemId);
            break;
        case deleteScene:
            deleteScenes(false);
            break;
        case deleteSceneAndContent:
            deleteScenes(true);
            break;
        case setLoopArea:
            setLoopToScenes();
            break;
        default:
            break;
    }
}

// Opens the dialog without blocking, and the answer arrives later in onRenameResult.
void SceneHeaderComponent::showRenameDialog()
{
    auto dialog =
        std::make_shared<AlertWindow>(processor.getActiveEditor(), "Rename Scene",
                                      "Enter a new name for the scene:", juce::MessageBoxIconType::QuestionIcon);
    dialog->addTextEditor(renameField, name, {});
    dialog->addButton("OK", static_cast<int>(DialogResult::ok), juce::KeyPress(juce::KeyPress::returnKey));
    dialog->addButton("Cancel", static_cast<int>(DialogResult::cancel), juce::KeyPress(juce::KeyPress::escapeKey));

    // The callback shares ownership of the dialog, which keeps it alive until the modal state ends
    // and its text has been read. For that reason JUCE is told not to delete it on dismissal.
    dialog->enterModalState(true,
                            juce::ModalCallbackFunction::create(
                                [dialog, safe = self](int result)
                                {
                                    if (safe != nullptr && result == static_cast<int>(DialogResult::ok))
                                        safe->onRenameResult(dialog->getTextEditorContents(renameField));
                                }),
                            false);
}

// The selection is read when OK is pressed, not when the dialog opens. Empty text or this scene's
// present name ends it without an edit.
void SceneHeaderComponent::onRenameResult(const juce::String& text)
{
    auto* main = processor.getMainArrangement();

    if (main == nullptr || text.isEmpty() || text == name)
        return;

    // This scene goes in first and is skipped in the loop below, so it is renamed exactly once.
    std::vector<Uid> uids { uid };

    if (selectionHoldsThis())
        for (const auto& scene : getSelectedScenes())
            if (scene->getUid() != uid)
                uids.push_back(scene->getUid());

    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "Rename Scene(s)");

    for (const auto each : uids)
        main->setSceneName(each, text, ActionContext::userEdit());

    if (self != nullptr)
        repaint();
}

// Places copies of the selected scenes after the last of them, with the gaps between them kept. A
// scene outside the selection is duplicated alone, with no target position given.
void SceneHeaderComponent::duplicateScenes()
{
    auto* main = processor.getMainArrangement();

    if (main == nullptr)
        return;

    const auto ownUid = uid;
    const auto selected = getSelectedScenes();
    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "Duplicate Scene(s)");

    if (!selectionHoldsThis())
    {
        main->duplicateScene(ownUid, std::nullopt, ActionContext::userEdit());
        return;
    }

    auto earliest = std::numeric_limits<double>::max();
    auto latest = std::numeric_limits<double>::lowest();
    std::vector<std::pair<Uid, double>> targets;

    for (const auto& scene : selected)
    {
        earliest = std::min(earliest, scene->getStart());
        latest = std::max(latest, scene->getEnd());
    }

    // Scenes at 960 to 1920 and 2880 to 3840 give earliest 960 and latest 3840, so their copies
    // start at 3840 and 5760.
    for (const auto& scene : selected)
        targets.emplace_back(scene->getUid(), latest + (scene->getStart() - earliest));

    // The latest first, so that no copy lands on a scene that has yet to be copied.
    std::ranges::sort(targets, std::greater {}, &std::pair<Uid, double>::second);

    for (const auto& [each, target] : targets)
        main->duplicateScene(each, target, ActionContext::userEdit());
}

void SceneHeaderComponent::atPlayhead(int itemId)
{
    auto* main = processor.getMainArrangement();

    if (main == nullptr || main->getScene(uid) == nullptr)
        return;

    // The transport counts quarter notes and the arrangement ticks, at 960 to the quarter: 2.5
    // quarters become 2400. A negative position is raised to 0. Without a timeline the position
    // stays unsnapped.
    auto position = std::max(0.0, processor.getTransport().getPositionInQuarterNotes() * 960.0);

    if (timeline != nullptr)
        position = Utility::ITimeline::snapToMultiple(position, timeline->getSnapTicks());

    const auto ownUid = uid;

    if (itemId == insertAtPlayhead)
    {
        const UndoManager::ScopedTransaction transaction(processor.getUndoManager(),
                                                         "Insert Scene at Playhead Position");
        main->insertScene(ownUid, position, ActionContext::userEdit());
    }
    else
    {
        // Replacing puts a duplicate at the playhead, where the other branch calls insertScene.
        const UndoManager::ScopedTransaction transaction(processor.getUndoManager(),
                                                         "Replace Scene at Playhead Position");
        main->duplicateScene(ownUid, position, ActionContext::userEdit());
    }
}

void SceneHeaderComponent::deleteScenes(bool withContent)
{
    auto* main = processor.getMainArrangement();

    if (main == nullptr)
        return;

    // The uids are gathered before the first deletion, so the loop does not depend on the
    // selection or on this header while scenes disappear.
    std::vector<Uid> uids;

    if (selectionHoldsThis())
        for (const auto& scene : getSelectedScenes())
            uids.push_back(scene->getUid());
    else
        uids.push_back(uid);

    const auto content = withContent ? Arrangement::SceneContent::remove : Arrangement::SceneContent::keep;
    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "Delete Scene(s)");

    for (const auto each : uids)
        main->deleteScene(each, content, ActionContext::userEdit());
}

// Starts from this header's own span and widens it, so gaps between selected scenes are included:
// 0 to 960 and 1920 to 2880 give 0 to 2880.
std::pair<double, double> SceneHeaderComponent::getSelectionSpanOrOwn() const
{
    if (!selectionHoldsThis())
        return { start, end };

    auto from = start;
    auto to = end;

    for (const auto& scene : getSelectedScenes())
    {
        from = std::min(from, scene->getStart());
        to = std::max(to, scene->getEnd());
    }

    return { from, to };
}

void SceneHeaderComponent::setLoopToScenes()
{
    const auto [from, to] = getSelectionSpanOrOwn();
    auto& transport = processor.getTransport();
    // Loop points are whole ticks, so the span is rounded to the nearest integers.
    transport.setLoopPointsInTicks(juce::roundToInt(from), juce::roundToInt(to));
    transport.setIsLooping(true);
}
} // namespace Orvanta::UI::Components
