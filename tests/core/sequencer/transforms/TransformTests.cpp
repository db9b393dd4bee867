/*
 * Exercises transforms inside a project: how setting changes reach controls, notes and the undo
 * history, and how transforms are created by name or from a factory. The settings tests share a
 * fixture with a Velocity transform on the phrase and change it through its control or its
 * properties. They then compare the played velocity, the control's value and the number of undo
 * steps. The creation tests start from the plain sequence fixture and attach what they need
 * themselves.
 */
#include "core/sequencer/clips/SequenceFixture.h"

#include "core/parameters/MultiDynamicAttachment.h"
#include "core/sequencer/transforms/ScopedGlobalChangeFlag.h"
#include "core/sequencer/transforms/TransformFactory.h"
#include "core/sequencer/transforms/modifiers/Timing.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"

namespace Orvanta::Testing
{
using Transforms::Modifiers::Timing;

// Member initializers run before the constructor body, so the transform and its control exist by
// the time the history is cleared. Neither attaching it nor adding the note can therefore show up
// in the step counts.
class TransformSettings : public SequenceFixture
{
protected:
    TransformSettings()
    {
        addNote(60, 0.0, beat);
        undoManager.clearUndoHistory();
    }

    // The phrase's note is heard at 110 with the scale at 1.0, so a scale of 0.5 gives 55.
    int heardVelocity() const { return played(phrase).front().velocity; }
    int countUndoSteps() const { return undoManager.getUndoDescriptions().size(); }

    // Must stay declared before control, which is initialized from it.
    Velocity& velocity = attach<Velocity>(phraseUid);
    Core::Parameters::IAttachment& control = *velocity.getAttachment(Velocity::Keys::scale);
};

TEST_F(TransformSettings, UndoAndRedoReachTheControlAndTheNotes)
{
    control.setValueAsCompleteGesture(0.5f);
    EXPECT_EQ(heardVelocity(), 55);

    undo();
    EXPECT_EQ(control.getParamData().value, 1.0f);
    EXPECT_EQ(heardVelocity(), 110);

    redo();
    EXPECT_EQ(control.getParamData().value, 0.5f);
    EXPECT_EQ(heardVelocity(), 55);
}

TEST_F(TransformSettings, AnOptionIsUndoneLikeANumber)
{
    const auto& timing = attach<Timing>(phraseUid);
    const auto options = timing.getAttachment(Timing::Keys::rotateResolution);

    // An option is stored as an id and not as a number, so the value passes through intToId. No
    // gesture is opened here, yet the change can still be undone.
    options->setValue(Core::Parameters::ParamData::intToId(3));
    EXPECT_EQ(timing.getRotateResolution(), 3);

    undo();
    EXPECT_EQ(timing.getRotateResolution(), 1);
    EXPECT_EQ(options->getParamData().idValue, Core::Parameters::ParamData::intToId(1));
}

TEST_F(TransformSettings, ADragIsOneUndoStepEvenWhenItBeginsOnTheOldValue)
{
    control.setValueAsCompleteGesture(0.5f);
    // Setting the value it already has adds no step.
    control.setValueAsCompleteGesture(0.5f);
    EXPECT_EQ(countUndoSteps(), 1);

    control.beginGesture();
    // The first value equals the current 0.5, so the gesture begins without a change. The step
    // must still remember 0.5 as the value to return to, which the undo below confirms with 110 *
    // 0.5 = 55.
    for (const auto value : { 0.5f, 0.4f, 0.3f })
        control.setValue(value);
    control.endGesture();
    EXPECT_EQ(countUndoSteps(), 2);

    undo();
    EXPECT_EQ(heardVelocity(), 55);
}

TEST_F(TransformSettings, ADragOverSeveralClipsIsOneUndoStep)
{
    Core::Parameters::MultiDynamicAttachment both(undoManager);
    both.addAttachment(velocity.getAttachment(Velocity::Keys::scale));
    both.addAttachment(attach<Velocity>(chordUid).getAttachment(Velocity::Keys::scale));
    // Drops whatever attaching the second transform recorded, so that the count covers the drag
    // alone.
    undoManager.clearUndoHistory();

    both.beginGesture();
    // Three values sent to two attachments make six changes, all merged into the step that the
    // gesture encloses.
    for (const auto value : { 0.9f, 0.7f, 0.5f })
        both.setValue(value);
    both.endGesture();

    EXPECT_EQ(heardVelocity(), 55);
    EXPECT_EQ(countUndoSteps(), 1);
}

TEST_F(TransformSettings, ResetIsOneUndoStepOrNone)
{
    control.setValueAsCompleteGesture(0.5f);
    turn(velocity, Transform::Keys::bypass, 1.0f);

    velocity.reset(userEdit);
    EXPECT_FALSE(velocity.isBypassed() || velocity.hasEffect());
    EXPECT_EQ(undoManager.getUndoDescription(), "Transform::reset");

    undo();
    EXPECT_TRUE(velocity.isBypassed() && velocity.hasEffect());

    // A silent reset has the same effect but records nothing. The two steps counted below are the
    // scale and the bypass, as the recorded reset has been undone.
    velocity.reset(ActionContext::silent());
    EXPECT_FALSE(velocity.isBypassed() || velocity.hasEffect());
    EXPECT_EQ(countUndoSteps(), 2);
}

TEST_F(TransformSettings, OnlyChangesOfAGlobalTransformRaiseTheFlag)
{
    // Reads the flag inside the callback, because it is raised just while a change is being
    // applied and is down again afterwards.
    struct Watcher final : Transform::Observer
    {
        void onTransformNeedsReapply(Transform&) override { flags.push_back(isApplyingGlobalChange()); }
        std::vector<bool> flags;
    } watcher;

    // Declared after the watcher, so it is destroyed first and the observed transform is not left
    // with a dangling observer.
    const ScopedObserver<Watcher, Transform> registration(watcher, velocity);
    control.setValueAsCompleteGesture(0.5f);
    velocity.getProperties().set(Transform::Keys::global, true, userEdit);
    control.setValueAsCompleteGesture(0.6f);
    undo();

    EXPECT_EQ(watcher.flags, (std::vector { false, true, true }));
    EXPECT_FALSE(isApplyingGlobalChange());
}

TEST_F(TransformSettings, ADuplicateShowsTheSettingsAndRespectsTheContext)
{
    control.setValueAsCompleteGesture(0.5f);

    // The silent copy adds no step, so the count stays at the one made by the gesture. The same
    // call with userEdit adds a second.
    const auto copy = project.getTransform(velocity.duplicate(false, ActionContext::silent())).lock();
    EXPECT_EQ(copy->getAttachment(Velocity::Keys::scale)->getParamData().value, 0.5f);
    EXPECT_FALSE(copy->shouldSerialize());
    EXPECT_EQ(countUndoSteps(), 1);

    velocity.duplicate(false, userEdit);
    EXPECT_EQ(countUndoSteps(), 2);
}

TEST_F(TransformSettings, AControlMadeWhenFirstAskedForStartsAtTheSettingAndWorksAsAnyOther)
{
    // A second Velocity on the same phrase. The fixture's own stays at 1.0, so what is heard
    // follows from this one: 110 * 0.5 = 55.
    auto& other = attach<Velocity>(phraseUid);
    other.getProperties().set(Velocity::Keys::scale, 0.5f, userEdit);
    EXPECT_EQ(heardVelocity(), 55);

    other.getProperties().set(Velocity::Keys::scale, 0.25f, ActionContext::silent());
    // First request for this control. It has to start from the stored 0.25, not from the default
    // or the earlier 0.5, and the undo below must lead back to that value although it was set
    // silently.
    const auto later = other.getAttachment(Velocity::Keys::scale);
    EXPECT_EQ(later->getParamData().value, 0.25f);

    later->setValueAsCompleteGesture(1.0f);
    EXPECT_EQ(heardVelocity(), 110);

    undo();
    EXPECT_EQ(later->getParamData().value, 0.25f);
}

TEST_F(TransformSettings, AResetGivesBackTheSettingsAMotionWasMadeWithThoughItsControlsAreMadeLater)
{
    using Arpeggio::PatternType;
    // The pattern given at construction is what reset returns to. No control is requested before
    // the edit, so this starting value must be kept independently of the controls.
    auto& arpeggio = attach<Arpeggio::Transform>(phraseUid, PatternType::down);
    arpeggio.getProperties().set(Arpeggio::Transform::Keys::pattern, static_cast<int>(PatternType::up), userEdit);

    arpeggio.reset(userEdit);
    EXPECT_EQ(arpeggio.getPatternType(), PatternType::down);
}

using TransformCreation = SequenceFixture;

TEST_F(TransformCreation, MakesATransformFromItsExactTypeName)
{
    const auto make = [&](std::string_view name)
    { return createTransformByTypeName(project, undoManager, name, 5, juce::Uuid::null(), true); };

    for (const std::string_view name :
         { "masterTransform", "pitchModifierTransform", "timingModifierTransform", "voiceGroupingTransform",
           "inversionTransform", "semitonesModifierTransform", "octaveModifierTransform", "humanizeTransform",
           "chordDensityTransform", "velocityTransform" })
    {
        const auto transform = make(name);
        ASSERT_NE(transform, nullptr) << name;
        EXPECT_EQ(transform->serialize().get<std::string>("transformType"), name);
    }

    // Names are matched whole and with case: an empty name, a capital first letter or a trailing
    // space yields null.
    for (const auto* name : { "", "MasterTransform", "masterTransform " })
        EXPECT_EQ(make(name), nullptr) << name;
}

TEST_F(TransformCreation, ASavedFactoryHandsOutItsTemplatesSettings)
{
    const auto original = makeTransformFactory<Octaves>(project, true, {});
    // Editing the template leaves the undo history empty, unlike edits to transforms in the
    // project.
    turn(*original->getTemplate(), "octave", 2.0f);
    EXPECT_FALSE(undoManager.canUndo());

    // Captured by reference in the factory's callback, so it has to outlive the factory.
    Uid announced = noUid;
    TransformFactory factory(
        project, [&](const auto& transform) { announced = transform->getUid(); }, nullptr);
    // Without a template the factory saves nothing and creates nothing, and the caller gets noUid.
    EXPECT_TRUE(factory.serialize().empty());
    EXPECT_EQ(project.createTransform(factory, true, userEdit), noUid);

    runStep(factory.deserialize(original->serialize()));
    // Loading empty state keeps the template loaded just before. The creation below still succeeds
    // with an octave of 2, which takes key 60 to 60 + 24 = 84.
    runStep(factory.deserialize({}));
    const auto uid = project.createTransform(factory, true, userEdit);
    EXPECT_EQ(uid, 2u);
    EXPECT_EQ(announced, uid);

    addNote(60, 0.0, beat);
    phrase.attachTransform(uid, userEdit);
    EXPECT_EQ(keysOf(phrase.getTransformedNotes()), Keys { 84 });
}

TEST_F(TransformCreation, QuantizesTheEndOnlyWithAResolutionAndClosedNotes)
{
    auto& transform = attach<IdleTransform>(phraseUid, TransformType::arpeggio);
    // This note ends at 1000, later than the one added after it, which ends at 200.
    addNote(60, 0.0, 1000.0);
    addNote(62, 100.0, 100.0);
    auto notes = phrase.getTransformedNotes();
    EXPECT_EQ(transform.getQuantizedEnd(notes), std::nullopt);

    transform.resolution = beat;
    EXPECT_EQ(transform.getQuantizedEnd(notes), 2 * beat);
    EXPECT_EQ(phrase.getMaxTransformResolution(), beat);

    // One open-ended note is enough to leave the whole list without an end, even though the other
    // is closed.
    notes.back().length = openEndedLength;
    EXPECT_EQ(transform.getQuantizedEnd(notes), std::nullopt);
}
} // namespace Orvanta::Testing
