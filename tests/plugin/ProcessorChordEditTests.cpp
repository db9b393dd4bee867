/*
 * Takes the chord edit mode through its ways in and out: the mode's parameter, the pages around
 * it, an appended chord, another clip, cancelling and a restore. Incoming keys toggle notes of the
 * chord under edit, and the tests then read the master track, the undo history and the features
 * that pause meanwhile. Handlers run from the message loop and may set parameters whose own
 * handlers run a block later, so the tests settle, at times twice, and wait with pumpUntil. The
 * last two tests leave the fixture aside and hand over a state around an edit, where the order of
 * blocks and messages decides the outcome.
 */
#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/transforms/modifiers/HumanizeTransform.h"
#include "core/sequencer/transforms/voicing/VoicingTransform.h"
#include "playback/keys_lock/KeysLock.h"
#include "state/bind/Model.h"
#include "state/bind/Zone.h"
#include "state/browse/Browse.h"
#include "state/edit/EditChordManager.h"
#include "suggest/Model.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

namespace Orvanta::Plugin
{
namespace
{
using namespace Testing;
using UI::Utility::SelectionGesture;
namespace Ids = ParameterIds;

/** A processor with one chord on the main track, selected, and an empty history. */
class ProcessorChordEdit : public testing::Test
{
protected:
    ProcessorChordEdit()
    {
        processor->getClipSelection().addItem(processor.arrangement().getClip(chord), SelectionGesture::finished);
        processor.settle();
        // Comes last, so that history() later shows nothing of the setting up.
        processor->getUndoManager().clearUndoHistory();
    }

    // Returns once the edit has really started or ended, not just when the parameter is set. A
    // failed ASSERT leaves only this helper, skipping the settle; the calling test goes on.
    void switchMode(bool isOn)
    {
        processor.set(Ids::editChordMode, isOn ? 1 : 0);
        ASSERT_TRUE(pumpUntil([&] { return processor->isEditingChord() == isOn; }));
        processor.settle();
    }

    /** As the host would send it, in one block. */
    void play(int key, float velocity = 0.2f)
    {
        juce::MidiBuffer midi;
        midi.addEvent(juce::MidiMessage::noteOn(1, key, velocity), 0);
        midi.addEvent(juce::MidiMessage::noteOff(1, key), 100);
        processor.runBlock(midi);
        // The edit follows from messages that the block leaves behind, so running the block alone
        // would not change the chord.
        pumpPendingMessages();
    }

    // Reads the notes from the track's content at the given time, so no playback is needed to see
    // an edit.
    Keys heard(double time = 0.0) const { return keysAt(render(processor.master()), time); }
    juce::StringArray history() const { return processor->getUndoManager().getUndoDescriptions(); }

    /** What the keys lock makes of a key. */
    int lockedKey(int key)
    {
        // The note-off that follows releases the key again, so one call leaves nothing held for
        // the next.
        juce::MidiBuffer in(juce::MidiMessage::noteOn(1, key, 1.0f)), out;
        in.addEvent(juce::MidiMessage::noteOff(1, key), 1);
        processor->getKeysLock()->process(in, out, {}, { 0, 2 }, {});
        // Gives -1 when nothing comes out, which no real key can equal.
        return out.isEmpty() ? -1 : (*out.begin()).getMessage().getNoteNumber();
    }

    TestProcessor processor;
    // Its initialiser calls the processor, so it must stay declared after it. Both are ready when
    // the constructor's body selects the chord.
    const Core::Sequencer::Uid chord = processor.addChord(cMajor, 0.0, bar);
};

TEST_F(ProcessorChordEdit, KeysFromTheHostEditTheChordAsOneUndoStep)
{
    // Binds keys first, so that there is something for the edit to suspend and to bring back
    // afterwards.
    processor.set(Ids::bindZone, static_cast<int>(Bind::Zone::mainTrack));
    const auto boundKeys = processor->getBindModel().getBoundKeys();
    ASSERT_FALSE(boundKeys.empty());

    switchMode(true);
    EXPECT_TRUE(processor->getBindModel().getBoundKeys().empty());

    // Each key toggles its note. From 60, 64, 67 the 62 is added, the 64 taken out and the 72
    // added, which leaves 60, 62, 67, 72.
    for (const auto key : { 62, 64, 72 })
        play(key);

    ASSERT_TRUE(pumpUntil([&] { return heard() == Keys { 60, 62, 67, 72 }; }));
    // The keys came in at a velocity of 0.2, about 25 of 127, so 110 is not taken from them.
    EXPECT_EQ(render(processor.master()).front().velocity, 110);
    // Nothing enters the history until the edit is committed, when all three toggles become one
    // step.
    EXPECT_TRUE(history().isEmpty());

    // The parameter is heard again at the same value; what was done so far stays.
    processor.set(Ids::editChordMode, 1);
    processor.settle();
    EXPECT_EQ(heard(), (Keys { 60, 62, 67, 72 }));

    switchMode(false);
    EXPECT_EQ(history(), juce::StringArray { "ClipEditor::validateEdits" });
    EXPECT_EQ(processor->getBindModel().getBoundKeys(), boundKeys);

    processor->getUndoManager().undo();
    EXPECT_EQ(heard(), cMajor);
    processor->getUndoManager().redo();
    EXPECT_EQ(heard(), (Keys { 60, 62, 67, 72 }));
}

TEST_F(ProcessorChordEdit, CancellingLeavesNoUndoStep)
{
    switchMode(true);
    play(62);
    ASSERT_TRUE(pumpUntil([&] { return heard() == Keys { 60, 62, 64, 67 }; }));

    using Manager = State::EditChordManager;
    // Ends the edit through the manager instead of the parameter, so the parameter has to be reset
    // along with it, as checked below.
    processor->getEditChordManager().stopChordEdit(Manager::Ending::cancel, Manager::ModeParameter::reset);
    processor.settle();

    EXPECT_FALSE(processor->isEditingChord());
    EXPECT_EQ(processor.get(Ids::editChordMode), 0.0f);
    EXPECT_EQ(heard(), cMajor);
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(processor->getClipSelection().contains(processor.arrangement().getClip(chord)));
}

TEST_F(ProcessorChordEdit, TheSuggestionsFollowTheChordUnderEdit)
{
    // Gives an empty list while there is no current chord, so that the wait below can go on
    // polling.
    const auto suggested = [&]
    {
        const auto current = processor->getSuggestModel().getCurrentChord();
        return current != nullptr ? current->getMidiPitches() : std::vector<int> {};
    };

    switchMode(true);
    play(62);
    ASSERT_TRUE(pumpUntil([&] { return heard() == Keys { 60, 62, 64, 67 }; }));
    EXPECT_TRUE(pumpUntil([&] { return suggested() == std::vector { 60, 62, 64, 67 }; }));
}

TEST_F(ProcessorChordEdit, LeavingTheVariationsPageOrTheMainAreaCommitsTheEdit)
{
    // Each of these values is enough by itself to end the edit.
    const struct
    {
        const char* id;
        float value;
    } ways[] { { Ids::suggestPage, 0.0f }, { Ids::sectionCTrackSelection, 1.0f } };

    for (const auto& [id, value] : ways)
    {
        // The same processor serves both rows, so the pages left by the first are put back, the
        // chord is selected again and the history is emptied.
        processor.set(Ids::suggestOpen, 1);
        processor.set(Ids::suggestPage, 1);
        processor.set(Ids::sectionCTrackSelection, 0);
        processor->getClipSelection().addItem(processor.arrangement().getClip(chord), SelectionGesture::finished);
        processor->getUndoManager().clearUndoHistory();
        switchMode(true);
        // The first row commits the 62 into the chord, so the second takes it out again. Either
        // way there is a change to commit.
        processor->getEditChordManager().toggleNote(62);

        // The handler switches the mode off, whose own handler runs in the next block.
        processor.set(id, value);
        processor.settle();
        EXPECT_TRUE(pumpUntil([&] { return !processor->isEditingChord(); })) << id;
        EXPECT_EQ(processor.get(Ids::editChordMode), 0.0f) << id;
        EXPECT_EQ(history(), juce::StringArray { "ClipEditor::validateEdits" }) << id;
    }
}

TEST_F(ProcessorChordEdit, EditingAnotherClipCommitsTheFirst)
{
    const auto second = processor.addChord(gMajor, bar, bar);
    processor->getUndoManager().clearUndoHistory();
    switchMode(true);
    processor->getEditChordManager().toggleNote(62);

    // It opens the Variations page and switches the mode on again, whose handlers run in the next blocks.
    processor->getEditChordManager().editClip(processor.arrangement().getClip(second));
    processor.settle();
    processor.settle();
    ASSERT_EQ(processor->getEditChordManager().getEditedClip(), processor.arrangement().getClip(second));
    EXPECT_TRUE(processor->isEditingChord());
    EXPECT_EQ(history(), juce::StringArray { "ClipEditor::validateEdits" });
    // Time 0 lies in the first chord, whose added 62 was kept when the edit moved on to the
    // second.
    EXPECT_EQ(heard(), (Keys { 60, 62, 64, 67 }));
}

TEST_F(ProcessorChordEdit, KeysLockAndVoiceGroupingRestDuringAnEdit)
{
    processor->getBrowse().setSelectedScale(
        Core::MusicTheory::ScalesData::getInstance()->getScale("D Major scale")->getId());
    processor.set(Ids::globalKeysLockType, 2);
    processor.set(Ids::globalKeysLockPower, 1);
    processor.set(Ids::globalVoiceGroupingPower, 1);
    // Proves the lock at work before the edit: 60 is not in D major and becomes 62. Only then does
    // an unchanged 60 during the edit show that the lock rests.
    ASSERT_EQ(lockedKey(60), 62);

    switchMode(true);
    EXPECT_EQ(lockedKey(60), 60);
    EXPECT_EQ(processor.get(Ids::globalVoiceGroupingPower), 0.0f);
    EXPECT_EQ(processor.notices, juce::StringArray { "Voice Grouping" });

    // Switching it on during the edit is refused: the parameter goes back to 0 by itself.
    processor.set(Ids::globalVoiceGroupingPower, 1);
    ASSERT_TRUE(pumpUntil([&] { return processor.get(Ids::globalVoiceGroupingPower) == 0.0f; }));

    switchMode(false);
    EXPECT_EQ(lockedKey(60), 62);
    // The lock has come back without help; voice grouping is asked for again here, and now the
    // value stays.
    processor.set(Ids::globalVoiceGroupingPower, 1);
    processor.settle();
    EXPECT_EQ(processor.get(Ids::globalVoiceGroupingPower), 1.0f);
}

TEST_F(ProcessorChordEdit, ARestoreEndsTheEditWithoutCommitting)
{
    switchMode(true);
    play(62);
    ASSERT_TRUE(pumpUntil([&] { return heard() == Keys { 60, 62, 64, 67 }; }));

    // Saved with the mode on, and the chord as it stands.
    const auto saved = processor.save();
    // Added after the save, so the 65 must be gone after the restore while the 62, already there
    // when saving, remains.
    play(65);
    ASSERT_TRUE(pumpUntil([&] { return heard() == Keys { 60, 62, 64, 65, 67 }; }));

    processor.restore(saved);
    // The state was saved with the mode on, so the parameter has to come back to 0 after the
    // restore. Two rounds give handlers that set off others time to finish.
    processor.settle();
    processor.settle();

    EXPECT_FALSE(processor->isEditingChord());
    EXPECT_FALSE(processor->getProject().getClipEditor().isActive());
    EXPECT_EQ(processor.get(Ids::editChordMode), 0.0f);
    EXPECT_EQ(heard(), (Keys { 60, 62, 64, 67 }));

    // A key that arrives now must leave the chord alone; if the edit were still alive, 69 would
    // join it.
    play(69);
    processor.settle();
    EXPECT_EQ(heard(), (Keys { 60, 62, 64, 67 }));
}

TEST_F(ProcessorChordEdit, AnAppendedRestChordOpensTheVariationsPageUnderEdit)
{
    processor->appendRestChordAndEdit(processor.master());
    processor.settle();
    ASSERT_TRUE(pumpUntil([&] { return processor->isEditingChord(); }));

    // The duration is counted in quarter notes and clip lengths in the tests' own unit, hence the
    // factor.
    const auto length = processor->getChordDurationInPpq() * beat;
    // The fixture's chord fills the first bar, so the appended one starts where it ends.
    const auto uid = processor.master().getClipUidAt(bar);
    EXPECT_EQ(processor.master().getClipLength(uid), length);
    EXPECT_EQ(processor.get(Ids::suggestOpen), 1.0f);
    EXPECT_EQ(processor.get(Ids::suggestPage), 1.0f);
    EXPECT_EQ(processor.get(Ids::editChordMode), 1.0f);

    // The rest has no notes of its own, so the first key toggled is the entire chord.
    play(57);
    ASSERT_TRUE(pumpUntil([&] { return heard(bar) == Keys { 57 }; }));

    // Closing the panel ends the edit.
    processor.set(Ids::suggestOpen, 0);
    processor.settle();
    ASSERT_TRUE(pumpUntil([&] { return !processor->isEditingChord(); }));
    // The newest step comes first: undoing takes back the edit before the appended chord.
    EXPECT_EQ(history(),
              (juce::StringArray { "ClipEditor::validateEdits", "PluginAudioProcessor::appendRestChordAndEdit" }));
}

// A handler's message that a host's write and a block leave waiting runs before a state handed over after them is
// restored: a host value set after the handover is meant for the restored song, whose restore ends the edit of the
// old one, and must not be refused for that edit.
TEST(ProcessorChordEditAndHandover, TheHostSwitchesVoiceGroupingOnForTheRestoredSongWhileTheOldOneIsEdited)
{
    TestProcessor source;
    source.addChords({ gMajor });
    // Holds G major against the C major of the processor under test, so the notes tell which song
    // is loaded.
    const auto restoredSong = source.save();

    const struct
    {
        const char* name;
        bool isEdited;
        bool leavesAMessageWaiting;
    } cases[] {
        { "a chord edited, a message waiting", true, true },
        { "no chord edited", false, true },
        { "no message waiting", true, false },
    };

    for (const auto& [name, isEdited, leavesAMessageWaiting] : cases)
    {
        SCOPED_TRACE(name);
        TestProcessor processor(RunBy::host);
        const auto chord = processor.addChord(cMajor, 0.0, bar);
        processor->getClipSelection().addItem(processor.arrangement().getClip(chord), SelectionGesture::finished);
        processor.settle();

        if (isEdited)
        {
            processor.set(Ids::editChordMode, 1);
            ASSERT_TRUE(pumpUntil([&] { return processor->isEditingChord(); }));
            processor.settle();
        }

        // Writes the parameter in the host's range of 0 to 1 and runs neither a block nor the
        // message loop, so each case decides when the change is noticed.
        const auto setAsTheHost = [&](juce::StringRef id, float value)
        {
            auto& parameter = *processor->getParameterManager().getParameter(id);
            parameter.setValueNotifyingHost(parameter.convertTo0to1(value));
        };

        if (leavesAMessageWaiting)
        {
            // The amount itself does not matter; the write and the block serve to leave a message
            // waiting, as the loop is not run before the handover.
            setAsTheHost(Ids::globalHumanizeAmount, 0.5f);
            processor.runBlock();
        }

        processor->setStateInformation(restoredSong.getData(), static_cast<int>(restoredSong.getSize()));
        setAsTheHost(Ids::globalVoiceGroupingPower, 1.0f);
        processor.runBlock();
        processor.settle();
        processor.settle();

        EXPECT_FALSE(processor->isEditingChord());
        EXPECT_EQ(keysAt(render(processor.master()), 0.0), gMajor);
        EXPECT_EQ(processor.get(Ids::globalVoiceGroupingPower), 1.0f);
        // The parameter alone is not enough: the restored project's own transform must have been
        // switched on as well.
        EXPECT_FALSE(processor.project.getGlobalTransform<Core::Sequencer::Voicing::Transform>().lock()->isBypassed());
    }
}

/** Hands a state over as the global humanize's depth changes: as a host's thread may, at any moment. */
struct HandoverAsTheHumanizeChanges final : Core::Sequencer::Transform::Observer
{
    HandoverAsTheHumanizeChanges(TestProcessor& processorToHandTo, juce::MemoryBlock stateToHandOver)
        : processor(processorToHandTo), state(std::move(stateToHandOver))
    {
    }

    void onTransformPropertyChanged(Core::Sequencer::Transform&, const std::string& key, const std::any&,
                                    const std::optional<std::any>&) override
    {
        // The flag is set before the call, so a depth change that the handover itself causes
        // cannot hand the state over again. Changes of other properties leave the flag untouched.
        if (key == Core::Sequencer::Humanize::Transform::Keys::depth && !std::exchange(isHandedOver, true))
            processor->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    }

    TestProcessor& processor;
    const juce::MemoryBlock state;
    bool isHandedOver = false;
    // Declared last because its initialiser uses the processor member; it is also the first to be
    // destroyed, so no notification reaches a partly destroyed observer.
    Core::Sequencer::ScopedObserver<HandoverAsTheHumanizeChanges, Core::Sequencer::Transform> observation {
        *this, *processor.project.getGlobalTransform<Core::Sequencer::Humanize::Transform>().lock()
    };
};

// The user asks for an edit, and a state is handed over once the mode's handler has run but before the edit starts:
// the edit that would start on the song about to be replaced turns voice grouping off, a host parameter that by then
// holds the value meant for the song handed over.
TEST(ProcessorChordEditAndHandover, AnEditAskedForJustBeforeAHandoverLeavesVoiceGroupingToTheRestoredSong)
{
    TestProcessor source;
    source.addChords({ gMajor });
    // The value that must survive: the edit of the old song would turn it to 0.
    source.set(Ids::globalVoiceGroupingPower, 1);
    const auto restoredSong = source.save();

    TestProcessor processor(RunBy::host);
    const auto chord = processor.addChord(cMajor, 0.0, bar);
    processor->getClipSelection().addItem(processor.arrangement().getClip(chord), SelectionGesture::finished);
    processor.settle();
    // Created after settling, so that no change from the setting up triggers the handover early.
    HandoverAsTheHumanizeChanges handover(processor, restoredSong);

    // The host's value reaches the humanize in the same message as the mode reaches its handler, and after it.
    processor->getParameterManager().setValue(Ids::editChordMode, 1.0f);
    // A block after each write keeps the two in order, the mode first and the humanize second,
    // while the message loop has not run yet.
    processor.runBlock();
    auto& humanizeAmount = *processor->getParameterManager().getParameter(Ids::globalHumanizeAmount);
    humanizeAmount.setValueNotifyingHost(humanizeAmount.convertTo0to1(0.5f));
    processor.runBlock();
    processor.settle();
    processor.settle();

    // If the humanize had not reported its change, nothing would have been handed over and the
    // checks below would say nothing about this moment.
    ASSERT_TRUE(handover.isHandedOver);
    EXPECT_FALSE(processor->isEditingChord());
    EXPECT_EQ(keysAt(render(processor.master()), 0.0), gMajor);
    EXPECT_EQ(processor.get(Ids::globalVoiceGroupingPower), 1.0f);
    EXPECT_FALSE(processor.project.getGlobalTransform<Core::Sequencer::Voicing::Transform>().lock()->isBypassed());
}

} // namespace
} // namespace Orvanta::Plugin
