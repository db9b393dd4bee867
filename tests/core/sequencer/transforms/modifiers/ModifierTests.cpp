/*
 * Tests the note modifiers one at a time on small chords and drawn notes. Some tests create each
 * listed modifier by its type name and check what they have in common, such as neutral defaults
 * and tolerance of bad settings. The others set properties directly, apply the modifier and
 * compare keys or velocities with literal lists. Notes made by the fixture's chord helper carry a
 * link to their chord, which the chord-wise modifiers depend on, while drawn notes have none.
 */
#include "ModifierFixture.h"

#include "core/sequencer/transforms/TransformMakers.h"
#include "core/sequencer/transforms/modifiers/ChordDensity.h"
#include "core/sequencer/transforms/modifiers/Inversion.h"
#include "core/sequencer/transforms/modifiers/Octaves.h"
#include "core/sequencer/transforms/modifiers/Pitch.h"
#include "core/sequencer/transforms/modifiers/Semitones.h"
#include "core/sequencer/transforms/modifiers/Velocity.h"

namespace Orvanta::Core::Sequencer::Transforms::Modifiers
{
namespace
{

using Modifier = ModifierFixture;

// Two tests below loop over this list, so a name added here is checked for neutral defaults and
// for damaged settings as well.
constexpr std::array modifierNames { "pitchModifierTransform", "timingModifierTransform",    "voiceGroupingTransform",
                                     "inversionTransform",     "semitonesModifierTransform", "octaveModifierTransform",
                                     "humanizeTransform",      "chordDensityTransform",      "velocityTransform" };

TEST_F(Modifier, EachIsMadeByItsNameAndStartsOutNeutral)
{
    setScale("C Major scale");

    for (const auto* name : modifierNames)
    {
        const auto transform = createTransformByTypeName(project, history, name, 1, juce::Uuid::null(), true);
        ASSERT_NE(transform, nullptr) << name;
        EXPECT_EQ(transform->getTypeName(), name);

        auto notes = chord({ 60, 64, 67 });
        transform->applyIfActive(notes);
        EXPECT_EQ(keysOf(notes), (KeyList { 60, 64, 67 })) << name;
        EXPECT_EQ(notes.back().velocity, 100) << name;
        EXPECT_EQ(notes.back().getEnd(), 960.0) << name;
    }
}

TEST_F(Modifier, SemitonesRecordAStepOnlyWhenTheShiftChanges)
{
    setScale("C Major scale");
    const auto transform = std::dynamic_pointer_cast<Semitones>(
        createTransformByTypeName(project, history, "semitonesModifierTransform", 1, juce::Uuid::null(), true));
    ASSERT_NE(transform, nullptr);

    const auto shiftOf = [&] { return transform->getProperties().get(Semitones::Keys::semitones, 0); };
    const auto steps = [&] { return history.getUndoDescriptions().size(); };
    // A baseline, so that steps recorded during the setup do not matter.
    const auto before = steps();

    transform->setSemitones(0, ActionContext::userEdit());
    EXPECT_EQ(steps(), before);

    transform->setSemitones(2, ActionContext::userEdit());
    transform->setSemitones(2, ActionContext::userEdit());
    EXPECT_EQ(shiftOf(), 2);
    EXPECT_EQ(steps(), before + 1);

    auto notes = chord({ 60, 64, 67 });
    transform->applyIfActive(notes);
    // 66 lies outside C major: the shift counts semitones and ignores the project's scale.
    EXPECT_EQ(keysOf(notes), (KeyList { 62, 66, 69 }));

    ASSERT_TRUE(history.undo());
    EXPECT_EQ(shiftOf(), 0);
    EXPECT_EQ(steps(), before);
}

TEST_F(Modifier, SettingsFromDamagedStateStillGivePlayableNotes)
{
    setScale("C Major scale");

    // Covers both ends of int, where negating or adding can overflow, a float that is not a
    // number, one too large for an int, and a value of the wrong type.
    const std::any damaged[] { std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), std::nanf(""),
                               std::numeric_limits<float>::max(), std::string("text") };

    for (const auto* name : modifierNames)
    {
        for (const auto& value : damaged)
        {
            const auto transform = createTransformByTypeName(project, history, name, 1, juce::Uuid::null(), true);

            // The attachments supply the parameter ids, so a new parameter with a control is
            // covered without changing this test.
            for (const auto& attachment : transform->getAttachments())
                transform->getProperties().setAny(attachment->getParamData().id.toStdString(), value,
                                                  ActionContext::unrecorded());

            auto notes = chord({ 60, 64, 67 });
            transform->apply(notes);

            // Notes may be dropped, since the count is not checked, but those that remain must be
            // in range and have a finite end.
            for (const auto& note : notes)
                EXPECT_TRUE(note.key <= 127 && note.velocity >= 1 && note.velocity <= 127
                            && std::isfinite(note.getEnd()))
                    << name;
        }
    }
}

TEST_F(Modifier, ShiftsRemoveTheNotesThatLeaveTheKeyboard)
{
    // 115 + 12 = 127 just fits, while 116 would become 128 and is removed, not clamped.
    EXPECT_EQ(keysOf(applied<Octaves>({ { "octave", 1 } }, chord({ 60, 115, 116 }))), (KeyList { 72, 127 }));
    EXPECT_EQ(keysOf(applied<Octaves>({ { "octave", -3 } }, chord({ 15, 60 }))), KeyList { 24 });
    // The lower limit is 12, not 0: 22 - 11 = 11 is removed and 23 - 11 = 12 stays.
    EXPECT_EQ(keysOf(applied<Semitones>({ { "semitones", -11 } }, chord({ 22, 23 }))), KeyList { 12 });
}

TEST_F(Modifier, VelocityIsScaledWithinTheAudibleRange)
{
    const auto notes = drawn({ { 60, 1 }, { 60, 7 }, { 60, 100 } });
    const auto scaled = [&](float scale) {
        return fieldOf<int>(applied<Velocity>({ { "velocity-scale", scale } }, notes), &TransformedNote::velocity);
    };

    // Fractions are cut off, so 7 * 0.5 = 3.5 becomes 3. A result below 1 is raised to 1, which
    // keeps a scaled note from becoming silent.
    EXPECT_EQ(scaled(0.5f), (std::vector { 1, 3, 50 }));
    EXPECT_EQ(scaled(1.5f), (std::vector { 1, 10, 127 }));
    EXPECT_EQ(scaled(0.0f), (std::vector { 1, 1, 1 }));
}

TEST_F(Modifier, ShiftsAndVelocityTakeTheirEffectOutOfASingleNote)
{
    const auto reverted = [](const std::shared_ptr<Transform>& transform, NoteData note)
    {
        // Works backwards from a heard note to the one that would produce it: two octaves up turns
        // 60 into 60 - 24 = 36. Unlike apply, it clamps keys to 12 and 127, as a single note
        // cannot be dropped. A scale of 0 has no inverse and gives 127.
        transform->applyToNote(note);
        return std::pair<int, int>(note.key, note.velocity);
    };

    EXPECT_EQ(reverted(make<Octaves>({ { "octave", 2 } }), { 60, 90 }), std::pair(36, 90));
    EXPECT_EQ(reverted(make<Octaves>({ { "octave", 2 } }), { 20, 90 }), std::pair(12, 90));
    EXPECT_EQ(reverted(make<Semitones>({ { "semitones", -12 } }), { 120, 90 }), std::pair(127, 90));
    EXPECT_EQ(reverted(make<Velocity>({ { "velocity-scale", 2.0f } }), { 60, 90 }), std::pair(60, 45));
    EXPECT_EQ(reverted(make<Velocity>({ { "velocity-scale", 0.0f } }), { 60, 90 }), std::pair(60, 127));
}

TEST_F(Modifier, PitchClimbsTheChordAndTheScale)
{
    const auto moved = [this](const KeyList& keys, int transpose, int range) {
        return keysOf(applied<Pitch>({ { "transpose", transpose }, { "range", range } }, chord(keys)));
    };

    // Without a scale, the chord's own tones repeated in all octaves form the ladder, so one step
    // up from 67 is 72.
    EXPECT_EQ(moved({ 60, 64, 67 }, 1, 0), (KeyList { 64, 67, 72 }));
    // The range spreads the outer notes by one step each, 60 down to 55 and 67 up to 72, and
    // leaves the middle one. Negative values draw them together, at most until they meet at 64.
    EXPECT_EQ(moved({ 60, 64, 67 }, 0, 1), (KeyList { 55, 64, 72 }));
    EXPECT_EQ(moved({ 55, 64, 72 }, 0, -1), (KeyList { 60, 64, 67 }));
    EXPECT_EQ(moved({ 55, 64, 72 }, 0, -5), (KeyList { 64, 64, 64 }));
    EXPECT_EQ(moved({ 60, 67 }, 0, 1), (KeyList { 55, 72 }));
    EXPECT_EQ(moved({ 120, 124, 127 }, 1, 0), (KeyList { 124, 127 }));
    EXPECT_EQ(moved({ 120, 124, 127 }, 12, 1), KeyList {});

    setScale("C Major scale");
    EXPECT_EQ(moved({ 60, 64, 67 }, 1, 0), (KeyList { 62, 65, 69 }));
    // With a scale set, steps follow the scale. Transpose and range add up: the lowest note moves
    // -2 - 1 = -3 steps to 55, the middle one -2 to 60 and the highest -2 + 1 = -1 to 65.
    EXPECT_EQ(moved({ 60, 64, 67 }, -2, 1), (KeyList { 55, 60, 65 }));
}

TEST_F(Modifier, InversionGivesEachNoteTheKeyAtItsPlaceInTheInvertedChord)
{
    // Results keep the order of the input, not of pitch. Ten steps on a triad are three full
    // octaves and one step: 64 + 36 = 100. Doubled keys share one place and move together, and a
    // chord with a single distinct key stays as it is. Near the top, notes above 127 are dropped,
    // but even ten steps leave one note.
    const struct
    {
        KeyList keys;
        int steps;
        KeyList inverted;
    } cases[] {
        { { 60, 64, 67 }, 1, { 64, 67, 72 } },  { { 60, 64, 67 }, 2, { 67, 72, 76 } },
        { { 67, 60, 64 }, -1, { 64, 55, 60 } }, { { 60, 64, 67 }, 10, { 100, 103, 108 } },
        { { 60, 72 }, 1, { 72, 84 } },          { { 60, 60, 64, 67 }, 1, { 64, 64, 67, 72 } },
        { { 120, 124, 127 }, 1, { 124, 127 } }, { { 120, 124, 127 }, 10, { 127 } },
        { { 60, 60 }, 1, { 60, 60 } },
    };

    for (const auto& [keys, steps, inverted] : cases)
        EXPECT_EQ(keysOf(applied<Inversion>({ { "inversion", steps } }, chord(keys))), inverted) << steps;
}

TEST_F(Modifier, ChordWiseModifiersTreatEachChordByItselfAndLetDrawnNotesThrough)
{
    auto progression = chord({ 60, 64, 67 });
    // Both chords start at 0, so their links alone keep them apart. If they were inverted as one
    // chord, the keys would mix.
    std::ranges::copy(chord({ 55, 59, 62 }), std::back_inserter(progression));
    EXPECT_EQ(keysOf(applied<Inversion>({ { "inversion", 1 } }, progression)), (KeyList { 64, 67, 72, 59, 62, 67 }));

    const auto melody = drawn({ { 60, 100 }, { 64, 100 } });
    EXPECT_EQ(keysOf(applied<Inversion>({ { "inversion", 1 } }, melody)), (KeyList { 60, 64 }));
    EXPECT_EQ(keysOf(applied<Pitch>({ { "transpose", 1 } }, melody)), (KeyList { 60, 64 }));
}

TEST_F(Modifier, ChordDensityAddsRootsAndFifthsBelowAndCopiesInOtherOctaves)
{
    // Bass notes go in front, alternating between the fifth and the root below the chord: 55, 48,
    // 43 under 60. The root is found in inversions too, so 64, 67, 72 gets 60 and 55. A chord
    // without a perfect fifth gets roots alone, and the bass ends early when the next key would
    // fall below 12. Octave copies are appended after the chord, nearest octave first.
    const struct
    {
        KeyList keys;
        int density, octaveRange;
        KeyList thickened;
    } cases[] {
        { { 60, 64, 67 }, 3, 0, { 43, 48, 55, 60, 64, 67 } },
        { { 64, 67, 72 }, 2, 0, { 55, 60, 64, 67, 72 } },
        { { 60, 63, 66 }, 3, 0, { 24, 36, 48, 60, 63, 66 } },
        { { 24, 28, 31 }, 6, 0, { 12, 19, 24, 28, 31 } },
        { { 60, 64, 67 }, 0, -2, { 60, 64, 67, 48, 52, 55, 36, 40, 43 } },
        { { 60, 64, 67 }, 1, 1, { 55, 60, 64, 67, 72, 76, 79 } },
    };

    for (const auto& [keys, density, octaveRange, thickened] : cases)
        EXPECT_EQ(
            keysOf(applied<ChordDensity>({ { "density", density }, { "octaveRange", octaveRange } }, chord(keys))),
            thickened);
}

TEST_F(Modifier, ChordDensityAddsNoBassToABrokenChord)
{
    auto notes = chord({ 60, 64, 67 });
    // With one note starting later, the density setting adds nothing, but the octave copies still
    // appear. apply returns false here even though the list has grown.
    notes.back().start = 480.0;

    EXPECT_FALSE(make<ChordDensity>({ { "density", 2 }, { "octaveRange", 1 } })->apply(notes));
    EXPECT_EQ(keysOf(notes), (KeyList { 60, 64, 67, 72, 76, 79 }));
}

} // namespace
} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
