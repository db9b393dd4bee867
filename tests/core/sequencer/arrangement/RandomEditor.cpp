/*
 * Puts a test document through random user edits, one for each call of edit(). A call draws a
 * track, a clip of that track and a scene, gathers the named gestures that suit what was found,
 * draws one and runs it on that same pick. Random values come from one generator through below(),
 * so the order and number of draws decide what a seed produces: another draw, or another entry in
 * a list, changes the edits that follow.
 */
#include "RandomEditor.h"

#include "core/data/expressions/ExpressionSets.h"
#include "core/sequencer/transforms/TransformFactory.h"
#include "core/sequencer/transforms/TransformMakers.h"
#include "core/sequencer/transforms/modifiers/HumanizeTransform.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "core/sequencer/transforms/motions/StrummingTransform.h"
#include "core/sequencer/transforms/voicing/VoicingTransform.h"

namespace Orvanta::Testing
{
using namespace Core::Sequencer;

namespace
{
constexpr auto user = ActionContext::userEdit();

constexpr std::array modifierTypes { TransformType::pitch,     TransformType::timing,       TransformType::voicing,
                                     TransformType::inversion, TransformType::semitones,    TransformType::octaves,
                                     TransformType::humanize,  TransformType::chordDensity, TransformType::velocity };
} // namespace

const char* RandomEditor::edit()
{
    const auto picked = pick();
    auto gestures = arrangementGestures();
    const auto offer = [&](const std::vector<Gesture>& more)
    { gestures.insert(gestures.end(), more.begin(), more.end()); };

    if (picked.track != nullptr)
    {
        offer(trackGestures());
        // Copies of an entry act as its weight. With no clip there are 16 arrangement gestures, 9
        // track gestures and these 40, so 40 of 65 draws add a clip. With a clip the list also
        // comes to 65 entries, but 8 of them add one.
        gestures.insert(gestures.end(), picked.sequence != nullptr ? 8 : 40,
                        { "add a clip", [this](const Pick& p) { addClip(*p.track); } });
    }

    // The gestures offered here dereference p.sequence without a check, so they must stay behind
    // this test.
    if (picked.sequence != nullptr)
    {
        offer(clipGestures());
        offer(noteGestures());
        offer(transformGestures());
    }

    // The arrangement gestures are in the list whatever was picked, so the draw cannot give a
    // default Gesture, whose empty function would throw when called.
    const auto gesture = anyOf(gestures);
    gesture.make(picked);
    return gesture.name;
}

// The clip is drawn from the picked track and the sequence is looked up by that clip, so the order
// of the steps matters. An empty collection gives a default value and uses up no random number.
RandomEditor::Pick RandomEditor::pick()
{
    auto& arrangement = document.arrangement();
    Pick picked { .arrangement = arrangement, .track = anyOf(arrangement.getTracks()) };

    if (picked.track != nullptr)
        picked.clip = anyOf(picked.track->getClipUidsSortedByStart());

    picked.sequence = arrangement.getNoteSequence(picked.clip);
    picked.scene = anyOf(arrangement.getScenes()).first;
    return picked;
}

// These are offered even when there is no track, so they may use p.arrangement and p.scene but not
// p.track or p.sequence.
std::vector<RandomEditor::Gesture> RandomEditor::arrangementGestures()
{
    using enum Arrangement::SceneContent;

    // Random values are drawn inside the lambdas, when a gesture runs. Building the lists
    // therefore leaves the generator alone, and gestures that are not chosen cost no draws.
    return {
        { "add a track", [this](const Pick& p) { p.arrangement.createTrack({ .detached = below(3) == 0 }, user); } },
        { "add a track on top", [](const Pick& p) { p.arrangement.createTrackAtBegin({}, user); } },
        { "add a master track", [](const Pick& p) { p.arrangement.createTrack({ .isMaster = true }, user); } },
        { "clean up", [](const Pick& p) { p.arrangement.cleanupUnusedClips(user); } },
        { "create a scene", [this](const Pick& p) { p.arrangement.createSceneNamed(time(), 2 * bar, {}, user); } },
        { "split a scene", [this](const Pick& p) { p.arrangement.splitSceneAt(time(), {}, user); } },
        { "rename a scene", [](const Pick& p) { p.arrangement.setSceneName(p.scene, "Verse", user); } },
        { "bind a scene", [](const Pick& p) { p.arrangement.setBoundScene(p.scene, user); } },
        { "move a scene", [this](const Pick& p) { p.arrangement.moveSceneAndContent(p.scene, time(), user); } },
        { "duplicate a scene", [this](const Pick& p) { p.arrangement.duplicateScene(p.scene, time(), user); } },
        { "insert a scene", [this](const Pick& p) { p.arrangement.insertScene(p.scene, time(), user); } },
        { "delete a scene",
          [this](const Pick& p) { p.arrangement.deleteScene(p.scene, chance() ? keep : remove, user); } },
        { "switch global transforms",
          [this](const Pick& p) { p.arrangement.setShouldApplyGlobalMotionTransform(chance()); } },
        { "switch the global voicing",
          [this](const Pick& p) { p.arrangement.setShouldApplyGlobalVoiceGroupingTransform(chance()); } },
        { "choose a global motion",
          [this](const Pick&)
          {
              const UndoManager::ScopedTransaction transaction(document.undoManager, "Global motion");

              if (chance())
                  document.project.createGlobalTransform<Arpeggio::Transform>(user, Arpeggio::PatternType::upDown);
              else
                  document.project.createGlobalTransform<Strumming::Transform>(user,
                                                                               Strumming::ProfileType::randomSpeed);
          } },
        { "add a global transform",
          [this](const Pick&)
          {
              // Stays open to the end of the lambda, so that creating the transform and turning
              // one of its controls share a transaction.
              const UndoManager::ScopedTransaction transaction(document.undoManager, "Global");
              auto& project = document.project;
              const auto uid = chance() ? project.createGlobalTransform<Voicing::Transform>(user)
                                        : project.createGlobalTransform<Humanize::Transform>(user);
              turnAControl(*project.getTransform(uid).lock());
          } },
    };
}

std::vector<RandomEditor::Gesture> RandomEditor::trackGestures()
{
    return {
        { "delete a track", [](const Pick& p) { p.arrangement.deleteTrack(p.track->getUid(), user); } },
        { "rename a track",
          [](const Pick& p) { p.track->getProperties().set<std::string>(Track::Keys::name, "Lead", user); } },
        { "reorder a track", [this](const Pick& p)
          { p.arrangement.reorderTrack(p.track, anyOf(p.arrangement.getTracks())->getUid(), user); } },
        { "split", [this](const Pick& p) { p.track->splitClipAt(time(), user); } },
        { "insert time", [this](const Pick& p) { p.track->insertTime(time(), bar, user); } },
        { "clear a range", [this](const Pick& p) { p.track->clearInterval(time(), bar, {}, Track::noGrid, user); } },
        { "move a range",
          [this](const Pick& p) {
              // Values in braces are evaluated from left to right, so these draws come in a fixed
              // order.
              p.track->moveClipsInInterval({ length(), time(), time(), Track::noGrid, chance() }, user);
          } },
        { "repeat a range",
          [this](const Pick& p)
          {
              // Drawn in a statement of its own because the evaluation order of function arguments
              // is unspecified. Two calls of time() in one argument list could swap source and
              // destination between compilers.
              const auto start = time();
              p.track->copyClipsInIntervalsAtTime(start, 2 * bar, time(), Track::noGrid, user);
          } },
        { "paste", [this](const Pick& p) { document.project.getClipboard().paste(*p.track, time(), user); } },
    };
}

std::vector<RandomEditor::Gesture> RandomEditor::clipGestures()
{
    // Taking a beat off length() makes a resize run from 0 to 7 beats, so a length of nothing is
    // tried as well.
    return {
        { "move a clip", [this](const Pick& p) { p.track->setClipStart(p.clip, time(), user); } },
        { "resize a clip", [this](const Pick& p) { p.track->setClipLength(p.clip, length() - beat, user); } },
        { "trim a clip", [this](const Pick& p) { p.track->setClipContentOffset(p.clip, time(), user); } },
        { "delete a clip", [](const Pick& p) { p.arrangement.deleteClip(p.clip, user); } },
        { "copy", [this](const Pick& p) { document.project.getClipboard().copy({ p.arrangement.getClip(p.clip) }); } },
        { "detach or reattach", [](const Pick& p) { p.sequence->detachClip(!p.sequence->isDetached(), user); } },
        { "mute or unmute",
          [](const Pick& p)
          {
              const auto clip = p.arrangement.getClip(p.clip);
              clip->getProperties().set(Clip::Keys::mute, !clip->isMuted(), user);
          } },
        { "drag to a track",
          [this](const Pick& p)
          {
              const UndoManager::ScopedTransaction transaction(document.undoManager, "Drag");
              // Read before the clip is detached, while the track still holds its placement. The
              // target below is drawn from all tracks and may be the one the clip has just left.
              const auto placement = p.track->getClipPlacement(p.clip);
              p.track->detachClip(p.clip, user);
              anyOf(p.arrangement.getTracks())->attachClip(p.clip, placement, user);
          } },
        { "edit in the clip editor",
          [this](const Pick& p)
          {
              auto& editor = p.arrangement.getProject().getClipEditor();

              if (!editor.startEdit({ p.arrangement.getUid(), p.clip }))
                  return;

              // Looked up again after startEdit() instead of taken from p.sequence, so the change
              // reaches the sequence that the arrangement holds for the clip now.
              auto& edited = *p.arrangement.getNoteSequence(p.clip);
              edited.changeDelta(edited.getSortedTransformedChordNotes(), { .key = 1 }, ActionContext::unrecorded());

              if (chance())
                  editor.validateEdits();
              else
                  editor.cancelEdits();
          } },
        { "replace by a copy",
          [this](const Pick& p)
          {
              const UndoManager::ScopedTransaction transaction(document.undoManager, "Replace");
              // The copy is made first, because the replacement deletes the original from the
              // arrangement.
              const auto copy = p.arrangement.copyClip(p.arrangement.getClip(p.clip), user);
              p.track->replaceClip(p.clip, copy, Track::ReplacedClip::deleteFromArrangement, user);
          } },
    };
}

std::vector<RandomEditor::Gesture> RandomEditor::noteGestures()
{
    return {
        { "add a note",
          [this](const Pick& p) {
              // In a chord clip the new note starts at 0. Elsewhere its start comes from length()
              // and lies 1 to 8 beats in.
              p.sequence->createNote({ key(), velocity(), p.sequence->isChord() ? 0.0 : length(), length() }, user);
          } },
        { "delete a note", [this](const Pick& p) { p.sequence->deleteChordNotes(someNote(*p.sequence), user); } },
        { "move a note", [this](const Pick& p)
          { p.sequence->changeDelta(someNote(*p.sequence), { .key = 2, .start = beat }, user); } },
        { "set velocities",
          [this](const Pick& p) { p.sequence->setVelocity(p.sequence->getSortedNotes(), velocity(), user); } },
        { "change the chord",
          [this](const Pick& p)
          {
              if (p.sequence->isChord())
                  p.sequence->setChord(chord(), user);
          } },
    };
}

std::vector<RandomEditor::Gesture> RandomEditor::transformGestures()
{
    // Turns a change into a gesture that draws one of the transforms attached to the sequence. The
    // gesture does nothing when there is none or when the draw falls on the master transform, so
    // the changes below never receive that one.
    const auto onAnyModifier = [this](std::function<void(const Pick&, Transform&)> change)
    {
        // Captures the change by value, as the gesture runs after this parameter is gone.
        return [this, change](const Pick& p)
        {
            const auto transform = anyOf(p.sequence->getAttachedTransformList());

            if (transform != nullptr && transform->getTypeIndex() != TransformType::master)
                change(p, *transform);
        };
    };

    std::vector<Gesture> gestures {
        { "detach a transform",
          onAnyModifier([](const Pick& p, Transform& t) { p.sequence->detachTransform(t.getUid(), user); }) },
        { "delete a transform",
          onAnyModifier([](const Pick&, Transform& t) { t.getProject().deleteTransform(t.getUid(), user); }) },
        { "reset a transform", onAnyModifier([](const Pick&, Transform& t) { t.reset(user); }) },
        { "attach a motion", [this](const Pick& p) { attachMotion(*p.sequence); } },
        { "attach a transform",
          [this](const Pick& p)
          {
              const UndoManager::ScopedTransaction transaction(document.undoManager, "Attach");
              p.sequence->createAndAttachTransform(anyOf(modifierTypes), user);
          } },
    };

    // Twelve copies among the 65 entries offered with a clip make this the likeliest gesture
    // there, ahead of the 8 for adding a clip.
    gestures.insert(gestures.end(), 12,
                    { "turn a control", onAnyModifier([this](const Pick&, Transform& t) { turnAControl(t); }) });
    return gestures;
}

// A master track gets a chord in seven draws of eight. In the remaining case, and on other tracks,
// a follower and a phrase are equally likely.
void RandomEditor::addClip(Track& track)
{
    const auto start = time();

    if (track.isMaster() && below(8) != 0)
    {
        // Drawn before the call, because chord() and length() in one argument list could take
        // their random numbers in either order.
        const auto keys = chord();
        document.addChord(keys, start, length());
    }
    else if (chance())
    {
        document.addFollower(track, start, 2 * length());
    }
    else
    {
        // Each length() is a separate draw, so the second note may start while the first still
        // sounds, or right at the end of the two bars when the draw gives 8 beats.
        document.addPhrase(track, start, 2 * bar,
                           { { 0.0, key(), length(), velocity() }, { length(), key(), beat, velocity() } });
    }
}

void RandomEditor::attachMotion(NoteSequence& sequence)
{
    auto& project = document.project;
    const auto type = anyOf(getMotionTransformTypes());
    auto pattern = juce::Uuid::null();

    // Passages draw from their own sets, other motions from the main list. Without a library the
    // pattern stays the null uuid.
    if (const auto* library = project.getExpressions())
        pattern = anyOf(type == TransformType::passages ? library->getPassageSets() : library->getMainList())->uuid;

    // The model for the factory is built with the mock undo manager and before the transaction
    // opens. The transform that ends up on the sequence is the one the project creates below.
    const TransformFactory factory(
        project, {}, createTransformOfType(project, MockUndoManager::getInstance(), type, noUid, pattern, true));

    const UndoManager::ScopedTransaction transaction(document.undoManager, "Attach motion");
    sequence.attachTransform(project.createTransform(factory, true, user), user);
}

void RandomEditor::turnAControl(Transform& transform)
{
    using Kind = Core::Parameters::ParamData::Kind;

    const auto control = anyOf(transform.getAttachments());
    const auto& parameter = control->getParamData();

    // A switch goes on in one draw of four. A choice gets an index below the number of choices,
    // and an id parameter one of its listed ids. Other kinds take one of eleven steps through the
    // range, both ends included: on a linear range from 0 to 20, a draw of 3 gives 0.3 and so 6,
    // which is then snapped to a legal value.
    if (parameter.kind == Kind::Bool)
        control->setValue(static_cast<float>(below(4) == 0));
    else if (parameter.kind == Kind::Choice)
        control->setValue(static_cast<float>(below(static_cast<std::size_t>(parameter.choices.size()))));
    else if (parameter.kind == Kind::Id)
        control->setValue(anyOf(parameter.idChoices.getAll()).id);
    else
        control->setValue(
            parameter.range.snapToLegalValue(parameter.range.convertFrom0to1(static_cast<float>(below(11)) / 10.0f)));
}

// Wraps one played note in a list, the form in which the sequence takes notes to edit. The list is
// empty when nothing is played.
TransformedNotes RandomEditor::someNote(const NoteSequence& sequence)
{
    const auto& played = sequence.getTransformedNotes();
    return played.empty() ? TransformedNotes {} : TransformedNotes { anyOf(played) };
}

Keys RandomEditor::chord()
{
    static const std::vector<Keys> shapes { { 0, 4, 7 }, { 0, 3, 7 }, { 0, 4, 7, 10 },
                                            { 0, 3, 8 }, { 0, 7 },    { 0, 1, 2, 3 } };

    // A copy, so that adding the root leaves the shared shapes as they are. With { 0, 3, 7 } and a
    // root of 57 it becomes { 57, 60, 64 }. The highest key possible is 71 + 10 = 81.
    auto keys = anyOf(shapes);
    const auto root = key();

    for (auto& interval : keys)
        interval += root;

    return keys;
}
} // namespace Orvanta::Testing
