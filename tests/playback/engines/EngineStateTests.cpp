/*
 * Drives playback engines through undo, redo, deletion, saving and restoring, and judges the
 * outcome by parameter values, emitted MIDI and rendered peaks. Several tests load the same three
 * plug-ins with loadPlugins and listen through peakOfANote, whose result should then be
 * loadedPeak, scaled by any volume set since. Restored plug-ins get their states through the
 * message loop, so a test pumps messages between a restore and listening.
 */
#include "playback/engines/EngineTest.h"
#include "support/MessageLoop.h"

namespace Orvanta::Playback
{
namespace
{
using Core::Sequencer::SerializedData;

class EngineState : public EngineTest
{
protected:
    // Looked up anew on each call, since the tests delete and restore engines and a reference kept
    // across that could dangle.
    PlaybackEngine& engine() const { return engineOf(master()); }

    /** The instrument at level 0.8, into an effect in slot 1 at level 0.8 and one in slot 3 at its first level. */
    void loadPlugins()
    {
        const auto effect = install(TestPlugin::effect);
        engine().setInstrumentId(install(TestPlugin::instrument));
        engine().setInsertId(effect, 1);
        // The level key reaches what is loaded by now, the instrument and slot 1, and velocity 80
        // sets them to 0.8. Slot 3 is filled afterwards and so keeps its initial level; filling it
        // earlier would change the expected peak.
        settledPeak(engine(), midiOf({ { 0, on(LevelPlugin::levelKey, 80) }, { 1, off(LevelPlugin::levelKey) } }));
        engine().setInsertId(effect, 3);
    }

    float peakOfANote()
    {
        // The note below is never released, and the test instrument's output counts the notes that
        // it holds. Without the reset, a second call would measure the old note too.
        engine().requestReset();
        return settledPeak(engine(), midiOf({ { 0, on(60) } }));
    }

    // Serializes the engine as it is now and decodes the bytes stored under the key. Bytes that
    // hold no tree give an invalid one, for which hasType and hasProperty are false.
    juce::ValueTree savedTree(const char* key) const
    {
        const auto bytes = engine().serialize().getChild("properties").get<std::vector<std::uint8_t>>(key);
        return juce::ValueTree::readFromData(bytes.data(), bytes.size());
    }

    // One note gives 1, the instrument makes it 0.8, slot 1 makes it 0.64 and slot 3 scales that
    // by initialLevel. As a product it does not depend on which slots the effects are in.
    static constexpr float loadedPeak = 0.8f * 0.8f * LevelPlugin::initialLevel;
};

TEST_F(EngineState, ADragIsOneUndoStep)
{
    const auto volume = engine().getParameter("inst_vol_id");
    volume->beginGesture();
    volume->setValue(-3.0f);
    volume->setValue(-6.0f);
    volume->endGesture();

    undoManager.undo();
    EXPECT_EQ(valueOf(engine(), ParamType::volume), 0.0f);
    // The step to -3 must leave no entry of its own, so a single undo empties the history.
    EXPECT_FALSE(undoManager.canUndo());

    undoManager.redo();
    EXPECT_EQ(valueOf(engine(), ParamType::volume), -6.0f);
}

TEST_F(EngineState, UndoAndRedoChangeWhatIsLoaded)
{
    engine().setInstrumentId(pianoId);
    engine().setParameterValue(ParamType::release, 50.0f);
    engine().setInstrumentId(padId);
    engine().setInsertId(install(TestPlugin::effect), 2);

    // The first undo takes the insert out, the second brings back the piano together with the
    // release of 50 that was set on it.
    undoManager.undo();
    undoManager.undo();
    EXPECT_EQ(engine().countLoadedInserts(), 0);
    EXPECT_EQ(valueOf(engine(), ParamType::release), 50.0f);
    EXPECT_GT(peakOfANote(), 0.0f);

    undoManager.redo();
    undoManager.redo();
    EXPECT_EQ(engine().countLoadedInserts(), 1);
    // The pad's own release of 1.5 seconds, which replaces the 50 when the pad is loaded again.
    EXPECT_EQ(valueOf(engine(), ParamType::release), 1500.0f);
    EXPECT_EQ(peakOfANote(), 0.0f);
}

TEST_F(EngineState, UndoingAMoveKeepsTheInsertsSettings)
{
    loadPlugins();
    engine().swapInsertIndices(1, 4);
    undoManager.undo();

    EXPECT_EQ(engine().getInsertName(1), "Test Effect");
    // An effect loaded afresh into slot 1 would pass the name check but start at its initial
    // level; the peak tells the two apart.
    EXPECT_FLOAT_EQ(peakOfANote(), loadedPeak);
}

TEST_F(EngineState, UndoingTheFirstChannelChangeGoesBackToChannelOne)
{
    engine().setOutputChannel(5);
    undoManager.undo();
    processBlock(64, midiOf({ { 0, on(60) } }));

    // Asserted, because the next line reads the buffer's first event.
    ASSERT_EQ(manager->getMidiOutputBuffer().getNumEvents(), 1);
    EXPECT_EQ((*manager->getMidiOutputBuffer().begin()).getMessage().getChannel(), 1);
}

TEST_F(EngineState, UndoReachesPastADeletedTrack)
{
    auto& track = addTrack();
    const auto uid = track.getUid();
    addPhrase(track, 0.0, bar, { { 0, 60, beat } });
    engineOf(track).setParameterValue(ParamType::volume, -6.0f);

    arrangement().deleteTrack(uid, ActionContext::userEdit());
    EXPECT_EQ(manager->findEngineForTrack(uid), nullptr);

    undoManager.undo();
    // The reference was taken before the deletion, so the test relies on the undo bringing back
    // the same Track object.
    EXPECT_EQ(valueOf(engineOf(track), ParamType::volume), -6.0f);
    // This step was recorded before the deletion and must reach the engine that the track has now.
    undoManager.undo();
    EXPECT_EQ(valueOf(engineOf(track), ParamType::volume), 0.0f);

    transport.start();
    processBlock(64);
    // The note lasts a beat, far longer than 64 samples, so its note-on is the one event due.
    EXPECT_EQ(manager->getMidiOutputBuffer().getNumEvents(), 1);
}

TEST_F(EngineState, UndoingADeletionBringsTheTrackBackAsItSounded)
{
    loadPlugins();
    engine().setParameterValue(ParamType::volume, -20.0f);
    engine().setOutputChannel(9);
    engine().setMidiOutputName(portId);
    // The result is ignored. The call leaves key 60 held in the instrument when the track is
    // deleted.
    peakOfANote();
    const auto saved = manager->serialize();

    // Still queued at the deletion. If this note or the held key 60 survived, it would sound after
    // the undo.
    engine().queueMidi(midiOf({ { 0, on(64) } }));
    arrangement().deleteTrack(master().getUid(), ActionContext::userEdit());
    EXPECT_EQ(ports.countOpenPorts(), 0);

    // Ends on an undo, so the track is present; the redo in between deletes it a second time.
    EXPECT_TRUE(undoManager.undo() && undoManager.redo() && undoManager.undo());
    EXPECT_TRUE(manager->serialize() == saved);
    EXPECT_EQ(ports.countOpenPorts(), 1);
    EXPECT_EQ(settledPeak(engine()), 0.0f) << "no note is left over";
    // -20 dB is a factor of 10^(-20/20) = 0.1.
    EXPECT_NEAR(peakOfANote(), loadedPeak / 10, 1e-6f);
}

TEST_F(EngineState, RedoGivesAnAddedTrackItsSoundAgain)
{
    const auto uid = arrangement().createTrack({}, ActionContext::userEdit());
    manager->findEngineForTrack(uid)->setInstrumentId(padId);

    EXPECT_TRUE(undoManager.undo() && undoManager.undo());
    EXPECT_EQ(manager->findEngineForTrack(uid), nullptr);

    // The first redo must give the track its old uid, or the second could not find the engine to
    // load the pad into.
    ASSERT_TRUE(undoManager.redo() && undoManager.redo());
    EXPECT_EQ(manager->findEngineForTrack(uid)->getInstrumentId(), padId);
}

TEST_F(EngineState, ARestoreBringsBackEverySettingAndPluginState)
{
    loadPlugins();
    auto& track = addTrack();
    engineOf(track).setInstrumentId(padId);
    engineOf(track).setParameterValue(ParamType::attack, 7.0f);
    engineOf(track).setParameterValue(ParamType::decay, 2200.0f);
    engineOf(track).setOutputChannel(9);
    engineOf(track).setMidiOutputName(portId);
    masterBus().setParameterValue(ParamType::volume, -20.0f);

    const auto saved = manager->serialize();
    restoreEngines(saved);
    // A save made this early has to hand on the states that are still waiting, or they would be
    // lost.
    EXPECT_TRUE(manager->serialize() == saved) << "before the plug-ins have their states";

    pumpPendingMessages();
    EXPECT_TRUE(manager->serialize() == saved);
    // Here the -20 dB sit on the master bus, with the same factor of 0.1.
    EXPECT_NEAR(peakOfANote(), loadedPeak / 10, 1e-6f);
    EXPECT_EQ(valueOf(engineOf(track), ParamType::attack), 7.0f);
    EXPECT_EQ(masterBus().getName(), "Master");

    // The note goes in on channel 1 and has to leave on the track's channel 9.
    engineOf(track).queueMidi(midiOf({ { 0, on(60) } }));
    processBlock(64);
    ASSERT_EQ(portMidi.getNumEvents(), 1);
    EXPECT_EQ((*portMidi.begin()).getMessage().getChannel(), 9);

    const auto states = savedTree("large_state");
    EXPECT_TRUE(states.hasType("plugin_tree") && states.hasProperty("ext_inst_state") && states.hasProperty("1")
                && states.hasProperty("3"));
    // The instrument and slots 1 and 3; empty slots write no property.
    EXPECT_EQ(states.getNumProperties(), 3);
}

TEST_F(EngineState, AMissingPluginKeepsItsStateUntilItIsReplaced)
{
    loadPlugins();
    const auto known = plugins.getKnownPlugins();
    // Rewrites the plug-in cache and rebuilds the list from it, so that installed plug-ins seem to
    // vanish and come back.
    const auto setKnown = [&](const pluginmanager::PluginList& list)
    {
        pluginmanager::PluginFiles::writeCache(list);
        plugins.buildPluginList();
    };

    setKnown({});
    restoreEngines(manager->serialize());
    pumpPendingMessages();
    EXPECT_EQ(engine().getInstrumentId(), "garbage");

    engine().swapInsertIndices(1, 0);
    // Saved between the move and the replacement, so it still holds the missing effect's state,
    // now under slot 0.
    const auto savedWithoutPlugins = manager->serialize();
    engine().setInsertId("another", 0);
    // A new choice of plug-in must not inherit the state of the one it replaces.
    EXPECT_FALSE(savedTree("large_state").hasProperty("0"));

    setKnown(known);
    restoreEngines(savedWithoutPlugins);

    // These engines are gone before their states arrive.
    restoreEngines(savedWithoutPlugins);
    pumpPendingMessages();
    EXPECT_FLOAT_EQ(peakOfANote(), loadedPeak);
}

TEST_F(EngineState, DamagedDataGivesDefaults)
{
    juce::MemoryOutputStream tree;
    juce::ValueTree("live_state", { { "inst_vol_id", 1e9 }, { "inst_cutoff_id", std::nan("") } },
                    { juce::ValueTree("7", { { "insert_7_id", "x" } }) })
        .writeToStream(tree);

    const auto stored = [&](Uid uid, const juce::MemoryBlock& bytes)
    {
        const std::vector<std::uint8_t> state(bytes.begin(), bytes.end());
        const SerializedData properties { { "attachedTrack", master().getUid() },
                                          { "live_state", state },
                                          { "large_state", state } };
        return SerializedData { { "uid", uid }, { "properties", properties } };
    };

    // Three zero bytes, from which no tree can be read.
    const juce::MemoryBlock noTree(3, true);
    restoreEngines({ { "engines", std::vector { stored(5, tree.getMemoryBlock()), stored(5, noTree), SerializedData {},
                                                stored(9, noTree) } } });

    // Uid 5 is stored twice and the first entry wins: 1e9 is limited to 12, where the second entry
    // would have given the default.
    EXPECT_EQ(valueOf(*manager->getEngine(5), ParamType::volume), 12.0f);
    EXPECT_EQ(valueOf(*manager->getEngine(5), ParamType::cutoff), 20000.0f);
    EXPECT_EQ(valueOf(*manager->getEngine(9), ParamType::reverb), 25.0f);
    // The entry without properties creates no engine, not even one with uid 0.
    EXPECT_EQ(manager->getEngine(0), nullptr);
    // New uids go on after the highest restored one, 9.
    EXPECT_EQ(engineOf(addTrack()).getUid(), 10u);

    restoreEngines({});
    // With no engines at all, a block with live MIDI must still run and put nothing out.
    processBlock(64, midiOf({ { 0, on(60) } }));
    EXPECT_TRUE(manager->getBusEngines().empty() && manager->getMidiOutputBuffer().isEmpty());
}
} // namespace
} // namespace Orvanta::Playback
