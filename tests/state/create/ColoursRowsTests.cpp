/*
 * Checks the rows of the create page that show a scale's chords under a colour option. The tests
 * apply options, octaves and scales through page.rows(), then compare the rendered notes with the
 * settings that the page or Browse has stored. The row for the browsed scale keeps its settings in
 * Browse, and the others keep theirs per row index. The last test takes every scale type through
 * the whole ring of options.
 */
#include "state/colours/ColourTables.h"
#include "state/create/CreatePage.h"

namespace Orvanta::State
{
using ColourTables::Category;
using ColourTables::Extension;
using ColourTables::Inversion;
using ColourTables::Substitution;
using ColourTables::Variation;
using VoicingOption = ColourTables::Voicing;

TEST(ColoursRows, ShowTheChordsOfTheirOption)
{
    CreatePage page;
    const auto row = page.rows().getColoursTrack(2);

    // The cases run in order on one row, and each starts from the chords that the one before has
    // left. The plain second chord of C major is D minor, 50, 53 and 57: the first inversion lifts
    // its 50 to 62, and the dominant moves it up seven semitones to 57, 60 and 64.
    const std::pair<ColourSettings, Keys> secondChords[] {
        { { Category::Extension, Extension::ninths }, { 50, 53, 57, 60, 64 } },
        { { Category::Extension, Extension::suspended }, { 50, 52, 57 } },
        { { Category::Inversion, Inversion::first }, { 53, 57, 62 } },
        { { Category::Substitution, Substitution::parallel }, { 50, 54, 57 } },
        { { Category::Substitution, Substitution::dominant }, { 57, 60, 64 } },
        { { Category::Substitution, Substitution::lydian }, { 50, 54, 57 } },
        { { Category::Substitution, Substitution::locrian }, { 49, 53, 56 } },

        // These leave the row as it is.
        { { Category::Voicing, static_cast<VoicingOption>(11) }, { 49, 53, 56 } },
        { { Category::Extension, Inversion::first }, { 49, 53, 56 } },

        { { Category::Substitution, static_cast<Substitution>(9) }, {} },
    };

    for (const auto& [settings, keys] : secondChords)
    {
        page.rows().applyColourSettings(uidOf(row), settings);

        EXPECT_EQ(keysIn(row, 1), keys) << ColourSettings::getLabel(settings.subcategory);
        EXPECT_EQ(page.create().getColourSettings(2), settings);
    }

    // The neutral colour brings back plain triads, and the row still follows the scale.
    page.rows().applyColourSettings(uidOf(row), {});
    page.selectScale("G Major scale");
    EXPECT_EQ(describeRow(row), "G maj, A min, B min, C maj, D maj, E min, F# dim");
}

TEST(ColoursRows, TheBrowseScaleRowKeepsItsSettingsInBrowseAndOtherRowsHaveNone)
{
    CreatePage page;
    const ColourSettings dominants { Category::Variation, Variation::dominant };
    const auto scaleRow = page->getScaleChordSetArrangement()->weak_from_this();

    page.rows().applyColourSettings(uidOf(scaleRow), dominants);
    page.rows().setTrackOctave(uidOf(scaleRow), 3);
    page.rows().applyColourSettings(uidOf(page.rows().getSketchTrack(0)), dominants);

    EXPECT_EQ(page->getBrowse().getColourSettings(), dominants);
    EXPECT_EQ(page->getBrowse().getOctave(), 3);
    // The dominant of C in octave 3 is 60 + 7, so the first chord is G major.
    EXPECT_EQ(keysIn(scaleRow, 0), Testing::gMajor);
    EXPECT_EQ(countClips(page.rows().getSketchTrack(0)), 0u);

    page.selectScale("D Major scale");
    page.settle();
    // Colour and octave outlast the change of scale: D is 62, and seven more gives A major on 69.
    EXPECT_EQ(keysIn(scaleRow, 0), Testing::Keys({ 69, 73, 76 }));
}

TEST(ColoursRows, AnOctaveChangeMovesTheNotesWithoutBakingInTheModifiers)
{
    CreatePage page;
    page.selectScale("A Minor scale");
    const auto row = page.rows().getColoursTrack(0);
    // One clip gets its own octave. If the row's change wrote that modifier into the notes, this
    // clip would move by another amount than the rest.
    Manager::setClipOctave(row, row.lock()->getMasterTrack()->getClipUidAt(bar), 1);
    const auto before = render(row);

    page.rows().setTrackOctave(uidOf(row), 4);
    // The row starts in octave 2, so octave 4 is two octaves, or 24 semitones, up.
    EXPECT_EQ(render(row), shifted(before, 24));
    EXPECT_EQ(page.create().getColoursRowOctave(0), 4);

    // A change that would push notes off the keyboard is refused as a whole, and the stored octave
    // stays at 4 too.
    page.rows().setTrackOctave(uidOf(row), 8);
    EXPECT_EQ(render(row), shifted(before, 24)) << "the top notes would fall off the keyboard";
    EXPECT_EQ(page.create().getColoursRowOctave(0), 4);

    page.selectScale("C Major scale");
    // The refill still uses octave 4, where C is 24 + 4 * 12 = 72.
    EXPECT_EQ(keysIn(row, 0), (Keys { 72, 76, 79, 83 }));
}

TEST(ColoursRows, AnOctaveStepIsOneOctaveInEveryVoicingAndOutlastsARefill)
{
    CreatePage page;

    for (int index = 0; index < Create::numColoursRows; ++index)
    {
        const auto row = page.rows().getColoursTrack(index);
        const auto lowered = shifted(render(row), -12);

        page.rows().setTrackOctave(uidOf(row), 1);
        EXPECT_EQ(render(row), lowered) << index;

        // Choosing a scale fills the row anew, and the lowered octave must survive that.
        page.selectScale("C Major scale");
        EXPECT_EQ(render(row), lowered) << index;
    }
}

TEST(ColoursRows, EveryScaleTypeWorksWithEveryOption)
{
    CreatePage page;
    const auto row = page.rows().getColoursTrack(0);
    const auto& scales = Core::MusicTheory::ScalesData::getInstance()->getAllScales();
    const auto numTypes = scales.size() / 12;
    page.addChords({ Testing::cMajor });

    for (std::size_t type = 0; type < numTypes; ++type)
    {
        // Takes each type once and moves the root along with it, rather than trying all twelve
        // roots: type 14 uses root 14 % 12 = 2, at index 2 * numTypes + 14. The destination runs
        // through the types of the first root backwards.
        const auto& scale = scales[type % 12 * numTypes + type];
        page->getBrowse().setSelectedScale(scale->getId());
        page.create().setSelectedDestinationScale(scales[numTypes - 1 - type]->getId());

        const ColourSettings first { Category::Extension, Extension::triads };
        auto settings = first;

        // The body has to run before the comparison, as settings equals first at the start and
        // again after a full round.
        do
        {
            page.rows().applyColourSettings(uidOf(row), settings);
            SCOPED_TRACE(scale->getName() + ", " + ColourSettings::getLabel(settings.subcategory));

            for (const auto* sequence : row.lock()->getMasterSequences())
            {
                const auto pitches = sequence->getChord()->getMidiPitches();
                // Must come before the range checks, as front and back need at least one pitch.
                ASSERT_FALSE(pitches.empty());
                ASSERT_GE(pitches.front(), 12);
                ASSERT_LE(pitches.back(), 108);
            }

            settings = settings.next();
        } while (settings != first);
    }
}
} // namespace Orvanta::State
