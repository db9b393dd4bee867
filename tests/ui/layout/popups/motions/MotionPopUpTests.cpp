/*
 * Runs the motion browser inside a real editor window and checks its picks against the project,
 * the undo history and the preview arrangement. The options it is opened with decide where a pick
 * lands: on the global motion, on given clips or on a new track. Most tests click rows by their
 * text, while some hand a catalogue entry's path and payload straight to performSelectionAction.
 * The catalogue is one flat list, and many expected positions are counted from the place of bass
 * follow in it. Searches take effect through the message loop, so their checks pump it until a
 * condition holds.
 */
#include "core/data/expressions/ExpressionSets.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/base/UndoManager.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/transforms/modifiers/Octaves.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "core/sequencer/transforms/motions/BassFollow.h"
#include "core/sequencer/transforms/motions/Divisi.h"
#include "core/sequencer/transforms/motions/StrummingTransform.h"
#include "core/sequencer/transforms/motions/library/ExpressionTransform.h"
#include "core/sequencer/transforms/motions/library/PassagesTransform.h"
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/layout/main/MainEditorComponent.h"
#include "ui/layout/main/PluginEditor.h"
#include "ui/layout/main/PopUpManager.h"
#include "ui/layout/main/keyboard/KeyboardComponent.h"
#include "ui/layout/popups/motions/MotionPopUpComponent.h"

#include "../../main/keyboard/HeldPress.h"

#include <gtest/gtest.h>

#include <set>

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;
using Testing::bar;
using Testing::beat;
using Section = MotionPopUpComponent::BaseMenu;
using Options = PopUpManager::Options;
using Entry = MotionPopUpComponent::PreviewListEntry;

// The undo description expected after a pick, whether it changed the global motion, changed clips
// or added a track.
constexpr auto transactionName = "Track::Add Motion Track";

const MotionPopUpComponent::PreviewEntry& payloadOf(const Entry& entry)
{
    // The cast throws std::bad_any_cast if the payload holds another type. The reference points
    // into the entry and lives no longer than it, so tests that alter a payload work on a copy.
    return std::any_cast<const MotionPopUpComponent::PreviewEntry&>(entry.payload);
}

juce::StringArray textsOf(const std::vector<Components::TextListEntry>& entries)
{
    juce::StringArray texts;
    for (const auto& entry : entries)
        texts.add(entry.text);
    return texts;
}

/** The editor as a host opens it, in a window, with the browser reached through its pop-up manager. */
class MotionBrowser : public testing::Test
{
protected:
    // Fields are initialised in the order of their declaration: the processor, the editor it
    // creates, then the window around that editor. Pumping at the end lets messages posted during
    // opening run before the test body starts.
    MotionBrowser()
        : editor(dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded())), window(std::in_place, *editor)
    {
        Testing::pumpPendingMessages();
    }

    ~MotionBrowser() override
    {
        // The window shows the editor and the editor works on the processor, so they are taken
        // down in that order.
        window.reset();
        editor.reset();
    }

    PopUpManager& popUps() { return editor->getPopUpManager(); }

    MotionPopUpComponent& browser()
    {
        auto* panel = dynamic_cast<MotionPopUpComponent*>(popUps().getPopUp(PopUpManager::Motion));
        EXPECT_NE(panel, nullptr);
        return *panel;
    }

    KeyboardComponent& keyboardPanel()
    {
        auto* panel =
            dynamic_cast<KeyboardComponent*>(editor->getMainEditor().getPage(MainEditorComponent::Page::keyboard));
        EXPECT_NE(panel, nullptr);
        return *panel;
    }

    // Without options, a pick goes to the global motion. The returned component is the same one
    // for each opening, so a test may keep its reference across several.
    MotionPopUpComponent& open(Options options = {})
    {
        popUps().showPopUp(PopUpManager::Motion, std::move(options));
        EXPECT_TRUE(browser().isShowing());
        return browser();
    }

    /** Clicks a row of a list where it holds no drawing and no star: beside its label. */
    template <typename ListType>
    void clickRow(ListType& list, int row, int x)
    {
        // Scrolls until the row above the wanted one is at the top, then subtracts the position
        // actually reached, which keeps the click right even if the list stopped scrolling
        // earlier. If rows were 44 high, row 5 would ask for 176 and be clicked at 220 - 176 + 22
        // = 66, inside the second row in view.
        list.setViewPosition(0, std::max(0, row * list.getRowHeight() - list.getRowHeight()));
        Testing::Ui::click(list, juce::Point<int> { x, row * list.getRowHeight() - list.getViewPositionY() + 22 });
    }

    void clickColumnRow(int column, const juce::String& text)
    {
        auto& list = browser().getColumn(column);
        const auto row = textsOf(list.getVisibleEntries()).indexOf(text);
        // indexOf gives -1 for a text that is not listed. The assertion then leaves this helper
        // before it clicks, but the calling test runs on with the failure recorded.
        ASSERT_GE(row, 0) << text;
        clickRow(list, row, 90);
    }

    void clickEntry(const juce::String& text)
    {
        auto& list = browser().getPreviewList();
        const auto& rows = list.getVisibleEntries();
        // Looks only at the entries now listed, so the caller must first open the section and
        // category that hold the text. The distance from the start of the list is the row number.
        const auto found = std::ranges::find(rows, text, &Entry::text);
        ASSERT_NE(found, rows.end()) << text;
        clickRow(list, static_cast<int>(found - rows.begin()), list.getWidth() - 80);
    }

    int catalogueIndexOf(const juce::String& text)
    {
        // Gives -1 for a text that the catalogue lacks.
        const auto position = browser().findPosition(text);
        return position.value_or(-1);
    }

    template <typename T>
    std::shared_ptr<T> global()
    {
        // Null when the project has no global transform of this type, which is how tests show that
        // one motion has replaced another.
        return processor->getProject().getGlobalTransform<T>().lock();
    }

    // Goes through the global transforms and returns the first that the project can hand out as a
    // motion, skipping those for which the typed lookup comes back empty. Null means that none is
    // a motion.
    std::shared_ptr<Transform> anyGlobalMotion()
    {
        auto& project = processor->getProject();
        for (const auto uid : project.getGlobalTransformUids())
            if (auto motion = project.getTransform<MotionTransform>(uid).lock())
                return motion;
        return nullptr;
    }

    juce::String undoName() { return processor->getUndoManager().getUndoDescription(); }

    Testing::TestProcessor processor;
    std::unique_ptr<Plugin::PluginEditor> editor;
    std::optional<Testing::TestWindow> window;
};

TEST_F(MotionBrowser, OffersTheEntriesThatItsTargetAllows)
{
    auto& main = *processor->getMainArrangement();
    auto& track = processor.addTrack({ .name = "Clips" });
    const auto clipUid = processor.addFollower(track, 0.0, bar);

    // Names the track, the arrangement and the clip, whereas forNewTrack leaves out track and
    // clips. The loop relies on that: only the new-track case has a target but no track.
    const auto forClips = [&]
    {
        Options options;
        options.trackUid = static_cast<int>(track.getUid());
        options.targetUid = static_cast<int>(main.getUid());
        options.clipUids = { clipUid };
        // Set here as well, yet this case lists no "Create User Track", so the flag alone does not
        // bring that section in.
        options.offersNewTracks = true;
        return options;
    };

    const auto forNewTrack = [&]
    {
        Options options;
        options.targetUid = static_cast<int>(main.getUid());
        options.offersNewTracks = true;
        return options;
    };

    // The articulations differ by target: Chord Follow is listed only for a new track, and Divisi
    // for a new track or clips but not for the keyboard panel.
    const struct
    {
        const char* target;
        Options options;
        juce::StringArray sections;
        juce::StringArray articulations;
    } cases[] {
        { "keyboard panel",
          {},
          { "All", "Favourites", "Articulations", "Expressions", "Moods", "Genres" },
          { "Arpeggio", "Passages", "Strumming", "Bass Follow" } },
        { "new motion track",
          forNewTrack(),
          { "All", "Favourites", "Articulations", "Expressions", "Moods", "Genres", "Create User Track" },
          { "Arpeggio", "Passages", "Strumming", "Chord Follow", "Bass Follow", "Divisi" } },
        { "clips of a track",
          forClips(),
          { "All", "Favourites", "Articulations", "Expressions", "Moods", "Genres" },
          { "Arpeggio", "Passages", "Strumming", "Bass Follow", "Divisi" } },
    };

    for (const auto& [target, options, sections, articulations] : cases)
    {
        auto& panel = open(options);
        EXPECT_EQ(textsOf(panel.getColumn(0).getVisibleEntries()), sections) << target;

        // A new track has no motion yet, so nothing is chosen for it.
        if (options.trackUid == 0 && options.targetUid != 0)
            EXPECT_EQ(panel.getColumn(0).getSelectedRow(), -1) << target;

        // Choosing the section is what fills the second column for the next check.
        clickColumnRow(0, "Articulations");
        EXPECT_EQ(textsOf(panel.getColumn(1).getVisibleEntries()), articulations) << target;
        popUps().hideAll();
    }
}

// Other code finds entries by their place in the catalogue, so the order checked here is a
// contract: arpeggio patterns, passage sets, strumming speeds, bass follow, divisi, then the
// library's sets.
TEST_F(MotionBrowser, HoldsEveryMotionInOneCatalogueInItsOrder)
{
    auto& panel = browser();
    const auto& library = processor->getExpressionLibrary();
    const auto& catalogue = panel.getCatalogue();
    const auto passages = static_cast<int>(library.getPassageSets().size());
    // The first passage set is read below, which needs at least one.
    ASSERT_GT(passages, 0);

    // Sixteen arpeggio patterns take places 0 to 15, then come the passage sets and six strumming
    // speeds. With 10 passage sets, bass follow would be at 32, divisi at 33 and the first library
    // set at 34.
    const auto bassFollow = 16 + passages + 6;
    // Guards the indexing below, whose highest fixed place is bassFollow + 2.
    ASSERT_GT(static_cast<int>(catalogue.size()), bassFollow + 2);
    // The parts of a path are joined by a middle dot, written as its two UTF-8 bytes. The literal
    // goes through CharPointer_UTF8 because juce::String expects plain ASCII from a bare char
    // pointer.
    EXPECT_EQ(catalogue[16].text, juce::String(juce::CharPointer_UTF8("Articulations \xc2\xb7 Passages \xc2\xb7 "))
                                      + library.getPassageSets().front()->name);
    EXPECT_EQ(catalogue[static_cast<size_t>(bassFollow)].text,
              juce::String(juce::CharPointer_UTF8("Articulations \xc2\xb7 Bass Follow")));
    EXPECT_EQ(catalogue[static_cast<size_t>(bassFollow)].favouriteId, "motion_bassFollowTransform");
    EXPECT_EQ(catalogue[static_cast<size_t>(bassFollow + 1)].favouriteId, "motion_divisiTransform");
    EXPECT_EQ(catalogue[4].favouriteId, "motion_arpeggioTransform_4");

    const auto& firstSet = catalogue[static_cast<size_t>(bassFollow + 2)];
    EXPECT_EQ(payloadOf(firstSet).path.section, static_cast<int>(Section::expressions));
    EXPECT_TRUE(firstSet.text.startsWith("Expressions"));

    // Every set's entry: a path of the section, the folders and the name; its place; only the main tree's are
    // offered among the favourites; the same set has one id whichever tree it is reached through.
    std::map<juce::Uuid, juce::String> idsBySet;
    int setsWithoutThirdLevel = 0;

    for (size_t i = static_cast<size_t>(bassFollow + 2); i < catalogue.size(); ++i)
    {
        const auto& entry = catalogue[i];
        const auto& payload = payloadOf(entry);
        // An entry carries its own place, so a payload taken out of the list still tells where it
        // came from.
        EXPECT_EQ(payload.index, static_cast<int>(i));
        EXPECT_EQ(payload.pathText, entry.text);
        // value marks the entries of the main tree. A copy reached through moods or genres has it
        // false and must stay out of the favourites.
        EXPECT_EQ(entry.value, payload.path.section == static_cast<int>(Section::expressions)) << entry.text;
        EXPECT_TRUE(entry.text.endsWith(entry.secondText)) << entry.text;
        EXPECT_TRUE(entry.favouriteId.endsWith("_" + payload.uuid.toString())) << entry.text;

        // try_emplace keeps the id first seen for a set, so a later entry for the same set is
        // compared with that one instead of replacing it.
        const auto [known, inserted] = idsBySet.try_emplace(payload.uuid, entry.favouriteId);
        EXPECT_EQ(known->second, entry.favouriteId) << entry.text;

        // A subfolder of -1 means that the path has no third folder level. Its text must then
        // split at the dots into four parts, with no empty part where the missing level would be.
        if (payload.path.section == static_cast<int>(Section::expressions) && payload.path.subfolder == -1)
        {
            ++setsWithoutThirdLevel;
            EXPECT_EQ(juce::StringArray::fromTokens(entry.text, juce::CharPointer_UTF8("\xc2\xb7"), {}).size(), 4)
                << entry.text;
        }
    }

    // Without at least one such set, the four-part check above would never have run and the test
    // would prove nothing about it.
    EXPECT_GT(setsWithoutThirdLevel, 0);
}

TEST_F(MotionBrowser, OpensOnTheGlobalMotionWithoutApplyingItAgain)
{
    processor->getProject().createGlobalTransform<Arpeggio::Transform>({}, Arpeggio::PatternType::upDownRepeat);
    // Taken before the browser opens: selecting the current rows on opening must not count as a
    // pick, which would add an undo step or swap the transform.
    const auto steps = processor->getUndoManager().getNumberOfUnitsTakenUpByStoredCommands();
    const auto before = processor->getProject().getGlobalTransformUids();

    Testing::Ui::click(keyboardPanel().getMotionNameLabel());
    auto& panel = browser();
    ASSERT_TRUE(panel.isShowing());

    EXPECT_EQ(panel.getColumn(0).getSelectedRow(), static_cast<int>(Section::articulations));
    EXPECT_EQ(panel.getColumn(1).getSelectedRow(), 0);
    // upDownRepeat is the pattern with index 3, so the row number, the pattern's name and the enum
    // have to agree.
    EXPECT_EQ(panel.getPreviewList().getSelectedRow(), 3);
    EXPECT_EQ(panel.getPreviewMode(), MotionPopUpComponent::PreviewMode::finalSelectionList);
    EXPECT_EQ(panel.getPreviewList().getVisibleEntries()[3].secondText, Arpeggio::getPatternNames()[3]);

    EXPECT_EQ(processor->getUndoManager().getNumberOfUnitsTakenUpByStoredCommands(), steps);
    EXPECT_EQ(processor->getProject().getGlobalTransformUids(), before);

    // The section that the browser chose itself counts as chosen: clicking it after a search brings its columns back.
    Testing::Ui::type(panel.getSearchField(), "up");
    // A search hides the columns, but only once the message loop has handled the typing, hence the
    // wait.
    ASSERT_TRUE(Testing::pumpUntil([&] { return !panel.getColumn(1).isVisible(); }));
    clickColumnRow(0, "Articulations");
    EXPECT_TRUE(Testing::pumpUntil([&] { return panel.getColumn(1).isVisible(); }, std::chrono::seconds(5)));
}

TEST_F(MotionBrowser, APickAppliesTheGlobalMotionAsOneUndoStepAndCloses)
{
    // Kept as a pointer, so the end of the test can check that undo brings back this very
    // transform and not merely one like it.
    const auto initial = anyGlobalMotion();
    auto& panel = open();
    clickColumnRow(0, "Articulations");
    clickColumnRow(1, "Strumming");
    clickEntry(juce::String(juce::CharPointer_UTF8("Articulations \xc2\xb7 Strumming \xc2\xb7 Fast")));

    // Null here would mean that the click chose no entry or that the pick was not applied.
    const auto strum = global<Strumming::Transform>();
    ASSERT_NE(strum, nullptr);
    EXPECT_EQ(strum->getProfile(), Strumming::ProfileType::fast);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(undoName(), transactionName);

    // Picking another speed only points the same transform elsewhere; its bypass is as it was.
    strum->getProperties().set(Transform::Keys::bypass, true, ActionContext::unrecorded());
    // The first pick closed the browser. It opens again on the current motion, so the strumming
    // speeds are listed without going through the columns; clickEntry would fail if they were not.
    open();
    clickEntry(juce::String(juce::CharPointer_UTF8("Articulations \xc2\xb7 Strumming \xc2\xb7 Slower")));
    // Compares pointers: the second pick must change the profile of the existing transform, not
    // create another one, or the bypass set above would be lost.
    EXPECT_EQ(global<Strumming::Transform>(), strum);
    EXPECT_EQ(strum->getProfile(), Strumming::ProfileType::slower);
    EXPECT_TRUE(strum->isBypassed());

    // The bypass was set unrecorded, so the two steps to undo are the two picks. The first undo
    // goes from Slower back to Fast, the second removes the strumming.
    ASSERT_TRUE(processor->getUndoManager().undo());
    EXPECT_EQ(strum->getProfile(), Strumming::ProfileType::fast);
    ASSERT_TRUE(processor->getUndoManager().undo());
    EXPECT_EQ(global<Strumming::Transform>(), nullptr);
    EXPECT_EQ(anyGlobalMotion(), initial);
}

TEST_F(MotionBrowser, ANewGlobalMotionFollowsThePowerAndTheSpeedOfTheKeyboardPanel)
{
    // Both parameters are set before the pick, because a transform takes them over when it is
    // created: power 0 makes it bypassed and timing 2 becomes its step size.
    processor.set(ParameterIds::globalMotionPower, 0);
    processor.set(ParameterIds::globalMotionArpTiming, 2);

    auto& panel = open();
    // Holds a place in the catalogue, used as an index below, not the uid of a transform.
    const auto uid =
        panel.findPosition(juce::String(juce::CharPointer_UTF8("Articulations \xc2\xb7 Arpeggio \xc2\xb7 "))
                           + Arpeggio::getPatternNames()[5]);
    ASSERT_TRUE(uid.has_value());
    const auto entry = payloadOf(panel.getCatalogue()[static_cast<size_t>(*uid)]);
    // With both flags false the entry goes to the global motion. The first flag is true in the
    // test that wants a new track, the second in the one that applies to clips.
    panel.performSelectionAction(false, false, entry.path, entry);

    const auto arpeggio = global<Arpeggio::Transform>();
    ASSERT_NE(arpeggio, nullptr);
    EXPECT_TRUE(arpeggio->isBypassed());
    // The fallback of -1 differs from the expected 2, so a step size that was never set fails the
    // check.
    EXPECT_EQ(arpeggio->getProperties().get(Arpeggio::Transform::Keys::stepSize, -1), 2);
    EXPECT_EQ(static_cast<int>(arpeggio->getPatternType()), 5);

    // Bass follow replaces it, and picking bass follow again changes nothing but still closes the browser.
    open();
    clickColumnRow(0, "Articulations");
    // Bass follow has no variants to choose from, so the click on its category already applies it.
    clickColumnRow(1, "Bass Follow");
    const auto bass = global<BassFollow>();
    ASSERT_NE(bass, nullptr);
    EXPECT_EQ(global<Arpeggio::Transform>(), nullptr);
    // Counted after the first bass follow pick, so that any step added by the repeated one shows
    // up.
    const auto units = processor->getUndoManager().getNumberOfUnitsTakenUpByStoredCommands();

    open();
    // One click is enough, since the browser opens with the articulations of the current motion
    // already in its columns.
    clickColumnRow(1, "Bass Follow");
    EXPECT_FALSE(browser().isVisible());
    EXPECT_EQ(global<BassFollow>(), bass);
    EXPECT_EQ(processor->getUndoManager().getNumberOfUnitsTakenUpByStoredCommands(), units);
}

// Three clips cover the three starting points: the first has no motion of its own, the second has
// an arpeggio that must be replaced, and the third already sits at the lowest octave.
TEST_F(MotionBrowser, PickingForClipsLeavesEachWithOneOwnMotion)
{
    auto& main = *processor->getMainArrangement();
    processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::cMajor });
    auto& track = processor.addTrack({ .name = "Clips" });
    std::vector<std::uint32_t> clipUids;

    for (int i = 0; i < 3; ++i)
        clipUids.push_back(processor.addFollower(track, i * bar, bar));

    processor.attach<Arpeggio::Transform>(clipUids[1], Arpeggio::PatternType::down);
    const auto octaves = [&](Uid clip) -> Transforms::Modifiers::Octaves&
    { return processor.transformOf<Transforms::Modifiers::Octaves>(clip); };
    // The value -3 is the floor that the bass follow check below relies on. It is set unrecorded
    // so that it adds no step to the undo history.
    octaves(clipUids[2]).setOctave(-3, ActionContext::unrecorded());

    Options options;
    options.trackUid = static_cast<int>(track.getUid());
    options.targetUid = static_cast<int>(main.getUid());
    options.clipUids = clipUids;
    int done = 0;
    // The callback refers to the local counter, so copies of the options still count in the same
    // place.
    options.onDone = [&done] { ++done; };

    auto& panel = open(options);
    clickColumnRow(0, "Articulations");
    clickColumnRow(1, "Strumming");
    clickEntry(juce::String(juce::CharPointer_UTF8("Articulations \xc2\xb7 Strumming \xc2\xb7 Medium")));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(undoName(), transactionName);

    // Leaves out global motions, because the list of attached transforms may hold one beside the
    // clip's own.
    const auto ownMotions = [&](Uid clip)
    {
        std::vector<std::shared_ptr<MotionTransform>> motions;
        for (const auto& transform : processor.sequence(clip).getAttachedTransformList())
            if (auto motion = std::dynamic_pointer_cast<MotionTransform>(transform); motion && !motion->isGlobal())
                motions.push_back(motion);
        return motions;
    };

    for (const auto clip : clipUids)
    {
        const auto motions = ownMotions(clip);
        // Exactly one: the second clip would have two if the pick were added next to its arpeggio
        // instead of replacing it.
        ASSERT_EQ(motions.size(), 1u) << clip;
        const auto strum = std::dynamic_pointer_cast<Strumming::Transform>(motions.front());
        ASSERT_NE(strum, nullptr) << clip;
        EXPECT_EQ(strum->getProfile(), Strumming::ProfileType::medium);
    }

    // Bass follow takes each clip an octave down, but not below the lowest.
    const auto octaveBefore = octaves(clipUids[0]).getOctave();
    open(options);
    const auto& catalogue = panel.getCatalogue();
    const auto bassFollow = payloadOf(catalogue[static_cast<size_t>(
        catalogueIndexOf(juce::String(juce::CharPointer_UTF8("Articulations \xc2\xb7 Bass Follow"))))]);
    // The second flag sends the entry to the clips named in the options, all in a single step.
    panel.performSelectionAction(false, true, bassFollow.path, bassFollow);
    // The first clip drops by one octave, while the third, already at -3, stays where it is.
    EXPECT_EQ(octaves(clipUids[0]).getOctave(), octaveBefore - 1);
    EXPECT_EQ(octaves(clipUids[2]).getOctave(), -3);

    for (const auto clip : clipUids)
    {
        ASSERT_EQ(ownMotions(clip).size(), 1u);
        EXPECT_NE(std::dynamic_pointer_cast<BassFollow>(ownMotions(clip).front()), nullptr);
    }

    // Undoing both picks gives the clips back their motions.
    ASSERT_TRUE(processor->getUndoManager().undo());
    ASSERT_TRUE(processor->getUndoManager().undo());
    EXPECT_TRUE(ownMotions(clipUids[0]).empty());
    ASSERT_EQ(ownMotions(clipUids[1]).size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<Arpeggio::Transform>(ownMotions(clipUids[1]).front()), nullptr);
    // octaveBefore was read after the strumming pick, so this also shows that strumming had left
    // the octave alone.
    EXPECT_EQ(octaves(clipUids[0]).getOctave(), octaveBefore);
}

TEST_F(MotionBrowser, ANewMotionTrackHasAClipForEachStretchBetweenScenes)
{
    auto& main = *processor->getMainArrangement();
    processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::cMajor, Testing::gMajor });
    // The scene runs from 3840 to 7680 and leaves a stretch without a scene on either side of it.
    main.createSceneNamed(3840.0, 3840.0, "Verse", ActionContext::userEdit());
    const auto tracksBefore = main.getTracks().size();

    Options options;
    options.targetUid = static_cast<int>(main.getUid());
    options.offersNewTracks = true;

    // A null category means that the click on the section already makes the track. hasMotion tells
    // whether an entry must be picked too, and whether the clips then play an arpeggio.
    const struct
    {
        const char* section;
        const char* category;
        const char* trackName;
        bool detached;
        bool hasMotion;
    } cases[] {
        { "Articulations", "Arpeggio", "Arpeggio", false, true },
        { "Articulations", "Chord Follow", "Chord Follow", false, false },
        { "Create User Track", nullptr, "User Track", true, false },
    };

    for (const auto& [section, category, trackName, detached, hasMotion] : cases)
    {
        auto& panel = open(options);

        if (category == nullptr)
        {
            clickColumnRow(0, section);
        }
        else
        {
            clickColumnRow(0, section);
            clickColumnRow(1, category);

            // Chord Follow makes its track on the click on the category. Arpeggio needs a further
            // pick, here the entry at index 2, whose pattern name the clips are checked for below.
            if (hasMotion)
                clickEntry(panel.getPreviewList().getVisibleEntries()[2].text);
        }

        // The new track is taken from the end of the list, so the count is asserted before back()
        // is read.
        ASSERT_EQ(main.getTracks().size(), tracksBefore + 1) << trackName;
        const auto& track = *main.getTracks().back();
        EXPECT_EQ(track.getName(), trackName);
        EXPECT_EQ(track.isDetached(), detached) << trackName;
        EXPECT_EQ(undoName(), transactionName);

        const auto clips = track.getClipUidsSortedByStart();
        ASSERT_EQ(clips.size(), 3u) << trackName;
        // Start and length of each clip: up to the scene, the scene itself, and the rest to 7680 +
        // 7680 = 15360. The last two bars form one clip, as no scene boundary lies between them.
        const std::vector<std::pair<double, double>> placements { { 0.0, 3840.0 },
                                                                  { 3840.0, 3840.0 },
                                                                  { 7680.0, 7680.0 } };

        for (size_t i = 0; i < clips.size(); ++i)
        {
            EXPECT_EQ(track.getClipStart(clips[i]), placements[i].first) << trackName << i;
            EXPECT_EQ(track.getClipLength(clips[i]), placements[i].second) << trackName << i;
            const auto clip = main.getClip(clips[i]);
            const auto arpeggio = clip->getNoteSequence()->getTransformOfType(TransformType::arpeggio).lock();
            EXPECT_EQ(arpeggio != nullptr, hasMotion) << trackName << i;
            // Clips take the name of their pattern; without a motion the name stays empty.
            EXPECT_EQ(clip->getName(), hasMotion ? Arpeggio::getPatternNames()[2].toStdString() : std::string())
                << trackName;
        }

        // One undo takes the track, its clips and their motions away.
        ASSERT_TRUE(processor->getUndoManager().undo());
        // The next case compares with the same tracksBefore, so each case has to leave the
        // arrangement as it found it.
        EXPECT_EQ(main.getTracks().size(), tracksBefore) << trackName;
    }
}

TEST_F(MotionBrowser, ASearchUnderASectionListsThatSectionAlone)
{
    auto& panel = open();
    clickColumnRow(0, "Expressions");
    Testing::Ui::type(panel.getSearchField(), "bass");

    auto& list = panel.getPreviewList();
    // This only waits for some result to be listed; the exact number is awaited further down.
    ASSERT_TRUE(Testing::pumpUntil([&] { return list.isVisible() && list.getNumRows() > 0; }));
    EXPECT_EQ(panel.getPreviewMode(), MotionPopUpComponent::PreviewMode::searchList);

    // Counts the matches straight from the catalogue, each true comparison adding one, so the test
    // does not depend on how many sets the library holds.
    int expected = 0;
    for (const auto& entry : panel.getCatalogue())
        expected += payloadOf(entry).path.section == static_cast<int>(Section::expressions)
                    && entry.text.containsIgnoreCase("bass");

    ASSERT_TRUE(Testing::pumpUntil([&] { return list.getNumRows() == expected; }));

    for (const auto& entry : list.getVisibleEntries())
        EXPECT_TRUE(entry.text.startsWith("Expressions") && entry.text.containsIgnoreCase("bass")) << entry.text;

    // Emptying the field goes back to the section's columns.
    for (int i = 0; i < 4; ++i)
        Testing::Ui::press(panel.getSearchField(), juce::KeyPress(juce::KeyPress::backspaceKey));

    // The four backspaces removed the four letters of "bass". Only with the field empty do the
    // columns replace the list.
    ASSERT_TRUE(Testing::pumpUntil([&] { return !list.isVisible() && panel.getColumn(1).isVisible(); }));
    EXPECT_EQ(panel.getPath().section, static_cast<int>(Section::expressions));
    // Handles whatever is still queued, so a late message that moved the selection off the section
    // would be caught.
    Testing::pumpPendingMessages();
    EXPECT_EQ(panel.getColumn(0).getSelectedRow(), static_cast<int>(Section::expressions));
}

TEST_F(MotionBrowser, TheArrowsRunThroughTheWholeCatalogueFromEveryMotion)
{
    auto& panel = browser();
    const auto& catalogue = panel.getCatalogue();
    const auto bassFollow =
        catalogueIndexOf(juce::String(juce::CharPointer_UTF8("Articulations \xc2\xb7 Bass Follow")));
    ASSERT_GT(bassFollow, 0);

    // Turns the current global motion into its place in the catalogue, so that a step of the
    // arrows can be checked as a number. It gives -1 when there is no motion.
    const auto currentPosition = [&]() -> int
    {
        const auto motion = anyGlobalMotion();
        if (motion == nullptr)
            return -1;

        if (motion->getTypeIndex() == TransformType::bassFollow)
            return bassFollow;
        if (motion->getTypeIndex() == TransformType::divisi)
            return bassFollow + 1;
        // The six speeds stand right before bass follow, so profile 0 is at bassFollow - 6 and
        // profile 5 at bassFollow - 1.
        if (motion->getTypeIndex() == TransformType::strumming)
            return bassFollow - 6 + motion->getProperties().get(Strumming::Transform::Keys::profile, 1);

        // A motion from the library keeps the path it was picked by, which is the same text as its
        // catalogue entry.
        const auto path = motion->getProperties().get("expressionSelectionPath", std::string());
        return catalogueIndexOf(juce::String(path));
    };

    // The arrows show while the pointer is over the motion's name, and motion is on.
    processor.set(ParameterIds::globalMotionPower, 1);
    Testing::Ui::moveTo(keyboardPanel(), { 200, 20 });
    auto& next = keyboardPanel().getNextMotionButton();
    auto& previous = keyboardPanel().getPreviousMotionButton();
    ASSERT_TRUE(next.isShowing());

    // From the last speed of strumming on through bass follow and divisi into the library, and back.
    const auto lastSpeed = payloadOf(catalogue[static_cast<size_t>(bassFollow - 1)]);
    // Starts the walk at a known place without opening the browser, which must still be closed at
    // the end.
    panel.performSelectionAction(false, false, lastSpeed.path, lastSpeed);

    const auto firstSet = bassFollow + 2;
    // Each step crosses or nears a border between kinds of motion, where the arrows have to switch
    // to another type of transform.
    for (const auto expected : { bassFollow, bassFollow + 1, firstSet, firstSet + 1 })
    {
        Testing::Ui::click(next);
        EXPECT_EQ(currentPosition(), expected);
    }

    // The walk back ends one place before the start of the walk forward's list, on the strumming
    // speed it set out from.
    for (const auto expected : { firstSet, bassFollow + 1, bassFollow, bassFollow - 1 })
    {
        Testing::Ui::click(previous);
        EXPECT_EQ(currentPosition(), expected);
    }

    // Each step is one undo step, and the browser stays closed.
    EXPECT_EQ(undoName(), transactionName);
    EXPECT_FALSE(panel.isVisible());
    // The walk ended on the last strumming speed, and the label has to follow the arrows without
    // the browser being open.
    EXPECT_EQ(keyboardPanel().getMotionNameLabel().getText(), "Random");

    // The ends of the catalogue go no further.
    const auto first = payloadOf(catalogue.front());
    panel.performSelectionAction(false, false, first.path, first);
    // The first entry is arpeggio pattern 0; a step that wrapped round would leave another motion
    // in its place.
    Testing::Ui::click(previous);
    EXPECT_EQ(static_cast<int>(global<Arpeggio::Transform>()->getPatternType()), 0);

    const auto last = payloadOf(catalogue.back());
    panel.performSelectionAction(false, false, last.path, last);
    const auto atEnd = anyGlobalMotion();
    Testing::Ui::click(next);
    // The pointer alone would not show a move to another set, since a transform can be pointed
    // elsewhere and kept. The path is therefore compared as well.
    EXPECT_EQ(anyGlobalMotion(), atEnd);
    EXPECT_EQ(atEnd->getProperties().get("expressionSelectionPath", std::string()),
              catalogue.back().text.toStdString());
}

TEST_F(MotionBrowser, FavouritesComeFromTheMainTreeAndTheirPreviewsPlayApart)
{
    auto& panel = browser();
    const auto& catalogue = panel.getCatalogue();
    // Copied out of the catalogue, as is the strumming entry, and used later both for starring and
    // for finding the row.
    const auto arpeggio = catalogue[3];
    const auto strum = catalogue[static_cast<size_t>(
        catalogueIndexOf(juce::String(juce::CharPointer_UTF8("Articulations \xc2\xb7 Strumming \xc2\xb7 Fast"))))];

    // A set that the moods list as well: starred once, it is offered once.
    const auto moodEntry =
        std::ranges::find_if(catalogue, [](const Entry& entry)
                             { return payloadOf(entry).path.section == static_cast<int>(Section::moods); });
    ASSERT_NE(moodEntry, catalogue.end());

    // Starring goes by the favourite id, which a set shares in whichever tree it is listed, so
    // starring the mood entry also stars its copy in the main tree.
    auto& favourites = processor->getFavoriteMotions();
    for (const auto& entry : { arpeggio, strum, *moodEntry })
        favourites.setFavorite(entry.favouriteId, {}, true);

    open();
    clickColumnRow(0, "Favourites");
    auto& list = panel.getPreviewList();
    ASSERT_TRUE(Testing::pumpUntil([&] { return list.isVisible(); }));

    juce::StringArray shown;
    for (const auto& entry : list.getVisibleEntries())
    {
        shown.add(entry.text);
        EXPECT_TRUE(entry.value) << entry.text;
    }

    // Counts the main tree's entries for the starred mood set. The list must hold these plus the
    // arpeggio and the strumming entry, and not the mood entry itself.
    const auto mainTreeCopies = std::ranges::count_if(
        catalogue, [&](const Entry& entry) { return entry.favouriteId == moodEntry->favouriteId && entry.value; });
    EXPECT_EQ(shown.size(), 2 + static_cast<int>(mainTreeCopies));
    EXPECT_TRUE(shown.contains(arpeggio.text));
    EXPECT_TRUE(shown.contains(strum.text));
    EXPECT_FALSE(shown.contains(moodEntry->text));

    // Arpeggio pattern 3 and strumming speed 3 are both the fourth of their kind; their clips must not overlap, or
    // each would play the other's chord too.
    auto& preview = *processor->getPreviewArrangement();
    // The clips that rows play as previews lie on the master track of the preview arrangement.
    const auto& track = *preview.getMasterTrack();
    std::vector<std::pair<double, double>> placed;

    for (const auto uid : track.getClipUidsSortedByStart())
        placed.emplace_back(track.getClipStart(uid), track.getClipStart(uid) + track.getClipLength(uid));

    // With fewer than two clips the loop below would compare nothing.
    ASSERT_GE(placed.size(), 2u);
    // The clips are sorted by start, so comparing neighbours is enough. One may begin exactly
    // where the one before it ends.
    for (size_t i = 1; i < placed.size(); ++i)
        EXPECT_LE(placed[i - 1].second, placed[i].first) << i;

    const auto* arpeggioRow = list.getComponentForRow(shown.indexOf(arpeggio.text));
    ASSERT_NE(arpeggioRow, nullptr);
    ASSERT_NE(arpeggioRow->getPreview(), nullptr);
    // A set, because the pattern may repeat keys. Any key from another row's chord would show up
    // as an extra member.
    std::set<int> keys;
    for (const auto* event : arpeggioRow->getPreview()->getNotes())
        if (event->message.isNoteOn())
            keys.insert(event->message.getNoteNumber());
    // C, E, G and B from C3: the chord of this preview and nothing else.
    EXPECT_EQ(keys, (std::set { 48, 52, 55, 59 }));
}

TEST_F(MotionBrowser, ASetThatTheLibraryLacksIsNeitherAppliedNorShownAsCurrent)
{
    // The library answers an unknown id with its first set; the browser must not take that one for it.
    auto& panel = browser();
    const auto before = anyGlobalMotion();
    // The transform could stay and merely be pointed at another set, so its pattern is remembered
    // along with the pointer.
    const auto beforePattern = before->getProperties().get(Transform::Keys::pattern, juce::Uuid::null());
    const auto& firstSet =
        *std::ranges::find_if(panel.getCatalogue(), [](const Entry& entry)
                              { return payloadOf(entry).path.section == static_cast<int>(Section::expressions); });

    auto missing = payloadOf(firstSet);
    // A default-constructed juce::Uuid is a fresh random one, so no set has it. The path still
    // leads to a real entry, which shows that the id decides and not the path.
    missing.uuid = juce::Uuid();
    panel.performSelectionAction(false, false, missing.path, missing);
    EXPECT_EQ(anyGlobalMotion(), before);
    EXPECT_EQ(before->getProperties().get(Transform::Keys::pattern, juce::Uuid::null()), beforePattern);

    // A new track for it still comes, with clips that play no motion.
    processor.addChords({ Testing::cMajor });
    Options options;
    options.targetUid = static_cast<int>(processor->getMainArrangement()->getUid());
    // Sets the target without showing the browser, since the action is called directly.
    panel.setOptions(options);
    panel.performSelectionAction(true, false, missing.path, missing);
    const auto& track = *processor->getMainArrangement()->getTracks().back();
    // Nothing here adds a scene, so the new track has a single stretch and a single clip.
    ASSERT_EQ(track.getClipUidsSortedByStart().size(), 1u);
    EXPECT_EQ(track.getDefaultTransformFactory(), nullptr);
    const auto clip = processor->getMainArrangement()->getClip(track.getClipUidsSortedByStart().front());
    EXPECT_TRUE(clip->getNoteSequence()->getMotionTransform(TransformScope::nonGlobal).expired());

    // A passage whose set is gone shows its category, but no entry as the current one.
    processor->getProject().createGlobalTransform<Passages::Transform>({}, juce::Uuid());
    // Back to empty options, so that the current rows are looked up for the global motion again.
    panel.setOptions({});
    EXPECT_EQ(panel.findCurrentRow(true, 0), static_cast<int>(Section::articulations));
    // Level 1 is the category column, where Passages comes second after Arpeggio. Level 4 asks for
    // the entry itself, and -1 means that no row is current.
    EXPECT_EQ(panel.findCurrentRow(true, 1), 1);
    EXPECT_EQ(panel.findCurrentRow(true, 4), -1);
}

TEST_F(MotionBrowser, StaysOpenOnAClickOutsideItsPanel)
{
    auto& panel = open();
    // This point and the next lie in opposite corners of the component, within its bounds but
    // beside the panel it draws.
    Testing::Ui::click(panel, juce::Point<int> { 5, 5 });
    EXPECT_TRUE(panel.isVisible());

    Testing::Ui::click(panel, juce::Point<int> { panel.getWidth() - 3, panel.getHeight() - 3 });
    EXPECT_TRUE(panel.isVisible());
}

TEST_F(MotionBrowser, PreviewsInViewPlayWhilePressedAndFollowARestore)
{
    // Remembered to show that playing a preview leaves the project's global transforms untouched.
    const auto globals = processor->getProject().getGlobalTransformUids();
    auto& panel = open();
    clickColumnRow(0, "Articulations");
    clickColumnRow(1, "Arpeggio");

    auto& list = panel.getPreviewList();
    auto& preview = *processor->getPreviewArrangement();

    // Collects the preview clips of the rows that have a component and a drawing; rows without
    // either are skipped.
    const auto rowsWithPreviews = [&]
    {
        std::vector<Uid> uids;
        for (int row = 0; row < list.getNumRows(); ++row)
            if (const auto* component = list.getComponentForRow(row); component && component->getPreview())
                uids.push_back(component->getPreviewClipUid());
        return uids;
    };

    const auto shown = rowsWithPreviews();
    ASSERT_FALSE(shown.empty());
    // One clip for each row with a drawing: rows out of view must not hold clips in the preview
    // arrangement.
    EXPECT_EQ(preview.getClips().size(), shown.size());

    // Pressing the first row's drawing plays "Up" over C major seven, from C3, in eighths.
    processor.clearSentMidi();
    {
        auto* row = list.getComponentForRow(0);
        ASSERT_NE(row, nullptr);
        // The press lasts as long as this object, so the block around it sets how long the mouse
        // is held: two beats of playback.
        const Testing::HeldPress press(*row->getPreview(), { 30, 22 });
        processor.run(2.0 * beat);
    }
    // The press has ended with the block; the extra beat lets the processor run on after the
    // release.
    processor.run(beat);

    const auto notes = processor.getSentNotes();
    ASSERT_GE(notes.size(), 4u);
    // C, E, G and B, each half a beat after the one before: the note at index 3 starts 1.5 beats
    // after the first. Starts are compared with the first note, so a delay before playback does
    // not matter.
    const std::vector keys { 48, 52, 55, 59 };
    for (size_t i = 0; i < keys.size(); ++i)
    {
        EXPECT_EQ(notes[i].key, keys[i]) << i;
        EXPECT_NEAR(notes[i].start - notes[0].start, static_cast<double>(i) * beat / 2.0, 1.0) << i;
    }
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(processor->getProject().getGlobalTransformUids(), globals);

    // The star stars the motion, and neither selects nor applies it.
    auto* first = list.getComponentForRow(0);
    ASSERT_NE(first->getStar(), nullptr);
    Testing::Ui::click(*first->getStar());
    EXPECT_TRUE(processor->getFavoriteMotions().contains("motion_arpeggioTransform_0"));
    // Still -1: the click on the star must not reach the row beneath it as a selection.
    EXPECT_EQ(list.getSelectedRow(), -1);
    EXPECT_TRUE(panel.isVisible());

    // After a restore the rows in view hold new clips of the new preview arrangement, and no others are left.
    processor.restore(processor.save());
    Testing::pumpPendingMessages();
    const auto restored = rowsWithPreviews();
    // Fetched anew, because the restore puts another preview arrangement in place and the earlier
    // reference belongs to the old one.
    auto& newPreview = *processor->getPreviewArrangement();
    EXPECT_EQ(restored.size(), shown.size());
    // Equal counts, together with the lookup of each uid below, leave no room for a clip without a
    // row.
    EXPECT_EQ(newPreview.getClips().size(), restored.size());

    for (const auto uid : restored)
        EXPECT_NE(newPreview.getClip(uid), nullptr) << uid;

    // Closing hands every clip back.
    popUps().hideAll();
    // Clips exist only for rows being shown, so a closed browser must leave none in the
    // arrangement.
    EXPECT_TRUE(processor->getPreviewArrangement()->getClips().empty());
}

// Saves pictures of the browser in three states, at normal and double scale, for looking at by
// eye; the check on the search only makes sure that the list was filtered in time.
TEST_F(MotionBrowser, Gallery)
{
    processor->getProject().createGlobalTransform<Arpeggio::Transform>({}, Arpeggio::PatternType::converge);
    auto& panel = open();
    Testing::pumpPendingMessages();

    for (const auto scale : { 1.0f, 2.0f })
        Testing::saveScreenshot(panel, "motion_browser_arpeggio", scale);

    // Walks down the first row of each column, so the pictures do not depend on the names in the
    // library.
    clickColumnRow(0, "Expressions");
    clickColumnRow(1, panel.getColumn(1).getVisibleEntries().front().text);
    clickColumnRow(2, panel.getColumn(2).getVisibleEntries().front().text);

    // Not every folder has a third level, and the column for it is hidden when there is none.
    if (panel.getColumn(3).isVisible())
        clickColumnRow(3, panel.getColumn(3).getVisibleEntries().front().text);

    for (const auto scale : { 1.0f, 2.0f })
        Testing::saveScreenshot(panel, "motion_browser_expressions", scale);

    clickColumnRow(0, "All");
    Testing::Ui::type(panel.getSearchField(), "pop");
    // Fewer rows than the whole catalogue means that the search has taken effect; a picture taken
    // sooner could show the full list.
    EXPECT_TRUE(Testing::pumpUntil(
        [&] { return panel.getPreviewList().getNumRows() < static_cast<int>(panel.getCatalogue().size()); }));

    for (const auto scale : { 1.0f, 2.0f })
        Testing::saveScreenshot(panel, "motion_browser_search", scale);
}
} // namespace
} // namespace Orvanta::UI::Layout
