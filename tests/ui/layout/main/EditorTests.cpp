/*
 * Opens the plug-in's editor on a test processor and checks its size, its update check, its
 * prompts and how it comes through a restore. The size is held in the processor's state as a scale
 * and a logical width: height divided by 855 gives the scale, and width divided by the scale gives
 * the logical width, at least 1292. Tests write these values before opening an editor or read them
 * after a resize. Prompts are modal and appear by messages, so tests pump the loop until
 * openAlert() finds one.
 */
#include "core/AppConstants.h"
#include "core/parameters/ParameterIds.h"
#include "playback/engines/PlaybackEngine.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "sync/SyncTestKit.h"
#include "ui/base/tracks/TrackComponent.h"
#include "ui/components/cells/ChordComponent.h"
#include "ui/layout/main/MainEditorComponent.h"
#include "ui/layout/main/PluginEditor.h"
#include "ui/layout/main/maintrack/MainTrackComponent.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using Plugin::PluginEditor;
using UI::Layout::UpdateService;

namespace Keys = AppConstants::PreferenceKeys;

/** Answers as told, on a thread of its own as the real one does. */
class ScriptedUpdateService final : public UpdateService
{
public:
    ScriptedUpdateService(Status statusToGive, juce::String versionToGive)
        : status(statusToGive), version(std::move(versionToGive))
    {
    }

    // Calls the answer from another thread but waits for that thread, so the answer has been given
    // before check() returns. The thread works on copies of the status and the version and does
    // not touch the service.
    std::unique_ptr<Query> check(const Request& request, Answer answer) override
    {
        lastRequest = request;
        std::thread([answer, status = status, version = version] { answer(status, { version }); }).join();
        return std::make_unique<Query>();
    }

    Status status;
    juce::String version;
    Request lastRequest;
};

class Editors : public testing::Test
{
protected:
    // The caller owns the editor. As a local of a test it is gone before the fixture's processor,
    // which must outlive it.
    std::unique_ptr<PluginEditor> openEditor()
    {
        // As a host does, so that the editor is the processor's active one until it is deleted.
        return std::unique_ptr<PluginEditor>(dynamic_cast<PluginEditor*>(processor->createEditorIfNeeded()));
    }

    // A ValueTree is a handle to shared data, so a property set on the returned tree changes the
    // processor's own state.
    juce::ValueTree state() { return processor->getParameterManager().getState(); }

    // Goes through the modal components from front to back, so an alert behind something else is
    // found too.
    static juce::AlertWindow* openAlert()
    {
        for (int index = 0; index < juce::ModalComponentManager::getInstance()->getNumModalComponents(); ++index)
            if (auto* alert = dynamic_cast<juce::AlertWindow*>(
                    juce::ModalComponentManager::getInstance()->getModalComponent(index)))
                return alert;

        return nullptr;
    }

    Testing::TestProcessor processor;
};

TEST_F(Editors, TakeTheDefaultScaleFromTheDisplay)
{
    // 832 is four fifths of the display's height of 1040, and 855 is the editor's height at scale
    // 1.
    EXPECT_NEAR(PluginEditor::defaultScaleFor({ 0, 0, 1920, 1040 }), 832.0 / 855.0, 1e-9);
    // The same share of 2160 would give 1728 / 855, about 2.02, so the expected 1.0 shows the
    // upper limit of the default.
    EXPECT_DOUBLE_EQ(PluginEditor::defaultScaleFor({ 0, 0, 3840, 2160 }), 1.0);
}

TEST_F(Editors, OpenAtTheStoredSizeWithinTheirLimits)
{
    // Sizes are cut to whole pixels: 0.75 * 855 = 641.25 gives 641. Scale 3 is held to 2, so 1292
    // becomes 2584. Logical width 800 is raised to 1292, which at 0.5 gives 646, while 20000 at
    // 0.5 would be 10000 wide and is held to 5168. Scale 0.1 is raised to 0.25, hence the height
    // of 213, and the 323 pixels of width that would follow are raised to 600.
    const struct
    {
        double scale;
        int logicalWidth;
        int width, height;
    } cases[] {
        { 1.0, 1292, 1292, 855 },  { 3.0, 1292, 2584, 1710 }, { 0.5, 800, 646, 427 },
        { 0.5, 20000, 5168, 427 }, { 0.1, 1292, 600, 213 },   { 0.75, 1500, 1125, 641 },
    };

    for (const auto& [scale, logicalWidth, width, height] : cases)
    {
        state().setProperty(Keys::editorScale, scale, nullptr);
        state().setProperty(Keys::editorLogicalWidth, logicalWidth, nullptr);
        const auto editor = openEditor();
        EXPECT_EQ(editor->getWidth(), width) << scale << " " << logicalWidth;
        EXPECT_EQ(editor->getHeight(), height) << scale << " " << logicalWidth;
    }
}

TEST_F(Editors, ReplaceAScaleThatIsNoScaleByTheDefault)
{
    state().setProperty(Keys::editorScale, -1.0, nullptr);
    state().setProperty(Keys::editorLogicalWidth, 1292, nullptr);

    // There may be no display to ask, and the scale is then expected to be 1.
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto scale = display != nullptr ? PluginEditor::defaultScaleFor(display->userArea) : 1.0;
    const auto editor = openEditor();
    EXPECT_EQ(editor->getHeight(), static_cast<int>(scale * 855));
}

TEST_F(Editors, ScaleTheLayoutByTheHeightAndWidenItByTheWidth)
{
    const auto editor = openEditor();
    auto& layout = editor->getMainEditor();

    editor->setSize(2000, 855);
    EXPECT_EQ(layout.getWidth(), 2000);
    EXPECT_EQ(layout.getHeight(), 855);
    EXPECT_EQ(static_cast<int>(state()[Keys::editorLogicalWidth]), 2000);

    editor->setSize(1292, 1710);
    // At scale 2 the 1292 pixels asked for would hold only 646 logical ones, yet the layout keeps
    // its minimum of 1292.
    EXPECT_EQ(layout.getWidth(), 1292);
    EXPECT_EQ(layout.getTransform(), juce::AffineTransform::scale(2.0f));
    EXPECT_DOUBLE_EQ(static_cast<double>(state()[Keys::editorScale]), 2.0);

    // Too narrow for its height: widened again.
    editor->setSize(800, 855);
    EXPECT_EQ(editor->getWidth(), 1292);
}

TEST_F(Editors, ReopenAtTheSizeTheyWereLeftAt)
{
    {
        const auto editor = openEditor();
        // 1026 / 855 = 1.2 and 1938 / 1.2 = 1615, so neither value is a default or a limit that
        // could hide a lost one.
        editor->setSize(1938, 1026);
    }

    const auto editor = openEditor();
    EXPECT_EQ(editor->getBounds().getWidth(), 1938);
    EXPECT_EQ(editor->getBounds().getHeight(), 1026);
}

TEST_F(Editors, FitTheirSizeLimitsToTheDisplayThatShowsThem)
{
    const auto editor = openEditor();
    // The limits come from the display under the editor, so it has to be on screen first.
    Testing::TestWindow window(*editor);
    Testing::pumpPendingMessages();

    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(editor->getScreenBounds());
    ASSERT_NE(display, nullptr);
    const auto area = display->userArea;
    const auto* limits = editor->getConstrainer();

    EXPECT_EQ(limits->getMaximumWidth(), area.getWidth());
    // The least of three limits: the display's width at the narrowest shape, twice 855, and the
    // display's height. For 1920 by 1040 these are 1270, 1710 and 1040, so 1040 holds.
    EXPECT_EQ(limits->getMaximumHeight(),
              std::min({ static_cast<int>(std::floor(area.getWidth() / 1.5111111)), 1710, area.getHeight() }));
}

TEST_F(Editors, KeepTheRightEdgeWhenTheLeftIsDraggedTooFar)
{
    UI::Components::MinAspectRatioConstrainer constrainer;
    constrainer.minimumAspectRatio = 1.5111111;
    const juce::Rectangle<int> previous { 100, 100, 1292, 855 };
    const juce::Rectangle<int> limits { 0, 0, 10000, 10000 };

    auto fromLeft = previous.withLeft(500);
    // The four flags tell which edge is dragged, in the order top, left, bottom, right. The drag
    // leaves a width of 892, but 855 * 1.5111111 asks for 1292; with the right edge held at 1392,
    // the left goes back to 100.
    constrainer.checkBounds(fromLeft, previous, limits, false, true, false, false);
    EXPECT_EQ(fromLeft, previous);

    auto fromRight = previous.withWidth(900);
    // Now the left edge stays at 100 and the width grows from 900 back to 1292.
    constrainer.checkBounds(fromRight, previous, limits, false, false, false, true);
    EXPECT_EQ(fromRight, previous);
}

TEST_F(Editors, ReportThatNoCheckCouldBeMadeWithoutAnAddress)
{
    std::optional<UpdateService::Status> status;
    UI::Layout::HttpUpdateService service({});
    const auto query = service.check({ "windows", "3.4.0", "stable" }, [&](auto answer, auto) { status = answer; });
    // Read without pumping: with no address, the answer comes before check() returns.
    EXPECT_EQ(status, UpdateService::Status::couldNotCheck);

    const auto editor = openEditor();
    auto done = false;
    // The callback tells that the check has ended, whatever it found; a check that could not be
    // made shows no alert.
    editor->checkForUpdate([&] { done = true; });
    ASSERT_TRUE(Testing::pumpUntil([&] { return done; }));
    EXPECT_EQ(openAlert(), nullptr);
}

TEST_F(Editors, UnderstandTheUpdateServicesAnswers)
{
    // An update without a version counts as a failed check, and so does text that is not JSON. The
    // version is also passed on when the program is up to date.
    const struct
    {
        const char* text;
        UpdateService::Status status;
        const char* version;
    } cases[] {
        { R"({"status": "update_available", "version": "3.5.0"})", UpdateService::Status::updateAvailable, "3.5.0" },
        { R"({"status": "update_available"})", UpdateService::Status::couldNotCheck, "" },
        { R"({"status": "up_to_date", "version": "3.4.0"})", UpdateService::Status::upToDate, "3.4.0" },
        { "<html>", UpdateService::Status::couldNotCheck, "" },
    };

    for (const auto& [text, status, version] : cases)
    {
        const auto [parsed, release] = UI::Layout::HttpUpdateService::parseAnswer(text);
        EXPECT_EQ(parsed, status) << text;
        EXPECT_EQ(release.version, version) << text;
    }
}

TEST_F(Editors, OfferAnUpdateInsideTheWindow)
{
    const auto editor = openEditor();
    Testing::TestWindow window(*editor);
    auto service = std::make_unique<ScriptedUpdateService>(UpdateService::Status::updateAvailable, "3.5.0");
    // The editor takes over the service, so a plain pointer is kept to read the request later; it
    // is valid while the editor holds the service.
    auto* scripted = service.get();
    editor->setUpdateService(std::move(service));

    auto done = false;
    editor->checkForUpdate([&] { done = true; });
    ASSERT_TRUE(Testing::pumpUntil([&] { return done; }));

    EXPECT_EQ(scripted->lastRequest.platform, "windows");
    EXPECT_EQ(scripted->lastRequest.version, "3.4.0");
    EXPECT_EQ(scripted->lastRequest.channel, "stable");

    ASSERT_TRUE(Testing::pumpUntil([] { return openAlert() != nullptr; }));
    auto* alert = openAlert();
    EXPECT_EQ(alert->getName(), "Update Available");
    EXPECT_TRUE(editor->isParentOf(alert));
    Testing::saveScreenshot(*editor, "editor_update_available");
    // Ends the alert without going through a button. The pump lets it be taken down while the
    // window still exists.
    alert->exitModalState(0);
    Testing::pumpPendingMessages();
}

TEST_F(Editors, DropAnUpdateAnswerThatComesAfterTheyClosed)
{
    auto editor = openEditor();
    editor->setUpdateService(std::make_unique<ScriptedUpdateService>(UpdateService::Status::updateAvailable, "3.5"));

    auto done = false;
    editor->checkForUpdate([&] { done = true; });
    // The editor is deleted before the test pumps a single message, so the answer finds nobody to
    // tell: neither the callback nor an alert may follow.
    editor.reset();
    Testing::pumpPendingMessages();
    EXPECT_FALSE(done);
    EXPECT_EQ(openAlert(), nullptr);
}

TEST_F(Editors, StayOpenThroughARestore)
{
    processor.addChords({ Testing::cMajor, Testing::gMajor });
    const auto saved = processor.save();
    const auto editor = openEditor();
    Testing::TestWindow window(*editor);

    // Undo changes the main track after the save, so the two chords found below must come from the
    // restore.
    processor->getUndoManager().undo();
    processor.restore(saved);
    EXPECT_EQ(processor->getMainArrangement()->getMasterTrack()->getClipUidsSortedByStart().size(), 2u);
    EXPECT_TRUE(editor->getMainEditor().isShowing());
}

/** The built-in sound must be there before the processor starts. */
struct SoundInstalled
{
    SoundInstalled() { Testing::installDefaultSound(); }
};

// Bases are built in the order listed, so the sound is installed before Editors builds its
// processor.
struct HeardEditors : SoundInstalled, Editors
{
    /** The levels of the two tracks' engines once a key played live is heard on either. */
    std::pair<float, float> playLive(Core::Sequencer::Uid chosen, Core::Sequencer::Uid master)
    {
        const auto engines = processor->getPlaybackEngineManager();
        auto* chosenEngine = engines->findEngineForTrack(chosen);
        auto* masterEngine = engines->findEngineForTrack(master);

        // Both levels are 0 here, so a missing engine fails the caller's expectations instead of
        // being dereferenced.
        if (chosenEngine == nullptr || masterEngine == nullptr)
            return {};

        chosenEngine->resetMaxLevel();
        masterEngine->resetMaxLevel();
        // Plays the key again on each try until a level rises. It stops for either track, so a key
        // sent to the wrong one is reported rather than waited out.
        const auto heard = Testing::pumpUntil(
            [&]
            {
                processor.runBlock(juce::MidiMessage::noteOn(1, 60, 1.0f));
                processor.runBlock(juce::MidiMessage::noteOff(1, 60));
                return chosenEngine->getMaxLevel() > 0.0f || masterEngine->getMaxLevel() > 0.0f;
            });

        return heard ? std::pair { chosenEngine->getMaxLevel(), masterEngine->getMaxLevel() }
                     : std::pair { 0.0f, 0.0f };
    }
};

TEST_F(HeardEditors, PlayTheKeysIntoTheTrackSelectedInTheRestoredStateOnEveryPageAndWithoutAnEditor)
{
    const auto bass = processor.addTrack().getUid();
    const auto master = processor.master().getUid();

    const struct
    {
        const char* shown;
        int tab;
        bool withEditor;
    } cases[] {
        { "no editor", 0, false },
        { "Browse", 0, true },
        { "Create", 1, true },
    };

    for (const auto& [shown, tab, withEditor] : cases)
    {
        // The Arrange page, which keeps the selection, is never made on these.
        processor.set(ParameterIds::mainTabs, tab);
        processor.set(ParameterIds::arrangeSelectedTrack, bass);
        const auto saved = processor.save();
        // Set after the save, so the routing checked below has to come from the restored state.
        processor->setLiveInputTrack(Core::Sequencer::noUid);

        // Made before the restore. In the first case it is an empty pointer, and the processor has
        // to set the routing by itself.
        const auto editor = withEditor ? openEditor() : nullptr;
        processor.restore(saved);

        EXPECT_EQ(processor->getLiveInputRouting().trackUid, bass) << shown;
        const auto [onBass, onMaster] = playLive(bass, master);
        EXPECT_GT(onBass, 0.0f) << shown;
        EXPECT_EQ(onMaster, 0.0f) << shown;
    }
}

TEST_F(Editors, ComeThroughARestoreWithAMenuOrAPromptOpen)
{
    using UI::Components::ChordComponent;
    using UI::Layout::MainTrackComponent;
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor });
    const auto saved = processor.save();
    const auto editor = openEditor();
    Testing::TestWindow window(*editor);
    auto& layout = editor->getMainEditor();
    // Looks the strip up at each use, because a restore replaces it and a kept pointer would
    // dangle.
    const auto strip = [&]
    { return dynamic_cast<MainTrackComponent*>(layout.getPage(UI::Layout::MainEditorComponent::Page::mainTrack)); };
    const auto lengths = [&]
    {
        std::vector<double> found;
        for (const auto& placed : processor->getMainArrangement()->getMasterTrack()->getPlacedClips())
            found.push_back(placed.length);
        return found;
    };
    ASSERT_NE(strip(), nullptr);

    // A restore rebuilds the strip under the pad's menu; a choice made afterwards has nothing left to act on.
    auto* pad = dynamic_cast<ChordComponent*>(strip()->getContent().getMainTrackView().getLane().findCellForClip(
        processor->getMainArrangement()->getClip(chords[0])));
    ASSERT_NE(pad, nullptr);
    Testing::Ui::rightClick(*pad);
    // Built before the restore, so its actions still belong to the pad that the restore removes.
    const auto padMenu = pad->buildPopUpMenu();
    processor.restore(saved);
    // If the choice still acted, the first length would be two bars.
    Testing::Ui::pickMenuItem(padMenu, ChordComponent::doubleLength);
    Testing::pumpPendingMessages();
    EXPECT_EQ(lengths(), (std::vector { Testing::bar, Testing::bar }));

    // The same for the strip's own menu.
    ASSERT_NE(strip(), nullptr);
    strip()->createPopUpMenu();
    const auto stripMenu = strip()->buildPopUpMenu();
    processor.restore(saved);
    Testing::Ui::pickMenuItem(stripMenu, MainTrackComponent::clearTrack);
    Testing::pumpPendingMessages();
    EXPECT_EQ(lengths(), (std::vector { Testing::bar, Testing::bar }));

    // A prompt stays with the window, which a restore keeps, and its answer still reaches it.
    processor.addChords({ Testing::aMinor });
    layout.startNewSession();
    ASSERT_TRUE(Testing::pumpUntil([] { return openAlert() != nullptr; }));
    processor.restore(saved);
    ASSERT_NE(openAlert(), nullptr);
    // With the answer 0 no new session starts: the two restored chords stay, and the third, added
    // after the save, is gone.
    openAlert()->exitModalState(0);
    Testing::pumpPendingMessages();
    EXPECT_EQ(lengths(), (std::vector { Testing::bar, Testing::bar }));
}

TEST_F(Editors, OfAFollowerAskBeforeAnEditLeavesLiveSyncAndCancelBringsTheLeadersChordsBack)
{
    using UI::Components::ChordComponent;
    Testing::TestProcessor leader;
    leader.addChords({ Testing::cMajor, Testing::gMajor, Testing::aMinor });
    ASSERT_TRUE(Testing::makeLeader(leader));
    auto& sync = processor->getSyncManager();
    // Following alone is not enough; equal notes show that the leader's chords have arrived.
    const auto followsLeader = [&]
    { return sync.isFollowing() && Testing::mainTrackNotes(processor) == Testing::mainTrackNotes(leader); };
    ASSERT_TRUE(Testing::pumpUntil(followsLeader));

    const auto editor = openEditor();
    Testing::TestWindow window(*editor);
    auto* strip = dynamic_cast<UI::Layout::MainTrackComponent*>(
        editor->getMainEditor().getPage(UI::Layout::MainEditorComponent::Page::mainTrack));
    ASSERT_NE(strip, nullptr);
    auto& lane = strip->getContent().getMainTrackView().getLane();
    const auto first = processor->getMainArrangement()->getMasterTrack()->getClipUidsSortedByStart().front();
    auto* pad = dynamic_cast<ChordComponent*>(lane.findCellForClip(processor->getMainArrangement()->getClip(first)));
    ASSERT_NE(pad, nullptr);

    // The pad's own menu deletes it: the follower leaves, and asks in its own window.
    Testing::Ui::rightClick(*pad);
    ASSERT_TRUE(Testing::Ui::pickMenuItem(pad->buildPopUpMenu(), ChordComponent::deleteChord));
    ASSERT_TRUE(Testing::pumpUntil([] { return openAlert() != nullptr; }));
    auto* alert = openAlert();
    EXPECT_EQ(alert->getName(), "Disconnect From Live Sync");
    EXPECT_TRUE(editor->getMainEditor().isParentOf(alert));
    // The edit is applied and following has ended before the question is answered, so two of the
    // three chords remain meanwhile.
    EXPECT_FALSE(sync.isFollowing());
    EXPECT_EQ(processor->getMainArrangement()->getMasterTrack()->getClipUidsSortedByStart().size(), 2u);

    juce::Button* cancel = nullptr;
    for (auto* child : alert->getChildren())
        if (auto* button = dynamic_cast<juce::Button*>(child); button != nullptr && button->getButtonText() == "Cancel")
            cancel = button;
    ASSERT_NE(cancel, nullptr);
    Testing::Ui::click(*cancel);
    // Cancel takes the departure back: following resumes, and the leader's three chords replace
    // the edited track.
    EXPECT_TRUE(Testing::pumpUntil(followsLeader));
}

TEST_F(Editors, OfTwoInstancesKeepToThemselves)
{
    Testing::TestProcessor other;
    auto first = openEditor();
    const std::unique_ptr<PluginEditor> second(dynamic_cast<PluginEditor*>(other->createEditorIfNeeded()));
    Testing::TestWindow secondWindow(*second);

    first->setSize(1938, 1026);
    EXPECT_DOUBLE_EQ(static_cast<double>(state()[Keys::editorScale]), 1026.0 / 855.0);
    // Each processor keeps the scale in its own state, so the 1.2 of the first must not appear
    // here.
    EXPECT_NE(static_cast<double>(other->getParameterManager().getState()[Keys::editorScale]), 1026.0 / 855.0);
    first.reset();

    // The one left open still shows its prompts in its own window.
    other.addChords({ Testing::cMajor });
    second->getMainEditor().startNewSession();
    ASSERT_TRUE(Testing::pumpUntil([] { return openAlert() != nullptr; }));
    // The modal list is shared by both instances, so the parent tells whose window shows the
    // prompt.
    EXPECT_TRUE(second->getMainEditor().isParentOf(openAlert()));
    openAlert()->exitModalState(0);
    Testing::pumpPendingMessages();
}

TEST_F(Editors, AreReachedThroughTheirProcessor)
{
    // With no editor open there is no manager to reach, so a caller has to expect null.
    EXPECT_EQ(UI::Layout::PopUpManager::of(*processor), nullptr);

    const auto editor = openEditor();
    EXPECT_EQ(UI::Layout::PopUpManager::of(*processor), &editor->getPopUpManager());
}
} // namespace
