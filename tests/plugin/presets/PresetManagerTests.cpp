/*
 * Tests a PresetManager against a temporary folder of presets and a processor that applies a new
 * state late. The fixture listens to the manager and keeps the last label it was told, so the
 * tests compare what a user would see. Each saved preset carries its own path in the "sound"
 * property, which tells the files apart by content. The watcher thread starts in one test; the
 * others go without it.
 */
#include "plugin/presets/PresetManager.h"
#include "plugin/presets/StateBlock.h"
#include "support/BareProcessor.h"
#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

using namespace Orvanta;
using Load = PresetManager::Load;
using MakeCurrent = PresetManager::MakeCurrent;
using Direction = PresetManager::Direction;
using ImportMode = PresetManager::ImportMode;
namespace StateBlock = Plugin::StateBlock;

namespace
{
/** Like the real one, restores later than it is asked to. */
struct DeferringProcessor final : Testing::BareProcessor
{
    void getStateInformation(juce::MemoryBlock& block) override { block = StateBlock::write(state); }

    void setStateInformation(const void* data, int size) override
    {
        // The new state is only parked here. The callback runs while the manager is still inside
        // its load, so a test can look at it halfway.
        pending = StateBlock::read(data, static_cast<std::size_t>(size));
        juce::NullCheckedInvocation::invoke(onSetState);
    }

    // Assigning a ValueTree makes it refer to the other tree and copies nothing; listeners on
    // state are told that it was redirected.
    void finishRestore() { state = pending; }

    juce::ValueTree state { StateIds::root };
    juce::ValueTree pending;
    std::function<void()> onSetState;
};

struct Presets : testing::Test, PresetManager::PresetManagerListener
{
    Presets() { manager.addListener(this); }

    void currentPresetChanged(const PresetManager::Preset& preset) override { shown = label(preset); }
    void presetListChanged() override { ++numListChanges; }

    static juce::String label(const PresetManager::Preset& preset) { return preset.category + "/" + preset.name; }

    juce::File file(const juce::String& path) const { return root.getChildFile(path + ".o3p"); }

    /** Saves a state whose property "sound" is the path. */
    void save(const juce::String& path, MakeCurrent makeCurrent = MakeCurrent::no)
    {
        processor.state.setProperty("sound", path, nullptr);
        // The property stays in the live state after saving. A failed assertion leaves this helper
        // but not the test that called it.
        ASSERT_TRUE(manager.savePreset(file(path), makeCurrent));
    }

    bool load(const juce::String& path, Load how = Load::direct)
    {
        return manager.loadPreset(manager.makePreset(file(path)), how);
    }

    juce::String listing() const
    {
        // Keeps the manager's own order, so comparing the text checks the sorting too.
        juce::StringArray labels;

        for (const auto& preset : manager.getPresets({}))
            labels.add(label(preset));

        return labels.joinIntoString(" ");
    }

    /** Imports a preset whose property "sound" is the contents; no contents give an empty file. */
    std::optional<juce::File> import(const juce::String& name, const juce::String& contents, ImportMode mode)
    {
        juce::MemoryBlock data;

        if (contents.isNotEmpty())
        {
            juce::ValueTree state { StateIds::root };
            state.setProperty("sound", contents, nullptr);
            data = StateBlock::write(state);
        }

        return importBytes(name, data, mode);
    }

    std::optional<juce::File> importBytes(const juce::String& name, const juce::MemoryBlock& data, ImportMode mode)
    {
        // The stream reads the block without copying it, which works because the import is over
        // before this method returns.
        juce::MemoryInputStream source(data, false);
        return manager.importPreset(source, name, mode);
    }

    static juce::String soundOf(const juce::File& preset)
    {
        juce::MemoryBlock data;
        preset.loadFileAsData(data);
        return StateBlock::read(data.getData(), data.getSize())["sound"].toString();
    }

    // The manager is built from the four members above it, so they must be declared first; they
    // are also destroyed after it.
    const juce::File root = Testing::testHome().getChildFile("Presets");
    juce::TimeSliceThread watcher { "File Watcher Thread" };
    DeferringProcessor processor;
    PresetManager manager { processor, processor.state, root, ".o3p", &watcher };
    juce::String shown;
    int numListChanges = 0;
};
} // namespace

TEST_F(Presets, TheListFollowsTheFolder)
{
    // Three of the five files count. Pads/Old/Warm lies one folder too deep and Read.txt has the
    // wrong extension, while .O3P is accepted despite its capitals. The list goes by name and then
    // by category, which puts Air before both Warms and Keys before Pads.
    for (const auto* path : { "Pads/Warm.o3p", "Pads/Old/Warm.o3p", "Pads/Air.O3P", "Keys/Warm.o3p", "Keys/Read.txt" })
        root.getChildFile(path).create();

    watcher.startThread();
    ASSERT_TRUE(Testing::pumpUntil([&] { return numListChanges > 0; }));
    EXPECT_EQ(listing(), "Pads/Air Keys/Warm Pads/Warm");
    EXPECT_EQ(manager.getPresets("Pads").size(), 2);

    root.getChildFile("Pads").deleteRecursively();
    // User is among the categories although this test never made such a folder.
    EXPECT_TRUE(Testing::pumpUntil([&] { return manager.getCategories() == juce::StringArray("Keys", "User"); }));
}

TEST_F(Presets, ALoadedPresetIsCurrentUnderItsPresentName)
{
    save("User/Draft");
    // shown starts out empty, so this label must have come from the manager. Saving without
    // MakeCurrent leaves no preset current.
    EXPECT_EQ(shown, "No Preset/No Preset");
    ASSERT_TRUE(file("User/Draft").moveFileTo(file("User/Final")));

    auto wasLoading = false;
    // Looks at isLoading from within setStateInformation, the one moment when it must be true;
    // after the load it is false again.
    processor.onSetState = [&] { wasLoading = manager.isLoading(); };
    ASSERT_TRUE(load("User/Final"));
    EXPECT_EQ(shown, "User/Final");
    EXPECT_TRUE(wasLoading && !manager.isLoading());

    processor.finishRestore();
    // The state still holds the path it was saved under, so the label must come from the file's
    // present name. The late restore must not change it either.
    EXPECT_EQ(processor.state["sound"].toString(), "User/Draft");
    EXPECT_EQ(shown, "User/Final");
}

TEST_F(Presets, AFileThatHoldsNoStateChangesNothing)
{
    save("User/Good", MakeCurrent::yes);
    EXPECT_FALSE(load("User/Missing"));

    for (const auto* contents : { "OVRT", "A shopping list, not a preset", "OVRT30000001.001 and garbage" })
    {
        file("User/Bad").replaceWithText(contents);
        EXPECT_FALSE(load("User/Bad")) << contents;
    }

    // pending is set nowhere but in setStateInformation, so an invalid tree shows that none of
    // these files delivered a state.
    EXPECT_FALSE(processor.pending.isValid());
    EXPECT_EQ(shown, "User/Good");
}

TEST_F(Presets, AnInteractiveLoadWaitsForConfirmation)
{
    save("User/A");
    std::function<void()> proceed;
    manager.onConfirmLoad = [&](auto step) { proceed = step; };

    // True means that the load was accepted, not that it has happened: the processor receives
    // nothing until the step handed to onConfirmLoad is run.
    EXPECT_TRUE(load("User/A", Load::interactive));
    EXPECT_FALSE(processor.pending.isValid());

    proceed();
    EXPECT_EQ(shown, "User/A");
}

TEST_F(Presets, SteppingWrapsAndSkipsAnEmptyCategory)
{
    // With no presets at all, stepping has nowhere to go and must simply return.
    manager.loadAdjacentPreset(Direction::next);

    for (const auto* path : { "Keys/B", "Keys/A", "Winds/A" })
        save(path);

    // Steps run by category and then by name: Keys/A, Keys/B, Winds/A. With no current preset, the
    // first step lands on Keys/A, even backwards. Next from Winds/A wraps to Keys/A and previous
    // goes back again, passing over User, which has no presets here.
    const std::pair<Direction, const char*> steps[] {
        { Direction::previous, "Keys/A" }, { Direction::next, "Keys/B" },      { Direction::next, "Winds/A" },
        { Direction::next, "Keys/A" },     { Direction::previous, "Winds/A" }, { Direction::previous, "Keys/B" }
    };

    for (const auto& [direction, expected] : steps)
    {
        manager.loadAdjacentPreset(direction);
        EXPECT_EQ(shown, expected);
    }
}

TEST_F(Presets, AHostsProjectFindsItsPresetByName)
{
    save("Pads/Warm", MakeCurrent::yes);
    // A copy, since a ValueTree shares its data when assigned. The state is given a fresh copy
    // each time below for the same reason: changes the manager makes to it must not reach the
    // project.
    const auto project = processor.state.createCopy();

    root.getChildFile("Pads").moveFileTo(root.getChildFile("Strings"));
    manager.rescanAndUpdate();
    Testing::pumpPendingMessages();
    EXPECT_EQ(shown, "Strings/Warm");

    manager.resetCurrentPreset();
    // The project still names the file in Pads, which no longer exists, so the preset is found by
    // its name in Strings. Once that file is gone too, no preset is current.
    processor.state = project.createCopy();
    EXPECT_EQ(shown, "Strings/Warm");

    file("Strings/Warm").deleteFile();
    processor.state = project.createCopy();
    EXPECT_EQ(shown, "No Preset/No Preset");
}

TEST_F(Presets, AFailedSaveKeepsTheFileAndTheCurrentPresetAndIsReported)
{
    save("User/A", MakeCurrent::yes);
    // Makes a folder with a file in it where the preset should go, so the save cannot replace it.
    file("User/Taken").getChildFile("kept").create();

    juce::File reported;
    manager.onSaveFailed = [&](const juce::File& failed) { reported = failed; };
    const Platform::FileChooser::ScopedScript user(file("User/Taken"));
    // The chooser answers later, so the failure arrives through onSaveFailed and the test has to
    // wait for it.
    manager.savePreset({}, MakeCurrent::yes);

    ASSERT_TRUE(Testing::pumpUntil([&] { return reported == file("User/Taken"); }));
    EXPECT_TRUE(file("User/Taken").getChildFile("kept").exists());
    EXPECT_EQ(shown, "User/A");
    // The current preset is also recorded inside the state, and the failed save must leave that
    // entry alone.
    EXPECT_EQ(processor.state.getChildWithName("Curr_Preset")["Curr_File"].toString(),
              file("User/A").getFullPathName());
}

TEST_F(Presets, SavingWithoutAFileAsksForOne)
{
    // Takes the default name, so the first proposal has to move on to "New Preset (2)".
    save("User/New Preset");
    std::vector<juce::File> proposed;
    const Platform::FileChooser::ScopedScript user(
        [&](const Platform::FileChooser::Request& request)
        {
            proposed.push_back(request.initialLocation);
            return juce::Array { root.getChildFile("User/Mine") };
        });

    for (const auto* expected : { "User/Mine", "User/Mine (2)" })
    {
        // False, as nothing is saved until the chooser has answered. Both rounds answer User/Mine;
        // the second finds it taken and saves as "Mine (2)" without overwriting. That round's
        // proposal was the preset current at the time, User/Mine.
        EXPECT_FALSE(manager.savePreset({}, MakeCurrent::yes));
        ASSERT_TRUE(Testing::pumpUntil([&] { return shown == expected; }));
    }

    EXPECT_EQ(proposed, (std::vector { file("User/New Preset (2)"), file("User/Mine") }));
}

TEST_F(Presets, ImportsIntoTheUsersFolderOnly)
{
    // Keeping both adds a plain 2 to the name, and the capital extension is written in small
    // letters. The folders in "../../.o3p" are dropped; no name remains, so a standard one is used
    // inside User.
    EXPECT_EQ(import("My Preset.o3p", "one", ImportMode::keepBoth), file("User/My Preset"));
    EXPECT_EQ(import("My Preset.O3P", "two", ImportMode::keepBoth), file("User/My Preset 2"));
    EXPECT_EQ(import("My Preset.o3p", "three", ImportMode::replace), file("User/My Preset"));
    EXPECT_EQ(import("../../.o3p", "four", ImportMode::replace), file("User/Imported Preset"));

    // An empty file, a name already taken with cancel chosen, and a wrong extension each give no
    // file.
    EXPECT_FALSE(import("My Preset.o3p", "", ImportMode::replace));
    EXPECT_FALSE(import("My Preset.o3p", "five", ImportMode::cancel));
    EXPECT_FALSE(import("My Preset.txt", "six", ImportMode::replace));

    // Bytes that are no state, even behind the magic, never take the place of a preset.
    const juce::String magicOnly(StateBlock::magic.data(), StateBlock::magic.size());
    for (const auto& bytes : { juce::String("not a preset"), magicOnly, magicOnly + "garbage" })
        EXPECT_FALSE(
            importBytes("My Preset.o3p", { bytes.toRawUTF8(), bytes.getNumBytesAsUTF8() }, ImportMode::replace))
            << bytes;

    EXPECT_EQ(soundOf(file("User/My Preset")), "three");
    // My Preset, My Preset 2 and Imported Preset: the refused imports left nothing behind anywhere
    // under the root.
    EXPECT_EQ(root.findChildFiles(juce::File::findFiles, true).size(), 3);
}
