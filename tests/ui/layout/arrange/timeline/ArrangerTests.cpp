#include "ArrangeFixture.h"

#include "core/sequencer/arrangement/ClipClipboard.h"
#include "core/sequencer/arrangement/Project.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "playback/recording/MidiSequenceRecorder.h"
#include "support/AllocationCounter.h"
#include "support/FinishedGestures.h"
#include "ui/components/cells/ChordComponent.h"
#include "ui/layout/arrange/timeline/ArrangerTrackViewComponent.h"
#include "ui/layout/arrange/timeline/SceneHeaderList.h"
#include "ui/layout/arrange/timeline/TrackContentList.h"
#include "ui/style/Palette.h"
#include "ui/utility/timeline/WheelZoom.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;
using Testing::bar;
using Arranger = ArrangerTrackViewComponent;

constexpr int width = 1400;
constexpr int height = 500;
constexpr int pixelsPerBar = 80;

/** The arranger of the main arrangement in a window, with the page's selections, snapped to bars. */
struct ArrangerTest : ArrangeFixture
{
    ArrangerTest() { processor.set(ParameterIds::gridSize, 0); }

    ~ArrangerTest() override
    {
        window.reset();
        arranger.reset();
    }

    Arranger& open()
    {
        arranger = std::make_unique<Arranger>(*processor, &trackSelection, &clipSelection, &sceneSelection);
        show(*arranger, width, height);
        return *arranger;
    }

    /** Where a tick lies in a lane list, halfway down its first lane. */
    static juce::Point<int> inLane(double ticks, int laneIndex = 0)
    {
        return { juce::roundToInt(ticks / bar * pixelsPerBar), TrackContent::laneHeight * laneIndex + 27 };
    }

    void wheel(juce::Component& over, juce::Point<int> at, float deltaY, juce::ModifierKeys keys)
    {
        juce::ModifierKeys::currentModifiers = keys;
        juce::MouseWheelDetails details { 0.0f, deltaY, false, false, false };
        auto* peer = arranger->getPeer();
        const auto position = peer->globalToLocal(over.localPointToGlobal(at.toFloat()));
        peer->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse, position,
                               juce::Time::currentTimeMillis(), details);
        Testing::pumpPendingMessages();
        juce::ModifierKeys::currentModifiers = {};
    }

    std::vector<double> startsOn(const Track& track) const
    {
        std::vector<double> starts;
        for (const auto uid : track.getClipUidsSortedByStart())
            starts.push_back(track.getClipStart(uid));
        return starts;
    }

    /** The arranger as drawn, the part of the lane that shows in the view, and where a song of so many bars ends. */
    struct DrawnBand
    {
        juce::Image image;
        juce::Rectangle<int> shown;
        juce::Point<float> songEnd;
    };

    DrawnBand readBackTheBand(TrackContent& lane, int bars)
    {
        auto& view = arranger->getSlaveViewport();
        return {
            Testing::snapshot(*arranger),
            arranger->getLocalArea(&lane, lane.getLocalBounds())
                .getIntersection(
                    arranger->getLocalArea(&view, view.getLocalBounds()).withY(0).withHeight(arranger->getHeight())),
            arranger->getLocalPoint(&lane, juce::Point { arranger->ticksToPixels(bars * bar), 0.0f })
        };
    }

    std::unique_ptr<Arranger> arranger;
};

TEST_F(ArrangerTest, TheRowsStackUnderTheRulerAndTheLanesEndWithEmptySpace)
{
    open();

    EXPECT_EQ(arranger->getRulerViewport().getBounds(), juce::Rectangle<int>(188, 0, width - 188, 17));
    EXPECT_EQ(arranger->getSceneViewport().getBounds(), juce::Rectangle<int>(188, 20, width - 188, 20));
    EXPECT_EQ(arranger->getMasterHeader().getBounds(), juce::Rectangle<int>(0, 43, 188, 68));
    EXPECT_EQ(arranger->getMasterViewport().getBounds(), juce::Rectangle<int>(188, 49, width - 188, 56));
    EXPECT_EQ(arranger->getSlaveViewport().getBounds(), juce::Rectangle<int>(188, 111, width - 188, height - 111));
    EXPECT_EQ(arranger->getSlaveLanes().getHeight(), 50) << "no tracks below the master track";
    EXPECT_EQ(arranger->getContentWidth(), 65 * pixelsPerBar) << "64 bars and one more";

    addUserTrack("Bass");
    addUserTrack("Lead");
    arranger->rebuildTracks();
    EXPECT_EQ(arranger->getSlaveLanes().getHeight(), 2 * 55 + 50);
    EXPECT_EQ(arranger->getSlaveHeaders().getNumHeaders(), 2);
}

TEST_F(ArrangerTest, TheHorizontalScrollbarNeverCoversALaneAndTheHeadersScrollAsFarAsTheirLanes)
{
    for (int index = 0; index < 10; ++index)
        addUserTrack("Track " + std::to_string(index + 1));

    open();
    auto& lanes = arranger->getSlaveViewport();
    auto& headers = arranger->getSlaveHeaderViewport();
    ASSERT_GT(arranger->getSlaveLanes().getHeight(), lanes.getHeight()) << "the lanes fill the view";

    Testing::Ui::moveTo(lanes, { 300, 100 });
    const auto& horizontalBar = lanes.getCustomHorizontalBar();
    ASSERT_TRUE(horizontalBar.isVisible());

    for (const auto y : { 0, 120, arranger->getSlaveLanes().getHeight() })
    {
        lanes.setViewPosition(0, y);
        Testing::pumpPendingMessages();
        EXPECT_LE(lanes.getViewHeight(), horizontalBar.getY()) << "scrolled to " << y;
        EXPECT_EQ(headers.getViewPositionY(), lanes.getViewPositionY()) << "scrolled to " << y;
    }

    const auto& lastLane = *arranger->getSlaveLanes().getLane(9);
    EXPECT_LE(lastLane.getBottom() - lanes.getViewPositionY(), horizontalBar.getY())
        << "the last lane shows whole at the end";
    EXPECT_LE(lanes.getCustomVerticalBar().getBottom(), horizontalBar.getY()) << "the bars do not cross";
}

TEST_F(ArrangerTest, TracksAreAddedRenamedReorderedAndSoloed)
{
    processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::cMajor, Testing::gMajor });
    const auto bass = addUserTrack("Bass");
    const auto lead = addUserTrack("Lead");
    processor.addFollower(*bass, 0, 2 * bar);
    processor.addFollower(*lead, bar, 2 * bar);
    arrangement().createScene(0, 2 * bar, "Verse", ActionContext::userEdit());
    open();
    auto* leadLane = arranger->getSlaveLanes().findLane(lead->getUid());
    ASSERT_NE(leadLane, nullptr);

    // The lead's header dragged above the bass's.
    auto& headers = arranger->getSlaveHeaders();
    Testing::Ui::drag(headers, juce::Point { 100, 80 }, juce::Point { 100, 4 });
    ASSERT_TRUE(Testing::pumpUntil([&] { return trackNames().front() == "Lead"; }));
    arranger->rebuildTracks();
    EXPECT_EQ(arranger->getSlaveLanes().getLane(0), leadLane) << "the lane is kept, and moved";
    EXPECT_EQ(headers.getHeader(0)->getTrack(), lead);

    auto& solo = headers.getHeader(1)->getSoloToggle();
    Testing::Ui::click(solo);
    processor.settle();
    EXPECT_TRUE(solo.getToggleState());
    EXPECT_TRUE(processor->getPlaybackEngineManager()->findEngineForTrack(bass->getUid())->isSoloed());

    for (const auto scale : { 1.0f, 2.0f })
        Testing::saveScreenshot(*arranger, "arranger", scale);
}

TEST_F(ArrangerTest, AnArmedTrackShowsWhatIsRecordedAndTakesItAsAClip)
{
    const auto keys = addUserTrack("Keys");
    open();
    auto& header = *arranger->getSlaveHeaders().getHeader(0);
    auto& lane = *arranger->getSlaveLanes().getLane(0);

    Testing::Ui::click(header.getRecordArmToggle());
    ASSERT_TRUE(lane.isRecordTarget());
    ASSERT_TRUE(Testing::pumpUntil([&] { return header.getStartPlaybackPrompt().isVisible(); }));
    for (const auto scale : { 1.0f, 2.0f })
        Testing::saveScreenshot(*arranger, "arranger-armed", scale);

    processor->startPlayback();
    processor.run(bar + bar / 4);
    processor.runBlock(juce::MidiMessage::noteOn(1, 64, juce::uint8 { 100 }));
    processor.run(bar / 4);
    ASSERT_TRUE(Testing::pumpUntil([&] { return !lane.getPreviewNotes().empty(); }));
    EXPECT_EQ(lane.getPreviewNotes().front().key, 64);
    for (const auto scale : { 1.0f, 2.0f })
        Testing::saveScreenshot(lane, "arranger-recording", scale);

    processor.runBlock(juce::MidiMessage::noteOff(1, 64));
    processor.run(bar / 4);
    processor->getTransport().stop();
    ASSERT_TRUE(Testing::pumpUntil(
        [&]
        {
            processor.runBlock();
            return processor->getRecorder().getState() == MidiSequenceRecorder::State::idle;
        }));
    processor.settle();

    EXPECT_EQ(keys->getClipUidsSortedByStart().size(), 1u);
    EXPECT_FALSE(header.getRecordArmToggle().getToggleState());
}

TEST_F(ArrangerTest, SelectingAClipSelectsItsTrackAndDeselectingKeepsIt)
{
    const auto bass = addUserTrack("Bass");
    const auto follower = processor.addFollower(*bass, 0, bar);
    open();

    clipSelection.addItem(clip(follower), Utility::SelectionGesture::finished);
    EXPECT_EQ(trackSelection.getSelectedItem(), bass);
    EXPECT_TRUE(arranger->getSlaveLanes().getLane(0)->isSelected());
    EXPECT_TRUE(arranger->getSlaveHeaders().getHeader(0)->isSelected());

    clipSelection.clearSelection(Utility::SelectionGesture::finished);
    EXPECT_EQ(trackSelection.getSelectedItem(), bass);

    arranger->getHoveredTrack().setHoverItem(bass);
    EXPECT_TRUE(arranger->getSlaveHeaders().getHeader(0)->isHovered());
    EXPECT_TRUE(arranger->getSlaveLanes().getLane(0)->isHovered());
}

TEST_F(ArrangerTest, ALassoFromFreeSpaceSelectsTheCellsOfEveryLaneAndAClickClearsThem)
{
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::cMajor });
    const auto bass = addUserTrack("Bass");
    const auto follower = processor.addFollower(*bass, bar, bar);
    open();

    // From the empty space below the lanes up into the master row, over the first two bars.
    auto& lanes = arranger->getSlaveLanes();
    const auto from = arranger->getLocalPoint(&lanes, juce::Point { pixelsPerBar / 2, 80 });
    const auto to = arranger->getLocalPoint(&arranger->getMasterLanes(), juce::Point { pixelsPerBar + 20, 20 });
    Testing::Ui::drag(*arranger, from, to);

    EXPECT_TRUE(clipSelection.contains(clip(chords[0])));
    EXPECT_TRUE(clipSelection.contains(clip(chords[1])));
    EXPECT_FALSE(clipSelection.contains(clip(chords[2])));
    EXPECT_TRUE(clipSelection.contains(clip(follower)));

    Testing::Ui::click(*arranger, from);
    EXPECT_TRUE(clipSelection.empty());

    // From free space in the bass's lane, after its clip, back over the clip.
    auto& bassLane = *lanes.getLane(0);
    Testing::Ui::drag(bassLane, inLane(3 * bar), inLane(bar + bar / 2) + juce::Point { 0, 10 });
    EXPECT_THAT(clipSelection.getItems(), testing::ElementsAre(clip(follower)));
}

// A lasso pressed in the free space under the lanes runs from the time it was pressed at to the pointer however Ctrl
// and the wheel zoom the arranger under it, around the pointer.
TEST_F(ArrangerTest, ALassoRunsFromTheTimeItWasPressedAtWhileTheArrangerZoomsUnderIt)
{
    const auto chords = processor.addChords(std::vector<Testing::Keys>(32, Testing::cMajor));
    open();
    auto& master = *arranger->getMasterLanes().getLane(0);
    constexpr auto pressedAt = 4.5 * bar;
    const auto down = arranger->getLocalPoint(&arranger->getSlaveLanes(), inLane(pressedAt).withY(80));
    const auto pointerInLane = inLane(6.5 * bar).withY(20);
    const auto pointer = arranger->getLocalPoint(&master, pointerInLane);
    const auto event = [&](juce::Point<int> at)
    { return Testing::Ui::eventFor(*arranger, at.toFloat(), juce::ModifierKeys::leftButtonModifier, down.toFloat()); };
    const auto selected = [&]
    {
        std::vector<std::size_t> indices;
        for (std::size_t index = 0; index < chords.size(); ++index)
            if (clipSelection.contains(clip(chords[index])))
                indices.push_back(index);
        return indices;
    };

    arranger->mouseDown(event(down));
    arranger->mouseDrag(event(pointer));
    processor.settle();
    ASSERT_THAT(selected(), testing::ElementsAre(4, 5, 6));

    for (int notch = 0; notch < 20; ++notch)
        wheel(master, pointerInLane, Testing::Ui::wheelNotch, juce::ModifierKeys::ctrlModifier);

    ASSERT_GT(arranger->getZoom(), 1.3f);

    // The display's auto-repeat steps the lasso where the pointer stands.
    arranger->mouseDrag(event(pointer));
    processor.settle();
    const auto pointerAt = arranger->pixelsToTicks(master.getLocalPoint(arranger.get(), pointer).x);
    std::vector<std::size_t> expected;
    for (std::size_t index = 0; index < chords.size(); ++index)
        if (static_cast<double>(index) * bar<pointerAt&& static_cast<double>(index + 1) * bar> pressedAt)
            expected.push_back(index);
    EXPECT_EQ(selected(), expected) << "the pointer at bar " << pointerAt / bar;

    // The band shows what it takes in: from the time of the press, or the lanes' edge where that lies out of view.
    auto& lanes = arranger->getSlaveViewport();
    const auto shown = arranger->getLocalArea(&lanes, lanes.getLocalBounds());
    const juce::Point pressedNow { juce::roundToInt(arranger->ticksToPixels(pressedAt)), 0 };
    const auto start =
        juce::jlimit(shown.getX(), shown.getRight(), arranger->getLocalPoint(&arranger->getSlaveLanes(), pressedNow).x);
    juce::Rectangle<int> band;
    for (auto* child : arranger->getChildren())
        if (dynamic_cast<juce::LassoComponent<Components::ClipComponent*>*>(child) != nullptr)
            band = child->getBounds();
    EXPECT_NEAR(band.getX(), std::min(start, pointer.x), 1);
    EXPECT_NEAR(band.getRight(), std::max(start, pointer.x), 1);
    arranger->mouseUp(event(pointer));
}

TEST_F(ArrangerTest, ALongSongHasCellsForWhatIsInViewAndMakesTheOthersAsTheyComeIntoView)
{
    std::vector<Testing::Keys> song;

    for (int index = 0; index < 256; ++index)
        song.push_back(index % 2 == 0 ? Testing::cMajor : Testing::gMajor);

    const auto chords = processor.addChords(song);
    const auto bass = addUserTrack("Bass");
    processor.addFollower(*bass, 0.0, 256 * bar);
    open();
    auto& lane = *arranger->getMasterLanes().getLane(0);
    const auto viewBars = arranger->getSlaveViewport().getViewWidth() / pixelsPerBar;

    // The bars in view and a view's width on either side: not the whole song.
    EXPECT_GE(lane.getNumClipComponents(), viewBars);
    EXPECT_LE(lane.getNumClipComponents(), 3 * viewBars + 3);
    EXPECT_NE(lane.findCellForClip(clip(chords[0])), nullptr);
    EXPECT_EQ(lane.findCellForClip(clip(chords[200])), nullptr);
    EXPECT_EQ(arranger->getSlaveLanes().getLane(0)->getNumClipComponents(), 1);

    // Scrolled there, the chords have cells where their clips lie; those left behind go once the view settles, but
    // for a selected one.
    clipSelection.addItem(clip(chords[1]), Utility::SelectionGesture::finished);
    arranger->getSlaveViewport().setViewPosition(200 * pixelsPerBar, 0);
    Testing::pumpPendingMessages();
    auto* far = lane.findCellForClip(clip(chords[201]));
    ASSERT_NE(far, nullptr);
    EXPECT_NEAR(far->getX(), 201 * pixelsPerBar, 1);
    EXPECT_EQ(lane.findCellForClip(clip(chords[0])), nullptr);
    EXPECT_NE(lane.findCellForClip(clip(chords[1])), nullptr);
    EXPECT_LE(lane.getNumClipComponents(), 3 * viewBars + 4);
    clipSelection.clearSelection(Utility::SelectionGesture::finished);

    for (int index = 1; index < lane.getNumClipComponents(); ++index)
        EXPECT_LT(lane.getClipComponent(index - 1)->getX(), lane.getClipComponent(index)->getX()) << "in start order";

    // The bass's clip over the whole song draws the notes of the bars in view where they sound.
    const auto image = Testing::snapshot(*arranger);
    auto& bassLane = *arranger->getSlaveLanes().getLane(0);
    const auto shownBass = arranger->getLocalArea(&bassLane, bassLane.getLocalBounds())
                               .getIntersection(arranger->getLocalArea(&arranger->getSlaveViewport(),
                                                                       arranger->getSlaveViewport().getLocalBounds()));
    auto notePixels = 0;

    for (auto y = shownBass.getY(); y < shownBass.getBottom(); ++y)
        for (auto x = shownBass.getX(); x < shownBass.getRight(); ++x)
            notePixels += image.getPixelAt(x, y) == Style::Palette::redD42D09 ? 1 : 0;

    EXPECT_GT(notePixels, shownBass.getWidth()) << "a line of notes at least, across the view";

    // A lasso from the free space under the lanes over chords that came into view selects them.
    const auto from = arranger->getLocalPoint(&arranger->getSlaveLanes(), juce::Point { 202 * pixelsPerBar + 40, 80 });
    const auto to = arranger->getLocalPoint(&lane, juce::Point { 204 * pixelsPerBar + 40, 20 });
    Testing::Ui::drag(*arranger, from, to);

    for (const auto index : { 202, 203, 204 })
        EXPECT_TRUE(clipSelection.contains(clip(chords[static_cast<std::size_t>(index)]))) << index;

    EXPECT_FALSE(clipSelection.contains(clip(chords[201])));
    EXPECT_FALSE(clipSelection.contains(clip(chords[205])));

    Testing::saveScreenshot(*arranger, "arranger-long-song-scrolled", 1.0f);

    // Taken out of its viewport, as when the page is taken apart, the lane makes no cells for the rest of the song.
    const auto made = lane.getNumClipComponents();
    arranger->getMasterViewport().setViewedComponent(nullptr, false);
    arranger->getMasterLanes().removeAllChildren();
    EXPECT_EQ(lane.getNumClipComponents(), made);
}

TEST_F(ArrangerTest, FarIntoALongSongTheLinesBetweenClipsAreDrawnWhereTheLaneIsPainted)
{
    processor.addChords(std::vector<Testing::Keys>(256, Testing::cMajor));
    const auto pads = addUserTrack("Pads");

    for (int index = 0; index < 256; ++index)
        processor.addFollower(*pads, index * bar, bar);

    open();
    arranger->getSlaveViewport().setViewPosition(200 * pixelsPerBar, 0);
    Testing::pumpPendingMessages();

    const auto image = Testing::snapshot(*arranger);
    auto& lane = *arranger->getSlaveLanes().getLane(0);
    const auto pixelAt = [&](int x)
    {
        const auto at = arranger->getLocalPoint(&lane, juce::Point { x, TrackContent::laneHeight / 2 });
        return image.getPixelAt(at.x, at.y);
    };

    for (const auto bars : { 201, 202, 203 })
    {
        EXPECT_EQ(pixelAt(bars * pixelsPerBar), Style::Palette::black) << bars;
        EXPECT_NE(pixelAt(bars * pixelsPerBar + pixelsPerBar / 2), Style::Palette::black) << bars;
    }
}

/** Counts the moves of cells that were showing as they moved, which JUCE pays a round trip to the display for, but for
    the one under the pointer. */
struct ShowingMoves final : juce::ComponentListener
{
    void componentMovedOrResized(juce::Component& cell, bool, bool) override
    {
        count += cell.isVisible() && !cell.isMouseOverOrDragging(true) ? 1 : 0;
    }

    int count = 0;
};

TEST_F(ArrangerTest, ThumbZoomedOutToTheWholeSongTheChordsAreABandAndBackInACellForWhatIsInView)
{
    constexpr int chords = 1024;
    std::vector<Testing::Keys> song(chords, Testing::cMajor);
    processor.addChords(song);
    processor.addFollower(*addUserTrack("Bass"), 0.0, chords * bar);
    open();
    auto& lane = *arranger->getMasterLanes().getLane(0);
    auto& view = arranger->getSlaveViewport();
    const auto viewBars = view.getViewWidth() / pixelsPerBar;

    // The whole song in view: no chord is as wide as a cell wants, and the lane draws them all.
    view.onScrollbarResize(1.0f, false, true);
    view.onScrollbarResizeEnded();
    Testing::pumpPendingMessages();
    const auto farZoom = arranger->getZoom();
    ASSERT_LT(arranger->ticksToPixels(bar), TrackContent::narrowestCell);
    EXPECT_EQ(lane.getNumClipComponents(), 0);

    const auto [image, shown, songEnd] = readBackTheBand(lane, chords);
    const auto row = shown.getCentreY();
    auto drawn = 0;

    for (auto x = shown.getX(); x < static_cast<int>(songEnd.x); ++x)
        drawn += image.getPixelAt(x, row) == Components::ChordComponent::padColour(0, true) ? 1 : 0;

    EXPECT_GT(drawn, 0.9 * (songEnd.x - static_cast<float>(shown.getX()))) << "a band under the whole song";
    Testing::saveScreenshot(*arranger, "arranger-whole-song-band", 1.0f);

    // From there the wheel zooms in by its step, and not at once to its own limit; out, it stays. The song is
    // narrower than the view, and the bar under the pointer stays where it is all the same.
    wheel(lane, { 100, 20 }, -0.2f, juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ(arranger->getZoom(), farZoom);
    const auto barAt = [&](int x) { return arranger->pixelsToTicks(view.getViewPositionX() + x) / bar; };
    const auto underThePointer = barAt(100);
    wheel(lane, { 100, 20 }, 0.2f, juce::ModifierKeys::ctrlModifier);
    EXPECT_GT(arranger->getZoom(), farZoom + 0.015f);
    EXPECT_LT(arranger->getZoom(), farZoom + 0.025f);
    EXPECT_NEAR(barAt(100), underThePointer, 1.0 / arranger->getBarWidth());

    // Back at a bar to 80 pixels, the chords in view have cells, and those near it; a zoom moves none while it shows.
    view.onScrollbarDoubleClick(false);
    Testing::pumpPendingMessages();
    EXPECT_GE(lane.getNumClipComponents(), viewBars);
    EXPECT_LE(lane.getNumClipComponents(), 3 * viewBars + 3);

    ShowingMoves moves;

    for (int index = 0; index < lane.getNumClipComponents(); ++index)
        lane.getClipComponent(index)->addComponentListener(&moves);

    wheel(lane, { 300, 20 }, 0.2f, juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ(moves.count, 0);

    for (int index = 0; index < lane.getNumClipComponents(); ++index)
        lane.getClipComponent(index)->removeComponentListener(&moves);
}

TEST_F(ArrangerTest, ThumbDraggedOutToTheWholeSongTheBandHasNoGapsOnceTheButtonIsUp)
{
    constexpr int chords = 1024;
    const auto uids = processor.addChords(std::vector<Testing::Keys>(chords, Testing::cMajor));
    open();
    auto& lane = *arranger->getMasterLanes().getLane(0);
    auto& view = arranger->getSlaveViewport();
    auto& scrollbar = view.getCustomHorizontalBar();

    // A chord just beyond the view has a cell, which its selection keeps.
    constexpr std::size_t selectedChord = 20;
    clipSelection.addItem(clip(uids[selectedChord]), Utility::SelectionGesture::finished);
    ASSERT_NE(lane.findCellForClip(clip(uids[selectedChord])), nullptr);

    // The bar shows with the pointer over the view, and records its thumb as it is drawn.
    Testing::Ui::moveTo(view, view.getLocalBounds().getCentre());
    [[maybe_unused]] const auto drawn = Testing::snapshot(*arranger);
    const auto thumb = scrollbar.getThumbArea().toNearestInt();
    ASSERT_FALSE(thumb.isEmpty());

    // Its end dragged out to the bar's end, with the button held all the way as a hand holds it.
    const juce::Point grip { thumb.getRight() - 2, thumb.getCentreY() };
    Testing::Ui::drag(scrollbar,
                      std::vector { grip, grip.withX(scrollbar.getWidth() / 2), grip.withX(scrollbar.getWidth() - 1) });
    Testing::pumpPendingMessages();
    ASSERT_LT(arranger->ticksToPixels(bar), TrackContent::narrowestCell);
    EXPECT_EQ(lane.getNumClipComponents(), 1) << "the cells of the view before go once the button is up";

    const auto [image, shown, songEnd] = readBackTheBand(lane, chords);
    const auto selectedAt =
        arranger->getLocalPoint(&lane, juce::Point { arranger->ticksToPixels((selectedChord + 0.5) * bar), 0.0f });
    EXPECT_GT(image.getPixelAt(static_cast<int>(selectedAt.x), shown.getCentreY()).getBrightness(), 0.8f)
        << "the selected chord, in the band's light colour over its cell";
    std::vector<int> gaps;

    // From beside the playhead, at the song's start, to the song's end.
    for (auto x = arranger->getPlayhead().getRight(); x < static_cast<int>(songEnd.x) - 1; ++x)
        if (const auto colour = image.getPixelAt(x, shown.getCentreY());
            colour != Components::ChordComponent::padColour(0, true) && colour.getBrightness() <= 0.8f)
            gaps.push_back(x - shown.getX());

    EXPECT_THAT(gaps, testing::IsEmpty()) << "pixels of the lane, from the view's start, where the band is not";
    Testing::saveScreenshot(*arranger, "arranger-thumb-dragged-to-whole-song", 1.0f);
}

TEST_F(ArrangerTest, TheThumbShowsAZoomThatKeepsTheViewsStartAtOnceAsADoubleClickOnTheBarGivesIt)
{
    processor.addChords(std::vector<Testing::Keys>(1024, Testing::cMajor));
    open();
    auto& view = arranger->getSlaveViewport();
    auto& scrollbar = view.getCustomHorizontalBar();
    const auto showsTheView = [&]
    {
        EXPECT_DOUBLE_EQ(scrollbar.getMaximumRangeLimit(), arranger->getSlaveLanes().getWidth());
        EXPECT_DOUBLE_EQ(scrollbar.getCurrentRangeStart(), view.getViewPositionX());
        EXPECT_DOUBLE_EQ(scrollbar.getCurrentRangeSize(), view.getWidth());
    };

    // Zoomed out by the thumb's end to twice the view, from the song's start, which the view keeps.
    view.onScrollbarResize(0.5f, false, true);
    view.onScrollbarResizeEnded();
    Testing::pumpPendingMessages();
    ASSERT_LT(arranger->getZoom(), 0.1f);
    ASSERT_EQ(view.getViewPositionX(), 0);
    showsTheView();

    // Scrolled a little, then back at a bar to 80 pixels by a double-click on the middle of the thumb, which the bar
    // shows with the pointer over the view and records as it draws it: the view keeps its start in pixels.
    view.setViewPosition(200, 0);
    Testing::Ui::moveTo(view, view.getLocalBounds().getCentre());
    [[maybe_unused]] const auto drawn = Testing::snapshot(*arranger);
    Testing::Ui::doubleClick(scrollbar, scrollbar.getThumbArea().getCentre().toInt());
    Testing::pumpPendingMessages();
    ASSERT_EQ(arranger->getZoom(), 1.0f);
    ASSERT_EQ(view.getViewPositionX(), 200);
    showsTheView();
}

TEST_F(ArrangerTest, AShiftLassoAddsToTheWholeSelectionAndACtrlLassoTogglesAgainstItCellsOrNot)
{
    const auto chords = processor.addChords(std::vector<Testing::Keys>(1024, Testing::cMajor));
    addUserTrack("Bass");
    open();
    auto& master = *arranger->getMasterLanes().getLane(0);
    auto& lanes = arranger->getSlaveLanes();
    const auto chord = [&](std::size_t index) { return clip(chords[index]); };
    const auto selected = [&]
    {
        std::vector<std::size_t> indices;
        for (std::size_t index = 0; index < chords.size(); ++index)
            if (clipSelection.contains(chord(index)))
                indices.push_back(index);
        return indices;
    };

    // From the free space under the lanes up into the master lane, between two points of the lanes.
    const auto lassoOver = [&](float fromX, float toX, juce::ModifierKeys keys)
    {
        const auto from = arranger->getLocalPoint(&lanes, juce::Point { juce::roundToInt(fromX), 80 });
        const auto to = arranger->getLocalPoint(&master, juce::Point { juce::roundToInt(toX), 20 });
        Testing::Ui::drag(*arranger, from, to, keys);
    };

    // The chord far out of view has no cell.
    clipSelection.addItem(chord(0), Utility::SelectionGesture::continues);
    clipSelection.addItem(chord(700), Utility::SelectionGesture::finished);
    ASSERT_EQ(master.findCellForClip(chord(700)), nullptr);

    lassoOver(1.5f * pixelsPerBar, 2.5f * pixelsPerBar, juce::ModifierKeys::shiftModifier);
    EXPECT_THAT(selected(), testing::ElementsAre(0, 1, 2, 700));

    lassoOver(2.5f * pixelsPerBar, 3.5f * pixelsPerBar, juce::ModifierKeys::commandModifier);
    EXPECT_THAT(selected(), testing::ElementsAre(0, 1, 3, 700));

    // The whole song in view, where every chord is too narrow for a cell: one about the selected chord far out toggles
    // it off and those about it on, and keeps the others.
    auto& view = arranger->getSlaveViewport();
    view.onScrollbarResize(1.0f, false, true);
    view.onScrollbarResizeEnded();
    Testing::pumpPendingMessages();
    ASSERT_LT(arranger->ticksToPixels(bar), TrackContent::narrowestCell);
    const auto far = arranger->ticksToPixels(700.5 * bar);
    lassoOver(far - 6.0f, far + 6.0f, juce::ModifierKeys::commandModifier);

    // At a pixel a bar, the lasso's twelve pixels from 694.5 to 706.5 round to those of the chords 695 to 706.
    ASSERT_EQ(arranger->ticksToPixels(bar), 1.0f);
    std::vector<std::size_t> toggled { 0, 1, 3 };
    for (std::size_t index = 695; index <= 706; ++index)
        if (index != 700)
            toggled.push_back(index);
    EXPECT_EQ(selected(), toggled);

    // A plain lasso selects what it covers alone: the chords about the pixels from 4.5 to 5.5.
    lassoOver(4.5f, 5.5f, {});
    const auto plain = selected();
    EXPECT_THAT(plain, testing::IsSupersetOf({ 4, 5 }));
    EXPECT_THAT(plain, testing::Each(testing::AllOf(testing::Ge(3u), testing::Le(6u))));

    // One over the whole song meets every chord, and makes no cell for them: they are too narrow for one.
    const auto cellsBefore = master.getNumClipComponents();
    lassoOver(0.0f, arranger->ticksToPixels(1024 * bar) + 2.0f, {});
    EXPECT_EQ(selected().size(), 1024u);
    EXPECT_EQ(master.getNumClipComponents(), cellsBefore);

    // One under the band, in the lane's last pixels, meets none of them, as it would meet no cell there.
    ASSERT_EQ(master.getHeight(), 55);
    clipSelection.clearSelection(Utility::SelectionGesture::finished);
    Testing::Ui::drag(*arranger, arranger->getLocalPoint(&master, juce::Point { 4, 52 }),
                      arranger->getLocalPoint(&master, juce::Point { 20, 54 }), {});
    EXPECT_THAT(selected(), testing::IsEmpty());
}

TEST_F(ArrangerTest, ALassoIsOneSelectionGestureHoweverManyStepsAndClipsItTakes)
{
    const auto chords = processor.addChords(std::vector<Testing::Keys>(8, Testing::cMajor));
    open();
    clipSelection.addItem(clip(chords[7]), Utility::SelectionGesture::finished);
    auto& lanes = arranger->getSlaveLanes();
    auto& master = *arranger->getMasterLanes().getLane(0);
    const auto point = [&](juce::Component& in, int x, int y) {
        return arranger->getLocalPoint(&in, juce::Point { x, y });
    };

    const Testing::FinishedGestures finished(clipSelection);
    const auto from = point(lanes, pixelsPerBar / 2, 80);
    Testing::Ui::drag(*arranger,
                      { from, point(master, 2 * pixelsPerBar, 20), point(master, 4 * pixelsPerBar, 20),
                        point(master, 6 * pixelsPerBar + 20, 20) },
                      juce::ModifierKeys::shiftModifier);

    EXPECT_EQ(finished.count(), 1) << "however many steps and clips";
    EXPECT_EQ(clipSelection.size(), 8u);

    // A lasso that the lanes made again end, with no release, finishes its gesture once all the same.
    const Testing::FinishedGestures rebuilt(clipSelection);
    const auto event = [&](juce::Point<int> at, juce::ModifierKeys keys)
    { return Testing::Ui::eventFor(*arranger, at.toFloat(), keys, from.toFloat()); };
    const auto held = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
    arranger->mouseDown(event(from, held));
    arranger->mouseDrag(event(point(master, 2 * pixelsPerBar, 20), held));
    arranger->rebuildTracks();
    processor.settle();
    EXPECT_FALSE(arranger->isLassoActive());
    EXPECT_EQ(rebuilt.count(), 1);
    EXPECT_EQ(clipSelection.size(), 2u);
}

// Each step of a lasso changes some clips of what may be a selection of thousands: the hint follows those, as they join
// and as they leave, and walks the whole selection only as the lasso begins and ends.
TEST_F(ArrangerTest, TheHintFollowsALassosStepsAndWalksTheSelectionOnlyAsItBeginsAndEnds)
{
    processor.addChords(std::vector<Testing::Keys>(8, Testing::cMajor));
    open();
    auto& master = *arranger->getMasterLanes().getLane(0);
    const auto from = arranger->getLocalPoint(&arranger->getSlaveLanes(), juce::Point { pixelsPerBar / 2, 80 });
    const auto event = [&](juce::Point<int> at, juce::ModifierKeys keys)
    { return Testing::Ui::eventFor(*arranger, at.toFloat(), keys, from.toFloat()); };
    const auto held = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
    const auto inBar = [&](int index) {
        return arranger->getLocalPoint(&master, juce::Point { index * pixelsPerBar + pixelsPerBar / 2, 20 });
    };
    const auto expectHintOver = [&](int firstBar, int bars)
    {
        ASSERT_TRUE(arranger->isNewSceneHintShown());
        const auto hint = arranger->getNewSceneHintBounds();
        EXPECT_NEAR(hint.getX(), arranger->getLocalPoint(&master, juce::Point { firstBar * pixelsPerBar, 0 }).x, 1.0f);
        EXPECT_NEAR(hint.getWidth(), bars * pixelsPerBar, 1.0f);
    };
    auto walksBefore = arranger->getHintSelectionWalks();

    // Out to the seventh bar, and back to the fourth: the chords that the lasso lets go leave the hint's end.
    arranger->mouseDown(event(from, held));

    for (const auto& [reached, bars] :
         { std::pair { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 5 }, { 5, 6 }, { 6, 7 }, { 4, 5 }, { 3, 4 } })
    {
        SCOPED_TRACE(reached);
        arranger->mouseDrag(event(inBar(reached), held));
        processor.settle();
        expectHintOver(0, bars);
    }

    arranger->mouseUp(event(inBar(3), {}));
    processor.settle();
    EXPECT_EQ(clipSelection.size(), 4u);
    expectHintOver(0, 4);
    EXPECT_LE(arranger->getHintSelectionWalks() - walksBefore, 2) << "however many the steps";

    // A Ctrl lasso over the first two takes them off the hint's start.
    walksBefore = arranger->getHintSelectionWalks();
    const auto toggling = held.withFlags(juce::ModifierKeys::commandModifier);
    arranger->mouseDown(event(from, toggling));
    arranger->mouseDrag(event(inBar(1), toggling));
    processor.settle();
    expectHintOver(2, 2);

    arranger->mouseUp(event(inBar(1), juce::ModifierKeys::commandModifier));
    processor.settle();
    EXPECT_EQ(clipSelection.size(), 2u);
    expectHintOver(2, 2);
    EXPECT_LE(arranger->getHintSelectionWalks() - walksBefore, 2);
}

TEST_F(ArrangerTest, AChordDeletedDuringALassoIsSkippedNotTouchedAndNotPutBack)
{
    const auto chords = processor.addChords(std::vector<Testing::Keys>(4, Testing::cMajor));
    open();
    auto& master = *arranger->getMasterLanes().getLane(0);
    clipSelection.addItem(clip(chords[3]), Utility::SelectionGesture::finished);

    // The steps of a Shift lasso from the free space under the lanes, driven one at a time, in the master lane.
    const auto down = arranger->getLocalPoint(&arranger->getSlaveLanes(), juce::Point { 10, 80 });
    const auto event = [&](juce::Point<int> at, juce::ModifierKeys keys)
    { return Testing::Ui::eventFor(*arranger, at.toFloat(), keys, down.toFloat()); };
    const auto inMaster = [&](double ticks) { return arranger->getLocalPoint(&master, inLane(ticks).withY(20)); };
    const auto held = juce::ModifierKeys(juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier);
    arranger->mouseDown(event(down, held));
    arranger->mouseDrag(event(inMaster(bar / 2), held));
    processor.settle();
    ASSERT_EQ(clipSelection.size(), 2u);

    // A step over the second chord posts its change; before it comes, one lassoed chord and one selected at the press
    // are deleted and deselected as a deletion does. The first one's cell goes with its clip while the lasso's set
    // names it, and the undo history keeps the other clip alive.
    arranger->mouseDrag(event(inMaster(bar + bar / 2), held));
    const juce::Component::SafePointer<Components::ClipComponent> cell = master.findCellForClip(clip(chords[0]));
    ASSERT_NE(cell, nullptr);
    auto* named = cell.getComponent();
    ASSERT_TRUE(arranger->getLassoSelection().isSelected(named));

    for (const auto index : { 0, 3 })
    {
        clipSelection.removeItem(clip(chords[index]), Utility::SelectionGesture::finished);
        arrangement().deleteClip(chords[index], ActionContext::userEdit());
    }

    ASSERT_EQ(cell, nullptr);
    ASSERT_TRUE(arranger->getLassoSelection().isSelected(named));
    processor.settle();
    EXPECT_THAT(clipSelection.getItems(), testing::ElementsAre(clip(chords[1])));

    // Another step, and the release.
    arranger->mouseDrag(event(inMaster(bar + bar / 2).translated(2, 0), held));
    arranger->mouseUp(event(inMaster(bar + bar / 2).translated(2, 0), juce::ModifierKeys::shiftModifier));
    processor.settle();
    EXPECT_THAT(clipSelection.getItems(), testing::ElementsAre(clip(chords[1])));

    // The lanes made again, as when a track goes, take with them the lane a lasso began on and its release.
    arranger->mouseDown(event(down, held));
    ASSERT_TRUE(arranger->isLassoActive());
    arranger->rebuildTracks();
    EXPECT_FALSE(arranger->isLassoActive());
}

TEST_F(ArrangerTest, ASongOfMoreBarsThanTheViewHasPixelsZoomsOutToABarAPixelAndNoFurther)
{
    std::vector<Testing::Keys> song(2048, Testing::cMajor);
    processor.addChords(song);
    open();
    auto& view = arranger->getSlaveViewport();
    ASSERT_LT(view.getWidth(), 2048);

    view.onScrollbarResize(1.0f, false, true);
    view.onScrollbarResizeEnded();
    EXPECT_EQ(arranger->getBarWidth(), 1.0f);
    EXPECT_EQ(arranger->ticksToPixels(2048 * bar), 2048.0f);

    // A zoom kept from before, where bars were none wide, comes back as a pixel a bar.
    processor.set(ParameterIds::arrangeMainZoom, 0.003);
    EXPECT_EQ(arranger->getBarWidth(), 1.0f);
    open();
    EXPECT_EQ(arranger->getBarWidth(), 1.0f);
}

TEST_F(ArrangerTest, TheHintMakesASceneOfTheSelectedChordsThatNoSceneCovers)
{
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::cMajor, Testing::gMajor });
    const auto bass = addUserTrack("Bass");
    const auto follower = processor.addFollower(*bass, 0, bar);
    open();

    clipSelection.addItem(clip(follower), Utility::SelectionGesture::finished);
    EXPECT_FALSE(arranger->isNewSceneHintShown()) << "not for the clips of other tracks";

    clipSelection.addItem(clip(chords[2]), Utility::SelectionGesture::continues);
    clipSelection.addItem(clip(chords[3]), Utility::SelectionGesture::finished);
    ASSERT_TRUE(arranger->isNewSceneHintShown());

    const auto touching = arrangement().createScene(0, 2 * bar, {}, ActionContext::userEdit());
    EXPECT_TRUE(arranger->isNewSceneHintShown()) << "a scene that only touches";
    arrangement().setSceneLength(touching, 2 * bar + 1, ActionContext::userEdit());
    EXPECT_FALSE(arranger->isNewSceneHintShown()) << "a scene that overlaps";
    arrangement().setSceneLength(touching, 2 * bar, ActionContext::userEdit());

    for (const auto scale : { 1.0f, 2.0f })
        Testing::saveScreenshot(*arranger, "arranger-new-scene-hint", scale);

    Testing::Ui::click(*arranger, arranger->getNewSceneHintBounds().getCentre().toInt());
    EXPECT_EQ(sceneSpans(), (std::vector<std::pair<double, double>> { { 0, 2 * bar }, { 2 * bar, 4 * bar } }));
    EXPECT_FALSE(arranger->isNewSceneHintShown());
}

TEST_F(ArrangerTest, APaintOfPartOfALongHintMakesTheDashesOfThatPartWhereTheWholeHasThem)
{
    // The whole outline of a hint over a long selection made thousands of dashes at every paint of any part of it.
    const auto chords = processor.addChords(std::vector(std::size_t { 1024 }, Testing::cMajor));
    open();

    for (const auto uid : chords)
        clipSelection.addItem(clip(uid), Utility::SelectionGesture::continues);

    clipSelection.finishSelectionGesture();
    ASSERT_TRUE(arranger->isNewSceneHintShown());
    const auto hint = arranger->getNewSceneHintBounds().toNearestInt();
    ASSERT_GT(hint.getWidth(), 1000 * pixelsPerBar);

    const auto whole = Testing::snapshot(*arranger);

    // Across the hint's left end, where the outline turns, and across its middle, far from either end.
    for (const auto x : { hint.getX() - 3, width / 2 })
    {
        const juce::Rectangle<int> part { x, hint.getY() - 2, 333, hint.getHeight() + 4 };
        SCOPED_TRACE(part.toString());
        const auto before = Testing::heapBytesInUse();
        Testing::resetHeapPeak();
        const auto painted = arranger->createComponentSnapshot(part, true, 1.0f);
        EXPECT_LT(Testing::heapPeakBytes() - before, 1 << 20) << "bytes of heap that the paint took";

        // The renderer rounds a pixel's colour at the edge of a part by a step.
        const auto differs = [](juce::Colour a, juce::Colour b)
        {
            return std::abs(a.getRed() - b.getRed()) > 2 || std::abs(a.getGreen() - b.getGreen()) > 2
                   || std::abs(a.getBlue() - b.getBlue()) > 2;
        };
        auto differing = 0;

        for (int y = 0; y < part.getHeight(); ++y)
            for (int column = 0; column < part.getWidth(); ++column)
                differing +=
                    differs(painted.getPixelAt(column, y), whole.getPixelAt(x + column, part.getY() + y)) ? 1 : 0;

        EXPECT_EQ(differing, 0) << "pixels that differ from a paint of the whole";
    }
}

TEST_F(ArrangerTest, AHintNarrowerThanItsIconIsDrawnByAPaintOfAnyPartOfIt)
{
    // A hint 0 wide is drawn as its outline's line; the add icon of a hint narrower than the icon stands out over its
    // sides, which a paint of those alone draws as a paint of the whole does.
    processor.addChords({ Testing::cMajor, Testing::gMajor });
    const struct
    {
        Uid chord;
        int overhang;
        const char* name;
    } cases[] {
        { processor.addChord(Testing::cMajor, 2 * bar, bar / 16), 4, "5 pixels wide, the icon's right side alone" },
        { processor.addChord(Testing::gMajor, 4 * bar, bar / 400), 0, "0 wide, its line alone" },
    };
    open();
    const auto plain = Testing::snapshot(*arranger);
    const auto differs = [](juce::Colour a, juce::Colour b)
    {
        return std::abs(a.getRed() - b.getRed()) > 2 || std::abs(a.getGreen() - b.getGreen()) > 2
               || std::abs(a.getBlue() - b.getBlue()) > 2;
    };

    for (const auto& [chord, overhang, name] : cases)
    {
        SCOPED_TRACE(name);
        clipSelection.clearSelection(Utility::SelectionGesture::continues);
        clipSelection.addItem(clip(chord), Utility::SelectionGesture::finished);
        ASSERT_TRUE(arranger->isNewSceneHintShown());
        const auto hint = arranger->getNewSceneHintBounds();
        ASSERT_EQ(hint.getWidth(), overhang == 0 ? 0.0f : 5.0f);

        // The column of the line, or the part of the icon past the hint's right side.
        const auto part = overhang == 0 ? juce::Rectangle<float>(hint.getX(), hint.getY(), 1.0f, hint.getHeight())
                                        : hint.withX(hint.getRight() + 1.0f).withWidth(static_cast<float>(overhang));
        const auto area = part.toNearestInt();
        const auto whole = Testing::snapshot(*arranger);
        const auto painted = arranger->createComponentSnapshot(area, true, 1.0f);
        auto drawn = 0;
        auto differing = 0;

        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto there = whole.getPixelAt(area.getX() + x, area.getY() + y);
                drawn += differs(there, plain.getPixelAt(area.getX() + x, area.getY() + y)) ? 1 : 0;
                differing += differs(painted.getPixelAt(x, y), there) ? 1 : 0;
            }

        EXPECT_GT(drawn, 0) << "pixels of the hint in " << area.toString();
        EXPECT_EQ(differing, 0) << "pixels that a paint of that part alone draws otherwise";
    }
}

TEST_F(ArrangerTest, CtrlAndTheWheelZoomWithinItsLimitsAndTheParametersRestoreTheView)
{
    open();
    auto& lanes = arranger->getSlaveLanes();

    wheel(lanes, { 300, 20 }, 0.055f, juce::ModifierKeys::ctrlModifier);
    EXPECT_NEAR(arranger->getZoom(), 1.005f, 1e-5f);
    EXPECT_NEAR(processor.get(ParameterIds::arrangeMainZoom), 1.005f, 1e-5f);

    wheel(lanes, { 300, 20 }, 0.055f, juce::ModifierKeys::altModifier);
    wheel(lanes, { 300, 20 }, 0.055f,
          juce::ModifierKeys(juce::ModifierKeys::altModifier | juce::ModifierKeys::ctrlModifier));
    EXPECT_NEAR(arranger->getZoom(), 1.005f, 1e-5f) << "Alt zooms nothing";

    processor.set(ParameterIds::arrangeMainZoom, 4.0);
    EXPECT_EQ(arranger->getZoom(), 4.0f);
    wheel(lanes, { 300, 20 }, 0.5f, juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ(arranger->getZoom(), 4.0f);

    processor.set(ParameterIds::arrangeMainZoom, 1.0);
    processor.set(ParameterIds::arrangeMainScrollX, 400);
    EXPECT_EQ(arranger->getSlaveViewport().getViewPositionX(), 400);
    EXPECT_EQ(arranger->getRulerViewport().getViewPositionX(), 400);
    processor.set(ParameterIds::arrangeMainScrollX, -5);
    EXPECT_EQ(arranger->getSlaveViewport().getViewPositionX(), 0);

    // A new arranger, as after a reload of the page, shows what the parameters hold.
    processor.set(ParameterIds::arrangeMainZoom, 2.0);
    processor.set(ParameterIds::arrangeMainScrollX, 240);
    open();
    EXPECT_EQ(arranger->getZoom(), 2.0f);
    EXPECT_EQ(arranger->getSlaveViewport().getViewPositionX(), 240);
}

TEST_F(ArrangerTest, CtrlAndTheWheelOrAPinchKeepTheBarUnderThePointerAtTheSongsStartMiddleAndEnd)
{
    constexpr int bars = 4096;
    constexpr float startZoom = 1.3625f;
    constexpr int steps = 6;
    processor.addChords(std::vector<Testing::Keys>(bars, Testing::cMajor));
    processor.addFollower(*addUserTrack("Bass"), 0.0, bars * bar);

    // Six notches of the mouse wheel as the display reports them, or six pinches, each over a chord's cell in a lane
    // or over the ruler: as far as six steps zoom, however many components hear of each.
    const auto notch = 50.0f / 256.0f;
    const auto sixNotches = std::floor(steps * notch / Utility::wheelZoomUnit) * Utility::zoomPerWheelUnit;
    const auto pinchScale = 1.1f;
    const auto sixPinches = steps * 0.1f * 0.25f;

    enum class Gesture
    {
        wheelIn,
        wheelOut,
        pinchIn
    };

    enum class Pane
    {
        bassLane,
        mainTrack,
        ruler
    };

    for (const auto pane : { Pane::bassLane, Pane::mainTrack, Pane::ruler })
        for (const auto place : { 8.3, 2048.3, 4085.3 })
            for (const auto gesture : { Gesture::wheelIn, Gesture::wheelOut, Gesture::pinchIn })
            {
                processor.set(ParameterIds::arrangeMainZoom, startZoom);
                open();
                auto& view = arranger->getSlaveViewport();
                auto& over = pane == Pane::bassLane    ? view
                             : pane == Pane::mainTrack ? arranger->getMasterViewport()
                                                       : arranger->getRulerViewport();
                const auto y = pane == Pane::ruler ? 8 : 20;
                view.setViewPosition(juce::roundToInt(arranger->ticksToPixels((place - 3.8) * bar)), 0);
                Testing::pumpPendingMessages();

                const auto pointer = juce::roundToInt(arranger->ticksToPixels(place * bar)) - view.getViewPositionX();
                const auto barUnderPointer = [&]
                { return arranger->pixelsToTicks(view.getViewPositionX() + pointer) / bar; };
                const auto before = barUnderPointer();
                const auto where = std::to_string(static_cast<int>(pane)) + " at bar " + std::to_string(before) + ", "
                                   + std::to_string(static_cast<int>(gesture));

                for (int step = 0; step < steps; ++step)
                    if (gesture == Gesture::pinchIn)
                        Testing::Ui::pinch(over, { pointer, y }, pinchScale);
                    else
                        wheel(over, { pointer, y }, gesture == Gesture::wheelIn ? notch : -notch,
                              juce::ModifierKeys::ctrlModifier);

                const auto zoomed = gesture == Gesture::pinchIn   ? sixPinches
                                    : gesture == Gesture::wheelIn ? sixNotches
                                                                  : -sixNotches;
                EXPECT_NEAR(arranger->getZoom(), startZoom + zoomed, 1e-4f) << where;

                // The view starts at a whole pixel, which may leave the pointer up to a pixel on, however many steps.
                EXPECT_NEAR(barUnderPointer(), before, 1.0 / arranger->getBarWidth()) << where;
            }

    // With Shift a notch scrolls the lanes as far over a cell as over the free space below the lanes.
    auto& view = arranger->getSlaveViewport();
    const auto scrolledBy = [&](int y)
    {
        view.setViewPosition(100000, 0);
        wheel(view, { 300, y }, -notch, juce::ModifierKeys::shiftModifier);
        return view.getViewPositionX() - 100000;
    };

    const auto overCell = scrolledBy(20);
    EXPECT_NE(overCell, 0);
    EXPECT_EQ(overCell, scrolledBy(TrackContent::laneHeight + 20));
}

TEST_F(ArrangerTest, OverTheRulerAndTheSceneRowAPlainNotchLeavesTheViewAndWithShiftItScrollsEveryPaneOneStep)
{
    processor.addChords(std::vector<Testing::Keys>(128, Testing::cMajor));
    processor.set(ParameterIds::arrangeMainScrollX, 2000);
    open();
    auto& lanes = arranger->getSlaveViewport();
    auto& ruler = arranger->getRulerViewport();
    const auto notch = 50.0f / 256.0f;

    for (auto* over : { ruler.getViewedComponent(), static_cast<juce::Component*>(&arranger->getSceneHeaders()) })
    {
        const auto at = juce::Point { lanes.getViewPositionX() + 300, 8 };
        ASSERT_EQ(arranger->getComponentAt(arranger->getLocalPoint(over, at)), over);
        const auto before = lanes.getViewPositionX();

        wheel(*over, at, -notch, {});
        EXPECT_EQ(lanes.getViewPositionX(), before);

        wheel(*over, at, -notch, juce::ModifierKeys::shiftModifier);
        EXPECT_EQ(lanes.getViewPositionX(), before + 44);
        EXPECT_EQ(ruler.getViewPositionX(), before + 44);
        EXPECT_EQ(arranger->getMasterViewport().getViewPositionX(), before + 44);
        EXPECT_EQ(processor.get(ParameterIds::arrangeMainScrollX), static_cast<float>(before + 44));
    }
}

TEST_F(ArrangerTest, ANewTimeSignatureBetweenTwoStepsOfTheWheelKeepsTheBarUnderThePointer)
{
    processor.addChords(std::vector<Testing::Keys>(64, Testing::cMajor));
    open();
    auto& lanes = arranger->getSlaveLanes();
    const auto& view = arranger->getSlaveViewport();
    const auto notch = 50.0f / 256.0f;
    const auto barUnderThePointer = [&]
    { return arranger->pixelsToTicks(view.getViewPositionX() + 300) / arranger->getTicksPerBar(); };

    // A bar keeps its width at a zoom, and holds fewer ticks in 3/4: the pixel under the pointer is another time.
    wheel(lanes, { 300, 20 }, notch, juce::ModifierKeys::ctrlModifier);
    processor->getTransport().setTimeSignature(3, 4);
    Testing::pumpPendingMessages();
    const auto viewX = view.getViewPositionX();
    const auto before = barUnderThePointer();

    wheel(lanes, { viewX + 300, 20 }, notch, juce::ModifierKeys::ctrlModifier);
    EXPECT_NEAR(barUnderThePointer(), before, 1.0 / arranger->getBarWidth());
}

TEST_F(ArrangerTest, OverAHeadersTogglesAndACellsCloseButtonEachWheelStepAndPinchActsOnce)
{
    processor.addChords(std::vector<Testing::Keys>(64, Testing::cMajor));
    for (int index = 0; index < 12; ++index)
        addUserTrack("Track " + std::to_string(index + 1));

    const auto notch = 50.0f / 256.0f;
    const auto oneNotch = std::floor(notch / Utility::wheelZoomUnit) * Utility::zoomPerWheelUnit;
    const auto onePinch = 0.1f * 0.25f;

    // Each child that its parent listens to, and beside it a place of the same parent that is no child: the parent's
    // own gestures, which act once.
    enum class Over
    {
        soloToggle,
        muteToggle,
        headerName,
        closeButton,
        chord,
    };

    for (const auto over : { Over::soloToggle, Over::muteToggle, Over::headerName, Over::closeButton, Over::chord })
    {
        processor.set(ParameterIds::arrangeMainZoom, 1.0);
        processor.set(ParameterIds::arrangeMainScrollX, 0);
        open();
        const auto& lanes = arranger->getSlaveViewport();
        auto& header = *arranger->getSlaveHeaders().getHeader(0);
        auto* chord = arranger->getMasterLanes().getLane(0)->getClipComponent(2);
        ASSERT_NE(chord, nullptr);

        const auto target = [&]() -> std::pair<juce::Component*, juce::Point<int>>
        {
            switch (over)
            {
                case Over::soloToggle:
                    return { &header.getSoloToggle(), header.getSoloToggle().getLocalBounds().getCentre() };
                case Over::muteToggle:
                    return { &header.getMuteToggle(), header.getMuteToggle().getLocalBounds().getCentre() };
                case Over::headerName:
                    return { &header, TrackHeader::getNameArea().getCentre() };
                case Over::chord:
                    return { chord, { 20, 30 } };
                case Over::closeButton:
                    return { &chord->getCloseButton(), { 8, 8 } };
            }
        };

        // A cell shows its close button while the pointer is over it.
        const auto where = std::to_string(static_cast<int>(over));
        Testing::Ui::moveTo(*chord, { 20, 30 });
        const auto [component, at] = target();
        ASSERT_TRUE(component->isShowing()) << where;
        Testing::Ui::moveTo(*component, at);
        auto* hit = arranger->getComponentAt(arranger->getLocalPoint(component, at));
        ASSERT_TRUE(hit == component || component->isParentOf(hit)) << where;

        auto zoom = arranger->getZoom();
        wheel(*component, at, notch, juce::ModifierKeys::ctrlModifier);
        EXPECT_NEAR(arranger->getZoom() - zoom, oneNotch, 1e-5f) << where << ": a notch";

        zoom = arranger->getZoom();
        Testing::Ui::pinch(*component, at, 1.1f);
        EXPECT_NEAR(arranger->getZoom() - zoom, onePinch, 1e-5f) << where << ": a pinch";

        // Without Ctrl a notch scrolls the headers down, or the chords along, by the wheel's step.
        const auto before = lanes.getViewPosition();
        wheel(*component, at, -notch, {});
        const auto moved = lanes.getViewPosition() - before;
        EXPECT_EQ(moved.x + moved.y, 44) << where << ": a scroll";
    }
}

TEST_F(ArrangerTest, TheSceneRowFollowsTheDocumentAndTheScissorsReachEveryLaneAndScene)
{
    open();
    auto& scenes = arranger->getSceneHeaders();
    const auto scene = arrangement().createScene(0, 4 * bar, "Verse", ActionContext::userEdit());
    ASSERT_NE(scenes.findHeader(scene), nullptr);
    EXPECT_EQ(scenes.findHeader(scene)->getBounds(), juce::Rectangle<int>(0, 0, 4 * pixelsPerBar, 20));

    arranger->setEditMode(1);
    addUserTrack("Bass");
    arranger->rebuildTracks();
    EXPECT_EQ(arranger->getSlaveLanes().getLane(0)->getToolMode(), 1) << "a new lane takes the mode";
    EXPECT_EQ(arranger->getMasterLanes().getLane(0)->getToolMode(), 1);

    Testing::Ui::click(scenes, juce::Point { pixelsPerBar + 30, 10 });
    EXPECT_EQ(sceneSpans(), (std::vector<std::pair<double, double>> { { 0, bar }, { bar, 4 * bar } }));
    EXPECT_EQ(scenes.getNumHeaders(), 2);

    sceneSelection.addItem(arrangement().getScene(scene), Utility::SelectionGesture::finished);
    arranger->repaint();
    for (const auto scale : { 1.0f, 2.0f })
        Testing::saveScreenshot(*arranger, "arranger-selected-scene", scale);

    undo();
    ASSERT_TRUE(Testing::pumpUntil([&] { return scenes.getNumHeaders() == 1; }));
    EXPECT_EQ(scenes.findHeader(scene)->getEnd(), 4 * bar);
}

TEST_F(ArrangerTest, TheTrackMenuOfALanePastesWhereItWasPressed)
{
    const auto chords = processor.addChords({ Testing::cMajor });
    ASSERT_TRUE(processor->getProject().getClipboard().copy({ clip(chords[0]) }));
    const auto bass = addUserTrack("Bass");
    open();

    EXPECT_THAT(itemTexts(arranger->buildPopUpMenu(false)), testing::ElementsAre("Rename Track", "Delete Track"));

    auto& lane = *arranger->getMasterLanes().getLane(0);
    Testing::Ui::rightClick(lane, inLane(3 * bar + 100));
    EXPECT_EQ(trackSelection.getSelectedItem(), master());
    ASSERT_TRUE(Testing::Ui::pickMenuItem(arranger->buildPopUpMenu(true), Arranger::pasteChord));
    EXPECT_EQ(startsOn(processor.master()), (std::vector<double> { 0, 3 * bar }));

    auto deleted = false;
    arranger->onDeleteTrack = [&] { deleted = true; };
    Testing::Ui::rightClick(arranger->getSlaveHeaders(), juce::Point { 100, 10 });
    EXPECT_EQ(trackSelection.getSelectedItem(), bass);
    ASSERT_TRUE(Testing::Ui::pickMenuItem(arranger->buildPopUpMenu(false), Arranger::deleteTrack));
    EXPECT_TRUE(deleted);
}
} // namespace
} // namespace Orvanta::UI::Layout

namespace Orvanta::UI::Layout
{
namespace
{
using ListsOfTheArranger = ArrangeFixture;

/** A list of the arranger, and what it has just taken out of it. */
struct TakenOut
{
    std::unique_ptr<juce::Component> list;
    juce::Component::SafePointer<juce::Component> item;
};

TEST_F(ListsOfTheArranger, DeleteWhatTheyTakeOutAtTheNextTurnOfTheLoopOrWithTheList)
{
    const auto bass = addUserTrack("Bass");
    const auto scene = arrangement().createScene(0, bar, {}, ActionContext::userEdit());
    TestTimeline timeline(*processor);

    const struct
    {
        const char* name;
        std::function<TakenOut()> takeOut;
    } cases[] {
        { "the lane of a track taken out",
          [&]
          {
              auto lanes = std::make_unique<TrackContentList>(*processor, std::list { master(), bass }, &timeline,
                                                              &trackSelection, &clipSelection, &trackHover);
              const juce::Component::SafePointer<juce::Component> lane = lanes->findLane(bass->getUid());
              lanes->setTracks({ master() });
              return TakenOut { std::move(lanes), lane };
          } },
        { "the header of a scene taken out",
          [&]
          {
              auto headers = std::make_unique<SceneHeaderList>(*processor, &timeline, &sceneSelection);
              headers->addOrUpdateSceneHeader(scene, arrangement().getScenes(), true);
              const juce::Component::SafePointer<juce::Component> header = headers->findHeader(scene);
              headers->removeSceneHeader(scene);
              return TakenOut { std::move(headers), header };
          } },
    };

    for (const auto& [name, takeOut] : cases)
        for (const auto listGoesFirst : { false, true })
        {
            SCOPED_TRACE(std::string(name) + (listGoesFirst ? ", the list goes first" : ", the loop turns first"));
            auto [list, item] = takeOut();

            // It may be the one whose handler took it out: it outlives that call.
            ASSERT_NE(item.getComponent(), nullptr);
            EXPECT_EQ(item->getParentComponent(), nullptr);

            if (!listGoesFirst)
            {
                Testing::pumpPendingMessages();
                EXPECT_EQ(item.getComponent(), nullptr);
            }

            // A message left to delete it would run after the editor, and perhaps the processor, had gone.
            list.reset();
            EXPECT_EQ(item.getComponent(), nullptr);
        }
}
} // namespace
} // namespace Orvanta::UI::Layout
