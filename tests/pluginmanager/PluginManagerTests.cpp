/*
 * Drives a PluginManager through scanning, reloading its list and creating instances, with the
 * plug-in files and cache under a temporary home. The fixture listens to the manager and writes
 * each notice down as text, so a test can pump messages until enough have come and then check
 * their order. Most tests put a plug-in or cache in place, let the manager read it, and play or
 * save the instance they get. RealPlugin repeats the essentials with plug-ins installed on the
 * system.
 */
#include "pluginmanager/PluginManager.h"

#include "support/AssertionWatch.h"
#include "support/Sanitizers.h"
#include "support/TemporaryHome.h"
#include "support/plugins/FakePlugin.h"
#include "support/plugins/ScanWatcher.h"
#include "support/plugins/TestPlugins.h"

#include <dlfcn.h>
#include <gmock/gmock.h>

#ifdef ORVANTA_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace pluginmanager
{
namespace
{
using namespace Orvanta::Testing;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int blockSize = 512;

// The cast selects the overload that takes a velocity from 0 to 127; the other one expects a float
// from 0 to 1.
juce::MidiBuffer noteOn(int key, int velocity)
{
    return juce::MidiBuffer(juce::MidiMessage::noteOn(1, key, static_cast<juce::uint8>(velocity)));
}

/** Processes one stereo block of a constant and gives the peak that comes out. */
float peakOf(PluginInstance& instance, float input, juce::MidiBuffer midi = {})
{
    juce::AudioBuffer<float> buffer(2, blockSize);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        juce::FloatVectorOperations::fill(buffer.getWritePointer(channel), input, blockSize);

    // Each block is given the same position, time 0, before it is processed.
    juce::AudioPlayHead::PositionInfo position;
    position.setTimeInSamples(0);
    instance.setPosition(position);
    instance.process(buffer, midi);
    // The largest absolute sample of both channels.
    return buffer.getMagnitude(0, blockSize);
}

juce::MemoryBlock stateOf(PluginInstance& instance)
{
    juce::MemoryBlock state;
    instance.getStateInformation(state);
    return state;
}

// Calling makeManager() again destroys the old manager before it builds the new one, which then
// starts from the files as they are at that moment. `events` is not cleared by this.
class PluginManagerTest : public testing::Test, private PluginManager::Listener
{
protected:
    void SetUp() override { makeManager(); }

    void makeManager()
    {
        manager.emplace(host);
        manager->addListener(this);
        manager->setPlaybackConfig(48000.0, blockSize);
    }

    // Declared before the manager that is built on it, so it is destroyed after it.
    FakePlugin host { {} };
    std::optional<PluginManager> manager;
    std::vector<juce::String> events;

private:
    void scanStarted() override { events.emplace_back("started"); }
    void scanEnded() override { events.emplace_back("ended"); }
    // Records the number of plug-ins as text, so a list of one appears as "1" among the other
    // events.
    void knownPluginsChanged(const PluginList& plugins) override { events.emplace_back(plugins.size()); }
};

TEST_F(PluginManagerTest, ReloadsWhenAScannerWritesTheList)
{
    installProbe();
    placePlugin(TestPlugin::effect, testHome().getChildFile("plug-ins"));
    ScanWatcher watcher(testHome().getChildFile("plug-ins"));
    // The manager is not called here. It has to notice the written cache by itself while messages
    // are pumped.
    ASSERT_TRUE(watcher.scan() && Kestrin::writeCache(watcher.found));

    ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
    EXPECT_THAT(events, ElementsAre("1"));
    EXPECT_EQ(manager->findPluginDescription(watcher.found[0].createIdentifierString()).value().name, "Test Effect");
    EXPECT_FALSE(manager->findPluginDescription("garbage").has_value());
}

TEST_F(PluginManagerTest, TellsListenersLaterAndOnlyWhileItExists)
{
    manager->buildPluginList();
    // The manager goes while its notices are still waiting in the message queue. Delivering them
    // now must not reach the listener.
    manager.reset();
    pumpPendingMessages();
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(PluginManagerTest, KeepsTheCacheUnlessItsOwnScanFindsSomething)
{
    installProbe();
    const auto folder = testHome().getChildFile("plug-ins");
    ASSERT_TRUE(Kestrin::saveCustomSearchPaths(folder.getFullPathName()));
    // The cache and the search path are written first, so that the manager made next finds both.
    ASSERT_TRUE(Kestrin::writeCache({ describeMissingPlugin("Old", 1) }));
    makeManager();

    manager->buildPluginList(PluginManager::Rescan::yes);
    ASSERT_TRUE(pumpUntil([&] { return events.size() >= 4; }));
    // The folder holds no plug-in yet, so the scan ends with an empty list, "0", and the cached
    // entry then comes back as "1".
    EXPECT_THAT(events, ElementsAre("started", "ended", "0", "1"));
    EXPECT_THAT(namesOf(manager->getKnownPlugins()), ElementsAre("Old"));

    placePlugin(TestPlugin::talkative, folder);
    manager->buildPluginList(PluginManager::Rescan::yes);
    // Three more events on top of the four: started, ended and the new list. The result replaces
    // the cached entry, so Old is gone from memory and from the file.
    ASSERT_TRUE(pumpUntil([&] { return events.size() >= 7; }));
    EXPECT_THAT(namesOf(manager->getKnownPlugins()), ElementsAre("Talkative"));
    EXPECT_THAT(namesOf(PluginFiles::readCache()), ElementsAre("Talkative"));
}

TEST_F(PluginManagerTest, MakesNoInstanceOfWhatItCannotPlay)
{
    const auto missing = describeMissingPlugin("Missing", 1);
    ASSERT_TRUE(Kestrin::writeCache({ missing }));
    const auto effect = installPlugin(TestPlugin::effect);
    EXPECT_EQ(manager->createPluginInstance(effect), nullptr) << "not in the list yet";

    manager->buildPluginList();
    // It is in the list, but there is no plug-in behind the entry to load.
    EXPECT_EQ(manager->createPluginInstance(missing), nullptr);
    EXPECT_NE(manager->createPluginInstance(effect), nullptr);

    // The block size and then the sample rate is set to zero while the other is valid, so either
    // one alone must prevent an instance.
    manager->setPlaybackConfig(48000.0, 0);
    EXPECT_EQ(manager->createPluginInstance(effect), nullptr);
    manager->setPlaybackConfig(0.0, blockSize);
    EXPECT_EQ(manager->createPluginInstance(effect), nullptr);
}

TEST_F(PluginManagerTest, MakesInstancesOfBothFormatsThatPlayAndKeepTheirState)
{
    for (const auto plugin : { TestPlugin::instrument, TestPlugin::effect })
    {
        const auto description = installPlugin(plugin);
        SCOPED_TRACE(description.name);
        manager->buildPluginList();

        const auto original = manager->createPluginInstance(description);
        const auto copy = manager->createPluginInstance(description);
        ASSERT_TRUE(original != nullptr && copy != nullptr);

        EXPECT_FLOAT_EQ(peakOf(*original, 1.0f, noteOn(60, 100)), LevelPlugin::initialLevel);
        // A note on levelKey sets the level from its velocity, 80 giving 0.8. With an input of 1
        // the peak equals the level.
        EXPECT_FLOAT_EQ(peakOf(*original, 1.0f, noteOn(LevelPlugin::levelKey, 80)), 0.8f);

        copy->setStateInformation(stateOf(*original));
        // The copy was not sent the level key, so 0.8 can only have come with the state.
        EXPECT_FLOAT_EQ(peakOf(*copy, 1.0f, noteOn(60, 100)), 0.8f);
    }
}

// Calls the timer's callback directly, so the result does not depend on when the timer fires.
TEST(FileWatcher, NoticesEveryChangeButNotADeletion)
{
    const auto file = testHome().getChildFile("watched");
    ASSERT_TRUE(file.replaceWithText("a"));

    int numCalls = 0;
    FileWatcher watcher(file, [&] { ++numCalls; });
    const auto look = [&]
    {
        watcher.timerCallback();
        return numCalls;
    };

    // The content present at construction is the starting point and is not reported.
    EXPECT_EQ(look(), 0);
    // The same length as before and written at almost the same time, so neither the size nor a
    // time in whole seconds would tell the two apart.
    ASSERT_TRUE(file.replaceWithText("b"));
    EXPECT_EQ(look(), 1) << "within the same second";
    EXPECT_EQ(look(), 1);
    ASSERT_TRUE(file.deleteFile());
    EXPECT_EQ(look(), 1);
    ASSERT_TRUE(file.replaceWithText("new"));
    // A file that returns after its deletion counts as one change.
    EXPECT_EQ(look(), 2);
}

/** Takes the name of a plug-in from Debian's package dpf-plugins-vst. */
class RealPlugin : public PluginManagerTest, public testing::WithParamInterface<const char*>
{
protected:
    // Replaces the fixture's own SetUp, so it has to make the manager itself, once the cache is
    // written. If an assertion fails here, the test body does not run.
    void SetUp() override
    {
        const auto file = juce::File("/usr/lib/vst").getChildFile(juce::String(GetParam()) + "-vst.so");
        // The plug-in is copied to a folder of its own, so the scan finds this one and no other
        // installed plug-in.
        const auto folder = testHome().getChildFile("plug-ins");
        const auto copy = folder.getChildFile(file.getFileName());
        ASSERT_TRUE(folder.createDirectory().wasOk() && file.copyFileTo(copy));

        // Keeps the plug-in's code mapped until the process exits, however often the host unloads it: the leak check
        // at exit walks the thread-local storage of every module that was ever loaded, and one unloaded before can
        // leave it a stale entry to read.
        ASSERT_NE(dlopen(copy.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NODELETE), nullptr);

        installProbe();
        ScanWatcher watcher(folder);
        ASSERT_TRUE(watcher.scan() && Kestrin::writeCache(watcher.found));
        // Also makes sure that there is exactly one entry before the first is taken below.
        ASSERT_THAT(namesOf(watcher.found), ElementsAre(file.getFileNameWithoutExtension()));

        makeManager();
        manager->buildPluginList();
        description = watcher.found[0];
    }

    juce::PluginDescription description;

    // These plug-ins leave the `object` of their AEffect empty. It is the plug-in's own field, which JUCE's host never
    // reads, but JUCE asserts that it is set as it loads one.
    const Orvanta::Testing::ScopedAllowedAssertion emptyEffectObject {
        "juce_VSTPluginFormat.cpp:2161", "a VST2 plug-in left its own object pointer empty"
    };
};

TEST_P(RealPlugin, SoundsWhenPlayed)
{
    const auto instance = manager->createPluginInstance(description);
    ASSERT_NE(instance, nullptr);
    // Silence in must give silence out before anything is played, or the sound measured later
    // would prove nothing.
    EXPECT_LT(peakOf(*instance, 0.0f), 1e-4f);

    // The instruments get a note and the reverb a burst; what counts is the sound that follows.
    peakOf(*instance, description.isInstrument ? 0.0f : 0.5f, noteOn(48, 110));
    float peak = 0.0f;

    // 40 blocks of 512 samples are 20480, about 0.43 seconds at 48 kHz. The input is silent and
    // the peak of the burst's own block was discarded, so what is measured is the plug-in's own
    // tail.
    for (int block = 0; block < 40; ++block)
        peak = std::max(peak, peakOf(*instance, 0.0f));

    EXPECT_GT(peak, 0.01f);
}

TEST_P(RealPlugin, KeepsItsState)
{
    juce::VSTPluginFormat format;
    // This one is made by JUCE directly, without the manager, so the test also shows that a
    // PluginInstance reads and writes the same state as a plain JUCE host.
    const auto edited = format.createInstanceFromDescription(description, 48000.0, blockSize);
    ASSERT_NE(edited, nullptr);

    juce::MemoryBlock state;
    edited->getParameters()[1]->setValue(0.125f);
    edited->getStateInformation(state);

    const auto instance = manager->createPluginInstance(description);
    // The states must differ at first, or the equality after loading would hold even if loading
    // did nothing.
    EXPECT_TRUE(stateOf(*instance) != state);
    instance->setStateInformation(state);
    EXPECT_TRUE(stateOf(*instance) == state);
}

TEST_P(RealPlugin, OpensAndClosesItsWindow)
{
#ifdef ORVANTA_ADDRESS_SANITIZER
    // Opening these editors leaks inside their graphics libraries and X11. The window itself is counted below.
    const __lsan::ScopedDisabler ignoreForeignLeaks;
#endif

    auto instance = manager->createPluginInstance(description);
    instance->showEditor();
    pumpPendingMessages();

    ASSERT_EQ(juce::TopLevelWindow::getNumTopLevelWindows(), 1);
    // The cast to a reference throws if the window is of another kind, which fails the test.
    auto& window = dynamic_cast<juce::DocumentWindow&>(*juce::TopLevelWindow::getTopLevelWindow(0));
    EXPECT_TRUE(window.isVisible());

    // Closing hides the window and keeps it; it goes when the instance is destroyed.
    window.closeButtonPressed();
    EXPECT_FALSE(window.isVisible());

    instance.reset();
    EXPECT_EQ(juce::TopLevelWindow::getNumTopLevelWindows(), 0);
}

// The last argument puts the plug-in's name in the test's name in place of an index, as in
// Debian/RealPlugin.KeepsItsState/Kars. Such names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Debian, RealPlugin, testing::Values("Kars", "Nekobi", "MVerb"),
                         [](const auto& parameter) { return parameter.param; });
} // namespace
} // namespace pluginmanager
