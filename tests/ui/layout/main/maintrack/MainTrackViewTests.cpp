#include "ui/layout/main/maintrack/MainTrackFixture.h"

#include "support/MessageLoop.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;
using Testing::bar;

struct MainTrackViewTest : MainTrackFixture
{
    Components::SceneContainerComponent& scenes() const { return content().getSceneContainer(); }

    Uid addScene(double start, double length)
    {
        return processor.arrangement().createScene(start, length, "", ActionContext::userEdit());
    }

    void wheel(float deltaY)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        const auto& source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::MouseEvent event(source, {}, juce::ModifierKeys::ctrlModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                     &view(), &view(), juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(),
                                     1, false);
        view().mouseWheelMove(event, details);
    }
};

TEST_F(MainTrackViewTest, EachSceneHasOneBindButtonUnderItsSpanThatFollowsTheScrolling)
{
    processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::cMajor, Testing::gMajor });
    show();
    EXPECT_EQ(scenes().getNumSceneButtons(), 0);

    const auto first = addScene(0.0, 2 * bar);
    const auto second = addScene(2 * bar, 2 * bar);
    ASSERT_EQ(scenes().getNumSceneButtons(), 2);

    auto* button = scenes().getSceneButton(second);
    ASSERT_NE(button, nullptr);
    // 80 pixels to the bar, 3 pixels in from the container's edge, one more for the button.
    EXPECT_EQ(button->getX(), 2 * 80 + 3 + 1);
    EXPECT_EQ(button->getBottom(), 51);
    EXPECT_TRUE(button->isVisible());

    view().getViewport().setViewPosition(100, 0);
    EXPECT_EQ(button->getX(), 2 * 80 + 3 + 1 - 100);

    // The first scene ends at 160 pixels: at 170 it is out of view.
    view().getViewport().setViewPosition(170, 0);
    EXPECT_FALSE(scenes().getSceneButton(first)->isVisible());
    EXPECT_FALSE(scenes().getSceneBounds(0.0, 2 * bar, 170, { 34, 19 }).visible);
    EXPECT_TRUE(button->isVisible());

    processor.arrangement().deleteScene(first, Arrangement::SceneContent::keep, ActionContext::userEdit());
    EXPECT_EQ(scenes().getNumSceneButtons(), 1);
    EXPECT_EQ(scenes().getSceneButton(first), nullptr);
}

TEST_F(MainTrackViewTest, BindingAnotherSceneMovesTheLitToggle)
{
    processor.addChords({ Testing::cMajor, Testing::gMajor });
    show();
    const auto first = addScene(0.0, bar);
    const auto second = addScene(bar, bar);

    processor.arrangement().setBoundScene(first, ActionContext::userEdit());
    EXPECT_TRUE(scenes().getSceneButton(first)->getToggleState());
    EXPECT_FALSE(scenes().getSceneButton(second)->getToggleState());

    processor.arrangement().setBoundScene(second, ActionContext::userEdit());
    EXPECT_FALSE(scenes().getSceneButton(first)->getToggleState());
    EXPECT_TRUE(scenes().getSceneButton(second)->getToggleState());
}

TEST_F(MainTrackViewTest, TheSharedZoomIsClampedAndTheSharedScrollIsNotWrittenBack)
{
    processor.addChords({ Testing::cMajor, Testing::gMajor });
    show();

    const struct
    {
        float value;
        float zoom;
    } cases[] { { 3.0f, 2.5f }, { 0.1f, 0.4f }, { 1.5f, 1.5f } };

    for (const auto& [value, zoom] : cases)
    {
        processor.set(ParameterIds::arrangeMainZoom, value);
        EXPECT_FLOAT_EQ(view().getZoom(), zoom) << value;
    }

    processor.set(ParameterIds::arrangeMainZoom, 1.0);
    view().getViewport().setViewPosition(240, 0);
    EXPECT_FLOAT_EQ(processor.get(ParameterIds::arrangeMainScrollX), 240.0f) << "scrolling the lane writes it";

    processor.set(ParameterIds::arrangeMainScrollX, 400.0);
    EXPECT_EQ(view().getViewport().getViewPositionX(), 400);
    EXPECT_EQ(content().getRulerViewport().getViewPositionX(), 400);
    EXPECT_FLOAT_EQ(processor.get(ParameterIds::arrangeMainScrollX), 400.0f);
}

TEST_F(MainTrackViewTest, ItOpensAtTheSharedZoomAndScrollFarIntoALongSongAndKeepsThem)
{
    processor.addChords(std::vector<Testing::Keys>(512, Testing::cMajor));
    constexpr float zoom = 1.5f;
    // Bar 343 of the song at 120 pixels to the bar, as the arranger left it; a saved song brings it back.
    constexpr float scroll = 342.0f * 120.0f;
    processor.set(ParameterIds::arrangeMainZoom, zoom);
    processor.set(ParameterIds::arrangeMainScrollX, scroll);
    Testing::TestProcessor reopened;
    reopened.restore(processor.save());
    EXPECT_EQ(reopened.get(ParameterIds::arrangeMainScrollX), scroll);

    show();
    Testing::pumpPendingMessages();
    EXPECT_FLOAT_EQ(view().getZoom(), zoom);
    EXPECT_EQ(view().getViewport().getViewPositionX(), static_cast<int>(scroll));
    EXPECT_EQ(content().getRulerViewport().getViewPositionX(), static_cast<int>(scroll));
    EXPECT_NEAR(view().pixelsToTicks(static_cast<float>(view().getViewport().getViewPositionX())) / bar, 342.0, 1e-6);
    EXPECT_EQ(processor.get(ParameterIds::arrangeMainScrollX), scroll) << "the shared scroll is not written over";
    EXPECT_EQ(processor.get(ParameterIds::arrangeMainZoom), zoom);

    // The arranger zooms further in than the row, which shows its nearest; a chord added lays the row out again and
    // leaves the arranger's zoom.
    processor.set(ParameterIds::arrangeMainZoom, 3.0);
    EXPECT_FLOAT_EQ(view().getZoom(), Components::MainTrackViewComponent::maximumZoom);
    processor.addChords({ Testing::gMajor });
    processor.settle();
    EXPECT_EQ(processor.get(ParameterIds::arrangeMainZoom), 3.0f);
}

TEST_F(MainTrackViewTest, AScrollOfTheArrangersBeyondTheRowsEndOutlivesTheRowsLayouts)
{
    processor.addChords(std::vector<Testing::Keys>(64, Testing::cMajor));
    show();
    // The arranger, zoomed further in than the row goes, stands near the song's end.
    constexpr float scroll = 19000.0f;
    processor.set(ParameterIds::arrangeMainZoom, 4.0);
    processor.set(ParameterIds::arrangeMainScrollX, scroll);
    auto& lane = view().getViewport();
    const auto end = [&] { return lane.getViewedComponent()->getWidth() - lane.getViewWidth(); };
    const auto atEnd = end();
    ASSERT_LT(atEnd, static_cast<int>(scroll));
    EXPECT_EQ(lane.getViewPositionX(), atEnd);

    // The editor grows while the Arrange page hides the strip, which pushes the row back from its end; a chord added
    // lays the row out again.
    strip->setVisible(false);
    strip->setSize(width + 200, height);
    EXPECT_LT(lane.getViewPositionX(), atEnd);
    EXPECT_EQ(lane.getViewPositionX(), end());
    EXPECT_EQ(processor.get(ParameterIds::arrangeMainScrollX), scroll) << "a wider row";
    processor.addChords({ Testing::gMajor });
    processor.settle();
    EXPECT_EQ(processor.get(ParameterIds::arrangeMainScrollX), scroll) << "a chord added";

    // The user's own scroll from there is written.
    strip->setVisible(true);
    lane.setViewPosition(end() - 100, 0);
    EXPECT_EQ(processor.get(ParameterIds::arrangeMainScrollX), static_cast<float>(end() - 100));
}

// Chords added past the row's end while it is out of view let it reach an arranger's scroll that lay beyond that end:
// the row moves on to it as it comes back into view, after the Arrange page or after a sketch row. A chord added with
// the row in view leaves the row by its new chord.
TEST_F(MainTrackViewTest, ARowBackInViewMovesOnToTheSharedScrollThatItsLongerLaneNowReaches)
{
    processor.addChords(std::vector<Testing::Keys>(64, Testing::cMajor));
    show();
    processor.set(ParameterIds::arrangeMainZoom, 4.0);
    auto& lane = view().getViewport();
    const auto end = [&] { return lane.getViewedComponent()->getWidth() - lane.getViewWidth(); };
    processor.set(ParameterIds::arrangeMainScrollX, static_cast<float>(end() + 5000));
    const auto atEnd = end();
    ASSERT_EQ(lane.getViewPositionX(), atEnd);

    Testing::Ui::click(view().getAddChordButton());
    processor.settle();
    ASSERT_GT(end(), atEnd) << "the chord began another block of bars";
    EXPECT_EQ(lane.getViewPositionX(), atEnd) << "a chord added in view";

    const struct
    {
        const char* awayIn;
        std::function<void(bool)> show;
    } cases[] {
        { "the Arrange page", [&](bool shown) { strip->setVisible(shown); } },
        { "a sketch row", [&](bool shown) { processor.set(ParameterIds::sectionCTrackSelection, shown ? 0 : 3); } },
    };

    for (const auto& [awayIn, showTheRow] : cases)
    {
        const auto beyond = end() + 5000;
        processor.set(ParameterIds::arrangeMainScrollX, static_cast<float>(beyond));
        ASSERT_EQ(lane.getViewPositionX(), end()) << awayIn;

        showTheRow(false);
        processor.addChords(std::vector<Testing::Keys>(64, Testing::gMajor));
        processor.settle();
        ASSERT_GT(end(), beyond) << awayIn;
        showTheRow(true);
        EXPECT_EQ(lane.getViewPositionX(), beyond) << "back from " << awayIn;
        EXPECT_EQ(content().getRulerViewport().getViewPositionX(), beyond) << "back from " << awayIn;
        EXPECT_EQ(processor.get(ParameterIds::arrangeMainScrollX), static_cast<float>(beyond)) << awayIn;
    }
}

TEST_F(MainTrackViewTest, ALongSongHasPadsForTheChordsInViewAndMakesTheOthersAsTheyComeIntoView)
{
    std::vector<Testing::Keys> song(256, Testing::cMajor);
    const auto chords = processor.addChords(song);
    show();
    auto& lane = view().getLane();
    const auto pads = [&] { return lane.getNumClipComponents(); };
    const auto viewBars = view().getViewport().getViewWidth() / juce::roundToInt(view().getBarWidth());
    EXPECT_GE(pads(), viewBars);
    EXPECT_LE(pads(), 3 * viewBars + 3) << "not a pad for every chord of the song";

    // The pads of the chords scrolled to are made, at their chords' places; the drag handle still takes them all.
    view().getViewport().setViewPosition(juce::roundToInt(view().ticksToPixels(200 * bar)), 0);
    const auto* far = lane.findCellForClip(processor.arrangement().getClip(chords[201]));
    ASSERT_NE(far, nullptr);
    EXPECT_NEAR(far->getX(), view().ticksToPixels(201 * bar), 1.0f);
    EXPECT_LE(pads(), 6 * viewBars + 6);
    EXPECT_EQ(strip->getDragHandle().collectClips().clips.size(), chords.size());

    // Zoomed out, the view holds more bars than were made: every chord in it has its pad.
    processor.set(ParameterIds::arrangeMainZoom, 0.1);
    Testing::pumpPendingMessages();
    const auto& viewport = view().getViewport();
    const auto shownTicks = juce::Range { view().pixelsToTicks(static_cast<float>(viewport.getViewPositionX())),
                                          view().pixelsToTicks(static_cast<float>(viewport.getViewArea().getRight())) };
    auto inView = 0;

    for (std::size_t index = 0; index < chords.size(); ++index)
        if (shownTicks.intersects({ static_cast<double>(index) * bar, static_cast<double>(index + 1) * bar }))
        {
            ++inView;
            EXPECT_NE(lane.findCellForClip(processor.arrangement().getClip(chords[index])), nullptr) << index;
        }

    EXPECT_GT(inView, 2 * viewBars);
}

TEST_F(MainTrackViewTest, CtrlWheelZoomsInWholeStepsAndOnlyStrictlyInsideItsRange)
{
    processor.addChords({ Testing::cMajor, Testing::gMajor });
    show();
    view().setZoom(1.0f);

    wheel(0.005f);
    EXPECT_FLOAT_EQ(view().getZoom(), 1.0f) << "half a step waits for the rest";
    wheel(0.005f);
    EXPECT_NEAR(view().getZoom(), 1.002f, 1e-5f);
    EXPECT_NEAR(processor.get(ParameterIds::arrangeMainZoom), 1.002f, 1e-5f) << "a wheel zoom is shared";

    view().setZoom(2.499f);
    wheel(0.01f);
    EXPECT_FLOAT_EQ(view().getZoom(), 2.499f) << "2.501 is past the top";
}

TEST_F(MainTrackViewTest, EachNotchOrPinchIsOneZoomStepAroundThePointerOverAPadTheFreeLaneAndTheRuler)
{
    const auto chords = processor.addChords(std::vector<Testing::Keys>(64, Testing::cMajor));
    processor.arrangement().deleteClip(chords[20], ActionContext::silent());
    processor.settle();

    enum class Over
    {
        pad,
        freeLane,
        ruler
    };

    // A notch is 19 whole units of the wheel, each 0.002 of zoom; the rest waits for the next notch.
    const auto notch = Testing::Ui::wheelNotch;
    const auto zoomAfter = [&](int notches) { return 1.0f + std::floor(notches * notch / 0.01f) * 0.002f; };

    for (const auto over : { Over::pad, Over::freeLane, Over::ruler })
    {
        show();
        view().setZoom(1.0f);
        auto& viewport = view().getViewport();
        viewport.setViewPosition(1300, 0);
        Testing::pumpPendingMessages();

        auto& target = over == Over::pad        ? static_cast<juce::Component&>(*cellOf(chords[19]))
                       : over == Over::freeLane ? static_cast<juce::Component&>(lane())
                                                : static_cast<juce::Component&>(content().getRuler());
        const auto point = over == Over::pad        ? target.getLocalBounds().getCentre()
                           : over == Over::freeLane ? at(20.5 * bar)
                                                    : juce::Point { view().ticksToPixelsRounded(20.5 * bar), 8 };
        const auto pointer = static_cast<float>(viewport.getLocalPoint(&target, point).x);

        // The pointer stays where it is on the screen while what lies under it moves.
        const auto onStrip = strip->getLocalPoint(&target, point);
        ASSERT_EQ(strip->getComponentAt(onStrip), &target) << static_cast<int>(over);
        const auto underThePointer = [&]
        { return view().pixelsToTicks(static_cast<float>(viewport.getViewPositionX()) + pointer) / bar; };
        const auto before = underThePointer();
        const auto where = std::to_string(static_cast<int>(over));

        Testing::Ui::wheel(*strip, onStrip, notch, juce::ModifierKeys::ctrlModifier);
        EXPECT_NEAR(view().getZoom(), zoomAfter(1), 1e-5f) << where;

        for (int step = 0; step < 2; ++step)
            Testing::Ui::wheel(*strip, onStrip, notch, juce::ModifierKeys::ctrlModifier);

        EXPECT_NEAR(view().getZoom(), zoomAfter(3), 1e-5f) << where;
        EXPECT_NEAR(processor.get(ParameterIds::arrangeMainZoom), zoomAfter(3), 1e-5f) << where;

        // The view starts at a whole pixel, which may leave the pointer up to a pixel on, however many steps.
        EXPECT_NEAR(underThePointer(), before, 1.0 / view().getBarWidth()) << where;
        EXPECT_EQ(content().getRulerViewport().getViewPositionX(), viewport.getViewPositionX()) << where;

        // A plain notch scrolls the lane as far over a pad or the ruler as over the free lane, and the ruler with it.
        viewport.setViewPosition(1300, 0);
        Testing::Ui::wheel(*strip, onStrip, notch, {});
        EXPECT_EQ(viewport.getViewPositionX(), 1300 - 44) << where;
        EXPECT_EQ(content().getRulerViewport().getViewPositionX(), 1300 - 44) << where;

        if (over == Over::ruler)
            continue;

        // A pinch is one step of the viewport's.
        view().setShowScrollbarsOnHover(true);
        auto pinchSteps = 0;
        viewport.onScrollbarResize = [&, zoomBy = viewport.onScrollbarResize](float share, bool fromStart, bool across)
        {
            ++pinchSteps;
            zoomBy(share, fromStart, across);
        };
        Testing::Ui::pinch(*strip, onStrip, 1.1f);
        EXPECT_EQ(pinchSteps, 1) << where;
    }
}

TEST_F(MainTrackViewTest, AnEmptyMainTrackShowsTheHintAndTheAddPadAtTheStart)
{
    show();
    EXPECT_TRUE(view().showsHint());
    EXPECT_EQ(view().getAddChordButton().getBounds(), juce::Rectangle<int>(0, 0, 80, 52));

    processor.addChords({ Testing::cMajor, Testing::gMajor });
    processor.settle();
    view().resized();
    EXPECT_FALSE(view().showsHint());
    EXPECT_EQ(view().getAddChordButton().getX(), 160);

    Testing::saveScreenshot(*strip, "main_track_two_chords", 1.0f);
    Testing::saveScreenshot(*strip, "main_track_two_chords", 2.0f);
}

TEST_F(MainTrackViewTest, TheAddPadAppendsAChordInOneUndoStep)
{
    processor.addChords({ Testing::cMajor });
    show();
    Testing::Ui::click(view().getAddChordButton());
    processor.settle();
    EXPECT_EQ(processor.master().getPlacedClips().size(), 2u);
    EXPECT_EQ(processor.master().getPlacedClips().back().start, bar);
}

TEST_F(MainTrackViewTest, ChordNamesFitWholeInPadsNarrowedBySixFourAndLongerOnesScrollWhileHovered)
{
    // Four-beat chords, as a chord set lays them, in bars of six beats: each pad is two thirds of a bar wide.
    processor.set(ParameterIds::timeSignatureNumerator, 6);
    const auto chords = processor.addChords({ { 62, 66, 69 }, { 67, 70, 74 }, { 66, 70, 73 }, { 61, 64, 67, 71 } });
    show();

    const auto padOf = [this](Uid uid) -> Components::ChordComponent&
    { return dynamic_cast<Components::ChordComponent&>(*cellOf(uid)); };
    const struct
    {
        Uid chord;
        const char* name;
        bool fits;
    } cases[] {
        { chords[0], "Dmaj", true },
        { chords[1], "Gm", true },
        { chords[2], "F#maj", true },
        { chords[3], "C#m7(b5)", false },
    };

    for (const auto& [chord, name, fits] : cases)
    {
        auto& pad = padOf(chord);
        ASSERT_EQ(pad.getNameText(), name);
        ASSERT_LT(pad.getWidth(), 60) << name;
        EXPECT_EQ(pad.getNameLabel().isOverflowing(), !fits)
            << name << " in a label " << pad.getNameLabel().getWidth() << " wide";
    }

    // The name that does not fit scrolls while the pointer rests on its pad, and goes back when it leaves.
    auto& longest = padOf(chords[3]);
    Testing::Ui::moveTo(longest, longest.getLocalBounds().getCentre());
    EXPECT_TRUE(Testing::pumpUntil([&] { return longest.getNameLabel().isScrolling(); }));
    Testing::Ui::moveTo(*strip, { 5, 5 });
    EXPECT_FALSE(longest.getNameLabel().isScrolling());
    EXPECT_EQ(longest.getNameLabel().scrollProgress, 0.0f);

    Testing::saveScreenshot(*strip, "six-four-pads", 2.0f);
}

TEST_F(MainTrackViewTest, ThePlayheadHidesOutsideTheVisibleRulerAndWhileASketchRowIsShown)
{
    processor.addChords({ Testing::cMajor, Testing::gMajor });
    show();
    auto& playhead = content().getPlayhead();

    processor->getTransport().setTransportPosition(4.0);
    processor.settle();
    content().showTrack(0);
    EXPECT_TRUE(playhead.isVisible());
    EXPECT_EQ(playhead.getBounds().getCentreX(), 80 + 3);

    processor->getTransport().setTransportPosition(4.0 * 40);
    processor.settle();
    content().showTrack(0);
    EXPECT_FALSE(playhead.isVisible()) << "bar 41 lies beyond the visible ruler";

    processor->getTransport().setTransportPosition(4.0);
    processor.settle();
    content().showTrack(5);
    EXPECT_EQ(content().getShownIndex(), 5);
    EXPECT_NE(content().getShownTrackView(), &view());
    EXPECT_EQ(content().getBindZone(), 35);
    EXPECT_FALSE(playhead.isVisible());

    // A row past the last sketch is the main track.
    content().showTrack(8);
    EXPECT_EQ(content().getShownIndex(), 0);
    EXPECT_EQ(content().getShownTrackView(), &view());
    EXPECT_EQ(content().getBindZone(), 4);
    EXPECT_TRUE(playhead.isVisible());
}
TEST_F(MainTrackViewTest, ThePlayheadFollowsALocateWhileStoppedAndTheSongWhilePlaying)
{
    processor.addChords({ Testing::cMajor, Testing::gMajor });
    show();
    const auto& playhead = content().getPlayhead();
    const auto centre = [&] { return playhead.getBounds().getCentreX(); };

    // Nobody places the playhead here: the transport's own news must move it.
    processor->getTransport().setTransportPosition(4.0);
    processor.settle();
    EXPECT_TRUE(Testing::pumpUntil([&] { return centre() == 80 + 3; })) << centre();

    processor->getTransport().start();
    processor.run(4 * 960.0);
    EXPECT_TRUE(Testing::pumpUntil([&] { return centre() > 80 + 3; })) << centre();

    processor->getTransport().stop();
    processor.settle();
    processor->getTransport().setTransportPosition(0.0);
    processor.settle();
    EXPECT_TRUE(Testing::pumpUntil([&] { return centre() < 80 + 3; })) << centre();
}

} // namespace
} // namespace Orvanta::UI::Layout
