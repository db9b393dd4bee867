/*
 * Tests the button that previews a whole track, together with the playback engine behind it. A
 * click asks for the preview, processor.run() moves playback on, and pumpUntil() then lets the
 * button's polling catch up with the engine. For that reason most checks need both steps, in that
 * order. A right click arms the button so that the preview keeps looping.
 */
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/components/headers/PlayToggle.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using Testing::bar;
using UI::Components::PlayToggle;

struct PlayToggleTest : testing::Test
{
    // This body runs after all the fields are built, so the toggle is already in its window when
    // it gets its track.
    PlayToggleTest() { toggle.setTrack(processor.arrangement().getUid(), processor.master().getUid()); }

    // Gives the toggle its size inside the window's initializer, before the window receives it.
    static PlayToggle& sized(PlayToggle& toggle)
    {
        toggle.setSize(38, 38);
        return toggle;
    }

    bool previewsTheTrack() const
    {
        const auto state = processor->getLivePlaybackEngine().getPlaybackState();
        // A running preview is not enough: it must also belong to the track that the toggle was
        // given.
        return state.state == Playback::RequestKind::preview && state.trackUid == processor.master().getUid();
    }

    // The order of the fields matters: the toggle uses the processor and the window shows the
    // toggle, so they are built in this order and destroyed in reverse.
    Testing::TestProcessor processor;
    PlayToggle toggle { *processor, PlayToggle::Style::outlined };
    Testing::TestWindow window { sized(toggle) };
};

TEST_F(PlayToggleTest, PlaysNothingForATrackWithoutClips)
{
    // No clip has been added, so the click finds nothing to play.
    Testing::Ui::click(toggle);
    processor.run(bar);
    EXPECT_FALSE(toggle.getToggleState());
    EXPECT_FALSE(previewsTheTrack());
}

TEST_F(PlayToggleTest, DoesNothingWhileTheTransportRuns)
{
    processor.addChords({ { 60, 64, 67 } });
    processor->getTransport().start();
    processor.run(bar / 4);
    Testing::Ui::click(toggle);
    EXPECT_FALSE(toggle.getToggleState());
}

TEST_F(PlayToggleTest, LightsWhileTheTrackPlaysAsAWholeAndGoesDarkWhenItEnds)
{
    processor.addChords({ { 60, 64, 67 } });
    Testing::Ui::click(toggle);
    processor.run(bar / 4);
    ASSERT_TRUE(Testing::pumpUntil([&] { return toggle.getToggleState() && toggle.isPolling(); }));

    // With the quarter bar above this makes 1.25 bars, enough to pass the end of the chord.
    processor.run(bar);
    ASSERT_TRUE(Testing::pumpUntil([&] { return !toggle.getToggleState(); }));
    EXPECT_FALSE(toggle.isPolling());
}

TEST_F(PlayToggleTest, GoesDarkWhenOneClipOfItsTrackIsPreviewed)
{
    const auto clips = processor.addChords({ { 60, 64, 67 } });
    Testing::Ui::click(toggle);
    processor.run(bar / 4);
    ASSERT_TRUE(Testing::pumpUntil([&] { return toggle.getToggleState(); }));

    // The clip is started through the engine and not through the toggle, which has to notice the
    // change by itself.
    processor->getLivePlaybackEngine().playClip(processor.arrangement().getUid(), clips.front(), false);
    processor.run(bar / 4);
    ASSERT_TRUE(Testing::pumpUntil([&] { return !toggle.getToggleState(); }));
}

TEST_F(PlayToggleTest, ARightClickKeepsThePreviewLoopingUntilALeftClick)
{
    processor.addChords({ { 60, 64, 67 } });
    Testing::Ui::click(toggle);
    processor.run(bar / 4);
    ASSERT_TRUE(Testing::pumpUntil([&] { return toggle.getToggleState(); }));

    Testing::Ui::rightClick(toggle);
    EXPECT_TRUE(toggle.armed);
    for (int round = 0; round < 2; ++round)
    {
        // After the second round 0.25 + 2 * 1.5 = 3.25 bars have passed, well beyond the 1.25 that
        // end a preview that is not armed.
        processor.run(1.5 * bar);
        ASSERT_TRUE(Testing::pumpUntil([&] { return toggle.getToggleState() && previewsTheTrack(); })) << round;
    }

    // One left click both disarms the toggle and stops the preview. The engine has to run once
    // more before the stop can be seen.
    Testing::Ui::click(toggle);
    EXPECT_FALSE(toggle.armed);
    processor.run(bar / 4);
    ASSERT_TRUE(Testing::pumpUntil([&] { return !previewsTheTrack(); }));
    EXPECT_FALSE(toggle.getToggleState());
}
} // namespace
