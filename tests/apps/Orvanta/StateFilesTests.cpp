/*
 * Checks which file a dialog proposes, how a session kept in the settings moves to a file of its
 * own, and how a state file loads or is refused. The tests work in a temporary home. Those that go
 * through several cases first clear the folder that the cases depend on, so that none sees what
 * the one before it left.
 */
#include "Orvanta/standalone/StateFiles.h"

#include "support/TemporaryHome.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fcntl.h>
#include <future>
#include <unistd.h>

namespace Orvanta::Standalone
{
namespace
{
// A dialog opened in a folder that is not there opens in the folder above and proposes the missing folder's name as
// the file's: saving would write a file named "Documents".
TEST(StateFiles, ProposeTheLastStateFileElseAFolderThatIsThere)
{
    const auto home = Testing::testHome().getChildFile("home");
    const auto documents = home.getChildFile("Documents");
    const auto saved = Testing::testHome().getChildFile("States").getChildFile("Evening.state");
    const Testing::ScopedEnvironmentVariable homeForTheTest("HOME", home.getFullPathName());
    ASSERT_TRUE(home.createDirectory().wasOk());

    const struct
    {
        const char* what;
        bool documentsThere;
        // When this is empty, the setting is left out altogether.
        juce::String lastStateFile;
        juce::File proposed;
    } cases[] {
        { "nothing saved, no documents folder", false, {}, home },
        { "nothing saved", true, {}, documents },
        { "saved before", false, saved.getFullPathName(), saved },
        { "a damaged setting", false, "Evening.state", home },
    };

    for (const auto& [what, documentsThere, lastStateFile, proposed] : cases)
    {
        // deleteRecursively also succeeds when the folder is not there, as in the first case.
        ASSERT_TRUE(documents.deleteRecursively()) << what;
        if (documentsThere)
            ASSERT_TRUE(documents.createDirectory().wasOk()) << what;

        juce::PropertySet settings;
        if (lastStateFile.isNotEmpty())
            settings.setValue(StateFiles::lastStateFileKey, lastStateFile);

        EXPECT_EQ(StateFiles::proposedFile(settings).getFullPathName(), proposed.getFullPathName()) << what;
    }
}

// Earlier versions kept the session in the settings, and JUCE's holder would restore it at every start.
TEST(StateFiles, TakeTheSessionOutOfTheSettingsWithoutReplacingALaterOne)
{
    const auto session = Testing::testHome().getChildFile("sessions/Orvanta 3.session");
    const juce::MemoryBlock older("older", 5);

    for (const auto isThereALaterOne : { false, true })
    {
        // Without a later session the folder is missing too, so the takeover has to make it.
        session.getParentDirectory().deleteRecursively();

        if (isThereALaterOne)
            ASSERT_TRUE(session.create().wasOk() && session.replaceWithText("later"));

        juce::PropertySet settings;
        // This is JUCE's own encoding, with the byte count in front, not standard Base64.
        settings.setValue("filterState", older.toBase64Encoding());
        StateFiles::takeOverSessionFromSettings(settings, session);

        juce::MemoryBlock kept;
        EXPECT_TRUE(session.loadFileAsData(kept));
        EXPECT_EQ(kept, isThereALaterOne ? juce::MemoryBlock("later", 5) : older) << isThereALaterOne;
        // The setting goes even when the later session wins, or it would come back at the next
        // start.
        EXPECT_FALSE(settings.containsKey("filterState")) << isThereALaterOne;
    }
}

TEST(StateFiles, ASavedStateLoadsBackAndAFileThatCannotBeOpenedSaysSo)
{
    const auto file = Testing::testHome().getChildFile("Evening.state");

    {
        Testing::TestProcessor saved;
        saved.addChords({ Testing::cMajor, Testing::gMajor, Testing::aMinor });
        ASSERT_TRUE(file.replaceWithData(saved.save().getData(), saved.save().getSize()));
    }

    Testing::TestProcessor loaded;
    ASSERT_TRUE(StateFiles::loadState(file, *loaded));
    loaded.settle();
    EXPECT_EQ(loaded.master().getClipUidsSortedByStart().size(), 3u);
    EXPECT_TRUE(loaded.warnings.isEmpty());

    EXPECT_FALSE(StateFiles::loadState(Testing::testHome().getChildFile("Missing.state"), *loaded));

    // A pipe chosen in the dialog: opening it would wait for a writer, with the message thread, for good.
    const auto pipe = Testing::testHome().getChildFile("Pipe.state").getFullPathName();
    ASSERT_EQ(::mkfifo(pipe.toRawUTF8(), 0600), 0);
    // The load runs on a thread of its own so that one that blocks fails the test instead of
    // hanging it.
    auto load = std::async(std::launch::async, [&] { return StateFiles::loadState(juce::File(pipe), *loaded); });

    if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
    {
        ADD_FAILURE() << "the load waited";

        // Opening the other end lets a blocked load go on; without that, the get() below would
        // never return. With O_NONBLOCK this open fails at once when nobody is reading, rather
        // than waiting in its turn.
        if (const auto writer = ::open(pipe.toRawUTF8(), O_WRONLY | O_NONBLOCK); writer >= 0)
            ::close(writer);
    }

    EXPECT_FALSE(load.get());
    ::unlink(pipe.toRawUTF8());
}
} // namespace
} // namespace Orvanta::Standalone
