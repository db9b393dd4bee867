/*
 * Drives the panel's two pages, Discover and Variations, through their own controls in a full
 * editor. A small fixture for each page sets the parameters that bring it up, and the tests then
 * click or type and check the sketch, the selection, the model or the parameters. Chords go in
 * through addChords, which is undoable, and suggestions through setSuggestions, which is not, so a
 * single undo takes back just what a button did. Effects that arrive later, such as a search or a
 * changed selection, are waited for by pumping messages.
 */
#include "SuggestFixture.h"

#include "core/music_theory/Chord.h"
#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/base/UndoManager.h"
#include "state/browse/Browse.h"
#include "suggest/Model.h"
#include "support/Screenshot.h"

namespace
{
using namespace Orvanta;
using Testing::Keys;
using Testing::SuggestPanel;

// Keys are in ascending order because chordsOn sorts what it reads; another order would never
// compare equal.
const Keys dMinor { 62, 65, 69 };
const Keys eMinor { 64, 67, 71 };
const Keys fMajor { 65, 69, 72 };

/** Discover on the first sketch. */
struct DiscoverPage : SuggestPanel
{
    DiscoverPage()
    {
        // The value 1 composes in the first sketch, the one that target() reads, and 0 in the main
        // track. The two must agree, or the buttons would write to a track that the tests do not
        // look at.
        processor.set(ParameterIds::sectionCTrackSelection, 1);
        processor.set(ParameterIds::suggestPage, 0);
        Testing::pumpPendingMessages();
    }

    UI::Layout::SuggestDiscoverComponent& page() const { return panel().getDiscoverPage(); }
    Track& target() const { return *sketch(0).getMasterTrack(); }
};

TEST_F(DiscoverPage, ReplaceAllRepeatsOneShuffledOrderOfTheSuggestionsAndIsOneUndoStep)
{
    // Eight chords are not a multiple of the three suggestions, so the last round is cut short:
    // positions 6 and 7 repeat positions 0 and 1.
    const std::vector chords { Testing::cMajor, Testing::gMajor, Testing::aMinor, dMinor,
                               eMinor,          fMajor,          Testing::cMajor, Testing::gMajor };
    addChords(sketch(0), chords);
    // This is a copy, so it still holds the old placements after the replacement.
    const auto startsBefore = target().getPlacedClips();
    // None of these equals a chord already on the sketch, so a chord left unreplaced would show
    // up.
    const std::vector<Keys> suggestions { { 50, 54, 57 }, { 52, 56, 59 }, { 53, 57, 60 } };
    setSuggestions(suggestions);

    ASSERT_TRUE(page().getReplaceButton().isShowing());
    Testing::Ui::click(page().getReplaceButton());

    const auto replaced = chordsOn(target());
    ASSERT_EQ(replaced.size(), 8u);
    // The order is shuffled, so the first three can only be checked as a permutation; the rest
    // must then repeat exactly that order.
    EXPECT_TRUE(std::ranges::is_permutation(std::vector(replaced.begin(), replaced.begin() + 3), suggestions));

    for (size_t position = 3; position < replaced.size(); ++position)
        EXPECT_EQ(replaced[position], replaced[position % 3]) << position;

    // Only the chords change: each position keeps its start and length.
    for (size_t position = 0; position < startsBefore.size(); ++position)
    {
        EXPECT_EQ(target().getPlacedClips()[position].start, startsBefore[position].start);
        EXPECT_EQ(target().getPlacedClips()[position].length, startsBefore[position].length);
    }

    // Adding the chords was an earlier undo step and the suggestions were not recorded. One undo
    // must therefore restore all eight chords, and would not if the replacement took several
    // steps.
    processor->getUndoManager().undo();
    EXPECT_EQ(chordsOn(target()), chords);
}

TEST_F(DiscoverPage, FillAppendsSuggestionsAfterTheLastChordUpToEightChords)
{
    // The limits in turn: 6 chords leave room for 2 of the 5 suggestions, an empty sketch takes
    // all 3 there are, and a sketch with 8 takes none.
    const struct
    {
        int existing;
        int suggestions;
        int added;
    } cases[] { { 6, 5, 2 }, { 0, 3, 3 }, { 8, 4, 0 } };

    for (const auto& [existing, suggestionCount, added] : cases)
    {
        // The sketch is shared by the cases, so each starts by removing what the last one left.
        for (const auto uid : target().getClipUidsSortedByStart())
            sketch(0).deleteClip(uid, Core::Sequencer::ActionContext::unrecorded());

        addChords(sketch(0), std::vector(static_cast<size_t>(existing), Testing::cMajor));
        std::vector<Keys> suggestions;

        // The suggestions differ from each other and from C major: the first is { 50, 55 } and the
        // fifth { 54, 59 }.
        for (int index = 0; index < suggestionCount; ++index)
            suggestions.push_back({ static_cast<std::uint8_t>(50 + index), static_cast<std::uint8_t>(55 + index) });

        setSuggestions(suggestions);
        Testing::Ui::click(page().getFillButton());

        const auto& placed = target().getPlacedClips();
        ASSERT_EQ(placed.size(), static_cast<size_t>(existing + added)) << existing;

        for (size_t index = 0; index < placed.size(); ++index)
        {
            // Suggestions lie a bar apart on their own track, but on the sketch they must take the
            // sketch's slot length and follow on without a gap.
            EXPECT_EQ(placed[index].start, static_cast<double>(index) * slot) << existing;
            EXPECT_EQ(placed[index].length, slot) << existing;
        }

        const auto chords = chordsOn(target());

        // Only the appended chords are checked, and which suggestion comes where is left open.
        // With 8 existing chords the loop does not run.
        for (auto index = static_cast<size_t>(existing); index < chords.size(); ++index)
            EXPECT_NE(std::ranges::find(suggestions, chords[index]), suggestions.end()) << existing;
    }
}

TEST_F(DiscoverPage, TheDiceForgetsTheChordAndHidesTheFilterUntilAChordIsChosenAgain)
{
    // With a scale, so that the header's strip shows its chords too.
    processor->getBrowse().setSelectedScale(
        Core::MusicTheory::ScalesData::getInstance()->getScale("C Major scale")->getId());
    const auto uid = addChords(sketch(0), { Testing::gMajor }).front();
    processor->getClipSelection().addItem(sketch(0).getClip(uid), UI::Utility::SelectionGesture::finished);
    // The filter follows the selected chord through messages. Waiting for it also makes sure that
    // the dice has something to hide.
    ASSERT_TRUE(Testing::pumpUntil([this] { return page().getFilter().isVisible(); }));

    Testing::saveScreenshot(panel(), "suggest_discover", 1.0f);
    Testing::saveScreenshot(panel(), "suggest_discover", 2.0f);

    Testing::Ui::click(page().getDiceButton());
    EXPECT_TRUE(processor->getClipSelection().empty());
    EXPECT_EQ(processor->getSuggestModel().getCurrentChord(), nullptr);
    EXPECT_FALSE(page().getFilter().isVisible());
}

TEST_F(DiscoverPage, TheWritingButtonsShowOnlyForASketchOutsideAChordEdit)
{
    EXPECT_TRUE(page().getReplaceButton().isVisible());
    EXPECT_TRUE(page().getFillButton().isVisible());

    processor.set(ParameterIds::sectionCTrackSelection, 0);
    Testing::pumpPendingMessages();
    EXPECT_FALSE(page().getReplaceButton().isVisible());
    EXPECT_FALSE(page().getFillButton().isVisible());
    // This control stays, which shows that the page is still up and only the writing buttons went.
    EXPECT_TRUE(page().getMinimizeMovementToggle().isVisible());
}

/** Variations of a chord of the main track. */
struct VariationsPage : SuggestPanel
{
    VariationsPage()
    {
        processor.set(ParameterIds::suggestPage, 1);
        Testing::pumpPendingMessages();
    }

    UI::Layout::SuggestVariationsComponent& page() const { return panel().getVariationsPage(); }

    // Gives an empty name when there is no current chord, so that comparisons fail normally and no
    // null is used.
    juce::String currentChordName() const
    {
        const auto chord = processor->getSuggestModel().getCurrentChord();
        return chord != nullptr ? chord->getName() : juce::String();
    }
};

TEST_F(VariationsPage, ATypedChordBecomesCurrentOnceTheTypingPauses)
{
    Testing::Ui::type(page().getSearchField(), "F#m7");
    EXPECT_TRUE(page().isSearchPending());
    // The search must not have run yet, or the pending state would mean nothing.
    EXPECT_NE(currentChordName(), "F#m7");

    ASSERT_TRUE(Testing::pumpUntil([this] { return !page().isSearchPending(); }));
    // Only the root is compared, which leaves the model free to spell the rest of the name in its
    // own way.
    EXPECT_TRUE(currentChordName().startsWith("F#")) << currentChordName();
    // The variations may arrive after the chord itself, so the grid needs a wait of its own.
    ASSERT_TRUE(Testing::pumpUntil([this] { return page().getGrid()->getLane().getNumClipComponents() > 0; }));

    Testing::saveScreenshot(panel(), "suggest_variations", 1.0f);
    Testing::saveScreenshot(panel(), "suggest_variations", 2.0f);
}

TEST_F(VariationsPage, AChordEditDropsThePendingSearchAndHidesTheField)
{
    auto& field = page().getSearchField();
    Testing::Ui::type(field, "Ebm");
    ASSERT_TRUE(page().isSearchPending());

    // The mode is set on the page directly, with no chord edit running in the processor.
    page().setEditMode(true);
    EXPECT_FALSE(page().isSearchPending());
    EXPECT_FALSE(field.isVisible());
    EXPECT_TRUE(field.isEmpty());

    // Leaving the mode brings back the field but not the text typed before it.
    page().setEditMode(false);
    EXPECT_TRUE(field.isVisible());
    EXPECT_TRUE(field.isEmpty());
}

TEST_F(VariationsPage, AnArrowStepsWithinItsRangeAndLetsGoOfTheSelectedChord)
{
    const auto uid = addChords(*processor->getMainArrangement(), { Testing::cMajor }).front();
    const auto clip = processor->getMainArrangement()->getClip(uid);
    // A value other than 0 makes the reset visible; from 0 the wait below would pass at once and
    // prove nothing.
    processor.set(ParameterIds::suggestOctaves, 2);
    processor->getClipSelection().addItem(clip, UI::Utility::SelectionGesture::finished);

    // Taking the chord resets the offsets, so the top of the range comes after it.
    ASSERT_TRUE(Testing::pumpUntil([this] { return processor.get(ParameterIds::suggestOctaves) == 0.0f; }));
    processor.set(ParameterIds::suggestOctaves, 3);

    // At the top of the range the click leaves the octaves at 3, yet it still lets go of the
    // selected chord.
    Testing::Ui::click(page().getOctaveShifter().getRightArrow());
    ASSERT_TRUE(Testing::pumpUntil([this] { return processor->getClipSelection().empty(); }));
    // Gives a late change of the value the chance to arrive before it is checked.
    Testing::pumpPendingMessages();
    EXPECT_EQ(processor.get(ParameterIds::suggestOctaves), 3.0f);

    // The semitones were reset to 0 with the chord, so one step left gives -1.
    Testing::Ui::click(page().getSemitoneShifter().getLeftArrow());
    ASSERT_TRUE(Testing::pumpUntil([this] { return processor.get(ParameterIds::suggestSemitones) == -1.0f; }));
}
} // namespace
