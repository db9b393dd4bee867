/*
 * Checks what progress is reported for a given playback state. One const set of players, which is
 * given nothing to play, answers for every row of a table, so each result rests on the state
 * passed in.
 */
#include "playback/live/LivePlayers.h"

#include <gtest/gtest.h>

namespace Orvanta::Playback
{
namespace
{
constexpr Bind::Uid arrangementUid = 1, trackUid = 2, clipUid = 3;

TEST(LivePlayers, ReportProgressOnlyThroughAnItemOfTheDocument)
{
    const struct
    {
        const char* what;
        // Uids that a row leaves out keep their defaults, as the clip without a track does. Only
        // the row naming arrangement, track and clip yields progress, and being sustained it
        // counts as complete, 1.0.
        PlaybackState shown;
        float progress;
    } cases[] {
        { "nothing", {}, SequencePlayer::noProgress },
        { "a sustained clip",
          { .arrangementUid = arrangementUid, .trackUid = trackUid, .clipUid = clipUid, .sustained = true },
          1.0f },
        { "a clip on no track",
          { .arrangementUid = arrangementUid, .clipUid = clipUid, .sustained = true },
          SequencePlayer::noProgress },
        { "no clip and no track preview",
          { .arrangementUid = arrangementUid, .trackUid = trackUid, .sustained = true },
          SequencePlayer::noProgress },
    };

    const LivePlayers players([](Bind::Uid, const juce::MidiBuffer&) {});

    for (const auto& [what, shown, progress] : cases)
        EXPECT_EQ(players.getProgressThrough(shown), progress) << what;
}
} // namespace
} // namespace Orvanta::Playback
