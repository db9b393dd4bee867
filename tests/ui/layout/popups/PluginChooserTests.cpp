/*
 * Drives the plug-in chooser pop-up inside a whole editor and checks what it lists and what a
 * click on an entry sets on a playback engine. The tests fill the plug-in cache, through a scan or
 * by writing it, then open the chooser for an engine uid and a slot, pick a category, click an
 * entry and read the identifier back from the engine. The editor, the processor and its engines
 * live in the fixture, so a chooser opened a second time in a test acts on the state the first one
 * left.
 */
#include "core/AppConstants.h"
#include "playback/engines/PlaybackEngine.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "pluginmanager/PluginFiles.h"
#include "pluginmanager/PluginManager.h"
#include "support/AssertionWatch.h"
#include "support/TemporaryHome.h"
#include "support/plugins/ScanWatcher.h"
#include "support/plugins/TestPlugins.h"
#include "ui/components/mixer/PluginCombo.h"
#include "ui/layout/main/maintrack/MainTrackComponent.h"
#include "ui/layout/popups/PopUpTestSupport.h"
#include "ui/layout/popups/sounds/PluginsPopUpComponent.h"

namespace
{
using namespace Orvanta;
using Chooser = UI::Layout::PluginsPopUpComponent;

class PluginChooser : public Testing::EditorWithPopUps
{
protected:
    // The editor has to exist before popUps(), layout() or show() is used, as they all go through
    // its pointer.
    PluginChooser() { openEditor(); }

    Playback::PlaybackEngine& engine()
    {
        // The master track must have an engine, since the result of the lookup is dereferenced at
        // once.
        return *processor->getPlaybackEngineManager()->findEngineForTrack(processor.master().getUid());
    }

    Chooser& openChooser(bool forInstrument = true, int insertSlot = -1)
    {
        // The defaults ask for an instrument, with -1 where an insert slot would stand;
        // openChooser(false, 2) asks for the effects of insert slot 2.
        PopUpManager::Options options;
        options.forInstrument = forInstrument ? 1 : 0;
        options.engineUid = static_cast<int>(engine().getUid());
        options.insertSlot = insertSlot;
        return show<Chooser>(PopUpManager::Plugins, options);
    }

    /** The entries of a category of the chooser, as shown. */
    juce::StringArray entriesOf(Chooser& chooser, const juce::String& category, bool primary = false)
    {
        // An ASSERT would need a void function, so a category that is not there is only reported
        // and the texts on show are returned all the same.
        EXPECT_TRUE(clickRow(chooser.getCategoryList(), category)) << category;
        return shownTexts(chooser.getEntryList(), primary);
    }

    float peakOfNextBlocks(int numBlocks)
    {
        // Keeps the largest magnitude over the whole run, so a sound that starts in a late block
        // still counts.
        auto peak = 0.0f;

        for (int block = 0; block < numBlocks; ++block)
        {
            processor.runBlock();
            peak = std::max(peak, processor.output.getMagnitude(0, processor.output.getNumSamples()));
        }

        return peak;
    }
};

TEST_F(PluginChooser, APluginThatAScanFindsIsListedChosenAndHeard)
{
    auto& chooser = openChooser();
    // Before the scan the category holds nothing but the entry that clears the instrument, so the
    // entry seen later must come from the scan.
    EXPECT_EQ(entriesOf(chooser, "Instruments"), juce::StringArray(Chooser::noInstrument));
    popUps().hideAll();

    // What the scanner program that "Rescan" starts does: probe the plug-ins and write the list.
    const auto kars = juce::File("/usr/lib/vst/Kars-vst.so");
    // The plug-in leaves its own object pointer empty, which JUCE's host never reads but asserts on.
    const Testing::ScopedAllowedAssertion emptyEffectObject { "juce_VSTPluginFormat.cpp:2161",
                                                              "a VST2 plug-in left its own object pointer empty" };
    const auto folder = Testing::testHome().getChildFile("plug-ins");
    // Copying the one plug-in into a folder of its own is what lets the scan be expected to find
    // exactly one. The test stops here when the plug-in is not installed at that path.
    ASSERT_TRUE(folder.createDirectory().wasOk() && kars.copyFileTo(folder.getChildFile(kars.getFileName())));
    Testing::installProbe();
    Testing::ScanWatcher scan(folder);
    // A failed scan short-circuits the condition, so its result never reaches the cache.
    ASSERT_TRUE(scan.scan() && pluginmanager::Kestrin::writeCache(scan.found));
    ASSERT_EQ(scan.found.size(), 1);
    const auto found = scan.found.getFirst();

    // The test makes no rebuild call after writing the cache, so this also checks that a newly
    // opened chooser shows the new list.
    auto& again = openChooser();
    const auto shown = entriesOf(again, "Instruments");
    ASSERT_EQ(shown, texts({ juce::String(Chooser::noInstrument), found.descriptiveName + " (VST)" }));

    ASSERT_TRUE(clickRow(again.getEntryList(), found.descriptiveName + " (VST)"));
    EXPECT_FALSE(again.isVisible());
    // The identifier is set at once, while the plug-in itself arrives later, which is why
    // hasInstrument() is waited for below.
    EXPECT_EQ(engine().getInstrumentId(), found.createIdentifierString());
    closeAlerts();

    ASSERT_TRUE(Testing::pumpUntil([&] { return engine().hasInstrument(); }));
    // A peak of 1e-4 is -80 dB and the 0.01 asked for after the note is -40 dB, so a little noise
    // passes as silence but not as a played note.
    EXPECT_LT(peakOfNextBlocks(20), 1e-4f) << "silent until played";

    juce::MidiBuffer note;
    // The cast picks the overload with a velocity of 0 to 127; a plain int would be ambiguous
    // between that one and the float one.
    note.addEvent(juce::MidiMessage::noteOn(1, 48, static_cast<std::uint8_t>(110)), 0);
    engine().queueMidi(note);
    EXPECT_GT(peakOfNextBlocks(40), 0.01f) << "the chosen plug-in is heard";

    // Counts down because closing a window can take it off the list, which would shift the ones
    // after it. With three windows the indexes are 2, 1 and 0.
    for (int index = juce::TopLevelWindow::getNumTopLevelWindows(); --index >= 0;)
        if (auto* pluginWindow = dynamic_cast<juce::DocumentWindow*>(juce::TopLevelWindow::getTopLevelWindow(index)))
            pluginWindow->closeButtonPressed();
}

// Clicks an entry whose plug-in has left the cache since the chooser was filled: the chooser
// closes and the engine keeps the instrument it had.
TEST_F(PluginChooser, APluginThatLeftTheListLeavesTheInstrumentAsItIs)
{
    const auto instrument = Testing::installPlugin(Testing::TestPlugin::instrument);
    const auto ghost = Testing::describeMissingPlugin("Ghost", 4711);
    auto withGhost = pluginmanager::PluginFiles::readCache();
    // The description is const, so a copy is marked as an instrument, which is what puts it under
    // "Instruments".
    auto ghostInstrument = ghost;
    ghostInstrument.isInstrument = true;
    ghostInstrument.manufacturerName = "Nobody";
    // The cache is written as a whole, so the ghost is added to what was read; otherwise the
    // installed instrument would drop out of it.
    withGhost.add(ghostInstrument);
    ASSERT_TRUE(pluginmanager::PluginFiles::writeCache(withGhost));
    processor->getPluginManager().buildPluginList();

    // A real instrument is in place first, so a click that cleared or replaced it would show in
    // the identifier.
    engine().setInstrumentId(instrument.createIdentifierString());
    ASSERT_TRUE(Testing::pumpUntil([&] { return engine().hasInstrument(); }));
    closeAlerts();

    auto& chooser = openChooser();
    ASSERT_TRUE(entriesOf(chooser, "Instruments").contains("Ghost (VST)"));

    // The list changes while the chooser is open.
    ASSERT_TRUE(pluginmanager::PluginFiles::writeCache({ instrument }));
    // The manager no longer knows the ghost after this, but the open chooser must still show its
    // row for the click below to succeed.
    processor->getPluginManager().buildPluginList();

    ASSERT_TRUE(clickRow(chooser.getEntryList(), "Ghost (VST)"));
    EXPECT_FALSE(chooser.isVisible());
    EXPECT_EQ(engine().getInstrumentId(), instrument.createIdentifierString());

    // "No Instrument" is what clears it.
    auto& again = openChooser();
    // Called to switch the category; the texts it returns are not needed.
    entriesOf(again, "Instruments");
    ASSERT_TRUE(clickRow(again.getEntryList(), Chooser::noInstrument));
    EXPECT_EQ(engine().getInstrumentId(), "");
}

TEST_F(PluginChooser, ListsEachModesEntriesInTheirOrder)
{
    const auto effect = Testing::installPlugin(Testing::TestPlugin::effect);
    const auto instrument = Testing::installPlugin(Testing::TestPlugin::instrument);
    auto list = pluginmanager::PluginFiles::readCache();
    auto nameless = Testing::describeMissingPlugin("Anonymous", 99);
    nameless.isInstrument = true;
    // Added at the end of the cache yet expected ahead of the installed instrument, so the chooser
    // does not simply follow the cache's order.
    list.add(nameless);
    ASSERT_TRUE(pluginmanager::PluginFiles::writeCache(list));

    auto& chooser = openChooser();
    const auto instrumentName = instrument.descriptiveName + " (VST3)";
    EXPECT_EQ(entriesOf(chooser, "Instruments"),
              texts({ juce::String(Chooser::noInstrument), juce::String("Anonymous (VST)"), instrumentName }));

    const auto all = entriesOf(chooser, "All", true);
    EXPECT_EQ(all[0], Chooser::noInstrument);
    // Under "All" the primary text puts the maker before the name, while the category itself shows
    // the name and format alone.
    EXPECT_EQ(all[all.size() - 1], instrument.manufacturerName + AppConstants::nameSeparator + instrumentName);
    EXPECT_FALSE(all.joinIntoString("|").contains("Anonymous")) << "without a maker it is only under Instruments";
    saveScreenshots(*editor, "plugin-chooser-instruments");

    popUps().hideAll();
    auto& inserts = openChooser(false, 2);
    EXPECT_EQ(inserts.getCategoryList().getNumRows(), 4);
    EXPECT_EQ(entriesOf(inserts, "AudioFX"),
              texts({ juce::String(Chooser::noInsert), effect.descriptiveName + " (VST)" }));
    saveScreenshots(*editor, "plugin-chooser-effects");

    ASSERT_TRUE(clickRow(inserts.getEntryList(), effect.descriptiveName + " (VST)"));
    // The slot given to openChooser() decides which insert the choice goes to.
    EXPECT_EQ(engine().getInsertId(2), effect.createIdentifierString());
    closeAlerts();

    auto& clearing = openChooser(false, 2);
    entriesOf(clearing, "AudioFX");
    ASSERT_TRUE(clickRow(clearing.getEntryList(), Chooser::noInsert));
    EXPECT_EQ(engine().getInsertId(2), "");
}
// Opens the chooser by clicking the controls that lead to it instead of through show(), and checks
// the options they pass on.
TEST_F(PluginChooser, TheMainTrackComboAndTheMixerSlotsOpenItForTheirEngineAndSlot)
{
    auto* mainTrack = dynamic_cast<UI::Layout::MainTrackComponent*>(
        layout().getPage(UI::Layout::MainEditorComponent::Page::mainTrack));
    ASSERT_NE(mainTrack, nullptr);
    Testing::Ui::click(mainTrack->getSoundCombo(), juce::Point<int>(30, 17));

    auto* chooser = dynamic_cast<Chooser*>(popUps().getVisiblePopUp());
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->isForInstrument());
    EXPECT_EQ(chooser->getOptions().engineUid, static_cast<int>(engine().getUid()));
    popUps().hideAll();

    // The false and the 3 come back below as the chooser's mode and its insert slot.
    UI::Components::PluginCombo slot(*processor, engine().getUid(), false, 3, true);
    slot.setSize(160, 27);
    // Declared after the combo it shows, so the window is destroyed before the combo.
    Testing::TestWindow slotWindow(slot);
    Testing::Ui::click(slot, juce::Point<int>(80, 13));

    chooser = dynamic_cast<Chooser*>(popUps().getVisiblePopUp());
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(chooser->isForInstrument());
    EXPECT_EQ(chooser->getOptions().insertSlot, 3);
    EXPECT_EQ(chooser->getCategoryList().getNumRows(), 4) << "the effects' categories";
    popUps().hideAll();

    // The master bus has no track: its slots name it, and what is chosen there goes into its own chain.
    const auto effect = Testing::installPlugin(Testing::TestPlugin::effect);
    processor->getPluginManager().buildPluginList();
    // Needs at least one bus engine, as front() of an empty container is undefined.
    auto& bus = *processor->getPlaybackEngineManager()->getBusEngines().front();
    UI::Components::PluginCombo busSlot(*processor, bus.getUid(), false, 1, false);
    busSlot.setSize(160, 27);
    Testing::TestWindow busWindow(busSlot);
    Testing::Ui::click(busSlot, juce::Point<int>(80, 13));

    chooser = dynamic_cast<Chooser*>(popUps().getVisiblePopUp());
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->getOptions().engineUid, static_cast<int>(bus.getUid()));
    entriesOf(*chooser, "AudioFX");
    ASSERT_TRUE(clickRow(chooser->getEntryList(), effect.descriptiveName + " (VST)"));
    EXPECT_EQ(bus.getInsertId(1), effect.createIdentifierString());
    // Slot 1 exists on both engines, so this shows that the uid and not just the slot number
    // directs the choice.
    EXPECT_EQ(engine().getInsertId(1), "") << "not the master track's engine";
    closeAlerts();
}
} // namespace
