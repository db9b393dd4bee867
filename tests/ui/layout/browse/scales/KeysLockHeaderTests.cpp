/*
 * Checks when the header of the keys lock shows, what it counts and what a click on it hands over.
 * The first test calls the header's callbacks itself, which gives it control over the order of
 * mode and target. The second lets the lock find its own target and compares the header's counts
 * with the entry for that scale in Browse's analysis.
 */
#include "ui/layout/browse/scales/KeysLockChordScaleHeader.h"

#include "core/data/chord_sets/ChordSetCatalogue.h"
#include "core/data/chord_sets/ChordSets.h"
#include "core/music_theory/tables/ScalesData.h"
#include "playback/keys_lock/KeysLockType.h"
#include "plugin/PluginAudioProcessor.h"
#include "support/MessageLoop.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"

#include <gmock/gmock.h>

namespace Orvanta::UI::Components
{
namespace
{
using Core::MusicTheory::ScalesData;

/** Counts the layouts that the header asks of its parent. */
struct Parent final : juce::Component
{
    // Setting the parent's size lays it out too, so tests compare this count with an earlier
    // reading, not with zero.
    void resized() override { ++layouts; }
    int layouts = 0;
};

struct KeysLockHeaderTest : testing::Test
{
    KeysLockHeaderTest()
    {
        parent.setSize(1100, 44);
        parent.addAndMakeVisible(header);
        header.setBounds(0, 0, 1100, 44);
        // The lock starts each test neither bypassed nor suspended, so that mode and target are
        // what varies.
        lock.setBypassed(false);
        lock.setSuspended(false);
    }

    Testing::TestProcessor processor;
    Playback::KeysLock& lock = *processor->getKeysLock();
    Parent parent;
    KeysLockChordScaleHeader header { *processor };
};

TEST_F(KeysLockHeaderTest, ItShowsOnlyInChordScalesModeWithATargetAndLaysItsParentOutWhenThatChanges)
{
    const auto scale = ScalesData::getInstance()->getScale("G Mixolydian mode");
    lock.setType(Playback::KeysLockType::chordScales);
    header.keysLockStateChanged();
    EXPECT_FALSE(header.isVisible()) << "no target yet";

    // Read after the first state change, so the header's appearance adds one and its later
    // disappearance a second.
    const auto layouts = parent.layouts;
    header.keysLockTargetChanged(lock, scale);
    EXPECT_TRUE(header.isVisible());
    EXPECT_EQ(parent.layouts, layouts + 1);

    // A target that the analysis lacks matches nothing.
    EXPECT_THAT(header.getMatchCounts(), testing::ElementsAre(0, 0, 0, 0));

    // The target stays as it was: the mode alone is enough to hide the header.
    lock.setType(Playback::KeysLockType::scaleNotesMapped);
    header.keysLockStateChanged();
    EXPECT_FALSE(header.isVisible());
    EXPECT_EQ(parent.layouts, layouts + 2);
}

TEST_F(KeysLockHeaderTest, ItCountsTheMatchesOfTheAnalysisAndHandsTheScaleOverOnAClick)
{
    const auto* set = processor->getChordSetLibrary().getCatalogue().getSets().front().get();
    // The ranking covers the first set of the catalogue, and the scale to select is chosen
    // separately below.
    processor->getBrowse().setScaleAnalysis(State::Browse::rankScales(*set), State::Browse::SelectFirstScale::no);

    // The lock's own target, the first chord of the Browse scale's: until it has one, its timer tells the header so
    // again and again, and a target that the test handed over would not last until the click.
    processor->getBrowse().setSelectedScale(ScalesData::getInstance()->getScale("D Major scale")->getId());
    lock.setType(Playback::KeysLockType::chordScales);
    processor.settle();
    ASSERT_TRUE(Testing::pumpUntil([&] { return header.getTargetScale() != nullptr; }));

    const auto target = header.getTargetScale();
    EXPECT_EQ(target, lock.getChordScale());
    EXPECT_TRUE(header.isVisible());

    const auto& analysis = *processor->getBrowse().getScaleAnalysis();
    // Scales are matched by id, and entries without a scale are passed over before their id is
    // read.
    const auto result = std::ranges::find_if(
        analysis, [&](const auto& entry) { return entry.scale != nullptr && entry.scale->getId() == target->getId(); });
    ASSERT_NE(result, analysis.end());
    // The four counts form two pairs: matched notes out of recorded notes, then chords in the
    // scale out of chords considered.
    EXPECT_THAT(header.getMatchCounts(),
                testing::ElementsAre(static_cast<int>(result->matchedNotes.size()),
                                     static_cast<int>(result->recordedData->notes.size()),
                                     static_cast<int>(result->chordsInScale.size()), result->consideredChordCount));

    Core::MusicTheory::ScalePtr clicked;
    header.onScaleClicked = [&](Core::MusicTheory::ScalePtr scale) { clicked = scale; };
    // The window takes the parent, with the header inside it, and is declared after the variable
    // that the callback writes to.
    Testing::TestWindow window(parent);
    Testing::Ui::click(header);
    EXPECT_EQ(clicked, target);
}
} // namespace
} // namespace Orvanta::UI::Components
