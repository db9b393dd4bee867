/*
 * Drives a track view through changes to a test processor and checks the width of its lane, its
 * scrollbar, its zoom and the look of its cells. Chords, followers and the playhead are changed on
 * the processor, show() puts a track into the fixture's view, and the expectations then read the
 * view and lane. The pixel figures rest on a bar of 80 pixels at zoom 1 and a view 800 pixels
 * wide.
 */
#include "core/music_theory/tables/ScalesData.h"
#include "ui/base/tracks/LaneFixture.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Base
{
namespace
{
using namespace Core::Sequencer;
using Testing::bar;
using Testing::beat;

struct TrackViewTest : LaneFixture
{
};

TEST_F(TrackViewTest, TheMainStripOffersWholeBlocksOfBarsAndGrowsAheadOfThePlayhead)
{
    processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::cMajor });
    show(processor.master(), 1.0f);
    ASSERT_TRUE(view->isMainTrack());
    EXPECT_EQ(view->getContentLengthTicks(), 64 * bar);
    // The lane is one bar wider than the content: 64 bars of chords, and 65 bars of 80 pixels make
    // 5200.
    EXPECT_EQ(lane().getWidth(), 65 * 80);

    // The position counts beats, four to the bar, so this is one bar past the 64 on offer and the
    // content has to grow to the next block, 128.
    processor->getTransport().setTransportPosition(65 * 4);
    processor.settle();
    EXPECT_EQ(view->getContentLengthTicks(), 128 * bar);
}

TEST_F(TrackViewTest, AnyOtherStripIsAtLeastAsWideAsTheView)
{
    auto& track = processor.addTrack();
    // A single bar would fill only a fraction of the view, so the lane width has to come from the
    // view and not from the content.
    processor.addFollower(track, 0.0, bar);
    show(track);
    EXPECT_FALSE(view->isMainTrack());
    EXPECT_EQ(lane().getWidth(), width);
}

TEST_F(TrackViewTest, TheMainStripOffersItsScrollbarWhileItsChordsOutgrowTheView)
{
    show(processor.master());
    processor.addChords({ Testing::cMajor, Testing::gMajor });
    EXPECT_FALSE(view->getViewport().getShowScrollbarsOnHover());

    // Wider than the view's ten bars, and seen from the end: the scrollbar is still the way back.
    processor.addChords(std::vector<Testing::Keys>(10, Testing::aMinor));
    // The last chord is added while the view stands at the far end, so the expectation below also
    // covers a lane that grows while scrolled.
    view->getViewport().setViewPosition(lane().getWidth() - width, 0);
    processor.addChords({ Testing::cMajor });
    EXPECT_TRUE(view->getViewport().getShowScrollbarsOnHover());
}

TEST_F(TrackViewTest, TheThumbHandlesZoomOnlyWhileTheyAreHeld)
{
    processor.addChords({ Testing::cMajor, Testing::gMajor });
    show(processor.master(), 1.0f);
    view->getViewport().setViewPosition(2400, 0);

    // Showing half the content from the right edge: the right edge of the visible area stays.
    const auto rightEdge = (2400.0 + width) / lane().getWidth();
    // A share of 0.5 asks for a lane of 800 / 0.5 = 1600 pixels. A bar then gets 80 * 1600 / 5200
    // = 24.6 pixels, rounded to 25, which makes the lane 1625 wide. The right edge was at 3200 /
    // 5200 = 0.615 and must still be there, give or take the rounding.
    view->zoomToVisibleShare(0.5f, true);
    // 65 bars in 1600 pixels, each bar on whole pixels.
    EXPECT_EQ(lane().getWidth(), 65 * juce::roundToInt(80.0f * 1600.0f / (65 * 80))) << view->getZoom();
    EXPECT_NEAR((view->getViewport().getViewPositionX() + width) / (double)lane().getWidth(), rightEdge, 0.01);

    // Never less than one bar of content, and the main strip never past 5120 pixels.
    view->zoomToVisibleShare(0.001f, false);
    // The spare 80 pixels leave room for bars on whole pixels: 5120 / 65 is 78.8, and 65 bars of
    // 79 pixels are already 5135.
    EXPECT_LE(lane().getWidth(), 5120 + 80);

    // Letting go drops the handle zoom altogether: the view is back at the zoom it was shown with.
    view->endHandleZoom();
    EXPECT_FLOAT_EQ(view->getZoom(), 1.0f);
    EXPECT_EQ(lane().getWidth(), 65 * 80);
}

TEST_F(TrackViewTest, APinchOverTheMainStripsChordsCountsOnceTowardsTheZoomOfItsThumb)
{
    show(processor.master());
    processor.addChords(std::vector<Testing::Keys>(20, Testing::cMajor));
    ASSERT_TRUE(view->getViewport().getShowScrollbarsOnHover());
    const auto widthBefore = lane().getWidth();

    // The pinch lands in the third bar, over a chord. Two pinches of 0.95 multiply to about 0.90,
    // enough for a step, while one is not. Were a single pinch counted twice, the width would
    // change at the first.
    const auto pinch = [&](float scale) { Testing::Ui::pinch(lane(), at(2.5 * bar), scale); };

    // Half of the least step of a pinch out, then the other half.
    pinch(0.95f);
    EXPECT_EQ(lane().getWidth(), widthBefore);
    pinch(0.95f);
    EXPECT_LT(lane().getWidth(), widthBefore);
}

TEST_F(TrackViewTest, RendersItsCellsInTheirStates)
{
    // With C major selected below, the first and third chords lie within the scale, while the
    // second and fourth use keys outside it, so both kinds of cell are drawn.
    const auto chords = processor.addChords({ Testing::cMajor, { 61, 65, 68 }, Testing::gMajor, { 63, 66, 70 } });
    processor->getBrowse().setSelectedScale(
        Core::MusicTheory::ScalesData::getInstance()->getScale("C Major scale")->getId());
    processor.settle();
    clip(chords[3])->getProperties().set<bool>(Clip::Keys::mute, true, ActionContext::userEdit());
    show(processor.master());
    selection.addItem(clip(chords[2]), Utility::SelectionGesture::finished);
    Testing::Ui::click(lane(), at(bar / 2));

    auto& track = processor.addTrack({ .detached = true });
    processor.addPhrase(track, 0.0, 2 * bar, { { 0.0, 60, beat }, { beat, 64, beat }, { 2 * beat, 67, 2 * beat } });
    processor.addFollower(track, 2 * bar, bar);
    TrackViewComponent clips(*processor, track.shared_from_this(), &selection, 0.0f, false);
    clips.setSize(width, TrackComponent::laneHeight);

    // The pages paint behind their lanes.
    for (auto* strip : { view.get(), &clips })
        strip->getLane().backgroundPainter = [](juce::Graphics& g, juce::Rectangle<float> area)
        {
            g.fillAll(Style::Palette::grey1F);
            (void)area;
        };

    for (const auto scale : { 1.0f, 2.0f })
    {
        Testing::saveScreenshot(*view, "main-track", scale);
        Testing::saveScreenshot(clips, "clip-lane", scale);
    }

    const auto picture = Testing::snapshot(*view, 2.0f);
    EXPECT_EQ(picture.getWidth(), 2 * width);
    // At scale 2 this compares a point 40 pixels into the lane, inside the first cell, with one 5
    // pixels from the right end, beyond the last chord.
    EXPECT_NE(picture.getPixelAt(80, 52), picture.getPixelAt(2 * width - 10, 52)) << "a pad where the strip is empty";
}
} // namespace
} // namespace Orvanta::UI::Base
