/*
 * Copies clips to the end of a track and checks their order, lengths and sound, and that the
 * originals stay where they were.
 */
#include "support/TestDocument.h"
#include "ui/utility/clips/CopyClipsToTrack.h"

#include <gmock/gmock.h>

namespace Orvanta::UI::Utility
{
namespace
{
using namespace Core::Sequencer;
using Testing::bar;
using Testing::beat;

TEST(CopyClipsToTrack, AppendsCopiesAfterTheLastClipWithTheGivenOrTheirOwnLengths)
{
    Testing::TestDocument document;
    const auto chords = document.addChords({ Testing::cMajor, Testing::gMajor }, 2 * bar);
    auto& target = document.addTrack({ .isMaster = false, .name = "sketch" });
    document.addFollower(target, 0.0, bar);
    // The later chord comes first, so the results show that copies follow the order of the list
    // and not that of time.
    const std::vector clips { document.arrangement().getClip(chords[1]), document.arrangement().getClip(chords[0]) };

    copyClipsToTrack(clips, target, beat);
    // A length of -1.0 keeps the clip's own 2 * bar. This copy starts after the first bar and the
    // two copies of one beat each.
    copyClipsToTrack({ clips[0] }, target, -1.0);

    const auto& placed = target.getPlacedClips();
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed[1].start, bar);
    EXPECT_EQ(placed[1].length, beat);
    EXPECT_EQ(placed[2].start, bar + beat);
    EXPECT_EQ(placed[3].start, bar + 2 * beat);
    EXPECT_EQ(placed[3].length, 2 * bar);
    EXPECT_EQ(Testing::keysAt(Testing::render(target), bar), Testing::gMajor);
    EXPECT_EQ(Testing::keysAt(Testing::render(target), bar + beat), Testing::cMajor);
    EXPECT_TRUE(document.master().hasClip(chords[1])) << "copies, not moves";
}
} // namespace
} // namespace Orvanta::UI::Utility
