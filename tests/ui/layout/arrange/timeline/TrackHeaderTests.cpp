/*
 * Drives track headers, and the list that stacks them, through simulated mouse input and direct
 * menu calls. The results are read from state outside the components: the recorder, the transport,
 * the track and clip selections, the order of the tracks and the undo history. Tests that use the
 * mouse show the component at a fixed size first, while those that only build a menu or call
 * handleMenu() leave the header unshown. Where a result arrives through the message loop, the test
 * polls for it with pumpUntil() before it checks anything that depends on it.
 */
#include "ArrangeFixture.h"

#include "playback/engines/PlaybackEngineManager.h"
#include "playback/recording/MidiSequenceRecorder.h"
#include "support/UiDriver.h"
#include "ui/components/AlertWindow.h"
#include "ui/layout/arrange/timeline/TrackHeader.h"
#include "ui/layout/arrange/timeline/TrackHeaderList.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;
using RecorderState = MidiSequenceRecorder::State;

struct TrackHeaderTest : ArrangeFixture
{
    // The header is given the addresses of the selection and hover objects the tests share, so it
    // has to be destroyed before them. Each test keeps it in a local or a temporary.
    std::unique_ptr<TrackHeader> makeHeader(const TrackPtr& track)
    {
        return std::make_unique<TrackHeader>(*processor, track, &trackSelection, &trackHover, &clipSelection);
    }

    // Gives positions only, in ascending order: comparing the result shows where clips lie, not
    // which clip lies where.
    std::vector<double> startsOn(const Track& track) const
    {
        std::vector<double> starts;

        for (const auto uid : track.getClipUidsSortedByStart())
            starts.push_back(track.getClipStart(uid));

        return starts;
    }
};

// Both headers share one recorder, whose mode is the uid of the track it is armed for. Each step
// therefore checks the recorder as well as the toggle, since either could change without the
// other.
TEST_F(TrackHeaderTest, EachRecordArmShowsWhetherTheRecorderTookItsTrackAndStopsOnlyItsOwnTake)
{
    const auto bass = addUserTrack("Bass");
    const auto lead = addUserTrack("Lead");
    TrackHeaderList list(*processor, { bass, lead }, &trackSelection, &trackHover, &clipSelection);
    show(list, 188, 110);
    auto& bassArm = list.getHeader(0)->getRecordArmToggle();
    auto& leadArm = list.getHeader(1)->getRecordArmToggle();
    const auto& recorder = processor->getRecorder();

    Testing::Ui::click(bassArm);
    ASSERT_EQ(recorder.getMode(), bass->getUid());
    EXPECT_TRUE(bassArm.getToggleState());

    // The recorder takes a second track only when idle: the lead's toggle must not claim to be armed.
    Testing::Ui::click(leadArm);
    EXPECT_FALSE(leadArm.getToggleState());
    EXPECT_EQ(recorder.getMode(), bass->getUid());

    // The lead's toggle is off after the refusal, so this click is a second attempt to arm. It
    // must not reach the recorder as a request to stop.
    Testing::Ui::click(leadArm);
    EXPECT_EQ(recorder.getState(), RecorderState::armed) << "the lead's toggle stopped the bass's take";
    EXPECT_EQ(recorder.getMode(), bass->getUid());
    EXPECT_TRUE(bassArm.getToggleState());

    // The prompt to start playback shows while armed and idle.
    ASSERT_TRUE(Testing::pumpUntil([&] { return list.getHeader(0)->getStartPlaybackPrompt().isVisible(); }));
    // Read only once the bass's prompt has appeared, so that it does not pass merely because no
    // header has updated yet.
    EXPECT_FALSE(list.getHeader(1)->getStartPlaybackPrompt().isVisible());

    Testing::Ui::click(bassArm);
    EXPECT_EQ(recorder.getState(), RecorderState::idle);
    EXPECT_FALSE(bassArm.getToggleState());
}

TEST_F(TrackHeaderTest, StoppingTheTransportDisarmsTheTrack)
{
    const auto bass = addUserTrack("Bass");
    const auto header = makeHeader(bass);
    show(*header, 188, 55);

    Testing::Ui::click(header->getRecordArmToggle());
    // Playback starts after arming, and the run gives the recorder blocks to process. The check
    // below accepts any state but idle, so it does not depend on whether the take has moved from
    // armed to recording.
    processor->startPlayback();
    processor.run(960);
    ASSERT_NE(processor->getRecorder().getState(), RecorderState::idle);

    processor->getTransport().stop();
    processor.settle();
    // The toggle follows the recorder through the message loop, hence the wait. On a timeout the
    // recorder's state is printed as a number.
    ASSERT_TRUE(Testing::pumpUntil([&] { return !header->getRecordArmToggle().getToggleState(); }))
        << static_cast<int>(processor->getRecorder().getState());
    EXPECT_NE(processor->getRecorder().getState(), RecorderState::recording);
}

TEST_F(TrackHeaderTest, TheMasterMenuClearsAndTheOthersRenameAndDelete)
{
    const auto bass = addUserTrack("Bass");
    const auto masterHeader = makeHeader(master());
    const auto bassHeader = makeHeader(bass);

    EXPECT_THAT(
        itemTexts(masterHeader->buildPopUpMenu(true)),
        testing::ElementsAre("Clear Track", "Select All", "MIDI Output Channel", "MIDI Output Device", "Live Sync"));
    EXPECT_THAT(itemTexts(bassHeader->buildPopUpMenu(false)),
                testing::ElementsAre("Rename Track", "Delete Track", "Select All", "MIDI Output Channel",
                                     "MIDI Output Device"));

    // The menu is built afresh after the parameter changes. The item stays in it but is disabled,
    // so its place in the list does not depend on the setting.
    processor.set(ParameterIds::disableExternalMidiOutput, 1);
    EXPECT_FALSE(findItem(bassHeader->buildPopUpMenu(false), "MIDI Output Device")->isEnabled);

    // Kept in a local so that the submenu found in it is still alive when its items are counted.
    const auto masterMenu = masterHeader->buildPopUpMenu(true);
    const auto* live = findSubMenu(masterMenu, "Live Sync");
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(itemTexts(*live).size(), 3u);

    // Delete asks nothing, and is one undo step.
    bassHeader->handleMenu(TrackHeader::deleteTrack);
    // The names leave out the master track, so deleting the one user track empties the list.
    EXPECT_TRUE(trackNames().empty());
    undo();
    EXPECT_EQ(trackNames(), std::vector<std::string> { "Bass" });
}

TEST_F(TrackHeaderTest, RemoveEmptySpacesPacksTheClipsFromTheFirstOne)
{
    // Clips are 960 long. In the second case the first clip ends at 1920 and the next starts at
    // 2880, so that one moves back to 1920 and the last to 2880, while the first stays at 960: the
    // space before it is not closed.
    const struct
    {
        std::vector<double> starts;
        bool offered;
        std::vector<double> packed;
    } cases[] {
        { { 0, 1920, 3840 }, true, { 0, 960, 1920 } },
        { { 960, 2880, 3840 }, true, { 960, 1920, 2880 } },
        { { 0, 960, 1920 }, false, { 0, 960, 1920 } },
    };

    for (const auto& [starts, offered, packed] : cases)
    {
        auto& track = processor.addTrack({ .name = "Keys", .detached = true });

        for (const auto start : starts)
            processor.addFollower(track, start, 960);

        const auto header = makeHeader(track.shared_from_this());
        EXPECT_EQ(findItem(header->buildPopUpMenu(false), "Remove Empty Spaces") != nullptr, offered);
        EXPECT_EQ(header->hasEmptySpaces(), offered);
        // Called even where the menu does not offer the item. With clips at 0, 960 and 1920 there
        // is no gap, and the command must leave them as they are.
        header->handleMenu(TrackHeader::removeEmptySpaces);
        EXPECT_EQ(startsOn(track), packed);
    }
}

/** What the views of the clip selection hear: each clip that joins, and each end of a gesture. */
struct HeardSelection final : Utility::ClipSelection::Observer
{
    // A clip that leaves adds nothing, so replacing a selection counts only the newcomers.
    void onSelectedItemsChanged(const std::shared_ptr<Clip>&, bool selected) override { joined += selected ? 1 : 0; }
    void selectionGestureFinished() override { ++gestures; }

    int joined = 0;
    int gestures = 0;
};

TEST_F(TrackHeaderTest, SelectAllIsOneGestureThatEveryClipOfTheTrackJoins)
{
    // The sidebar and the editor area rebuild over all the selected clips at the end of each gesture: a gesture for
    // each clip made "Select All" on a long track cost the square of its clips.
    auto& keys = processor.addTrack({ .name = "Keys", .detached = true });
    std::set<std::shared_ptr<Clip>> clipsOfKeys;

    for (int index = 0; index < 5; ++index)
        clipsOfKeys.insert(processor.arrangement().getClip(processor.addFollower(keys, index * 960.0, 960.0)));

    // A clip of another track is selected before the observer is attached. Its joining is not
    // counted, and it must be gone afterwards: "Select All" replaces the selection and does not
    // add to it.
    auto& bass = processor.addTrack({ .name = "Bass", .detached = true });
    clipSelection.addItem(processor.arrangement().getClip(processor.addFollower(bass, 0.0, 960.0)),
                          Utility::SelectionGesture::finished);
    HeardSelection heard;
    // Declared after the object it registers, so it is destroyed first and the selection is never
    // left with a dead observer.
    const ScopedObserver<HeardSelection, Utility::ClipSelection> observation(heard, clipSelection);

    makeHeader(keys.shared_from_this())->handleMenu(TrackHeader::selectAll);

    EXPECT_EQ(clipSelection.getItems(), clipsOfKeys);
    EXPECT_EQ(heard.joined, 5);
    EXPECT_EQ(heard.gestures, 1);
}

TEST_F(TrackHeaderTest, ADoubleClickOnTheNameRenamesInOneUndoStepButNeverTheMaster)
{
    const auto bass = addUserTrack("Bass");
    const auto header = makeHeader(bass);
    show(*header, 188, 55);

    Testing::Ui::doubleClick(*header, TrackHeader::getNameArea().getCentre());
    auto* alert = Testing::Ui::openModal<Components::AlertWindow>();
    ASSERT_NE(alert, nullptr);
    // The synchronous notification lets listeners hear the new text before Return is pressed.
    alert->getTextEditor("trackName")->setText("Walking Bass", juce::sendNotificationSync);
    Testing::Ui::press(*alert->getTextEditor("trackName"), juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(Testing::pumpUntil([] { return Testing::Ui::openModal<Components::AlertWindow>() == nullptr; }));
    EXPECT_EQ(bass->getName(), "Walking Bass");
    Testing::saveScreenshot(*header, "arrange-track-header", 1.0f);
    Testing::saveScreenshot(*header, "arrange-track-header", 2.0f);

    undo();
    EXPECT_EQ(bass->getName(), "Bass");

    const auto masterHeader = makeHeader(master());
    show(*masterHeader, 188, 68);
    Testing::Ui::doubleClick(*masterHeader, TrackHeader::getNameArea().getCentre());
    // Gives a dialog opened through a message the time to appear. Without this the check for none
    // could pass too early.
    Testing::pumpPendingMessages();
    EXPECT_EQ(Testing::Ui::openModal<Components::AlertWindow>(), nullptr);
}

TEST_F(TrackHeaderTest, AClickMakesTheTrackTheLiveInputAndSelectsItWithEitherButton)
{
    const auto bass = addUserTrack("Bass");
    const auto header = makeHeader(bass);
    show(*header, 188, 55);
    // Gives the click a clip selection to clear.
    clipSelection.addItem(clip(processor.addFollower(*bass, 0, 960)), Utility::SelectionGesture::finished);

    Testing::Ui::rightClick(*header, juce::Point { 100, 10 });
    EXPECT_EQ(trackSelection.getSelectedItem(), bass);

    // Cleared so that the left click has to select the track itself and cannot pass on what the
    // right click left.
    trackSelection.setSelectedItem(nullptr);
    Testing::Ui::click(*header, juce::Point { 100, 10 });
    EXPECT_EQ(trackSelection.getSelectedItem(), bass);
    EXPECT_TRUE(clipSelection.empty());
    EXPECT_EQ(processor->getLiveInputRouting().trackUid, bass->getUid());
}

//======================================================================================================================
struct TrackHeaderListTest : ArrangeFixture
{
};

TEST_F(TrackHeaderListTest, TheInsertionLineFollowsThePointerAndADropReordersInOneStep)
{
    const auto bass = addUserTrack("Bass");
    const auto lead = addUserTrack("Lead");
    const auto pads = addUserTrack("Pads");
    TrackHeaderList list(*processor, { bass, lead, pads }, &trackSelection, &trackHover, &clipSelection);
    // Three headers of 55 each, with 50 of empty space below them.
    list.setSize(188, 3 * 55 + 50);

    // The target is the track that the dragged one would land behind, with the master standing for
    // first place. The line lies at the bottom of the target's header: y 65 is still bass with the
    // line at 55, while y 66, 11 into the second header, is lead with the line at 110. At 200,
    // below the last header, the target stays pads.
    const struct
    {
        int y;
        Uid target;
        int indicatorCentre;
    } cases[] {
        { 10, master()->getUid(), 0 }, { 12, bass->getUid(), 55 },  { 65, bass->getUid(), 55 },
        { 66, lead->getUid(), 110 },   { 70, lead->getUid(), 110 }, { 200, pads->getUid(), 165 },
    };

    list.trackDragEnter(pads, { 0, 0 });

    for (const auto& [y, target, centre] : cases)
    {
        list.trackDragMove(pads, { 20, y });
        EXPECT_EQ(list.getDropTarget(), target) << y;
        EXPECT_EQ(list.getDropIndicatorBounds().getCentreY(), centre) << y;
    }

    // Pads is already last and is its own target here, so the order must not change.
    list.trackDragMove(pads, { 20, 200 });
    list.trackDropped(pads, { 20, 200 });
    EXPECT_EQ(trackNames(), (std::vector<std::string> { "Bass", "Lead", "Pads" }));

    list.trackDragEnter(pads, { 0, 0 });
    list.trackDragMove(pads, { 20, 5 });
    list.trackDropped(pads, { 20, 5 });
    EXPECT_EQ(trackNames(), (std::vector<std::string> { "Pads", "Bass", "Lead" }));
    // A drop ends the drag, so no target may remain.
    EXPECT_FALSE(list.getDropTarget().has_value());

    undo();
    EXPECT_EQ(trackNames(), (std::vector<std::string> { "Bass", "Lead", "Pads" }));

    // The drop behind itself left no step: the next undo takes back the track that was added last.
    undo();
    EXPECT_EQ(trackNames(), (std::vector<std::string> { "Bass", "Lead" }));
}

TEST_F(TrackHeaderListTest, DraggingAHeaderWithTheMouseMovesItsTrack)
{
    const auto bass = addUserTrack("Bass");
    const auto lead = addUserTrack("Lead");
    TrackHeaderList list(*processor, { bass, lead }, &trackSelection, &trackHover, &clipSelection);
    show(list, 188, 160);

    // The press at 75 is 20 into the second header, the lead's. The release at 4 is near the top
    // of the first, where the target is first place, so the lead lands before the bass.
    Testing::Ui::drag(list, juce::Point { 100, 75 }, juce::Point { 100, 4 });
    ASSERT_TRUE(Testing::pumpUntil([&] { return trackNames().front() == "Lead"; }));
    EXPECT_EQ(trackNames(), (std::vector<std::string> { "Lead", "Bass" }));
}
} // namespace
} // namespace Orvanta::UI::Layout
