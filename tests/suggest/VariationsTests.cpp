/*
 * Checks the row of variations and the voicing function behind it. Some tests go through a
 * SuggestPanel, where a setting reaches the row with tick(); others call
 * Model::applyVariationVoicing directly on named chords. The two helpers turn pitches and clip
 * modifiers into plain values that can be compared whole.
 */
#include "SuggestPanel.h"
#include "core/music_theory/analysis/ChordQualities.h"
#include "core/sequencer/transforms/modifiers/Octaves.h"
#include "core/sequencer/transforms/modifiers/Semitones.h"

namespace Orvanta::Suggest
{
namespace
{
using namespace Core::MusicTheory;
using namespace Core::Sequencer;
using Voicing = Model::VariationVoicing;

// Drops octaves and doubled notes: 60, 64, 67 and 72 give 0, 4 and 7. The set is sorted, as
// std::ranges::includes requires of both its ranges.
std::set<int> pitchClassesOf(const std::vector<int>& pitches)
{
    std::set<int> pitchClasses;

    for (const auto pitch : pitches)
        pitchClasses.insert(pitchClassOf(pitch));

    return pitchClasses;
}

/** The modifiers' settings of each clip, as "octave/semitones". */
std::vector<std::string> offsetsOf(const Arrangement& row)
{
    std::vector<std::string> offsets;

    for (const auto& [uid, clip] : row.getClips())
    {
        const auto* sequence = clip->getNoteSequence();
        // Each clip must hold both modifiers, since the locked pointers are used as they come.
        const auto octaves = sequence->getTransformOfType(TransformType::octaves, TransformScope::nonGlobal).lock();
        const auto semitones = sequence->getTransformOfType(TransformType::semitones, TransformScope::nonGlobal).lock();

        // A property that was never set reads as 0, so an untouched clip gives "0/0".
        offsets.push_back(
            std::to_string(octaves->getProperties().get(Transforms::Modifiers::Octaves::Keys::octave, 0)) + "/"
            + std::to_string(semitones->getProperties().get(Transforms::Modifiers::Semitones::Keys::semitones, 0)));
    }

    return offsets;
}

TEST(Variations, WithoutAChordAreThoseOfCMajor)
{
    SuggestPanel panel;
    const auto expected = getExtendedChordCandidates(nullptr, chordNamed("C maj"));
    EXPECT_TRUE(panel.variations().empty()) << "nothing asked for them yet";

    // Moves the voicing away and back with a tick after each step, so variations are asked for and
    // the row ends with the candidates as they are, unvoiced.
    for (const auto voicing : { Voicing::dynamic, Voicing::none })
    {
        panel.set(Ids::suggestVoicing, static_cast<int>(voicing));
        panel.tick();
    }

    ASSERT_EQ(panel.model().getCurrentChord(), nullptr);
    EXPECT_EQ(describe(panel.variations()), describe(expected));
    EXPECT_EQ(panel->getVariationsArrangement()->getClips().size(), expected.size());
}

TEST(Variations, InversionsKeepTheChordAndNoneKeepsTheVeryObject)
{
    const auto chord = chordNamed("D min7");

    // Compares pointers: with no voicing the argument itself comes back, not an equal copy.
    EXPECT_EQ(Model::applyVariationVoicing(chord, static_cast<int>(Voicing::none), nullptr), chord);

    for (const auto& [voicing, inversion] :
         { std::pair { Voicing::firstInversion, 1 }, { Voicing::secondInversion, 2 } })
    {
        const auto inverted = Model::applyVariationVoicing(chord, static_cast<int>(voicing), nullptr);

        // The chord passed in is shared, so an inversion has to be made on a new object.
        EXPECT_NE(inverted, chord);
        EXPECT_EQ(describe(inverted), "D min7");
        EXPECT_EQ(inverted->getInversion(), inversion);
        EXPECT_EQ(chord->getInversion(), 0) << "the catalogue's chord stays as it was";
    }
}

TEST(Variations, VoicingModesPlayTheChordsNotesOnTheKeyboard)
{
    const auto cMajor = scaleNamed("C Major scale");

    for (const auto* name : { "C maj7", "A min9", "G 7" })
    {
        const auto chord = chordNamed(name);

        for (const auto voicing :
             { Voicing::dynamic, Voicing::open1, Voicing::open2, Voicing::guitar, Voicing::drop2, Voicing::drop3 })
        {
            const auto voiced = Model::applyVariationVoicing(chord, static_cast<int>(voicing), cMajor);
            const auto& pitches = voiced->getMidiPitches();

            // Stops here on an empty chord, because front() and back() need at least one pitch.
            ASSERT_FALSE(pitches.empty()) << name << " " << static_cast<int>(voicing);
            // Checking the two ends covers the pitches between them as long as they are in
            // ascending order.
            EXPECT_GE(pitches.front(), 0);
            EXPECT_LE(pitches.back(), highestMidiPitch);
            // A voicing may leave notes out but not add any: for C maj7 with 0, 4, 7 and 11, a
            // voicing with 0, 4 and 11 passes and one with 5 fails.
            EXPECT_TRUE(std::ranges::includes(pitchClassesOf(chord->getMidiPitches()), pitchClassesOf(pitches)))
                << name << " " << static_cast<int>(voicing);
        }
    }
}

TEST(Variations, OffsetsChangeOnlyTheModifiersAndAVoicingRebuildsTheClips)
{
    SuggestPanel panel;
    panel.select(panel.clips[2]);
    // Has to come before the offsets are set, because taking a new chord puts them back to 0 at
    // the tick.
    panel.tick();

    const auto row = panel->getVariationsArrangement();
    const auto uids = SuggestPanel::clipUidsOf(row);

    panel.set(Ids::suggestOctaves, 3);
    panel.set(Ids::suggestSemitones, -5);
    panel.tick();

    // The same uids show that the clips were kept and only their modifiers changed.
    EXPECT_EQ(SuggestPanel::clipUidsOf(row), uids);
    EXPECT_EQ(offsetsOf(*row), std::vector<std::string>(uids.size(), "3/-5"));
    // Rendering applies the modifiers, while the chord in the clip keeps its pitches: 3 * 12 - 5
    // is 31, so a first pitch of 57 sounds as 88.
    EXPECT_EQ(Testing::render(*row->getMasterTrack()).front().key,
              panel.variations().front()->getMidiPitches().front() + 3 * 12 - 5)
        << "the modifiers move what the clips hold";

    panel.set(Ids::suggestVoicing, static_cast<int>(Voicing::drop2));
    panel.tick();

    EXPECT_NE(SuggestPanel::clipUidsOf(row), uids);
    // The clips are new, yet they carry the offsets: a change of voicing does not reset them as a
    // new chord does.
    EXPECT_EQ(offsetsOf(*row), std::vector<std::string>(SuggestPanel::clipUidsOf(row).size(), "3/-5"));
}

// A selected rest is not the same as no chord at all, for which the variations of C major are
// offered.
TEST(Variations, ARestHasNone)
{
    SuggestPanel panel;
    const auto rest = panel.addChord({}, 3 * Testing::bar, Testing::bar);

    panel.select(rest);
    panel.tick();

    EXPECT_TRUE(panel.variations().empty());
}
} // namespace
} // namespace Orvanta::Suggest
