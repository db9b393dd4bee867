/*
 * Tests chord editing from the keyboard against real project, selection and parameter objects,
 * with a small fixture in place of the full processor. Setting the mode parameter reaches the
 * manager through the fixture's listener, and played keys go in through processMidi. Much of the
 * work is posted to the message loop, so the helpers pump it before a test looks at the result. An
 * edit ends in a commit, which is a single undo step, or in a cancel, which leaves none.
 */
#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/PropertyParameters.h"
#include "core/sequencer/clips/Clip.h"
#include "playback/keyboard/KeyboardStateManager.h"
#include "playback/keys_lock/KeysLock.h"
#include "state/edit/EditChordManager.h"
#include "support/BareProcessor.h"
#include "support/MessageLoop.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

namespace Orvanta::State
{
using namespace Testing;
using Core::Sequencer::Arrangement;
using Core::Sequencer::Clip;
using Core::Sequencer::Uid;
using UI::Utility::SelectionGesture;
namespace Ids = ParameterIds;

namespace
{
// Choice parameters hold an index: 0 stands for the main track and 1 for the sketch, which the
// isSectionCArrangement service below relies on.
std::vector<Core::Parameters::ParamData> makeParameters()
{
    using namespace Core::Parameters;

    return {
        makeBoolParameter(Ids::editChordMode, "Edit Chord Mode", false),
        makeChoiceParameter(Ids::sectionCTrackSelection, "Section C Track Selection", { "Main Track", "Sketch 1" }, 0),
        makeBoolParameter(Ids::suggestOpen, "Suggest Component Open", false),
        makeChoiceParameter(Ids::suggestPage, "Suggest Page", { "Discover", "Variations" }, 0),
        makeFloatParameter(Ids::globalVoiceGroupingPower, "Global Voice Grouping Power", { 0.0f, 1.0f }, 0.0f),
    };
}

// The notes all start at sample 0 and have no note-offs, so what the tests see depends on the key
// presses alone.
juce::MidiBuffer noteOns(const Keys& keys, std::uint8_t velocity = 100)
{
    juce::MidiBuffer midi;

    for (const auto key : keys)
        midi.addEvent(juce::MidiMessage::noteOn(1, key, velocity), 0);

    return midi;
}
} // namespace

/** A main arrangement with one chord, a sketch, and an arrangement outside the main area. The parameter's handler is
    a listener here, as the processor's would be. */
class ChordEditing : public testing::Test, public EditChordManager::Observer, private ParameterManager::Listener
{
protected:
    ChordEditing()
    {
        const auto records = makeParameters();
        parameters.init(records, processor, "state");
        parameters.addListener(Ids::editChordMode, this);
        sketch->createTrack({ .isMaster = true }, {});
        preview->createTrack({ .isMaster = true }, {});
        // Comes last, so that the history seen by a test holds its own steps and none from this
        // setup.
        document.undoManager.clearUndoHistory();
    }

    // Runs before the members are destroyed, so a late change of the parameter cannot be passed on
    // to a manager that is going away.
    ~ChordEditing() override { parameters.removeListener(Ids::editChordMode, this); }

    // Clearing and adding both count as parts of a continuing gesture, which is finished once at
    // the end, so the clips arrive as one change of selection.
    void select(const std::vector<std::shared_ptr<Clip>>& clips)
    {
        selection.clearSelection(SelectionGesture::continues);

        for (const auto& clip : clips)
            selection.addItem(clip, SelectionGesture::continues);

        selection.finishSelectionGesture();
        settle();
    }

    std::shared_ptr<Clip> clip(Uid uid) const { return document.arrangement().getClip(uid); }

    // Goes through the parameter, not the manager, so the test covers the same path as a click on
    // the switch: listener, manager, then the posted work.
    void switchMode(bool isOn)
    {
        parameters.setValue(Ids::editChordMode, isOn ? 1.0f : 0.0f);
        settle();
    }

    void startEditing(Uid uid)
    {
        select({ clip(uid) });
        switchMode(true);
        // A failed assertion here leaves this helper but not the calling test, which then goes on
        // without a running edit.
        ASSERT_TRUE(manager.isEditing());
    }

    void play(const Keys& keys, std::uint8_t velocity = 100)
    {
        manager.processMidi(noteOns(keys, velocity));
        settle();
    }

    /** Each posted step may post another. */
    static void settle()
    {
        // The fixed number of rounds ends the loop even if each message posts another.
        for (int round = 0; round < 4; ++round)
            pumpPendingMessages();
    }

    Keys heard(double time = 0.0) const { return keysAt(render(document.master()), time); }

    // Walks the keys upwards, so the result is sorted and can be compared directly with a chord's
    // keys.
    Keys lit() const
    {
        Keys keys;

        for (int key = 0; key < 128; ++key)
            if (keyboard.isKeyInEditedChord(key))
                keys.push_back(static_cast<std::uint8_t>(key));

        return keys;
    }

    juce::StringArray history() const { return document.undoManager.getUndoDescriptions(); }

    void editStarted(Clip& edited) override { events.push_back("started " + juce::String(edited.getUid())); }
    void editStopped(bool committed) override { events.push_back(committed ? "committed" : "cancelled"); }

    // The value arrives as a float, and anything above the middle counts as on.
    void parameterChanged(const juce::String&, float value) override { manager.onModeParamChanged(value > 0.5f); }

    TestDocument document;
    const Uid chord = document.addChord(cMajor, 0.0, bar);
    std::shared_ptr<Arrangement> sketch = document.project.createArrangement({}, {});
    std::shared_ptr<Arrangement> preview = document.project.createArrangement({}, {});
    BareProcessor processor;
    ParameterManager parameters;
    UI::Utility::ClipSelection selection;
    KeyboardStateManager keyboard;
    Playback::KeysLock keysLock { keyboard };
    juce::StringArray notices;

    // Declared after the objects it holds references to, so it is built once they exist and
    // destroyed before them.
    EditChordManager manager { {
        .project = document.project,
        .parameters = parameters,
        .clipSelection = selection,
        .keyboard = keyboard,
        .keysLock = keysLock,
        .getSectionCIndex = [this](Uid uid) -> std::optional<int>
        {
            // The main arrangement is section 0 and the sketch is section 1. The preview
            // arrangement gets no index, which is what places it outside the main area.
            if (uid == document.arrangement().getUid())
                return 0;

            if (uid == sketch->getUid())
                return 1;

            return {};
        },
        .isSectionCArrangement =
            [this](Uid uid)
        {
            // Just one of the two arrangements counts as shown at a time, depending on the
            // parameter, so a clip can belong to a section and still not be editable.
            return uid
                   == (parameters.getInt(Ids::sectionCTrackSelection) == 0 ? document.arrangement() : *sketch).getUid();
        },
        .showInformation = [this](const auto& title, const auto& message) { notices.add(title + ": " + message); },
    } };

    // Declared after the manager, so it unregisters while the manager is still alive.
    Core::Sequencer::ScopedObserver<ChordEditing, EditChordManager> observation { *this, manager };
    std::vector<juce::String> events;
};

TEST_F(ChordEditing, APlayedKeyTogglesThatPitchAtTheProjectsVelocity)
{
    startEditing(chord);
    EXPECT_EQ(lit(), cMajor);

    // The steps build on each other: each starts from the chord that the one before it left.
    // Several keys in one buffer are toggled one by one, so the last step takes out three notes
    // and leaves 64.
    const struct
    {
        Keys played;
        Keys chord;
    } steps[] {
        { { 64 }, { 60, 67 } },
        { { 64 }, { 60, 64, 67 } },
        // Matched by pitch, not by pitch class.
        { { 72 }, { 60, 64, 67, 72 } },
        { { 60, 67, 72 }, { 64 } },
    };

    for (const auto& [played, expected] : steps)
    {
        play(played, 20);
        EXPECT_EQ(heard(), expected);
        EXPECT_EQ(lit(), expected);
    }

    // The keys were played at 20, so 110 cannot come from the input.
    for (const auto& note : render(document.master()))
        EXPECT_EQ(note.velocity, 110);

    // While the edit runs, its changes stay out of the undo history.
    EXPECT_TRUE(history().isEmpty());
}

TEST_F(ChordEditing, DoneIsOneUndoStepAndCancelLeavesNone)
{
    for (const auto isCommitted : { true, false })
    {
        SCOPED_TRACE(isCommitted ? "done" : "cancel");
        events.clear();
        startEditing(chord);

        play({ 62 });
        play({ 64 });
        manager.toggleNote(71);
        // From 60, 64, 67: 62 comes, 64 goes and 71 comes. The call to toggleNote needs no pumping
        // before its result is heard, whereas played keys do.
        EXPECT_EQ(heard(), (Keys { 60, 62, 67, 71 }));

        manager.stopChordEdit(isCommitted ? EditChordManager::Ending::commit : EditChordManager::Ending::cancel,
                              EditChordManager::ModeParameter::reset);
        settle();

        EXPECT_FALSE(manager.isEditing());
        EXPECT_TRUE(lit().empty());
        // The reset option also turns the parameter off, so the switch does not stay on without an
        // edit.
        EXPECT_EQ(parameters.getValue(Ids::editChordMode), 0.0f);
        EXPECT_EQ(events, (std::vector<juce::String> { "started " + juce::String(chord),
                                                       isCommitted ? "committed" : "cancelled" }));
        EXPECT_TRUE(selection.contains(clip(chord)));

        if (isCommitted)
        {
            EXPECT_EQ(history(), juce::StringArray { "ClipEditor::validateEdits" });
            // One undo takes back all three changes and gives the next round the original chord to
            // start from.
            document.undoManager.undo();
        }
        else
        {
            EXPECT_TRUE(history().isEmpty());
        }

        EXPECT_EQ(heard(), cMajor);

        // Keys that come after the end change nothing.
        play({ 62 });
        manager.toggleNote(62);
        EXPECT_EQ(heard(), cMajor);
        // The cancelled round expects an empty history, so what the committed one left has to go.
        document.undoManager.clearUndoHistory();
    }
}

TEST_F(ChordEditing, TheModeSnapsBackUnlessOneClipOfTheMainAreaIsSelected)
{
    const auto second = document.addChord(gMajor, bar, bar);
    const auto outside = preview->createClip("Chord", true, {});
    const auto sketchChord = sketch->createClip("Chord", true, {});
    // Attached to the sketch's master track, so this case is refused for the section shown and not
    // because the clip has no place on a track.
    sketch->getMasterTrack()->attachClip(sketchChord, 0.0, bar, {});

    const struct
    {
        const char* what;
        std::vector<std::shared_ptr<Clip>> selected;
    } cases[] {
        { "nothing", {} },
        { "two clips", { clip(chord), clip(second) } },
        { "a clip outside the main area", { preview->getClip(outside) } },
        { "a sketch that is not shown", { sketch->getClip(sketchChord) } },
    };

    for (const auto& [what, selected] : cases)
    {
        SCOPED_TRACE(what);
        select(selected);
        switchMode(true);

        EXPECT_FALSE(manager.isEditing());
        // The parameter was set to on, so 0 here means that the manager itself put it back after
        // refusing.
        EXPECT_EQ(parameters.getValue(Ids::editChordMode), 0.0f);
    }

    // A refused start is not announced, neither as started nor as cancelled.
    EXPECT_TRUE(events.empty());

    // The same sketch clip as in the last case can be edited as soon as its section is the one
    // shown.
    parameters.setValue(Ids::sectionCTrackSelection, 1.0f);
    select({ sketch->getClip(sketchChord) });
    switchMode(true);
    EXPECT_TRUE(manager.isEditing());
}

TEST_F(ChordEditing, ChangingTheSelectionCommitsTheEdit)
{
    const auto second = document.addChord(gMajor, bar, bar);
    document.undoManager.clearUndoHistory();
    startEditing(chord);
    play({ 62 });

    // The edited clip is still selected here, but no longer alone, which is enough to end the
    // edit.
    select({ clip(chord), clip(second) });
    // Both keys come after the commit, so 65 must not turn up in the chord, nor a second step in
    // the history.
    play({ 65 });
    manager.toggleNote(65);

    EXPECT_FALSE(manager.isEditing());
    EXPECT_EQ(parameters.getValue(Ids::editChordMode), 0.0f);
    EXPECT_EQ(heard(), (Keys { 60, 62, 64, 67 }));
    EXPECT_EQ(heard(bar), gMajor);
    EXPECT_EQ(history(), juce::StringArray { "ClipEditor::validateEdits" });
}

TEST_F(ChordEditing, AGestureOfManyClipsPostsOneCheckOfTheRunningEdit)
{
    // Select All on a long song: a message for each clip would cost the message queue the square of the song.
    constexpr int moreClips = 100;
    std::vector<std::shared_ptr<Clip>> all { clip(chord) };

    for (const auto uid : document.addChords(std::vector(moreClips, gMajor)))
        all.push_back(clip(uid));

    // The second round shows that the check is posted again for a later gesture: if it stayed
    // marked as pending after the first, this edit would never end.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round == 0 ? "first gesture" : "a later one");
        events.clear();
        startEditing(chord);

        // Another thread may post now and then: what the gesture posts is what waits after it and not before.
        const auto before = messagesWaiting();

        // Where messages can be counted, a missing count is an error; elsewhere the comparison
        // below is skipped and the rest of the test still runs.
        if (canCountMessages)
            ASSERT_TRUE(before.has_value());

        for (const auto& each : all)
            selection.addItem(each, SelectionGesture::continues);

        selection.finishSelectionGesture();

        // The limit of 2 does not depend on the number of clips; one message for each would give
        // about 101.
        if (const auto after = messagesWaiting(); before && after)
            EXPECT_LE(*after - *before, 2) << "messages posted for a gesture of " << all.size() << " clips";

        settle();
        EXPECT_FALSE(manager.isEditing());
        EXPECT_EQ(events, (std::vector<juce::String> { "started " + juce::String(chord), "committed" }));
    }
}

TEST_F(ChordEditing, SwitchingTheModeOnAgainKeepsTheRunningEdit)
{
    startEditing(chord);
    play({ 62 });

    // Called directly, since the parameter is already on and setting it to the same value need not
    // notify anyone.
    manager.onModeParamChanged(true);
    settle();
    EXPECT_TRUE(manager.isEditing());
    // The added 62 is still there; a fresh start would have dropped or committed it.
    EXPECT_EQ(heard(), (Keys { 60, 62, 64, 67 }));

    switchMode(false);
    EXPECT_EQ(history(), juce::StringArray { "ClipEditor::validateEdits" });
    // A single start in the list shows that the repeated switch did not open a second edit.
    EXPECT_EQ(events, (std::vector<juce::String> { "started " + juce::String(chord), "committed" }));
}

TEST_F(ChordEditing, AnEditThatTheProjectForgotStillEnds)
{
    startEditing(chord);
    // Takes the edit away from the project while the manager still believes that it is running.
    document.project.getClipEditor().reset();

    switchMode(false);
    EXPECT_FALSE(manager.isEditing());
    // The keyboard's marks are the manager's to remove, even when there is no chord left to write
    // back.
    EXPECT_TRUE(lit().empty());
    EXPECT_EQ(events, (std::vector<juce::String> { "started " + juce::String(chord), "committed" }));
}

TEST_F(ChordEditing, VoiceGroupingIsSwitchedOffForTheEditAndStaysOff)
{
    parameters.setValue(Ids::globalVoiceGroupingPower, 1.0f);
    startEditing(chord);

    EXPECT_EQ(parameters.getValue(Ids::globalVoiceGroupingPower), 0.0f);
    // The parameter changes without the user's doing, so a message tells them about it.
    EXPECT_EQ(notices, juce::StringArray { "Voice Grouping: Voice Grouping is disabled when editing chords" });

    switchMode(false);
    startEditing(chord);
    // The end of the first edit does not bring the old value back. The second one finds grouping
    // already off, so it adds no notice.
    EXPECT_EQ(parameters.getValue(Ids::globalVoiceGroupingPower), 0.0f);
    EXPECT_EQ(notices.size(), 1);
}

TEST_F(ChordEditing, AnAppendedRestChordIsOneUndoStepAndUnderEdit)
{
    // Without a start the clip goes to the end of the last one. The fixture's only chord fills the
    // first bar, so that is at one bar.
    const struct
    {
        const char* what;
        std::optional<double> start;
        double expectedStart;
    } cases[] {
        { "after the last clip", {}, bar },
        { "where asked", 3 * bar, 3 * bar },
    };

    for (const auto& [what, start, expectedStart] : cases)
    {
        SCOPED_TRACE(what);
        // Both parameters go back to 0 in each round, so the values of 1 checked below must come
        // from this append.
        parameters.setValue(Ids::suggestOpen, 0.0f);
        parameters.setValue(Ids::suggestPage, 0.0f);
        document.undoManager.clearUndoHistory();

        manager.appendRestChordAndEdit(document.master(), start, 2 * bar);
        settle();

        const auto uid = document.master().getClipUidAt(expectedStart);
        ASSERT_NE(uid, Core::Sequencer::noUid);
        EXPECT_EQ(document.master().getClipLength(uid), 2 * bar);
        // The step is in the history while the new chord is still being edited, so it belongs to
        // the append and not to the edit.
        EXPECT_EQ(history(), juce::StringArray { "PluginAudioProcessor::appendRestChordAndEdit" });
        EXPECT_EQ(manager.getEditedClip(), clip(uid));
        EXPECT_EQ(parameters.getValue(Ids::suggestOpen), 1.0f);
        EXPECT_EQ(parameters.getValue(Ids::suggestPage), 1.0f);

        play({ 62, 65 });
        // A rest chord has no notes of its own, so just the played keys are heard.
        EXPECT_EQ(heard(expectedStart), (Keys { 62, 65 }));
        switchMode(false);
        // Removes the new clip, so that the next case finds the fixture's single chord again.
        document.master().detachClip(uid, {});
    }

    // This track's arrangement has no section index, so the call is refused before a clip is
    // placed.
    manager.appendRestChordAndEdit(*preview->getMasterTrack(), {}, bar);
    settle();
    EXPECT_TRUE(preview->getMasterTrack()->getClipUidsSortedByStart().empty());
}

TEST_F(ChordEditing, KeysBeyondTheQueueAreDropped)
{
    startEditing(chord);

    // Sends 128 keys in one buffer, one more than the queue holds, with no pumping in between to
    // make room.
    Keys everyKey(128);
    std::iota(everyKey.begin(), everyKey.end(), std::uint8_t { 0 });
    manager.processMidi(noteOns(everyKey));
    settle();

    // The 127 that fit toggle: the chord's own three go, the others come.
    Keys expected;

    // The loop ends at key 126, as key 127 came last and found no room. Without the chord's own
    // 60, 64 and 67, that leaves 124 keys.
    for (int key = 0; key < EditChordManager::keyQueueSize - 1; ++key)
        if (std::ranges::find(cMajor, key) == cMajor.end())
            expected.push_back(static_cast<std::uint8_t>(key));

    EXPECT_EQ(heard(), expected);
}

TEST_F(ChordEditing, NothingRunsOnceTheManagerIsGone)
{
    select({ clip(chord) });

    {
        // A second manager next to the fixture's, with services that accept any clip, so that a
        // start cannot fail for some other reason and make the test pass by accident.
        auto doomed = std::make_unique<EditChordManager>(EditChordManager::Services {
            .project = document.project,
            .parameters = parameters,
            .clipSelection = selection,
            .keyboard = keyboard,
            .keysLock = keysLock,
            .getSectionCIndex = [](Uid) -> std::optional<int> { return 0; },
            .isSectionCArrangement = [](Uid) { return true; },
            .showInformation = [](const auto&, const auto&) {},
        });

        doomed->onModeParamChanged(true);
        // The manager is destroyed at the end of this block, before the message loop has run, so
        // whatever the two calls posted is still waiting.
        doomed->stopChordEditIfSelectionNotEditable();
    }

    // The waiting messages run now. They must notice that their manager is gone and neither touch
    // it nor open an edit in the project.
    settle();
    EXPECT_FALSE(document.project.getClipEditor().isActive());
}
} // namespace Orvanta::State
