/*
 * Exercises what a track's engine does with its instrument, inserts and mixer parameters, both in
 * the sound it renders and in what it tells an observer. The tests use plug-ins that work, through
 * install, or ones that are listed but fail to load, through listBrokenPlugins, which has to run
 * before fillInserts can name them. The observer follows engine alone, so told holds nothing about
 * other or the master bus. Tests that check told clear it first, since their set-up has already
 * filled it.
 */
#include "playback/engines/EngineTest.h"

namespace Orvanta::Playback
{
namespace
{
using testing::ElementsAre;
using testing::FloatNear;
using OccupiedSlot = PlaybackEngineManager::OccupiedSlot;

class EngineDevices : public EngineTest, public PlaybackEngine::Observer
{
protected:
    /** Makes plug-ins known that cannot be loaded. Each is named by a letter. */
    void listBrokenPlugins()
    {
        auto known = pluginmanager::PluginFiles::readCache();

        for (const auto letter : std::string("ABCDEX"))
        {
            known.add(describeMissingPlugin(juce::String::charToString(letter), letter));
            broken[letter] = known.getLast().createIdentifierString();
        }

        pluginmanager::PluginFiles::writeCache(known);
        plugins.buildPluginList();
    }

    /** One letter to a slot, and "-" for an empty one. */
    void fillInserts(PlaybackEngine& target, const std::string& letters)
    {
        // Needs one character for each slot. "-" is no key of broken, so operator[] yields an
        // empty identifier and the slot is emptied.
        for (int slot = 0; slot < PlaybackEngine::numInserts; ++slot)
            target.setInsertId(broken[letters[static_cast<std::size_t>(slot)]], slot);
    }

    static juce::String insertsOf(const PlaybackEngine& target)
    {
        juce::String letters;

        for (int slot = 0; slot < PlaybackEngine::numInserts; ++slot)
            letters << target.getInsertName(slot).paddedRight('-', 1);

        return letters;
    }

    void instrumentChanged(PlaybackEngine&, const juce::String& id, const juce::String&) override
    {
        told.push_back(id);
    }

    void insertChanged(PlaybackEngine&, const juce::String&, int slot, const juce::String& name) override
    {
        told.push_back(juce::String(slot) + name);
    }

    PlaybackEngine& engine = engineOf(master());
    PlaybackEngine& other = engineOf(addTrack());
    Core::Sequencer::ScopedObserver<EngineDevices, PlaybackEngine> observer { *this, engine };
    std::map<char, juce::String> broken;
    std::vector<juce::String> told;
};

TEST_F(EngineDevices, ANewTrackStartsWithTheDefaultSoundAndItsSettings)
{
    EXPECT_EQ(engine.getInstrumentId(), "");

    startsWithoutSound = false;
    undoManager.clearUndoHistory();
    auto& added = engineOf(addTrack());

    EXPECT_EQ(added.getInstrumentId(), pianoId);
    EXPECT_FLOAT_EQ(valueOf(added, ParamType::attack), 5.0f);
    EXPECT_FLOAT_EQ(valueOf(added, ParamType::release), 200.0f);
    EXPECT_FLOAT_EQ(valueOf(added, ParamType::reverb), 30.0f);
    EXPECT_GT(settledPeak(added, midiOf({ { 0, on(60) } })), 0.05f);

    // One undo takes back the track together with its default sound, so choosing that sound must
    // not leave a step of its own.
    undoManager.undo();
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(EngineDevices, ANewlyChosenSoundGetsTheCutoffAndThePowerSwitch)
{
    const auto peakOfNewPiano = [&]
    {
        // Emptying the slot first makes the next choice a new one; the loaded sound chosen again
        // would not count as a change.
        engine.setInstrumentId({});
        processBlock(64);
        engine.setInstrumentId(pianoId);
        return settledPeak(engine, midiOf({ { 0, on(60) } }));
    };

    const auto open = peakOfNewPiano();

    // Two poles, a decade below the tone.
    engine.setParameterValue(ParamType::cutoff, 400.0f);
    // Two poles fall by 40 dB in a decade, which leaves about 0.01 of the open peak.
    EXPECT_LT(peakOfNewPiano() / open, 0.03f);

    engine.setParameterValue(ParamType::powered, 0.0f);
    EXPECT_EQ(peakOfNewPiano(), 0.0f);

    engine.setParameterValue(ParamType::powered, 1.0f);
    // No new note is sent here: the one struck while the power was off is still held and now
    // sounds.
    EXPECT_GT(settledPeak(engine), 0.0f);
}

TEST_F(EngineDevices, SoundPassesInsertsVolumePanAndTheMaster)
{
    const auto effect = install(TestPlugin::effect);
    engine.setInstrumentId(install(TestPlugin::instrument));
    EXPECT_EQ(engine.getInstrumentName(), "Test Instrument");
    EXPECT_FLOAT_EQ(settledPeak(engine, midiOf({ { 0, on(60) } })), 0.25f);

    engine.setInsertId(effect, 3);
    engine.setParameterValue(ParamType::volume, 12.0f);
    engine.setParameterValue(ParamType::pan, 50.0f);
    masterBus().setInsertId(effect, 0);
    masterBus().setParameterValue(ParamType::solo, 1.0f);

    // Instrument level 0.25, effect 0.25 and +12 dB, which is 10^(12/20) = 3.981, give 0.249. Pan
    // 50 scales left by 0.5 and right by 1.5, and the master's effect takes another quarter: 0.031
    // and 0.093.
    const auto centred = 0.25f * 0.25f * 3.981f;
    EXPECT_THAT(settledPeaks(engine),
                ElementsAre(FloatNear(centred * 0.5f * 0.25f, 1e-4f), FloatNear(centred * 1.5f * 0.25f, 1e-4f)));
    EXPECT_NEAR(engine.getOutputLevel(1), centred * 1.5f, 1e-4f);

    // Without the track's effect the signal is four times as strong, which cancels the master's
    // quarter, so the right side lands on the 0.373 that the track's own level showed before.
    engine.getParameter("insert_3_powered_id")->setValueAsCompleteGesture(0.0f);
    EXPECT_NEAR(settledPeaks(engine)[1], centred * 1.5f, 1e-4f);

    other.setParameterValue(ParamType::solo, 1.0f);
    EXPECT_EQ(settledPeak(engine), 0.0f);
    // The maximum is kept from earlier blocks although the last ones were silent.
    EXPECT_NEAR(masterBus().getMaxLevel(), centred * 1.5f, 1e-4f);

    engine.setParameterValue(ParamType::solo, 1.0f);
    EXPECT_GT(settledPeak(engine), 0.0f);

    engine.setParameterValue(ParamType::mute, 1.0f);
    EXPECT_EQ(settledPeak(engine), 0.0f);
}

TEST_F(EngineDevices, ANoteThatEndsWhileItsPluginIsSwitchedOffDoesNotHang)
{
    engine.setInstrumentId(install(TestPlugin::instrument));
    EXPECT_FLOAT_EQ(settledPeak(engine, midiOf({ { 0, on(60) }, { 0, on(64) } })), 2 * LevelPlugin::initialLevel);

    engine.setParameterValue(ParamType::powered, 0.0f);
    // The note-off has to reach the plug-in although it is switched off; otherwise both notes
    // would sound again at 0.5 and not one at 0.25.
    EXPECT_EQ(settledPeak(engine, midiOf({ { 0, off(60) } })), 0.0f);

    engine.setParameterValue(ParamType::powered, 1.0f);
    EXPECT_FLOAT_EQ(settledPeak(engine), LevelPlugin::initialLevel);
}

TEST_F(EngineDevices, APluginThatIsUnknownOrFailsUnloadsWhatWasThere)
{
    const auto effect = install(TestPlugin::effect);
    listBrokenPlugins();

    for (const auto& id : { broken['A'], juce::String("unknown") })
    {
        engine.setInsertId(effect, 0);
        engine.setInstrumentId(pianoId);
        told.clear();

        // Repeats the loaded sound to show that this reports nothing: told starts with the failing
        // identifier.
        engine.setInstrumentId(pianoId);
        engine.setInstrumentId(id);
        EXPECT_THAT(told, ElementsAre(id, "garbage"));
        EXPECT_EQ(engine.getInstrumentId(), "garbage");
        EXPECT_EQ(settledPeak(engine, midiOf({ { 0, on(60) } })), 0.0f);

        engine.setInsertId(id, 0);
        EXPECT_EQ(engine.getInsertId(0), "garbage");
        EXPECT_EQ(engine.countLoadedInserts(), 0);
    }

    masterBus().setInstrumentId(pianoId);
    EXPECT_EQ(masterBus().getInstrumentId(), "");
}

TEST_F(EngineDevices, SwappedInsertsTakeTheirPowerSwitchesAlong)
{
    listBrokenPlugins();
    fillInserts(engine, "A---E");
    engine.getParameter("insert_0_powered_id")->setValueAsCompleteGesture(0.0f);
    told.clear();

    // Slot 5 is past the last of the five, so this swap neither reports nor moves anything.
    engine.swapInsertIndices(0, 5);
    engine.swapInsertIndices(0, 4);

    EXPECT_THAT(told, ElementsAre("0E", "4A"));
    EXPECT_EQ(engine.getParameter("insert_0_powered_id")->getParamData().value, 1.0f);
    EXPECT_EQ(engine.getParameter("insert_4_powered_id")->getParamData().value, 0.0f);
}

TEST_F(EngineDevices, AMovedInsertMakesRoomOrReplacesInOneUndoStep)
{
    other.setInsertId(install(TestPlugin::effect), 0);
    listBrokenPlugins();

    constexpr int fromOtherEngine = -1;

    // makeRoom shifts the inserts between the target and the gap: in the first row B, C and D move
    // left into the slot that A left, in the fifth A and B move right into the empty third slot.
    // An empty target needs no shift. A full chain has no gap for an insert from outside, so in
    // the last row B is replaced.
    const struct
    {
        const char* before;
        int from, to;
        OccupiedSlot occupied;
        const char* after;
    } cases[] {
        { "ABCDE", 0, 3, OccupiedSlot::makeRoom, "BCDAE" },
        { "ABCDE", 3, 0, OccupiedSlot::makeRoom, "DABCE" },
        { "ABC-E", 0, 3, OccupiedSlot::makeRoom, "-BCAE" },
        { "ABCDE", 0, 3, OccupiedSlot::replace, "-BCAE" },
        { "AB-DE", fromOtherEngine, 0, OccupiedSlot::makeRoom, "*ABDE" },
        { "A-CDE", fromOtherEngine, 3, OccupiedSlot::makeRoom, "ACD*E" },
        { "AB-DE", fromOtherEngine, 0, OccupiedSlot::replace, "*B-DE" },
        { "ABCDE", fromOtherEngine, 1, OccupiedSlot::makeRoom, "A*CDE" },
    };

    for (const auto& [before, from, to, occupied, after] : cases)
    {
        fillInserts(engine, before);
        // The marker -1 picks the other engine and becomes its slot 0, where the effect sits.
        manager->moveInsert(std::max(from, 0), (from == fromOtherEngine ? other : engine).getUid(), to, engine.getUid(),
                            occupied);
        EXPECT_EQ(insertsOf(engine).replace("Test Effect", "*"), after);

        undoManager.undo();
        EXPECT_EQ(insertsOf(engine), before);
    }

    EXPECT_EQ(other.countLoadedInserts(), 1);
}

TEST_F(EngineDevices, ACopiedInstrumentBringsItsStateAndSoundSettings)
{
    engine.setInstrumentId(install(TestPlugin::instrument));
    engine.setParameterValue(ParamType::cutoff, 500.0f);
    engine.setParameterValue(ParamType::volume, -20.0f);
    settledPeak(engine, midiOf({ { 0, on(LevelPlugin::levelKey, 80) } }));

    manager->copyInstrument(engine.getUid(), other.getUid());
    // A velocity of 80 set the plug-in's level to 0.8, so this peak shows copied state. The
    // source's volume of -20 dB stays behind, or the peak would be 0.08.
    EXPECT_FLOAT_EQ(settledPeak(other, midiOf({ { 0, on(60) } })), 0.8f);
    EXPECT_EQ(valueOf(other, ParamType::cutoff), 500.0f);

    undoManager.undo();
    EXPECT_FALSE(other.hasInstrument());
    EXPECT_EQ(valueOf(other, ParamType::cutoff), 20000.0f);
}

TEST_F(EngineDevices, ParametersReadAsTheMixerShowsThem)
{
    // Milliseconds are cut, not rounded, so 999.9 reads 999ms and not 1000ms.
    const std::tuple<const char*, float, const char*> cases[] {
        { "inst_vol_id", 3.5f, "+3.5dB" },     { "inst_vol_id", -12.0f, "-12.0dB" },
        { "inst_vol_id", 0.0f, "0.0dB" },      { "inst_pan_id", 25.0f, "+25%" },
        { "inst_attack_id", 999.9f, "999ms" }, { "inst_release_id", 1500.0f, "1.5s" },
        { "inst_cutoff_id", 440.0f, "440Hz" }, { "inst_cutoff_id", 20000.0f, "20.0kHz" },
        { "inst_sustain_id", 75.0f, "75%" },
    };

    for (const auto& [id, value, text] : cases)
    {
        const auto& record = engine.getParameter(id)->getParamData();
        EXPECT_EQ(record.valueToText(value, 16, record), text);
    }

    EXPECT_EQ(engine.getParameter("inst_id"), nullptr);
}
} // namespace
} // namespace Orvanta::Playback
