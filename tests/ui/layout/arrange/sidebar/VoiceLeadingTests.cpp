/*
 * Checks voice leading at two levels: the search on plain lists of keys, and the sidebar button
 * that applies it to the selected chord clips. Through the button, the earliest chord stays as it
 * is, the others have their steps stored in their Inversion transforms, and one undo takes all of
 * them back. The last test covers which selections offer the button at all.
 */
#include "SidebarFixture.h"

#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/base/UndoManager.h"
#include "core/sequencer/transforms/modifiers/Inversion.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;
using Testing::bar;
using Testing::Keys;
using Transforms::Modifiers::Inversion;

// Sets only the key of each note, in the given order; the other fields keep their defaults.
TransformedNotes notesOf(const Keys& keys)
{
    TransformedNotes notes;
    for (const auto key : keys)
    {
        TransformedNote note;
        note.key = key;
        notes.push_back(note);
    }
    return notes;
}

struct LeadingCase
{
    // The keys of both chords ascend, so that back() is the top key.
    Keys reference;
    Keys current;
    // A positive step lifts the lowest key by an octave, a negative one drops the highest. From
    // 48, 52, 55 four steps up give the tops 60, 64, 67 and 72.
    int steps;
    // Empty, with 0 steps, where either chord has a single key.
    Keys best;
};

TEST(VoiceLeading, MovesTheTopKeyAsNearAsInversionsAllowToTheReferenceTop)
{
    const std::vector<LeadingCase> cases {
        // The fifth step up would reach 76, farther from 72 than 72 itself: the search ends there.
        { { 60, 65, 72 }, { 48, 52, 55 }, 4, { 64, 67, 72 } },
        { { 60, 64, 67 }, { 60, 64, 67 }, 0, { 60, 64, 67 } },
        { { 48, 52, 55 }, { 64, 67, 72 }, -4, { 48, 52, 55 } },
        { { 72 }, { 48, 52, 55 }, 0, {} },
        { { 60, 64, 67 }, { 48 }, 0, {} },
        // Going up, a key beyond 127 is lost, which ends the search with the steps counted so far.
        { { 100, 127 }, { 110, 115 }, 2, { 122, 127 } },
    };

    for (const auto& each : cases)
    {
        const auto result = ArrangeSidebar::computeVoiceLeading(notesOf(each.reference), notesOf(each.current));
        EXPECT_EQ(result.inversionSteps, each.steps) << "current top " << int(each.current.back());
        EXPECT_EQ(result.notes, each.best) << "current top " << int(each.current.back());
    }
}

struct VoiceLeadingFixture : SidebarFixture
{
    // Reads the keys after the clip's transforms have run, sorted so that a comparison does not
    // depend on the order in which an inversion leaves the notes.
    std::vector<std::uint8_t> playedKeys(Uid clip)
    {
        std::vector<std::uint8_t> keys;
        for (const auto& note : processor.sequence(clip).getTransformedChordNotes())
            keys.push_back(note.key);
        std::ranges::sort(keys);
        return keys;
    }
};

TEST_F(VoiceLeadingFixture, LeadsEveryChordTowardsTheFirstChordInTrackOrderAsOneUndoStep)
{
    ASSERT_EQ(&processor.arrangement(), processor->getMainArrangement());

    // The reference lies first in time whatever order the selection holds the clips in.
    const auto later = processor.addChord({ 48, 52, 55 }, 2 * bar, bar);
    const auto middle = processor.addChord({ 55, 59, 62 }, bar, bar);
    const auto first = processor.addChord({ 60, 65, 72 }, 0.0, bar);

    for (const auto clip : { first, middle, later })
        processor.attach<Inversion>(clip);

    select({ later, middle, first });
    ASSERT_EQ(rowNames().front(), "Auto Voice Leading");

    Testing::Ui::click(*sidebar.getItems().front().component);

    EXPECT_EQ(playedKeys(first), (Keys { 60, 65, 72 }));
    EXPECT_EQ(playedKeys(later), (Keys { 64, 67, 72 }));
    // From 55, 59, 62 the tops go 67, 71, 74. The second is 1 away from the reference's 72 and the
    // third 2 away, so two steps are kept.
    EXPECT_EQ(playedKeys(middle), (Keys { 62, 67, 71 }));
    EXPECT_EQ(processor.transformOf<Inversion>(later).getProperties().get(Inversion::Keys::inversion, 0), 4);

    processor->getUndoManager().undo();

    // A single undo must bring every clip back to 0; one undo step for each clip would leave some
    // of them inverted.
    for (const auto clip : { first, middle, later })
        EXPECT_EQ(processor.transformOf<Inversion>(clip).getProperties().get(Inversion::Keys::inversion, 0), 0);
    EXPECT_EQ(playedKeys(later), (Keys { 48, 52, 55 }));
}

TEST_F(VoiceLeadingFixture, IsOfferedOnlyForChordClipsThatShareOneTrack)
{
    auto& other = processor.addTrack();
    const auto a = processor.addChord({ 60, 64, 67 }, 0.0, bar);
    const auto b = processor.addChord({ 48, 52, 55 }, bar, bar);

    // A chord clip of another track: its start on the first clip's track would count as 0.
    const auto elsewhere = processor.arrangement().createClip("Chord", true, ActionContext::userEdit());
    processor.sequence(elsewhere).setChord({ 50, 53, 57 }, ActionContext::userEdit());
    other.attachClip(elsewhere, bar, bar, ActionContext::userEdit());

    select({ a, b });
    EXPECT_TRUE(sidebar.isSelectionOnOneTrack());
    EXPECT_EQ(rowNames().front(), "Auto Voice Leading");

    select({ a, elsewhere });
    EXPECT_FALSE(sidebar.isSelectionOnOneTrack());
    EXPECT_EQ(findRow("Auto Voice Leading"), nullptr);

    select({ a, processor.addFollower(other, 2 * bar, bar) });
    EXPECT_EQ(findRow("Auto Voice Leading"), nullptr);
}
} // namespace
} // namespace Orvanta::UI::Layout
