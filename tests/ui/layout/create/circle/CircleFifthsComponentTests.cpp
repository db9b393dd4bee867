/*
 * Drives the circle-of-fifths tool in a real window against a test processor and checks what
 * reaches its modifier controls and its rows of suggestions, key chords and search results. The
 * fixture switches the processor to the tool's page and shows the tool; a test then selects
 * chords, clicks the wheel or types a search, and reads the outcome back. Tool and tests share the
 * processor's clip selection, so selecting a clip there stands in for a user's choice. Search
 * results come after a delay, so they are polled while messages are pumped, whereas the effects of
 * a selection are read at once.
 */
#include "ui/layout/create/circle/CircleFifthsComponent.h"

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/clips/Clip.h"
#include "state/create/CreateArrangementManager.h"
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"

#include <gmock/gmock.h>

namespace Orvanta::UI::Layout
{
namespace
{
using Modifier = CircleFifthsComponent::Modifier;
using Row = CircleFifthsComponent::Row;
using Gesture = Utility::SelectionGesture;

struct CircleFifthsComponentTest : testing::Test
{
    // Members are built before this body runs, so the tool already exists when the two parameters
    // change. The window comes last, once the tool has its size.
    CircleFifthsComponentTest()
    {
        processor.set(ParameterIds::mainTabs, 1);
        processor.set(ParameterIds::createMode, 0);
        tool.setSize(1196, 600);
        window.emplace(tool);
    }

    // Locks the manager's weak reference; the shared pointer returned keeps the arrangement alive
    // while a caller works with it. It is null if the row is gone, and the callers here
    // dereference it unchecked.
    std::shared_ptr<Core::Sequencer::Arrangement> row(Row type) const
    {
        return processor->getCreateArrangementManager()->getCircleOfFifthsTrack(type).lock();
    }

    /** Each modifier's title shows exactly when its control does. */
    void expectTitlesWithTheirControls(bool shown) const
    {
        for (const auto modifier : { Modifier::inversion, Modifier::semitones, Modifier::octaves })
        {
            const auto* control = tool.getModifierControl(modifier);
            EXPECT_EQ(control != nullptr && control->isVisible(), shown) << static_cast<int>(modifier);
            EXPECT_EQ(tool.getModifierLabel(modifier).isVisible(), shown) << static_cast<int>(modifier);
        }
    }

    std::size_t chordsIn(Row type) const { return row(type)->getMasterTrack()->getClipUidsSortedByStart().size(); }

    // Replaces the selection with one clip. The clear is marked as continuing and the add as
    // finished, so the two count as one gesture. To extend a selection instead, a test calls
    // addItem on its own.
    void select(const std::shared_ptr<Core::Sequencer::Clip>& clip)
    {
        selection().clearSelection(Gesture::continues);
        selection().addItem(clip, Gesture::finished);
    }

    Utility::ClipSelection& selection() const { return processor->getClipSelection(); }

    // The order matters: the tool holds on to the processor and its selection, and the window
    // shows the tool, so they must be destroyed in the reverse order.
    Testing::TestProcessor processor;
    CircleFifthsComponent tool { *processor, &processor->getClipSelection() };
    std::optional<Testing::TestWindow> window;
};

TEST_F(CircleFifthsComponentTest, LinksItsControlsToTheSelectedMainTrackChordAndSuggestsChordsForIt)
{
    const auto uids = processor.addChords({ { 60, 64, 67, 71 }, Testing::gMajor });
    auto& main = *processor->getMainArrangement();
    ASSERT_EQ(chordsIn(Row::suggestions), 0u);
    expectTitlesWithTheirControls(false);

    select(main.getClip(uids[0]));
    expectTitlesWithTheirControls(true);
    for (const auto modifier : { Modifier::inversion, Modifier::semitones, Modifier::octaves })
    {
        auto* control = tool.getModifierControl(modifier);
        ASSERT_NE(control, nullptr) << static_cast<int>(modifier);
        EXPECT_TRUE(control->isEnabled());
        EXPECT_EQ(control->getAlpha(), 1.0f);
    }
    // The range runs to one less than the number of notes in both directions: four notes give 4 -
    // 1 = 3, hence -3 to 3.
    EXPECT_EQ(tool.getModifierControl(Modifier::inversion)->getMinimum(), -3.0);
    EXPECT_EQ(tool.getModifierControl(Modifier::inversion)->getMaximum(), 3.0);
    EXPECT_GT(chordsIn(Row::suggestions), 0u);

    // A chord of the key's row can be auditioned but not edited here, and leaves the suggestions as they were.
    Testing::Ui::click(tool.getWheel().getMajorButton(7));
    ASSERT_GT(chordsIn(Row::circleOfFifths), 0u);
    // Taken before the key chord is selected, so that the later comparison reveals a suggestion
    // added or removed by that selection.
    const auto suggested = row(Row::suggestions)->getMasterTrack()->getClipUidsSortedByStart();
    const auto keyChords = row(Row::circleOfFifths);
    select(keyChords->getClip(keyChords->getMasterTrack()->getClipUidsSortedByStart().front()));

    // A key chord keeps its controls in place but disabled, unlike a selection of two chords,
    // which shows none.
    ASSERT_NE(tool.getModifierControl(Modifier::semitones), nullptr);
    EXPECT_FALSE(tool.getModifierControl(Modifier::semitones)->isEnabled());
    // JUCE stores a component's alpha in 255 steps, so 0.5 reads back as about 0.502 and needs the
    // tolerance. Full opacity reads back exactly.
    EXPECT_NEAR(tool.getModifierControl(Modifier::semitones)->getAlpha(), 0.5f, 0.01f);
    EXPECT_EQ(row(Row::suggestions)->getMasterTrack()->getClipUidsSortedByStart(), suggested);

    // Two chords at once link no controls, and leave no titles over the empty places.
    selection().addItem(main.getClip(uids[1]), Gesture::finished);
    expectTitlesWithTheirControls(false);
    Testing::saveScreenshot(tool, "circle_of_fifths_tool_two_chords", 1.0f);

    for (int scale : { 1, 2 })
        Testing::saveScreenshot(tool, "circle_of_fifths_tool_x" + juce::String(scale), static_cast<float>(scale));
}

// A single note has no inversion, and a control's two ends must differ.
TEST_F(CircleFifthsComponentTest, GivesAChordOfOneNoteNoInversionToChooseAndAChordOfTwoAgainOne)
{
    const auto uids = processor.addChords({ { 60 }, { 60, 67 } });
    auto& main = *processor->getMainArrangement();

    select(main.getClip(uids[0]));
    const auto* inversion = tool.getModifierControl(Modifier::inversion);
    ASSERT_NE(inversion, nullptr);
    EXPECT_LT(inversion->getMinimum(), inversion->getMaximum());
    EXPECT_FALSE(inversion->isEnabled());
    EXPECT_NEAR(inversion->getAlpha(), 0.5f, 0.01f);
    EXPECT_TRUE(tool.getModifierControl(Modifier::semitones)->isEnabled());
    EXPECT_TRUE(tool.getModifierControl(Modifier::octaves)->isEnabled());

    select(main.getClip(uids[1]));
    // Fetched again rather than reused, so the test does not depend on the same control object
    // surviving a change of chord.
    inversion = tool.getModifierControl(Modifier::inversion);
    ASSERT_NE(inversion, nullptr);
    EXPECT_TRUE(inversion->isEnabled());
    EXPECT_EQ(inversion->getAlpha(), 1.0f);
    // Two notes leave one inversion each way, 2 - 1 = 1.
    EXPECT_EQ(inversion->getMinimum(), -1.0);
    EXPECT_EQ(inversion->getMaximum(), 1.0);
}

TEST_F(CircleFifthsComponentTest, FillsTheKeysRowFromTheWheelAndSearchesOnceTheTypingPauses)
{
    Testing::Ui::click(tool.getWheel().getMinorButton(9));
    EXPECT_TRUE(tool.getWheel().getMinorButton(9).getToggleState());
    ASSERT_GT(chordsIn(Row::circleOfFifths), 0u);
    const auto keys = row(Row::circleOfFifths);
    const auto first = keys->getClip(keys->getMasterTrack()->getClipUidsSortedByStart().front());
    // The remainder by 12 drops the octave: whichever A the chord starts on, such as 57, gives 9,
    // the index of the button clicked.
    EXPECT_EQ(first->getNoteSequence()->getChord()->getMidiPitches().front() % 12, 9);

    Testing::Ui::type(tool.getSearchField(), "Cm7");
    // Must come before the pumping below: it shows that typing alone has not yet filled the row.
    EXPECT_EQ(chordsIn(Row::searchResults), 0u);
    ASSERT_TRUE(Testing::pumpUntil([&] { return chordsIn(Row::searchResults) > 0; }));
    const auto results = row(Row::searchResults);
    const auto found = results->getClip(results->getMasterTrack()->getClipUidsSortedByStart().front());
    // Counted from the C at 48, the steps are 0, 3, 7 and 10: C, E flat, G and B flat, the notes
    // of a C minor seventh.
    EXPECT_EQ(found->getNoteSequence()->getChord()->getMidiPitches(), (std::vector<std::uint8_t> { 48, 51, 55, 58 }));

    // One backspace for each of the three characters of "Cm7"; the emptied field must clear the
    // row, again after a wait.
    for (int i = 0; i < 3; ++i)
        Testing::Ui::press(tool.getSearchField(), juce::KeyPress(juce::KeyPress::backspaceKey));
    ASSERT_TRUE(Testing::pumpUntil([&] { return chordsIn(Row::searchResults) == 0; }));
}

TEST_F(CircleFifthsComponentTest, RefusesToEditUnderVoiceGroupingAndSaysSoOnce)
{
    const auto uids = processor.addChords({ Testing::cMajor, Testing::gMajor });
    auto& main = *processor->getMainArrangement();
    processor.set(ParameterIds::globalVoiceGroupingPower, 1.0);

    select(main.getClip(uids[0]));
    select(main.getClip(uids[1]));
    // Two chords were selected while grouping was on, so a list of exactly one entry proves both
    // that the warning came and that it was not repeated.
    EXPECT_EQ(processor.warnings, juce::StringArray { "Voice Grouping Enabled" });
    ASSERT_NE(tool.getModifierControl(Modifier::octaves), nullptr);
    EXPECT_FALSE(tool.getModifierControl(Modifier::octaves)->isEnabled());

    // Once it is off the controls work again, and the next time it is on it says so again.
    processor.set(ParameterIds::globalVoiceGroupingPower, 0.0);
    select(main.getClip(uids[0]));
    EXPECT_TRUE(tool.getModifierControl(Modifier::octaves)->isEnabled());
    processor.set(ParameterIds::globalVoiceGroupingPower, 1.0);
    select(main.getClip(uids[1]));
    // The total covers the whole test: one warning from each of the two periods with grouping on.
    EXPECT_EQ(processor.warnings.size(), 2);
}

TEST_F(CircleFifthsComponentTest, IgnoresTheSelectionWhileAnotherToolShows)
{
    const auto uids = processor.addChords({ Testing::cMajor });
    // The mode has to change before the selection does, or the tool would still be the one showing
    // and would link its controls.
    processor.set(ParameterIds::createMode, 3);
    select(processor->getMainArrangement()->getClip(uids[0]));
    EXPECT_EQ(tool.getModifierControl(Modifier::inversion), nullptr);
    EXPECT_EQ(chordsIn(Row::suggestions), 0u);
}

TEST_F(CircleFifthsComponentTest, MovesItsContentDownByTheOffset)
{
    const auto before = tool.getWheel().getBounds();
    const auto strip = tool.getStrip(Row::searchResults)->getBounds();
    tool.setContentOffset(52);
    EXPECT_EQ(tool.getWheel().getBounds(), before.translated(0, 52));
    EXPECT_EQ(tool.getStrip(Row::searchResults)->getBounds(), strip.translated(0, 52));
    // The width is the tool's 1196 less 549, which is 647. This rectangle is the one from before
    // the offset; afterwards its top is at 319 + 52 = 371.
    EXPECT_EQ(strip, juce::Rectangle<int>(426, 319, 1196 - 549, 60));
}
} // namespace
} // namespace Orvanta::UI::Layout
