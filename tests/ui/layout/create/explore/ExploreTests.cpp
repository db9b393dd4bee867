#include "core/music_theory/Scale.h"
#include "core/music_theory/TheoryTesting.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "state/create/CreateArrangementManager.h"
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/components/cells/ChordComponent.h"
#include "ui/layout/create/explore/ExploreComponent.h"
#include "ui/layout/create/rows/ToolStyle.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace Orvanta;
using Core::MusicTheory::scaleNamed;
using Testing::PlayedNotes;
using UI::Layout::ExploreComponent;

// The tool's area on a Create page of the editor's own size, below the controls of the keyboard panel.
constexpr int toolWidth = 1194;
constexpr int toolHeight = 607;
constexpr int contentOffset = UI::Layout::CreateRows::collapsedKeyboardOffset;

/** Moves the pointer, with no button held, to a point of a component that is showing in a window. */
void movePointer(juce::Component& component, juce::Point<int> at)
{
    auto* peer = component.getPeer();
    ASSERT_NE(peer, nullptr);
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse,
                           peer->getComponent().getLocalPoint(&component, at).toFloat(), {},
                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                           juce::Time::currentTimeMillis());
    Testing::pumpPendingMessages();
}

PlayedNotes shifted(PlayedNotes notes, int semitones)
{
    for (auto& note : notes)
        note.key += semitones;

    return notes;
}

/** A processor on the Create page, in C major, with the Explore tool open in a window of its own. */
class ExploreTool : public testing::Test
{
protected:
    ExploreTool()
    {
        processor.set(ParameterIds::mainTabs, 1);
        selectScale("C Major scale");
        open();
    }

    void open()
    {
        tool = std::make_unique<ExploreComponent>(*processor);
        tool->setBounds(0, 0, toolWidth, toolHeight);
        tool->setContentOffset(contentOffset);
        window.emplace(*tool);
    }

    /** As the editor does when it closes and opens again: a new tool reads what the old one left. */
    void reopen()
    {
        window.reset();
        tool.reset();
        open();
    }

    void selectScale(const char* name) const { processor->getBrowse().setSelectedScale(scaleNamed(name)->getId()); }

    std::shared_ptr<Core::Sequencer::Arrangement> explore() const
    {
        return processor->getCreateArrangementManager()->getExploreTrack().lock();
    }

    PlayedNotes chords() const { return Testing::render(*explore()->getMasterTrack()); }

    UI::Components::ExploreTrackComponent& lane() const { return tool->getStrip()->getLane(); }

    /** Presses a box and picks an item of the menu it opens, as the user does. */
    void pick(UI::Components::HighlightCombo& box, int itemId) const
    {
        Testing::Ui::pressToOpenMenu(box);
        ASSERT_TRUE(Testing::Ui::pickMenuItem(tool->getShownMenu(), itemId));
        Testing::pumpPendingMessages();
    }

    void pickGenre(const juce::String& genre) const
    {
        const auto index = tool->getGenres().indexOf(genre);
        ASSERT_GE(index, 0) << genre;
        pick(tool->getGenreBox(), index + 1);
    }

    Testing::TestProcessor processor;
    std::unique_ptr<ExploreComponent> tool;
    std::optional<Testing::TestWindow> window;
};

TEST_F(ExploreTool, ShowsSixteenPadsOnTwoCircles)
{
    ASSERT_NE(tool->getStrip(), nullptr);
    ASSERT_EQ(lane().getNumClipComponents(), 16);
    EXPECT_EQ(tool->getStrip()->getBounds(), juce::Rectangle<int>(405, 60, 399, 399));

    // The centre of the 399 px lane is (199, 199); the inner circle has a radius of 75, the outer one of 160.
    const struct
    {
        int position;
        juce::Point<int> centre;
    } cases[] {
        { 0, { 199, 274 } }, // the bottom of the inner circle
        { 1, { 128, 222 } }, // then round it through the left
        { 5, { 199, 39 } },  // the top of the outer circle
        { 8, { 357, 222 } }, // and round it clockwise
        { 15, { 112, 64 } },
    };

    for (const auto& [position, centre] : cases)
    {
        const auto bounds = lane().getClipComponent(position)->getFloatBoundsInParent();
        EXPECT_EQ(bounds.getCentre(), centre.toFloat()) << position;
        EXPECT_EQ(bounds.getWidth(), 72.0f) << position;
    }

    // Each pad shows one chord of the set, in the order of their starts.
    const auto uids = explore()->getMasterTrack()->getClipUidsSortedByStart();

    for (int position = 0; position < 16; ++position)
        EXPECT_EQ(lane().getClipComponent(position)->getClip()->getUid(), uids[static_cast<std::size_t>(position)]);

    // The sides are named while the pointer is over the constellation, a pad included, and not elsewhere.
    const auto sidesShown = [&]
    { return tool->getDarkSideLabel().isVisible() && tool->getLightSideLabel().isVisible(); };
    EXPECT_FALSE(sidesShown());
    movePointer(lane(), { 20, 20 });
    EXPECT_TRUE(sidesShown());
    movePointer(*tool, { 100, 100 });
    EXPECT_FALSE(tool->getDarkSideLabel().isVisible() || tool->getLightSideLabel().isVisible());
    movePointer(*lane().getClipComponent(3), { 36, 36 });
    EXPECT_TRUE(sidesShown());
    const auto tooltipOf = [&](int position)
    { return dynamic_cast<UI::Components::ChordComponent&>(*lane().getClipComponent(position)).getTooltip(); };
    EXPECT_TRUE(tooltipOf(3).startsWith("Dark Side: ")) << tooltipOf(3);
    EXPECT_TRUE(tooltipOf(12).startsWith("Light Side: ")) << tooltipOf(12);

    // A later edit of the row leaves the pads on the constellation.
    processor->getCreateArrangementManager()->applyToExploreChords(1);
    Testing::pumpPendingMessages();
    EXPECT_EQ(lane().getClipComponent(5)->getFloatBoundsInParent().getCentre(), juce::Point<float>(199.0f, 39.0f));

    for (const auto scale : { 1.0f, 2.0f })
        Testing::saveScreenshot(*tool, "explore_tool", scale);
}

TEST_F(ExploreTool, ChoosesTheSetByGenreAndMood)
{
    const auto& genres = tool->getGenres();
    ASSERT_GT(genres.size(), 2);
    EXPECT_EQ(tool->getGenreBox().getText(), tool->getCurrentEntry().genre);

    pickGenre("Cinematic");
    EXPECT_EQ(tool->getGenreBox().getText(), "Cinematic");
    EXPECT_EQ(tool->getMoodBox().getText(), "Bright");
    const auto cinematicBright = processor->getCreate().getExploreChordSetUuid();

    // The mood menu picks the genre's sets by their place in the library.
    pick(tool->getMoodBox(), 2);
    EXPECT_EQ(tool->getMoodBox().getText(), "Dark");
    EXPECT_NE(processor->getCreate().getExploreChordSetUuid(), cinematicBright);

    // The previous mood of the first goes round to the last, and the next comes back.
    pick(tool->getMoodBox(), 1);
    Testing::Ui::click(tool->getMoodBox().getPreviousButton());
    EXPECT_EQ(tool->getMoodBox().getText(), "Neutral");
    Testing::Ui::click(tool->getMoodBox().getNextButton());
    EXPECT_EQ(tool->getMoodBox().getText(), "Bright");
    EXPECT_EQ(processor->getCreate().getExploreChordSetUuid(), cinematicBright);

    // The next genre after the last is the first, and the previous of the first is the last.
    pickGenre(genres[genres.size() - 1]);
    Testing::Ui::click(tool->getGenreBox().getNextButton());
    EXPECT_EQ(tool->getGenreBox().getText(), genres[0]);
    Testing::Ui::click(tool->getGenreBox().getPreviousButton());
    EXPECT_EQ(tool->getGenreBox().getText(), genres[genres.size() - 1]);

    // Each choice fills the sixteen pads and selects the first.
    ASSERT_TRUE(Testing::pumpUntil([&] { return lane().getNumClipComponents() == 16; }));
    ASSERT_EQ(tool->getSelection().size(), 1u);
    EXPECT_EQ(tool->getSelection().begin()->get()->getUid(),
              explore()->getMasterTrack()->getClipUidsSortedByStart()[0]);
}

TEST_F(ExploreTool, LockedToAMinorASetStartingOnDMajorMovesDownTwoSemitones)
{
    pickGenre("Cinematic");
    const auto unlocked = chords();
    std::set<int> pitchClasses;

    for (const auto key : Testing::keysAt(unlocked, 0))
        pitchClasses.insert(key % 12);

    ASSERT_EQ(pitchClasses, (std::set { 2, 6, 9 })) << "the set starts on D major";

    selectScale("A Minor scale");
    Testing::Ui::click(tool->getLockToggle());
    EXPECT_TRUE(processor.get(ParameterIds::exploreScaleLock) > 0.5f);
    EXPECT_EQ(chords(), shifted(unlocked, -2));

    Testing::Ui::click(tool->getLockToggle());
    EXPECT_EQ(chords(), unlocked);

    // The host may switch the lock from a thread of its own; the chords follow on the message thread.
    std::thread host([&] { processor->getParameterManager().setValue(ParameterIds::exploreScaleLock, 1.0f); });
    host.join();
    EXPECT_TRUE(Testing::pumpUntil([&] { return chords() == shifted(unlocked, -2); }));
}

TEST_F(ExploreTool, TransposingWhileLockedMovesTheShownChordsAndUnlocks)
{
    pickGenre("Cinematic");
    selectScale("A Minor scale");
    Testing::Ui::click(tool->getLockToggle());
    const auto locked = chords();

    Testing::Ui::click(tool->getTransposeDownButton());
    EXPECT_FALSE(tool->getLockToggle().getToggleState());
    EXPECT_FALSE(processor.get(ParameterIds::exploreScaleLock) > 0.5f);
    EXPECT_EQ(chords(), shifted(locked, -1));

    Testing::Ui::click(tool->getTransposeUpButton());
    EXPECT_EQ(chords(), locked);
}

TEST_F(ExploreTool, AReopenedEditorPassesOnTheLockAndShowsTheToolAsItWas)
{
    pickGenre("Cinematic");
    pick(tool->getMoodBox(), 3);
    const auto unlocked = chords();
    selectScale("A Minor scale");
    Testing::Ui::click(tool->getLockToggle());
    const auto locked = chords();
    ASSERT_NE(locked, unlocked);

    reopen();
    EXPECT_EQ(tool->getGenreBox().getText(), "Cinematic");
    EXPECT_EQ(tool->getMoodBox().getText(), "Neutral");
    EXPECT_TRUE(tool->getLockToggle().getToggleState());
    EXPECT_EQ(lane().getNumClipComponents(), 16);
    EXPECT_EQ(chords(), locked);

    Testing::Ui::click(tool->getLockToggle());
    EXPECT_EQ(chords(), unlocked);

    // A restored state makes the page again, and its tool shows the saved set and lock.
    Testing::Ui::click(tool->getLockToggle());
    const auto saved = processor.save();
    pickGenre("Jazz");
    Testing::Ui::click(tool->getLockToggle());
    window.reset();
    tool.reset();
    processor.restore(saved);
    open();
    EXPECT_EQ(tool->getGenreBox().getText(), "Cinematic");
    EXPECT_TRUE(tool->getLockToggle().getToggleState());
    EXPECT_EQ(chords(), locked);
    Testing::Ui::click(tool->getLockToggle());
    EXPECT_EQ(chords(), unlocked);
}

TEST_F(ExploreTool, AChosenPadNamesItsScaleAndGivesItToEveryExploreChord)
{
    pickGenre("Cinematic");
    auto* pad = lane().getClipComponent(5);
    const auto clip = pad->getClip();
    Testing::Ui::click(*pad);
    ASSERT_TRUE(tool->getSelection().contains(clip));

    const auto shownScale = tool->getScaleBox().getText();
    EXPECT_NE(shownScale, "C Major scale");
    const auto scale = scaleNamed(shownScale.toRawUTF8());
    ASSERT_NE(scale, nullptr) << shownScale;

    for (const auto* sequence : explore()->getMasterSequences())
        EXPECT_EQ(sequence->getScaleId(), scale->getId());

    // With "Dynamic Scale" off the chords follow the Browse scale again.
    Testing::Ui::click(tool->getDynamicScaleToggle());
    ASSERT_FALSE(processor.get(ParameterIds::exploreDynamicScaleLock) > 0.5f);

    for (const auto* sequence : explore()->getMasterSequences())
        EXPECT_EQ(sequence->getScaleId(), scaleNamed("C Major scale")->getId());
}
TEST_F(ExploreTool, APlayedPadNamesItsScaleEachTimeItPlays)
{
    pickGenre("Cinematic");
    const auto scaleShownFor = [&](int position)
    {
        Testing::Ui::click(*lane().getClipComponent(position));
        return tool->getScaleBox().getText();
    };

    // Two pads whose best scales differ.
    const auto firstScale = scaleShownFor(0);
    int other = 1;

    while (other < 16 && scaleShownFor(other) == firstScale)
        ++other;

    ASSERT_LT(other, 16);
    const auto otherScale = tool->getScaleBox().getText();
    scaleShownFor(0);

    // Bound to incoming notes, each key plays one pad in the order of their starts.
    Testing::Ui::click(tool->getLinkToggle());
    ASSERT_TRUE(Testing::pumpUntil(
        [&]
        {
            processor.runBlock();
            return processor->getBindModel().getBoundKeys().size() == 16;
        }))
        << processor->getBindModel().getBoundKeys().size() << " keys for zone "
        << processor.get(ParameterIds::bindZone);
    const auto keys = processor->getBindModel().getBoundKeys();

    const auto playUntilShown = [&](int position, const juce::String& scale)
    {
        const auto key = keys[static_cast<std::size_t>(position)];
        processor.runBlock(juce::MidiMessage::noteOn(1, key, 0.8f));
        const auto shown = Testing::pumpUntil(
            [&]
            {
                processor.runBlock();
                return tool->getScaleBox().getText() == scale;
            });
        processor.runBlock(juce::MidiMessage::noteOff(1, key));
        processor.run(Testing::bar);
        return shown;
    };

    EXPECT_TRUE(playUntilShown(other, otherScale));

    // The pad that is still selected is analysed again when it plays.
    EXPECT_TRUE(playUntilShown(0, firstScale));
}
} // namespace
