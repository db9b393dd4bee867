/*
 * Resolves a browser path into a Motion, a set of closures that create one transform class and set
 * its pattern and first speed, and applies it to the global motion, to the chosen clips or to a
 * new track. A pick enters through performSelectionAction, which opens the undo transaction, has
 * describeMotionOf resolve the path and then branches by target. Stepping selects the target's
 * current motion in the list first, then sends its catalogue neighbour down the same route.
 * Existing transforms of the same type are pointed at the new pattern rather than replaced, so
 * their other settings survive a pick.
 */
#include "core/data/expressions/ExpressionSets.h"
#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/base/UndoManager.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/transforms/modifiers/Octaves.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "core/sequencer/transforms/motions/BassFollow.h"
#include "core/sequencer/transforms/motions/Divisi.h"
#include "core/sequencer/transforms/motions/StrummingTransform.h"
#include "core/sequencer/transforms/motions/library/MelodicTransform.h"
#include "core/sequencer/transforms/motions/library/PassagesTransform.h"
#include "core/sequencer/transforms/motions/library/PerformancesTransform.h"
#include "core/sequencer/transforms/motions/library/RhythmsTransform.h"
#include "core/sequencer/transforms/motions/library/StrummedSequencesTransform.h"
#include "ui/layout/popups/motions/MotionKinds.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;
namespace Data = Core::Data;
namespace MusicTheory = Core::MusicTheory;
using Motion = MotionPopUpComponent::Motion;
using Articulation = MotionPopUpComponent::Articulation;
using BaseMenu = MotionPopUpComponent::BaseMenu;

constexpr auto transactionName = "Track::Add Motion Track";

/** Every edit of a pick joins its one undo step. */
constexpr auto edit = ActionContext::userEdit();

/** A new global transform's first speed is not an edit of the user's. */
constexpr auto initialValue = ActionContext::unrecorded();

/** The parts of a motion that depend only on its class T and the arguments it is made with. */
template <typename T, typename... Arguments>
Motion makeMotion(TransformType type, juce::String name, Arguments... arguments)
{
    Motion motion;
    motion.type = type;
    motion.name = std::move(name);
    // The closures copy the arguments, so a Motion can outlive the set or the name list it was
    // described from.
    motion.create = [=](Project& project, bool serialize, const ActionContext& context)
    { return project.createTransform<T>(serialize, context, arguments...); };
    motion.createGlobal = [=](Project& project, const ActionContext& context)
    { return project.createGlobalTransform<T>(context, arguments...); };
    motion.makeFactory = [=](Project& project, bool serialize)
    { return makeTransformFactory<T>(project, serialize, nullptr, arguments...); };
    return motion;
}

// Captures the key as a bare pointer, so pass a constant that outlives the closure, as the Keys
// are. The value is copied, and the caller decides through the context how the write is recorded.
template <typename Value>
std::function<void(Transform&, const ActionContext&)> writer(const char* key, Value value)
{
    return [key, value](Transform& transform, const ActionContext& context)
    { transform.getProperties().set(key, value, context); };
}

// Unlike writer(), this fixes the context, so no caller can turn the first speed into an undoable
// edit. The value is the one read when the motion was described, not when it is written.
std::function<void(Transform&)> speedWriter(const char* key, int value)
{
    return [key, value](Transform& transform) { transform.getProperties().set(key, value, initialValue); };
}

// Chooses the transform class from the set's type. Each case instantiates another template, yet
// all give the same Motion type, so a lambda called on the spot can return any of them.
Motion makeExpressionMotion(const Data::ExpressionSet& set, const juce::String& pathText)
{
    const auto uuid = set.uuid;

    auto motion = [&]
    {
        switch (set.getType())
        {
            case Data::ExpressionType::performances:
                return makeMotion<Expression::Performances::Transform>(TransformType::performances, set.name, uuid);
            case Data::ExpressionType::rhythms:
                return makeMotion<Expression::Rhythms::Transform>(TransformType::rhythms, set.name, uuid);
            case Data::ExpressionType::strummedSequences:
                return makeMotion<Expression::StrummedSequences::Transform>(TransformType::strummedSequences, set.name,
                                                                            uuid);
            // Every type without a case of its own is played as a melodic set.
            default:
                return makeMotion<Expression::MelodicTransform>(TransformType::melodic, set.name, uuid);
        }
    }();

    const auto path = pathText.toStdString();
    motion.writePattern = [uuid, path](Transform& transform, const ActionContext& context)
    {
        // The pattern and the display path go through the same context, so they are recorded
        // alike. With an empty path the pattern alone is written, and a path already stored on the
        // transform stays.
        transform.getProperties().set(Transform::Keys::pattern, uuid, context);

        if (!path.empty())
            transform.getProperties().set(selectionPathKey, path, context);
    };

    // A track's new clips find their set in the browser again by the path.
    if (!path.empty())
    {
        // Taken out before the assignment, because the new closure wraps this one and replaces it
        // in the Motion.
        const auto makeFactory = motion.makeFactory;
        motion.makeFactory = [=](Project& project, bool serialize)
        {
            auto factory = makeFactory(project, serialize);
            factory->getTemplate()->getProperties().set(selectionPathKey, path, ActionContext::silent());
            return factory;
        };
    }

    return motion;
}

/** True for a path that names a category or a passage that is not there: such a pick changes nothing at all. */
bool namesNothing(const Data::ExpressionSets& library, const MotionPopUpComponent::SelectionPath& path)
{
    // Library sections are not checked here. For an unknown set describeMotionOf returns nothing,
    // which leaves clips and global motion alone but still lets a new track be made without a
    // motion.
    if (path.section != static_cast<int>(BaseMenu::articulations))
        return false;

    if (!juce::isPositiveAndBelow(path.category, MotionPopUpComponent::getArticulationCategories().size()))
        return true;

    // An item of -1 is refused for passages alone. An arpeggio or strumming category without an
    // item gets through and can still name a new track.
    return path.category == static_cast<int>(Articulation::passages)
           && !juce::isPositiveAndBelow(path.item, static_cast<int>(library.getPassageSets().size()));
}

// Keeps the order of the uids and skips those without a clip or whose clip has no note sequence.
// The pointers are not owned, so use them at once and don't store them.
std::vector<NoteSequence*> sequencesOf(Arrangement* arrangement, const std::vector<std::uint32_t>& clipUids)
{
    std::vector<NoteSequence*> sequences;

    if (arrangement == nullptr)
        return sequences;

    for (const auto uid : clipUids)
        if (const auto clip = arrangement->getClip(uid))
            if (auto* sequence = clip->getNoteSequence())
                sequences.push_back(sequence);

    return sequences;
}
} // namespace

// Returns nothing for a path that has no motion, which callers must expect even for valid picks.
// The set id and display path matter for the library sections alone; articulations are found by
// category and item. readTiming may be empty, and the first speeds then fall back to fixed values.
std::optional<Motion> describeMotionOf(const Data::ExpressionSets& library,
                                       const MotionPopUpComponent::SelectionPath& path, const juce::Uuid& setId,
                                       const juce::String& pathText, std::function<int(const char*)> readTiming)
{
    const auto item = path.item;
    // The reader is called just in the branches that need a speed. Without one, arpeggios start at
    // 0 and library motions at normalSpeed.
    const auto arpTiming = [&] { return readTiming ? readTiming(ParameterIds::globalMotionArpTiming) : 0; };
    const auto expressionTiming = [&]
    { return readTiming ? readTiming(ParameterIds::globalMotionExpressionTiming) : Expression::normalSpeed; };

    if (path.section == static_cast<int>(BaseMenu::articulations))
    {
        // The category is not checked beforehand: -1 or a number past the last category lands in
        // the default case and gives no motion.
        switch (static_cast<Articulation>(path.category))
        {
            case Articulation::arpeggio:
            {
                const auto& names = Arpeggio::getPatternNames();

                if (!juce::isPositiveAndBelow(item, names.size()))
                    return std::nullopt;

                // The row in the name list is used directly as the PatternType, so the names and
                // the enum must keep the same order. Strumming relies on the same match between
                // its speed names and ProfileType.
                auto motion = makeMotion<Arpeggio::Transform>(TransformType::arpeggio, names[item],
                                                              static_cast<Arpeggio::PatternType>(item));
                // Arpeggios store the item's number under the pattern key, whereas passages and
                // library sets store a uuid there.
                motion.writePattern = writer(Transform::Keys::pattern, item);
                motion.writeInitialSpeed = speedWriter(Arpeggio::Transform::Keys::stepSize, arpTiming());
                return motion;
            }
            case Articulation::passages:
            {
                const auto& sets = library.getPassageSets();

                if (!juce::isPositiveAndBelow(item, static_cast<int>(sets.size())))
                    return std::nullopt;

                const auto& set = *sets[static_cast<size_t>(item)];
                auto motion = makeMotion<Passages::Transform>(TransformType::passages, set.name, set.uuid);
                motion.writePattern = writer(Transform::Keys::pattern, set.uuid);
                motion.writeInitialSpeed = speedWriter(LibraryMotion::Keys::resolution, expressionTiming());
                return motion;
            }
            case Articulation::strumming:
            {
                const auto& names = MotionPopUpComponent::getStrummingSpeedNames();

                if (!juce::isPositiveAndBelow(item, names.size()))
                    return std::nullopt;

                auto motion = makeMotion<Strumming::Transform>(TransformType::strumming, names[item],
                                                               static_cast<Strumming::ProfileType>(item));
                // Strumming keeps its choice under the profile key and sets no writeInitialSpeed,
                // so a new global strumming transform keeps the speed it was created with.
                motion.writePattern = writer(Strumming::Transform::Keys::profile, item);
                return motion;
            }
            // Bass follow and divisi have no patterns to choose from: the class is the whole
            // motion. Both writers stay empty, which is why callers test them before calling.
            case Articulation::bassFollow:
                return makeMotion<BassFollow>(TransformType::bassFollow, "Bass Follow");
            case Articulation::divisi:
                return makeMotion<Divisi>(TransformType::divisi, "Divisi");
            // These categories are valid picks without a motion. A new track is still made and
            // named after them, but gets no default transform factory.
            case Articulation::chordFollow:
            case Articulation::userTrack:
            default:
                return std::nullopt;
        }
    }

    // Relies on expressions, moods and genres being neighbours in BaseMenu (3, 4, 5). An entry
    // found under "all" or the favourites must therefore carry its own section in its path, since
    // 0 and 1 give nothing here.
    if (path.section < static_cast<int>(BaseMenu::expressions) || path.section > static_cast<int>(BaseMenu::genres))
        return std::nullopt;

    // An unknown id gives the library's first set, which is not the one asked for.
    const auto set = library.getExpressionSet(setId);

    if (set == nullptr || set->uuid != setId)
        return std::nullopt;

    auto motion = makeExpressionMotion(*set, pathText);
    motion.writeInitialSpeed = speedWriter(LibraryMotion::Keys::resolution, expressionTiming());
    return motion;
}

//======================================================================================================================
void MotionPopUpComponent::performSelectionAction(bool createsTrack, bool appliesToClips, const SelectionPath& newPath,
                                                  std::optional<PreviewEntry> entry)
{
    auto& project = processor.getProject();
    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), transactionName);

    // Stored before the checks, so a refused pick still moves the browser's path. The copy also
    // matters because newPath may refer into the catalogue; from here on the member is read.
    path = newPath;

    // Leaves before any edit; the panel stays as it is and onDone is not called.
    if (path.section == -1 || namesNothing(*library, path))
        return;

    // The target may be missing. There are then no sequences and serialize is false, but the
    // global and new-track branches still work, as neither needs this arrangement.
    const auto arrangement = project.getArrangement(static_cast<Uid>(options.targetUid));
    const auto serialize = arrangement != nullptr && arrangement->shouldSerialize();
    const auto sequences = sequencesOf(arrangement.get(), options.clipUids);

    auto& parameters = processor.getParameterManager();
    // The cast cuts off fractions: a value of 2.9 would be read as 2.
    const auto readTiming = [&parameters](const char* id) { return static_cast<int>(parameters.getValue(id)); };
    const auto motion = describeMotionOf(*library, path, entry ? entry->uuid : juce::Uuid::null(),
                                         entry ? entry->pathText : juce::String(), readTiming);

    // A new track takes precedence over appliesToClips and is made even without a motion; the
    // other two targets need one.
    if (createsTrack)
    {
        addMotionTrack(path, motion, entry, serialize);
    }
    else if (motion.has_value())
    {
        if (!appliesToClips)
            applyGlobally(*motion);
        else
            for (auto* sequence : sequences)
                applyToSequence(*sequence, *motion, serialize);
    }

    // The item is -1 for library sets and for categories picked as a whole.
    if (path.item == -1)
        hidePreviewList();

    // Hidden before the callback runs, so onDone finds the panel already closed.
    setVisible(false);

    if (options.onDone)
        options.onDone();
}

// Reuses the first global transform of the motion's type and creates one if there is none.
void MotionPopUpComponent::applyGlobally(const Motion& motion)
{
    auto& project = processor.getProject();
    auto& parameters = processor.getParameterManager();

    for (const auto uid : project.getGlobalTransformUids())
    {
        if (const auto existing = project.getTransform(uid).lock();
            existing != nullptr && existing->getTypeIndex() == motion.type)
        {
            // An existing transform gets the new pattern and nothing else: its bypass state and
            // speed stay as the user left them.
            if (motion.writePattern)
                motion.writePattern(*existing, edit);

            return;
        }
    }

    const auto uid = motion.createGlobal(project, edit);

    if (const auto created = project.getTransform(uid).lock())
    {
        const auto powerIsOn = parameters.getValue(ParameterIds::globalMotionPower) != 0.0f;
        // A new transform follows the global power switch: with the parameter at 0 it starts
        // bypassed.
        created->getProperties().set(Transform::Keys::bypass, !powerIsOn, edit);

        // Creation was given the set's uuid but not its display path; this write adds the path, by
        // which the browser finds the set again.
        if (motion.writePattern && dynamic_cast<Expression::ExpressionTransform*>(created.get()) != nullptr)
            motion.writePattern(*created, edit);

        if (motion.writeInitialSpeed)
            motion.writeInitialSpeed(*created);
    }
}

// Detaches the sequence's own motion transforms except the kept one; passing noUid keeps none.
// Global motions and transforms of other kinds, such as an octave modifier, stay attached.
void MotionPopUpComponent::detachOtherMotionTransforms(NoteSequence& sequence, Uid kept)
{
    // A copy, because detaching changes the sequence's list while the loop runs.
    const auto attached = sequence.getAttachedTransformUids();

    for (const auto uid : attached)
    {
        if (uid == kept)
            continue;

        const auto transform = processor.getProject().getTransform<MotionTransform>(uid).lock();

        if (transform != nullptr && !transform->isGlobal())
            sequence.detachTransform(uid, edit);
    }
}

void MotionPopUpComponent::applyToSequence(NoteSequence& sequence, const Motion& motion, bool serialize)
{
    auto& project = processor.getProject();

    // The scope leaves out a global transform of the same type, which a pick for clips must not
    // rewrite.
    if (const auto existing = sequence.getTransformOfType(motion.type, TransformScope::nonGlobal).lock())
    {
        detachOtherMotionTransforms(sequence, existing->getUid());

        if (motion.writePattern)
            motion.writePattern(*existing, edit);

        return;
    }

    // Must come before the attach below: with noUid nothing is spared, so run later it would
    // detach the new transform too.
    detachOtherMotionTransforms(sequence, noUid);
    const auto uid = motion.create(project, serialize, edit);

    if (uid == noUid)
        return;

    sequence.attachTransform(uid, edit);
    const auto created = project.getTransform(uid).lock();

    // The first speed is not written here. It comes from the global motion's parameters and is
    // applied to global transforms alone.
    if (created != nullptr && motion.writePattern
        && dynamic_cast<Expression::ExpressionTransform*>(created.get()) != nullptr)
        motion.writePattern(*created, edit);

    // A bass line sits an octave below the chords it follows.
    if (motion.type == TransformType::bassFollow)
    {
        // The shift is relative, so an octave of 0 becomes -1. Picking bass follow again returns
        // earlier, at the existing transform, and so does not lower the line a second time. Just
        // the first octave modifier is moved, and without one nothing changes.
        for (const auto& transform : sequence.getAttachedTransformList())
        {
            if (auto* octaves = dynamic_cast<Transforms::Modifiers::Octaves*>(transform.get()))
            {
                octaves->setOctave(octaves->getOctave() - 1, edit);
                break;
            }
        }
    }
}

void MotionPopUpComponent::addMotionTrack(const SelectionPath& trackPath, const std::optional<Motion>& motion,
                                          const std::optional<PreviewEntry>& entry, bool serialize)
{
    // New tracks go into the main arrangement, whichever arrangement the options name as the
    // target.
    auto* main = processor.getMainArrangement();

    if (main == nullptr)
        return;

    const auto isUserTrack = trackPath.section == static_cast<int>(BaseMenu::articulations)
                             && trackPath.category == static_cast<int>(Articulation::userTrack);
    const auto trackUid = main->createTrack(
        { .isMaster = false, .name = getNewTrackName(trackPath).toStdString(), .detached = isUserTrack }, edit);
    const auto track = main->getTrack(trackUid);

    if (track == nullptr)
        return;

    // Must precede fillMotionTrack, which reads the factory back from the track for each clip.
    if (motion.has_value())
        track->setDefaultTransformFactory(motion->makeFactory(processor.getProject(), serialize));

    fillMotionTrack(*track, *main, motion.has_value() ? motion->name : juce::String(), entry);
}

// Names the track after the category or folder, not after the motion; the motion's name goes to
// the clips. An index outside the name list, such as -1, gives "Track".
juce::String MotionPopUpComponent::getNewTrackName(const SelectionPath& trackPath) const
{
    const auto nameAt = [](const juce::StringArray& names, int index)
    { return juce::isPositiveAndBelow(index, names.size()) ? names[index] : juce::String("Track"); };

    switch (static_cast<BaseMenu>(trackPath.section))
    {
        case BaseMenu::articulations:
            return nameAt(getArticulationCategories(), trackPath.category);
        case BaseMenu::expressions:
            return nameAt(Core::Data::ExpressionSets::getChildTypeNames(library->getMainTree()), trackPath.category);
        case BaseMenu::moods:
        case BaseMenu::genres:
            // Moods and genres are nested one level deeper than expressions. With category 1 and
            // folder 2, the track takes the name at index 2 of the list fetched for category 1.
            return nameAt(
                Core::Data::ExpressionSets::getChildTypeNames(getTreeForSection(trackPath.section), trackPath.category),
                trackPath.folder);
        default:
            return "Track";
    }
}

// Covers the arrangement with one clip per span between scene edges, gaps included. With scenes at
// 0 to 16 and 16 to 32 and a master track ending at 40, the bounds become 0, 16, 32, 40 and three
// clips are made.
void MotionPopUpComponent::fillMotionTrack(Track& track, Arrangement& arrangement, const juce::String& name,
                                           const std::optional<PreviewEntry>& entry)
{
    const auto master = arrangement.getMasterTrack();

    if (master == nullptr)
        return;

    const auto clipUids = master->getClipUidsSortedByStart();

    // Without master clips the track stays empty, even if there are scenes.
    if (clipUids.empty())
        return;

    auto end = master->getClipStart(clipUids.back()) + master->getClipLength(clipUids.back());
    std::vector<double> bounds { 0.0 };

    for (const auto& [uid, scene] : arrangement.getScenes())
    {
        end = std::max(end, scene->getEnd());
        bounds.push_back(scene->getStart());
        bounds.push_back(scene->getEnd());
    }

    // Added after the loop, because a scene that runs past the last master clip moves the end.
    bounds.push_back(end);
    std::ranges::sort(bounds);
    // std::unique removes equal neighbours alone, so it needs the sort before it. Touching scenes
    // share an edge, which would otherwise give a span of length zero.
    bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());

    auto& project = processor.getProject();
    // The clips take over the track's detached flag, which addMotionTrack sets for user tracks.
    const auto detached = track.getProperties().get(Track::Keys::detached, false);

    for (size_t i = 0; i + 1 < bounds.size(); ++i)
    {
        const auto start = bounds[i];
        const auto length = bounds[i + 1] - start;

        if (length <= 0.0)
            continue;

        const auto clipUid = arrangement.createClip({ Clip::ContentType::noteSequence, name.toStdString() },
                                                    { .detached = detached, .isChord = false }, edit);
        auto* sequence = arrangement.getNoteSequence(clipUid);

        if (const auto* factory = track.getDefaultTransformFactory(); factory != nullptr && sequence != nullptr)
        {
            // Each clip gets a transform of its own, so changing the motion of one clip leaves the
            // others as they are.
            const auto uid = project.createTransform(*factory, arrangement.shouldSerialize(), edit);

            if (uid != noUid)
            {
                sequence->attachTransform(uid, edit);

                if (entry.has_value())
                    if (const auto created = project.getTransform<Expression::ExpressionTransform>(uid).lock())
                        created->getProperties().set(selectionPathKey, entry->pathText.toStdString(), edit);
            }
        }

        // Attached last, when the clip already carries its transform, and also when it has none,
        // as on a user track.
        track.attachClip(clipUid, start, length, edit);
    }
}

//======================================================================================================================
void MotionPopUpComponent::selectNext(bool usesGlobal, bool createsTrack, bool appliesToClips)
{
    step(1, usesGlobal, createsTrack, appliesToClips);
}

void MotionPopUpComponent::selectPrevious(bool usesGlobal, bool createsTrack, bool appliesToClips)
{
    step(-1, usesGlobal, createsTrack, appliesToClips);
}

// Does nothing when the current motion isn't in the list. Otherwise it ends like a pick in the
// panel, so onDone is called although the panel was never shown.
void MotionPopUpComponent::step(int direction, bool usesGlobal, bool createsTrack, bool appliesToClips)
{
    // Must come first: it brings the list to the target's current motion, whose selected row is
    // the starting point below.
    restoreSelection(usesGlobal, createsTrack);

    const auto row = previewList.getSelectedRow();
    const auto& shown = previewList.getVisibleEntries();

    if (!juce::isPositiveAndBelow(row, static_cast<int>(shown.size())))
        return;

    const auto* selected = std::any_cast<PreviewEntry>(&shown[static_cast<size_t>(row)].payload);
    // The row counts within the entries shown, which may be one category. The display path
    // converts it to a position in the whole catalogue, so a step can cross into the next
    // category.
    const auto position = selected != nullptr ? findPosition(selected->pathText) : std::nullopt;

    if (!position)
        return;

    const auto target = *position + direction;
    const auto& catalogue = getCatalogue();

    // Stepping stops at both ends and does not wrap: from position 0, a step back gives -1 and
    // nothing happens.
    if (!juce::isPositiveAndBelow(target, static_cast<int>(catalogue.size())))
        return;

    if (const auto* next = std::any_cast<PreviewEntry>(&catalogue[static_cast<size_t>(target)].payload))
        performSelectionAction(createsTrack, appliesToClips, next->path, *next);
}
} // namespace Orvanta::UI::Layout
