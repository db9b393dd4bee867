/*
 * Checks how chords are laid out again by voicing mode, which source note each new note copies,
 * and how an extracted voicing is stored. The fixture starts in C major, since the dynamic layout
 * needs a scale, and voiced turns a mode name into its index before applying the transform. The
 * last tests leave the transform aside and look at the data taken from a chord: the octaves of
 * each interval above the root, and the range.
 */
#include "../modifiers/ModifierFixture.h"

#include "core/music_theory/tables/ChordsData.h"
#include "core/sequencer/transforms/voicing/VoicingAlgorithms.h"
#include "core/sequencer/transforms/voicing/VoicingTransform.h"

namespace Orvanta::Core::Sequencer::Voicing
{
namespace
{

using Octaves = decltype(Data::pitchToOctaves);

const KeyList cMajor { 60, 64, 67 }, cMajorOverE { 64, 67, 72 }, cMajorSeventh { 60, 64, 67, 71 };
const KeyList cNinth { 60, 64, 67, 70, 74 }, aMinor { 57, 60, 64 };

Data extractedFrom(const KeyList& keys)
{
    return Data(MusicTheory::ChordsData::getInstance()->identifyChord(keys));
}

struct Voicings : ModifierFixture
{
    Voicings() { setScale("C Major scale"); }

    TransformedNotes voiced(const TransformedNotes& notes, const char* modeName)
    {
        // StringArray::indexOf gives -1 for a name that isn't listed, so the mode names in the
        // tests must match exactly.
        return applied<Transform>({ { "mode", getModeNames().indexOf(modeName) } }, notes);
    }

    // Takes the base type, since the project hands out a copied transform as that; the qualifier
    // is needed because Transform alone means the voicing one here.
    KeyList keysOfAMinorThrough(Sequencer::Transform& transform)
    {
        auto notes = chord(aMinor);
        transform.apply(notes);
        return keysOf(notes);
    }
};

// Dynamic keeps the bass of an inversion, so C over E starts on 40. Grouping folds keys into its
// range and merges those that meet: 36 and 48 both become 48, and 79 becomes 67. The drop modes
// count from the top and lower by an octave, so drop 2 takes 67 to 55. A triad has no fourth note
// from the top and stays as it is.
TEST_F(Voicings, EachModeLaysOutTheChordItsOwnWay)
{
    const struct
    {
        KeyList keys;
        const char* mode;
        KeyList voicing;
    } cases[] {
        { cMajor, "Dynamic", { 36, 55, 60, 64 } },
        { cMajor, "Dynamic +1 Oct", { 48, 67, 72, 76 } },
        { cNinth, "Dynamic +2 Oct", { 60, 79, 84, 88, 94, 98 } },
        { cMajorOverE, "Dynamic", { 40, 55, 60, 64 } },
        { cMajor, "Grouping C1-B2", { 48, 52, 55 } },
        { { 36, 48, 60, 64, 79 }, "Grouping C2-B3", { 48, 60, 64, 67 } },
        { aMinor, "Grouping C3-B4", { 60, 64, 69 } },
        { cMajor, "Open 1 Voicing", { 48, 55, 64 } },
        { cMajorSeventh, "Open 1 Voicing", { 48, 55, 59, 64 } },
        { cMajorOverE, "Open 1 Voicing", { 40, 48, 55, 64 } },
        { cMajor, "Open 2 Voicing", { 48, 55, 60, 64 } },
        { cMajor, "Open 3 Voicing", { 36, 48, 55, 64 } },
        { cMajor, "Guitar Voicing", { 48, 55, 60, 64 } },
        { cMajorSeventh, "Guitar Voicing", { 48, 55, 59, 64 } },
        { cNinth, "Guitar Voicing", { 48, 52, 58, 62, 67 } },
        { cMajorSeventh, "Drop 2 Voicing", { 55, 60, 64, 71 } },
        { cMajorSeventh, "Drop 3 Voicing", { 52, 60, 67, 71 } },
        { cMajorSeventh, "Drop 4 Voicing", { 48, 64, 67, 71 } },
        { cMajorSeventh, "Drop 2 & 3 Voicing", { 52, 55, 60, 71 } },
        { cMajor, "Drop 4 Voicing", cMajor },
        { { 48, 60, 64, 67 }, "Extracted", { 48, 64, 67 } },
    };

    for (const auto& [keys, mode, voicing] : cases)
        EXPECT_EQ(keysOf(voiced(chord(keys), mode)), voicing) << mode;
}

// In D major the tonic below is 38, so the root C can't sit at 36 and moves up to 48. The explicit
// octave 2 puts the open voicing an octave below its usual 48, 55, 64.
TEST_F(Voicings, TheRootSitsAboveTheTonicUnlessAnOctaveIsGiven)
{
    setScale("D Major scale");
    EXPECT_EQ(keysOf(voiced(chord(cMajor), "Dynamic")), (KeyList { 48, 60, 64, 67 }));

    const Chord triad(std::vector<std::uint8_t> { 60, 64, 67 });
    EXPECT_EQ(applyGrouping(triad, {}, nullptr, Mode::open1, 2), (std::vector<std::uint8_t> { 36, 43, 52 }));
    EXPECT_TRUE(applyGrouping(Chord(MusicTheory::ChordPtr()), {}, nullptr, Mode::open1).empty());
}

TEST_F(Voicings, ANewNoteIsACopyOfTheNearestOfItsPitchClassOrElseOfAny)
{
    const auto sourcesOf = [](const auto& notes) { return fieldOf<Uid>(notes, &TransformedNote::sourceUid); };

    auto notes = chord(cMajor);
    EXPECT_EQ(sourcesOf(voiced(notes, "Open 2 Voicing")), (std::vector<Uid> { 1, 3, 1, 2 }));

    // Lowering the keys leaves the linked chord as C major, so no note shares a pitch class with
    // the new ones. Distance alone decides then: 55 copies 59, which has uid 1, and no longer the
    // G.
    for (auto& note : notes)
        --note.key;

    EXPECT_EQ(sourcesOf(voiced(notes, "Open 2 Voicing")), (std::vector<Uid> { 1, 1, 1, 2 }));
}

// Three things can be lacking: a known chord type, a link to a chord, and a scale.
TEST_F(Voicings, WhatCannotBeVoicedKeepsItsNotes)
{
    const KeyList cluster { 60, 61, 62, 63 };
    const auto unnamed = chord(cluster);
    ASSERT_TRUE(unnamed.front().link->getChordType()->isUndetermined());

    EXPECT_EQ(keysOf(voiced(unnamed, "Dynamic")), cluster);
    EXPECT_EQ(keysOf(voiced(drawn({ { 60, 100 }, { 64, 100 } }), "Dynamic")), (KeyList { 60, 64 }));

    project.setScaleId({});
    EXPECT_EQ(keysOf(voiced(chord(cMajor), "Dynamic")), cMajor);
}

TEST_F(Voicings, ATransformKeepsTheExtractedVoicingItWasGivenAlsoWhenSavedOrCopied)
{
    const KeyList likeCMajor { 72, 76, 69 };
    const auto chooseExtracted = [](Transform& transform)
    {
        const auto control = transform.getAttachment("mode");
        control->setValue(control->getParamData().textToId("Extracted"));
    };

    // Must be set before the mode is chosen, because choosing it takes over the project's voicing
    // at that moment.
    project.setExtractedVoicing(extractedFrom(cMajor));
    const auto transform = make<Transform>();
    chooseExtracted(*transform);

    project.setExtractedVoicing(extractedFrom({ 36, 40, 43 }));
    // Choosing the mode again while it is already active must not fetch the project's newer
    // voicing. Just copyFromProject, at the end, does so, and the keys then fall by 24.
    chooseExtracted(*transform);
    transform->setMode(Mode::extracted, Transform::Extracted::keep, ActionContext::userEdit());
    EXPECT_EQ(keysOfAMinorThrough(*transform), likeCMajor);

    const auto restored = make<Transform>();
    runStep(restored->deserialize(transform->serialize()));
    EXPECT_EQ(keysOfAMinorThrough(*restored), likeCMajor);

    const auto copy = project.getTransform(transform->duplicate(std::nullopt, ActionContext::userEdit())).lock();
    EXPECT_EQ(keysOfAMinorThrough(*copy), likeCMajor);

    transform->setMode(Mode::extracted, Transform::Extracted::copyFromProject, ActionContext::userEdit());
    EXPECT_EQ(keysOfAMinorThrough(*transform), (KeyList { 48, 52, 45 }));
}

// Octaves are counted from E, so the D at 62 shares octave 2 with the root at 52, and 76 opens
// octave 4. The range spans at least an octave: 60 to 67 is widened to 72, and where 120 + 12
// would pass 127, the lower end moves down to 115.
TEST(VoicingData, CountsEachIntervalInTheOctaveOfTheRootBelowIt)
{
    const auto eMinorSeventh = extractedFrom({ 52, 55, 59, 62, 76 });
    EXPECT_EQ(eMinorSeventh.pitchToOctaves, (Octaves { { 0, { 2, 4 } }, { 3, { 2 } }, { 7, { 2 } }, { 10, { 2 } } }));
    EXPECT_EQ(eMinorSeventh.lowestNote, 52);
    EXPECT_EQ(eMinorSeventh.highestNote, 76);

    EXPECT_EQ(extractedFrom(cMajor).highestNote, 72);
    EXPECT_EQ(extractedFrom({ 120, 124, 127 }).lowestNote, 115);
}

TEST(VoicingData, KeepsWhatADamagedMapDoesNotReplace)
{
    auto data = extractedFrom(cMajor);
    const auto before = data.serialize();

    // Values of the wrong kind are ignored and the old ones stay.
    data.deserialize({ { "lowestNote", 1 }, { "pitchToOctaves", "none" } });
    EXPECT_EQ(data.serialize(), before);

    const SerializedData good { { "pitch", std::uint8_t { 4 } }, { "octaves", std::vector { -1 } } };
    const SerializedData bad { { "pitch", std::uint8_t { 7 } } };
    // One usable entry is enough to replace the whole map, so intervals 0 and 7 disappear. The
    // entry without octaves is skipped.
    data.deserialize({ { "pitchToOctaves", std::vector { good, bad } } });
    EXPECT_EQ(data.pitchToOctaves, (Octaves { { 4, { -1 } } }));
}

} // namespace
} // namespace Orvanta::Core::Sequencer::Voicing
