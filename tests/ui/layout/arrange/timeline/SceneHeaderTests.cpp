/*
 * Drives the scene headers of an arrangement with simulated clicks, drags and menu picks, then
 * checks the scenes, chords, clips, selection and ghosts that result. A fixture holds one timeline
 * and one list of headers, which share the arrangement and the scene selection, so an edit made
 * through a header is read back from the arrangement and not from the screen alone. A test adds
 * its scenes first, shows the list if it works by pixel position, and then acts. Whole drags go
 * through the shared mouse helpers; where a test must look at a drag in progress, it feeds the
 * events to one header itself.
 */
#include "ArrangeFixture.h"

#include "ui/layout/arrange/timeline/SceneHeaderList.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;
using Testing::bar;
using Header = Components::SceneHeaderComponent;

// An arrangement bar is 3840 units long, as the spans in the first test spell out, so one pixel
// stands for 48 units and pixel 160 is the start of bar 2, counted from 0.
constexpr int pixelsPerBar = 80;

/** The scene headers of the main arrangement on a timeline of their own, one bar to 80 pixels and snapped to bars. */
struct SceneHeaderTest : ArrangeFixture
{
    // The tests rely on this grid: many press or click positions lie a few pixels off a bar line
    // and are expected to land exactly on it.
    SceneHeaderTest() { processor.set(ParameterIds::gridSize, 0); }

    // Takes a start and a length, while the spans checked by the tests are start and end:
    // addScene(2 * bar, bar) is read back as { 2 * bar, 3 * bar }. The header is added here by
    // hand, so that header() finds it at once.
    Uid addScene(double start, double length)
    {
        const auto uid = arrangement().createScene(start, length, {}, ActionContext::userEdit());
        list.addOrUpdateSceneHeader(uid, arrangement().getScenes(), true);
        return uid;
    }

    // Call it after the scenes are added and before a mouse position is used, as the positions are
    // worked out from the bounds of the headers.
    void showList()
    {
        show(list, 24 * pixelsPerBar, 20);
        list.resized();
    }

    // The result of the search is dereferenced unchecked, so the uid must belong to a scene whose
    // header is already in the list.
    Header& header(Uid uid) const { return *list.findHeader(uid); }

    // The uids come sorted by start, so the expected values can be written in time order whatever
    // order the clips were made in.
    static std::vector<double> startsOn(const Track& track)
    {
        std::vector<double> starts;
        for (const auto uid : track.getClipUidsSortedByStart())
            starts.push_back(track.getClipStart(uid));
        return starts;
    }

    std::vector<double> chordStarts() const { return startsOn(processor.master()); }

    /** A point inside a header, away from its edges, in the list. */
    static juce::Point<int> middleOf(const Header& shown) { return shown.getBounds().getCentre(); }

    TestTimeline timeline { *processor };
    // Declared after the timeline because it takes the timeline's address; members are destroyed
    // in reverse, so the list goes first.
    SceneHeaderList list { *processor, &timeline, &sceneSelection };
};

TEST_F(SceneHeaderTest, DuplicatingTwoSelectedScenesRepeatsTheBlockAfterItselfWithItsChords)
{
    processor.addChord(Testing::cMajor, 0, bar);
    processor.addChord(Testing::gMajor, 2 * bar, bar);
    const auto bass = addUserTrack("Bass");
    processor.addFollower(*bass, 2 * bar, bar / 2);
    const auto first = addScene(0, bar);
    const auto second = addScene(2 * bar, bar);
    showList();

    Testing::Ui::click(list, middleOf(header(first)));
    Testing::Ui::click(list, middleOf(header(second)), juce::ModifierKeys::commandModifier);
    ASSERT_EQ(sceneSelection.size(), 2u);
    EXPECT_THAT(itemTexts(header(first).buildPopUpMenu()),
                testing::ElementsAre("Rename Scenes", "Duplicate Scenes", "Insert Scene at Playhead Position",
                                     "Replace Scene at Playhead Position", "Delete Scenes", "Delete Scenes And Content",
                                     "Set Loop Area"));
    Testing::saveScreenshot(list, "arrange-scene-headers", 1.0f);
    Testing::saveScreenshot(list, "arrange-scene-headers", 2.0f);

    // A right click on a header that is already selected has to keep the other one selected too,
    // since the duplicate is expected to cover both.
    Testing::Ui::rightClick(list, middleOf(header(first)));
    ASSERT_TRUE(Testing::Ui::pickMenuItem(header(first).buildPopUpMenu(), Header::duplicate));
    processor.settle();
    // The block runs from 0 to 11520, gap included, so everything in it is copied 11520 later: the
    // scene at 0 goes to 11520 and the one at 7680 to 19200. The chords and the bass clip shift by
    // the same amount.
    EXPECT_EQ(sceneSpans(), (std::vector<std::pair<double, double>> {
                                { 0, 3840 }, { 7680, 11520 }, { 11520, 15360 }, { 19200, 23040 } }));
    EXPECT_EQ(chordStarts(), (std::vector<double> { 0, 7680, 11520, 19200 }));
    EXPECT_EQ(startsOn(*bass), (std::vector<double> { 7680, 19200 }));

    // A single undo takes back the copied scenes, chords and bass clip together.
    undo();
    EXPECT_EQ(sceneSpans(), (std::vector<std::pair<double, double>> { { 0, 3840 }, { 7680, 11520 } }));
    EXPECT_EQ(chordStarts(), (std::vector<double> { 0, 7680 }));
    EXPECT_EQ(startsOn(*bass), (std::vector<double> { 7680 }));

    // The menu wording follows the selection: with nothing selected the same header offers the
    // singular form.
    sceneSelection.clearSelection(Utility::SelectionGesture::finished);
    EXPECT_EQ(itemTexts(header(first).buildPopUpMenu()).front(), "Rename Scene");
}

TEST_F(SceneHeaderTest, AShiftClickRunsARangeOnlyFromAnAnchorOfTheSameArrangement)
{
    const auto first = addScene(0, bar);
    const auto second = addScene(2 * bar, bar);
    const auto third = addScene(4 * bar, bar);
    showList();
    const auto selectedUids = [this]
    {
        std::set<Uid> uids;
        for (const auto& scene : sceneSelection.getItems())
            uids.insert(scene->getUid());
        return uids;
    };

    // A scene of another arrangement, such as one the selection kept from before a state restore.
    auto& other = *processor->getPreviewArrangement();
    // It starts at 0, like the first scene, so a range taken by time alone from this anchor to the
    // third scene would select all three.
    const auto foreign = other.getScene(other.createScene(0, 8 * bar, {}, ActionContext::unrecorded()));
    // A null anchor would let the test go on without trying the foreign one at all.
    ASSERT_NE(foreign, nullptr);

    Testing::Ui::click(list, middleOf(header(first)));
    sceneSelection.setAnchor(foreign);
    Testing::Ui::click(list, middleOf(header(third)), juce::ModifierKeys::shiftModifier);
    // With no usable anchor the shift click selects just the clicked scene, which becomes the
    // anchor for the next range.
    EXPECT_EQ(selectedUids(), std::set<Uid> { third });
    EXPECT_EQ(sceneSelection.getAnchor(), arrangement().getScene(third));
    EXPECT_FALSE(header(first).isSelected());
    EXPECT_TRUE(header(third).isSelected());

    // The anchor is now the third scene, so the range runs backwards and takes in the second,
    // which was never clicked.
    Testing::Ui::click(list, middleOf(header(first)), juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(selectedUids(), (std::set<Uid> { first, second, third }));
    EXPECT_TRUE(header(second).isSelected());
}

TEST_F(SceneHeaderTest, ShrinkingASceneDeletesTheChordsItGivesUpAndGrowingDeletesNothingOfItsOwn)
{
    processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::cMajor, Testing::gMajor });
    const auto scene = addScene(0, 4 * bar);
    showList();

    // The right edge from bar 4 back to bar 2, then the left edge from bar 0 on to bar 1.
    Testing::Ui::drag(list, { 4 * pixelsPerBar - 2, 10 }, { 2 * pixelsPerBar - 2, 10 });
    processor.settle();
    EXPECT_EQ(sceneSpans(), (std::vector<std::pair<double, double>> { { 0, 2 * bar } }));
    EXPECT_EQ(chordStarts(), (std::vector<double> { 0, bar }));

    Testing::Ui::drag(list, { 2, 10 }, { pixelsPerBar + 2, 10 });
    processor.settle();
    EXPECT_EQ(sceneSpans(), (std::vector<std::pair<double, double>> { { bar, 2 * bar } }));
    EXPECT_EQ(chordStarts(), (std::vector<double> { bar }));

    // Growing back over bar 2 does not bring back the chord deleted there by the first drag.
    Testing::Ui::drag(list, { 2 * pixelsPerBar - 2, 10 }, { 3 * pixelsPerBar - 2, 10 });
    processor.settle();
    EXPECT_EQ(sceneSpans(), (std::vector<std::pair<double, double>> { { bar, 3 * bar } }));
    EXPECT_EQ(chordStarts(), (std::vector<double> { bar }));

    // One undo for each of the three drags, which restores the deleted chords along with the
    // spans.
    undo();
    undo();
    undo();
    EXPECT_EQ(chordStarts(), (std::vector<double> { 0, bar, 2 * bar, 3 * bar }));
    EXPECT_EQ(sceneSpans(), (std::vector<std::pair<double, double>> { { 0, 4 * bar } }));
    // The header is brought up to date with the restored scene before its bounds are read.
    list.updateSceneHeader(scene, arrangement().getScenes());
    EXPECT_EQ(header(scene).getBounds(), juce::Rectangle<int>(0, 0, 4 * pixelsPerBar, 20));
}

TEST_F(SceneHeaderTest, AltCopiesAMoveAndTheSelectionMovesTogether)
{
    processor.addChord(Testing::cMajor, 0, bar);
    processor.addChord(Testing::gMajor, 2 * bar, bar);
    const auto bass = addUserTrack("Bass");
    processor.addFollower(*bass, 2 * bar, bar / 2);
    const auto first = addScene(0, bar);
    const auto second = addScene(2 * bar, bar);
    showList();

    // Both, one bar on to the right: the later goes first, so that the earlier does not land on it.
    Testing::Ui::click(list, middleOf(header(first)));
    Testing::Ui::click(list, middleOf(header(second)), juce::ModifierKeys::commandModifier);
    Testing::Ui::drag(list, middleOf(header(first)), middleOf(header(first)) + juce::Point { pixelsPerBar, 0 });
    processor.settle();
    EXPECT_EQ(sceneSpans(), (std::vector<std::pair<double, double>> { { bar, 2 * bar }, { 3 * bar, 4 * bar } }));
    EXPECT_EQ(chordStarts(), (std::vector<double> { bar, 3 * bar }));
    EXPECT_EQ(list.getNumGhosts(), 0);

    // Without a selection the next drag concerns the first scene alone, so one copy is expected,
    // not two.
    sceneSelection.clearSelection(Utility::SelectionGesture::finished);
    const auto from = middleOf(header(first));
    Testing::Ui::drag(list, from, from + juce::Point { 5 * pixelsPerBar, 0 }, juce::ModifierKeys::altModifier);
    processor.settle();
    // The first scene stands at bar 1 by now, and five bars to the right puts its copy at bar 6.
    EXPECT_EQ(sceneSpans(), (std::vector<std::pair<double, double>> {
                                { bar, 2 * bar }, { 3 * bar, 4 * bar }, { 6 * bar, 7 * bar } }));
    EXPECT_EQ(chordStarts(), (std::vector<double> { bar, 3 * bar, 6 * bar }));
    EXPECT_EQ(header(first).getStart(), bar) << "the copied scene stays";
}

/** A press, moves and the release on one header, handed to it one at a time so that a test can look in between.
    Points are in the list, and reach the header where it is at the time, as the mouse's would. */
struct HeldDrag
{
    // The press point is stored relative to the header before the press is sent, because at()
    // passes it on with each event.
    HeldDrag(Header& headerToDrag, juce::Point<float> from)
        : header(headerToDrag), start(from - headerToDrag.getPosition().toFloat())
    {
        header.mouseDown(at(from, {}, false));
    }

    // Builds the event from a point in the list, less the header's present position. If the header
    // has moved from 0 to 80, list point 200 reaches it as 120. The left button is added to
    // whatever keys are given.
    juce::MouseEvent at(juce::Point<float> inList, juce::ModifierKeys keys, bool dragged) const
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(),
                 inList - header.getPosition().toFloat(),
                 keys.withFlags(juce::ModifierKeys::leftButtonModifier),
                 0.0f,
                 0.0f,
                 0.0f,
                 0.0f,
                 0.0f,
                 &header,
                 &header,
                 now,
                 start,
                 now,
                 1,
                 dragged };
    }

    void moveTo(juce::Point<float> position, juce::ModifierKeys keys = {})
    {
        header.mouseDrag(at(position, keys, true));
    }
    // Sent as dragged, so that it ends a drag and does not pass for a click.
    void release(juce::Point<float> position, juce::ModifierKeys keys = {})
    {
        header.mouseUp(at(position, keys, true));
    }

    Header& header;
    // Fixed at the press and not worked out again when the header moves.
    const juce::Point<float> start;
};

TEST_F(SceneHeaderTest, WhileSelectedScenesAreDraggedTheOthersFollowAndGhostsMarkWhereTheyWere)
{
    const auto uids = std::vector { addScene(0, bar), addScene(2 * bar, bar), addScene(4 * bar, bar) };
    showList();

    for (const auto uid : uids)
        sceneSelection.addItem(arrangement().getScene(uid), Utility::SelectionGesture::finished);

    HeldDrag drag(header(uids[0]), { 40.0f, 10.0f });
    drag.moveTo({ 40.0f + pixelsPerBar, 10.0f });
    // One ghost for each selected scene, the one under the mouse included.
    ASSERT_EQ(list.getNumGhosts(), 3);
    EXPECT_NEAR(list.getGhost(0)->getAlpha(), 0.5f, 0.01f);
    EXPECT_EQ(header(uids[1]).getX(), 3 * pixelsPerBar) << "the others move with it";
    EXPECT_EQ(header(uids[2]).getX(), 5 * pixelsPerBar);

    // Alt is pressed and let go with the mouse still, so the ghosts must react to the key change
    // itself and not wait for the next move.
    header(uids[0]).modifierKeysChanged(juce::ModifierKeys::altModifier);
    EXPECT_EQ(list.getGhost(0)->getAlpha(), 1.0f) << "opaque while Alt copies";
    header(uids[0]).modifierKeysChanged({});
    EXPECT_NEAR(list.getGhost(0)->getAlpha(), 0.5f, 0.01f);

    // Each step adds a ghost only for a scene that has none.
    drag.moveTo({ 40.0f + 2 * pixelsPerBar, 10.0f });
    EXPECT_EQ(list.getNumGhosts(), 3);

    drag.release({ 40.0f + 2 * pixelsPerBar, 10.0f });
    EXPECT_EQ(list.getNumGhosts(), 0);
    // Positions count from the press, so the two moves make two bars in all, not three. The first
    // two scenes land where their neighbours were, and all three survive.
    EXPECT_EQ(sceneSpans(), (std::vector<std::pair<double, double>> {
                                { 2 * bar, 3 * bar }, { 4 * bar, 5 * bar }, { 6 * bar, 7 * bar } }));

    undo();
    EXPECT_EQ(sceneSpans(),
              (std::vector<std::pair<double, double>> { { 0, bar }, { 2 * bar, 3 * bar }, { 4 * bar, 5 * bar } }))
        << "one step";
}

TEST_F(SceneHeaderTest, AnEdgeIsNeverDraggedPastTheOtherEdge)
{
    const auto scene = addScene(2 * bar, 2 * bar);
    showList();

    // Two pixels inside the left edge, which makes the press a resize from the left and not a
    // move.
    const auto edge = 2.0f * pixelsPerBar + 2.0f;
    HeldDrag left(header(scene), { edge, 10.0f });
    // Three bars on would put the start at bar 5, past the end at bar 4. The start keeps its last
    // valid value, and the drag stays alive for the next move.
    left.moveTo({ edge + 3 * pixelsPerBar, 10.0f });
    EXPECT_EQ(header(scene).getStart(), 2 * bar) << "beyond the end is refused";
    left.moveTo({ edge + pixelsPerBar, 10.0f });
    EXPECT_EQ(header(scene).getStart(), 3 * bar);
    left.release({ edge + pixelsPerBar, 10.0f });
    EXPECT_EQ(sceneSpans(), (std::vector<std::pair<double, double>> { { 3 * bar, 4 * bar } }));
}

TEST_F(SceneHeaderTest, ThePlayheadItemsCopyTheSceneToTheSnappedPlayPositionAndTheLoopTakesItsSpan)
{
    processor.addChord(Testing::cMajor, 0, bar);
    const auto scene = addScene(0, bar);
    auto& transport = processor->getTransport();

    transport.setTransportPosition(8.3);
    processor.settle();
    ASSERT_NEAR(transport.getPositionInQuarterNotes(), 8.3, 0.01);
    // 8.3 quarter notes is just past bar 2, at four to the bar, so the copy starts on bar 2.
    header(scene).handleMenu(Header::replaceAtPlayhead);
    EXPECT_EQ(sceneSpans(), (std::vector<std::pair<double, double>> { { 0, bar }, { 2 * bar, 3 * bar } }));

    transport.setTransportPosition(4.2);
    processor.settle();
    // 4.2 snaps to bar 1. Inserting makes room: the scene at bar 2 is pushed on to bar 3 together
    // with its chord.
    header(scene).handleMenu(Header::insertAtPlayhead);
    EXPECT_EQ(sceneSpans(),
              (std::vector<std::pair<double, double>> { { 0, bar }, { bar, 2 * bar }, { 3 * bar, 4 * bar } }));
    EXPECT_EQ(chordStarts(), (std::vector<double> { 0, bar, 3 * bar }));

    header(scene).handleMenu(Header::setLoopArea);
    EXPECT_TRUE(transport.isLooping());
    // The loop is in quarter notes and takes the scene's own span, 0 to 4, wherever the playhead
    // stands.
    EXPECT_EQ(transport.getLoopPointsInQuarterNotes().start, 0.0f);
    EXPECT_EQ(transport.getLoopPointsInQuarterNotes().end, 4.0f);
}

TEST_F(SceneHeaderTest, TheScissorsSplitAtTheSnappedPositionButNeverAtAnEdge)
{
    const auto scene = addScene(0, 4 * bar);
    showList();
    list.setEditMode(Header::scissorsMode);

    // Pixel 170 is an eighth of a bar past bar 2, and the cut falls on the bar line.
    Testing::Ui::click(list, juce::Point { 2 * pixelsPerBar + 10, 10 });
    EXPECT_EQ(sceneSpans(), (std::vector<std::pair<double, double>> { { 0, 2 * bar }, { 2 * bar, 4 * bar } }));

    // This position snaps back to the scene's start, where a cut would leave a piece of no length,
    // so the count stays at two.
    header(scene).splitScene(4.0f);
    EXPECT_EQ(arrangement().getScenes().size(), 2u);
}
} // namespace
} // namespace Orvanta::UI::Layout
