/*
 * Keeps the scenes, which are spans of time over the tracks, and the operations that create,
 * split, move, copy and delete them. Creating by name, moving and duplicating first free the
 * target with clearInterval, which splits the scenes at its borders and deletes those between.
 * Single changes go through undoable actions. Clips lie on the tracks and are moved or copied
 * there, beside the scene. At the bottom, addScene, removeScene and changeScene write to the
 * stored scenes and tell the observers.
 */
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/GridInterval.h"
#include "core/sequencer/arrangement/actions/ArrangementActions.h"
#include "platform/FloatComparison.h"

namespace Orvanta::Core::Sequencer
{

namespace
{

/** The grid of the scene operations. */
constexpr double wholeTicks = 1.0;

// Past this many names makeSceneCopyName gives the next number without testing it.
constexpr int maxCopyNamesToTry = 10000;

bool isListed(const std::vector<Uid>& uids, Uid uid)
{
    return std::ranges::find(uids, uid) != uids.end();
}

/** What the copies of a name begin with, and the first number to try after that. */
std::pair<juce::String, juce::int64> getCopyNameStem(const juce::String& name)
{
    const juce::String marker = " Copy ";
    const auto tail = name.fromLastOccurrenceOf(marker, false, false);
    const auto number = tail.getIntValue();

    // The number must read back as the same text. "Verse Copy 2" gives "Verse Copy " and 3, while
    // "Verse Copy 02" counts as a plain name and gives "Verse Copy 02 Copy " and 1. The marker is
    // asked for as well, because without one the tail is the whole name, and a scene called "7"
    // would pass for a copy. The sum is made in 64 bits, so 2147483647 does not overflow.
    if (name.contains(marker) && number >= 1 && juce::String(number) == tail)
        return { name.upToLastOccurrenceOf(marker, true, false), juce::int64 { number } + 1 };

    return { name + marker, 1 };
}

} // namespace

std::shared_ptr<Scene> Arrangement::getScene(Uid sceneUid) const
{
    const auto found = scenes.find(sceneUid);
    return found != scenes.end() ? found->second : nullptr;
}

double Arrangement::getSceneStart(Uid sceneUid) const
{
    const auto scene = getScene(sceneUid);
    return scene != nullptr ? scene->getStart() : 0.0;
}

std::vector<std::shared_ptr<Scene>> Arrangement::getScenesSortedByStart() const
{
    std::vector<std::shared_ptr<Scene>> sorted;
    std::ranges::transform(scenes, std::back_inserter(sorted), &SceneMap::value_type::second);
    // Scenes that start together keep the map's order. The result is a list of its own, so callers
    // may delete or move scenes while walking it.
    std::ranges::stable_sort(sorted, {}, &Scene::getStart);
    return sorted;
}

std::shared_ptr<Scene> Arrangement::getSceneAt(double time) const
{
    // The end is not part of a scene: with scenes from 0 to 16 and 16 to 32, time 16 finds the
    // second.
    for (const auto& [uid, scene] : scenes)
        if (scene->getStart() <= time && time < scene->getEnd())
            return scene;

    return nullptr;
}

std::vector<Uid> Arrangement::getSceneUidsInInterval(double start, double length, double grid) const
{
    const GridInterval interval(GridInterval::snap(start, grid), GridInterval::snap(start + length, grid), grid);
    std::vector<Uid> uids;

    for (const auto& scene : getScenesSortedByStart())
        if (interval.overlaps(scene->getStart(), scene->getLength()))
            uids.push_back(scene->getUid());

    return uids;
}

std::optional<Uid> Arrangement::getSceneUidOfClip(Uid clipUid) const
{
    const auto track = getTrack(getTrackUidOfClip(clipUid));

    if (track == nullptr)
        return std::nullopt;

    const auto placement = track->getClipPlacement(clipUid);
    const auto clipEnd = placement.start + placement.length;
    const auto scene = getSceneAt(placement.start);

    // The clip's start picks the scene, and its end must lie inside too, with a tolerance for
    // rounding. In a scene from 0 to 16, a clip at 12 of length 4 belongs to it, and one of length
    // 5 to none.
    if (scene != nullptr && (clipEnd <= scene->getEnd() || Platform::approximatelyEqual(clipEnd, scene->getEnd())))
        return scene->getUid();

    return std::nullopt;
}

//======================================================================================================================
Uid Arrangement::createScene(double start, double length, const juce::String& name, const ActionContext& context)
{
    const auto scene = std::make_shared<Scene>(sceneUidCounter.take(), start, length, name, *this);
    perform(std::make_unique<ArrangementAddSceneAction>(*this, scene, context), "Arrangement::createScene");
    return scene->getUid();
}

Uid Arrangement::createSceneNamed(double start, double length, const juce::String& name, const ActionContext& context)
{
    const UndoManager::ScopedTransaction transaction(getUndoManager(), "Arrangement::createScene", context);

    clearInterval(start, length, SceneContent::keep, {}, wholeTicks, context);
    return createScene(start, length, name.isNotEmpty() ? name : takeDefaultSceneName(), context);
}

juce::String Arrangement::takeDefaultSceneName()
{
    // A stored 3 gives "Scene 3" and leaves 4; with nothing stored the first is 1. At the greatest
    // int the number stays and repeats rather than overflow.
    const auto number = properties.get(Keys::nextSceneNumber, 1);

    if (number < std::numeric_limits<int>::max())
        properties.setAny(Keys::nextSceneNumber, number + 1, ActionContext::silent());

    return "Scene " + juce::String(number);
}

Uid Arrangement::splitSceneAt(double time, const std::vector<Uid>& leaveAlone, const ActionContext& context)
{
    const auto scene = getSceneAt(time);

    // A cut at a scene's start would leave a front part of no length, so it counts as no split.
    if (time < 0.0 || scene == nullptr || isListed(leaveAlone, scene->getUid())
        || Platform::approximatelyEqual(time, scene->getStart()))
        return noUid;

    const UndoManager::ScopedTransaction transaction(getUndoManager(), "Arrangement::splitSceneAt", context);
    // Read before the scene is shortened, which moves its end. Cutting 0 to 16 at 6 leaves a
    // length of 6 and makes a scene at 6 of length 10.
    const auto end = scene->getEnd();

    setSceneLength(scene->getUid(), time - scene->getStart(), context);
    return createScene(time, end - time, scene->getName(), context);
}

void Arrangement::clearInterval(double start, double length, SceneContent content, const std::vector<Uid>& leaveAlone,
                                double grid, const ActionContext& context)
{
    const UndoManager::ScopedTransaction transaction(getUndoManager(), "Arrangement::clearInterval", context);

    // With both borders cut first, deleting whole scenes clears just the interval. For a scene
    // from 0 to 16 and an interval from 4 to 8, the cuts give 0 to 4, 4 to 8 and 8 to 16, and the
    // middle one goes. A scene in leaveAlone is neither cut nor deleted.
    splitSceneAt(start, leaveAlone, context);
    splitSceneAt(start + length, leaveAlone, context);

    for (const auto uid : getSceneUidsInInterval(start, length, grid))
        if (!isListed(leaveAlone, uid))
            deleteScene(uid, content, context);
}

void Arrangement::deleteScene(Uid sceneUid, SceneContent content, const ActionContext& context)
{
    constexpr auto transactionName = "Arrangement::deleteScene";
    // Held, since its start and length are still needed below once it is out of the map.
    const auto scene = getScene(sceneUid);

    if (scene == nullptr)
        return;

    const UndoManager::ScopedTransaction transaction(getUndoManager(), transactionName, context);
    perform(std::make_unique<ArrangementRemoveSceneAction>(*this, scene, context), transactionName);

    if (content == SceneContent::remove)
        for (const auto& track : TrackList(tracks))
            track->clearInterval(scene->getStart(), scene->getLength(), {}, wholeTicks, context);
}

// Like the two setters below, hands the action the old value along with the new so that it can go
// back, and ignores an unknown uid. The clips stay where they are.
void Arrangement::setSceneStart(Uid sceneUid, double start, const ActionContext& context)
{
    if (const auto scene = getScene(sceneUid))
        perform(std::make_unique<ArrangementMoveSceneAction>(*this, sceneUid, scene->getStart(), start, context),
                "Arrangement::setSceneStart");
}

void Arrangement::setSceneLength(Uid sceneUid, double length, const ActionContext& context)
{
    if (const auto scene = getScene(sceneUid))
        perform(std::make_unique<ArrangementResizeSceneAction>(*this, sceneUid, scene->getLength(), length, context),
                "Arrangement::setSceneLength");
}

void Arrangement::setSceneName(Uid sceneUid, const juce::String& name, const ActionContext& context)
{
    if (const auto scene = getScene(sceneUid))
        perform(std::make_unique<ArrangementRenameSceneAction>(*this, sceneUid, scene->getName(), name, context),
                "Arrangement::setSceneName");
}

void Arrangement::moveSceneAndContent(Uid sceneUid, double newStart, const ActionContext& context)
{
    const auto scene = getScene(sceneUid);

    if (scene == nullptr || Platform::approximatelyEqual(newStart, scene->getStart()))
        return;

    const UndoManager::ScopedTransaction transaction(getUndoManager(), "Arrangement::moveSceneAndContent");
    const Track::IntervalMove move { .length = scene->getLength(),
                                     .from = scene->getStart(),
                                     .to = newStart,
                                     .grid = wholeTicks,
                                     .clearDestination = true };

    // The moved scene is spared, since it may overlap its own target. Clips are kept here because
    // the tracks' move is told to clear the destination itself.
    clearInterval(newStart, move.length, SceneContent::keep, { sceneUid }, wholeTicks, context);
    setSceneStart(sceneUid, newStart, context);

    for (const auto& track : TrackList(tracks))
        track->moveClipsInInterval(move, context);
}

Uid Arrangement::duplicateScene(Uid sceneUid, std::optional<double> target, const ActionContext& context)
{
    const auto scene = getScene(sceneUid);

    if (scene == nullptr || target == scene->getStart())
        return noUid;

    const UndoManager::ScopedTransaction transaction(getUndoManager(), "Arrangement::duplicateScene");
    // Saved before trimSceneAround can shorten the scene, so that the copy gets the full length.
    const auto original = scene->serialize();
    const auto time = target.value_or(scene->getEnd());
    const auto length = scene->getLength();

    for (const auto& track : TrackList(tracks))
        track->copyClipsInIntervalsAtTime(scene->getStart(), length, time, wholeTicks, context);

    // The source is left out of the clearing, which would cut or delete it, and is trimmed on its
    // own instead.
    clearInterval(time, length, SceneContent::keep, { sceneUid }, wholeTicks, context);
    trimSceneAround(*scene, time, time + length, context);
    return addSceneCopy(original, scene->getName(), time, context);
}

/** Shortens a scene that an interval of its own length covers in part. */
void Arrangement::trimSceneAround(const Scene& scene, double start, double end, const ActionContext& context)
{
    if (start >= scene.getEnd() || end <= scene.getStart())
        return;

    if (scene.getStart() < start)
    {
        setSceneLength(scene.getUid(), start - scene.getStart(), context);
    }
    else if (end < scene.getEnd())
    {
        // Length before start, because the end depends on both. For a scene from 16 to 32 and an
        // interval from 8 to 24, the length becomes 8 and then the start 24; the other way round
        // the end would already be 40 and the length come out as 16.
        setSceneLength(scene.getUid(), scene.getEnd() - end, context);
        setSceneStart(scene.getUid(), end, context);
    }
}

Uid Arrangement::insertScene(Uid sceneUid, double time, const ActionContext& context)
{
    const auto scene = getScene(sceneUid);

    if (scene == nullptr || time < 0.0)
        return noUid;

    const UndoManager::ScopedTransaction transaction(getUndoManager(), "Arrangement::insertScene");
    const auto original = scene->serialize();
    const auto length = scene->getLength();

    std::vector<std::pair<std::shared_ptr<Track>, std::vector<Track::PlacedClip>>> copiesByTrack;

    // Copied before any time is inserted, while the clips still lie where the scene says.
    for (const auto& track : TrackList(tracks))
        copiesByTrack.emplace_back(track, track->copyClipsInInterval(scene->getStart(), length, wholeTicks, context));

    // A scene that runs across the time is cut there, so that its rear part shifts with the later
    // scenes and the gap stays free.
    splitSceneAt(time, {}, context);

    for (const auto& other : getScenesSortedByStart())
        if (other->getStart() >= time)
            setSceneStart(other->getUid(), other->getStart() + length, context);

    for (const auto& [track, copies] : copiesByTrack)
    {
        track->insertTime(time, length, context);
        track->pasteClipsAtTime(copies, time, length, wholeTicks, context);
    }

    return addSceneCopy(original, scene->getName(), time, context);
}

Uid Arrangement::addSceneCopy(const SerializedData& scene, const juce::String& name, double start,
                              const ActionContext& context)
{
    // A scene outside the map, used just to read the length from the saved data; createScene gives
    // the copy a uid of its own.
    Scene original(noUid, 0.0, 0.0, {}, *this);
    original.deserialize(scene);

    const UndoManager::ScopedTransaction transaction(getUndoManager(), "Arrangement::addSceneCopy", context);
    return createScene(start, original.getLength(), makeSceneCopyName(name), context);
}

juce::String Arrangement::makeSceneCopyName(const juce::String& name) const
{
    const auto isTaken = [this](const juce::String& candidate)
    { return std::ranges::any_of(scenes, [&](const auto& entry) { return entry.second->getName() == candidate; }); };

    auto [stem, number] = getCopyNameStem(name);

    // Copying "Verse" while "Verse Copy 1" exists gives "Verse Copy 2".
    for (int tried = 0; tried < maxCopyNamesToTry && isTaken(stem + juce::String(number)); ++tried)
        ++number;

    return stem + juce::String(number);
}

void Arrangement::cleanupEmptyScenes(const ActionContext& context)
{
    const auto master = getMasterTrack();

    if (master == nullptr)
        return;

    const UndoManager::ScopedTransaction transaction(getUndoManager(), "Arrangement::cleanupEmptyScenes");

    // Empty is judged by the master track alone: clips on other tracks do not save a scene.
    for (const auto& scene : getScenesSortedByStart())
        if (master->getClipUidsInInterval(scene->getStart(), scene->getLength(), wholeTicks).empty())
            deleteScene(scene->getUid(), SceneContent::keep, context);
}

void Arrangement::setBoundScene(Uid sceneUid, const ActionContext& context)
{
    const auto uid = scenes.contains(sceneUid) ? sceneUid : noUid;

    // The typed setter would leave a value of another type, from damaged state, in place for good.
    if (properties.get(Keys::boundScene, noUid) != uid)
        properties.setAny(Keys::boundScene, uid, context);
}

std::shared_ptr<Scene> Arrangement::getBoundScene() const
{
    // Looked up on demand, so a bound scene that has been deleted gives null, and is bound again
    // if an undo brings it back.
    return getScene(properties.get(Keys::boundScene, noUid));
}

//======================================================================================================================
void Arrangement::addScene(const ActionContext& context, const std::shared_ptr<Scene>& scene)
{
    scenes.try_emplace(scene->getUid(), scene);

    if (context.notify)
        notifyObservers(&Observer::onSceneAdded, *this, scene->getUid());
}

void Arrangement::removeScene(const ActionContext& context, const std::shared_ptr<Scene>& scene)
{
    scenes.erase(scene->getUid());

    if (context.notify)
        notifyObservers(&Observer::onSceneRemoved, *this, scene->getUid());
}

// Writes one field, picked by a member pointer, and tells the observers. It records nothing for
// undo; that is left to the actions the setters above perform.
template <typename Value>
void Arrangement::changeScene(const ActionContext& context, Uid sceneUid, Value Scene::*field, const Value& value)
{
    const auto scene = getScene(sceneUid);

    if (scene == nullptr)
        return;

    (*scene).*field = value;

    if (context.notify)
        notifyObservers(&Observer::onSceneChanged, *this, sceneUid);
}

void Arrangement::moveScene(const ActionContext& context, Uid sceneUid, double start)
{
    changeScene(context, sceneUid, &Scene::start, start);
}

void Arrangement::resizeScene(const ActionContext& context, Uid sceneUid, double length)
{
    changeScene(context, sceneUid, &Scene::length, length);
}

void Arrangement::renameScene(const ActionContext& context, Uid sceneUid, const juce::String& name)
{
    changeScene(context, sceneUid, &Scene::name, name);
}

} // namespace Orvanta::Core::Sequencer
