/*
 * Drives the file dialogs without a user: while a ScopedScript lives, it answers each request with
 * a list of files, and an empty list means cancelling. Answers arrive through the message loop, so
 * a test opens a dialog, calls pumpPendingMessages() and only then looks at what the callback
 * received. The tests follow which callbacks still run, when a folder made for a dialog is removed
 * again, and which name a save dialog hands back.
 */
#include "platform/FileChooser.h"

#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace Orvanta::Platform
{
namespace
{
using namespace Testing;

TEST(FileChooser, CallsBackLaterAndOnlyForTheDialogThatIsStillOpen)
{
    // The answer is a file named after the title, so the collected names tell which dialogs called
    // back.
    const FileChooser::ScopedScript script([](const FileChooser::Request& request)
                                           { return juce::Array { testHome().getChildFile(request.title) }; });
    juce::StringArray chosen;
    const auto remember = [&](const juce::File& file) { chosen.add(file.getFileName()); };

    FileChooser chooser;
    // The second call takes the place of the first on the same chooser, and the unnamed chooser is
    // destroyed at the end of its statement. Of three requests, one is still open when the
    // messages are pumped.
    chooser.chooseFile({ .title = "replaced" }, remember);
    chooser.chooseFile({ .title = "open" }, remember);
    FileChooser().chooseFile({ .title = "destroyed" }, remember);
    EXPECT_TRUE(chosen.isEmpty());

    pumpPendingMessages();
    EXPECT_EQ(chosen, juce::StringArray("open"));
}

TEST(FileChooser, ReportsCancellingOnlyToThoseWhoAskForAList)
{
    const FileChooser::ScopedScript cancel([](const auto&) { return juce::Array<juce::File>(); });
    // Starts at -1 so that a callback with an empty list, which sets 0, differs from no callback
    // at all.
    int numChosen = -1;

    FileChooser forOne, forMany;
    forOne.chooseFile({}, [](const juce::File&) { FAIL(); });
    forMany.chooseFiles({}, [&](const auto& files) { numChosen = files.size(); });
    pumpPendingMessages();

    EXPECT_EQ(numChosen, 0);
}

TEST(FileChooser, AFolderMadeForADialogGoesWhenItClosesEmptyWithNothingChosenInIt)
{
    const auto folder = testHome().getChildFile("Chord Sets").getChildFile("Night Drive");
    const auto elsewhere = testHome().getChildFile("Elsewhere.xml");
    const FileChooser::Request request { .title = "Save", .initialLocation = folder, .makesInitialFolder = true };

    enum class Before
    {
        missing,
        there
    };
    // The folder goes only if the dialog made it, it is still empty, and the choice is neither the
    // folder nor a file in it. "Mine.xml" is never written here, so a mere choice inside the
    // folder is enough to keep it.
    const struct
    {
        const char* what;
        Before before;
        juce::File chosen;
        std::function<void()> whileOpen;
        bool stays;
    } cases[] {
        { "cancelled, new", Before::missing, {}, {}, false },
        { "cancelled, there before", Before::there, {}, {}, true },
        { "chosen elsewhere, new", Before::missing, elsewhere, {}, false },
        // The caller may write the chosen file a moment after the dialog has closed.
        { "chosen in it, new", Before::missing, folder.getChildFile("Mine.xml"), {}, true },
        { "the folder itself chosen", Before::missing, folder, {}, true },
        { "cancelled, filled meanwhile",
          Before::missing,
          {},
          [&folder] { folder.getChildFile("Made in the dialog").createDirectory(); },
          true },
    };

    for (const auto& [what, before, chosen, whileOpen, stays] : cases)
    {
        // Each case starts without the folder, whatever the case before it left behind.
        ASSERT_TRUE(folder.deleteRecursively()) << what;
        if (before == Before::there)
            ASSERT_TRUE(folder.createDirectory()) << what;

        bool existedWhenAsked = false;
        const FileChooser::ScopedScript script(
            [&](const FileChooser::Request&)
            {
                // Noted while the dialog is being answered, because afterwards the folder may
                // rightly be gone.
                existedWhenAsked = folder.isDirectory();
                if (whileOpen)
                    whileOpen();
                // A default File in the table stands for cancelling.
                return chosen == juce::File() ? juce::Array<juce::File>() : juce::Array { chosen };
            });

        FileChooser chooser;
        EXPECT_TRUE(chooser.chooseFiles(request, [](const auto&) {})) << what;
        pumpPendingMessages();

        EXPECT_TRUE(existedWhenAsked) << what;
        EXPECT_EQ(folder.isDirectory(), stays) << what;
    }
}

TEST(FileChooser, AFolderMadeForADialogStaysWhileTheDialogThatReplacesItShowsIt)
{
    const auto folder = testHome().getChildFile("Night Drive");
    const FileChooser::Request request { .initialLocation = folder, .makesInitialFolder = true };
    const FileChooser::ScopedScript unanswered([](const auto&) { return juce::Array<juce::File>(); });

    // Both dialogs are answered "Cancel"; the second replaces the first before its answer comes.
    FileChooser chooser;
    // Ends at 1, as the replaced dialog never calls back. The folder still has to exist during the
    // second callback and is removed after it, even though the first request had already asked for
    // the same folder.
    int numClosed = 0;
    ASSERT_TRUE(chooser.chooseFiles(request, [&](const auto&) { ++numClosed; }));
    ASSERT_TRUE(chooser.chooseFiles(request,
                                    [&](const auto&)
                                    {
                                        ++numClosed;
                                        EXPECT_TRUE(folder.isDirectory()) << "the folder of the open dialog went";
                                    }));
    pumpPendingMessages();

    EXPECT_EQ(numClosed, 1);
    EXPECT_FALSE(folder.isDirectory());
}

TEST(FileChooser, OpensNoDialogWhenTheFolderItMakesCannotBeMade)
{
    // A regular file occupies the path, so no folder can be made there. The request is then
    // refused through the return value alone: neither the script nor the callback runs, and the
    // file stays.
    const auto blocked = testHome().getChildFile("Night Drive");
    ASSERT_TRUE(blocked.replaceWithText("a file where the folder should be"));
    bool asked = false;
    const FileChooser::ScopedScript script(
        [&asked](const auto&)
        {
            asked = true;
            return juce::Array<juce::File>();
        });

    FileChooser chooser;
    EXPECT_FALSE(chooser.chooseFile({ .initialLocation = blocked, .makesInitialFolder = true }, [](auto&) { FAIL(); }));
    pumpPendingMessages();
    EXPECT_FALSE(asked);
    EXPECT_TRUE(blocked.existsAsFile());

    // The same location is accepted once no folder has to be made. The script cancels, which a
    // callback for a single file is not told, so FAIL() is not reached.
    EXPECT_TRUE(chooser.chooseFile({ .initialLocation = blocked }, [](auto&) { FAIL(); }))
        << "a folder it need not make";
    pumpPendingMessages();
    EXPECT_TRUE(asked);
}

TEST(FileChooser, ASaveDialogOfOneKindOfFileSavesUnderItsExtension)
{
    constexpr int save = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;
    constexpr int saveAsking = save | juce::FileBrowserComponent::warnAboutOverwriting;
    constexpr int open = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    const auto folder = testHome().getChildFile("Saves");
    ASSERT_TRUE(folder.createDirectory());
    ASSERT_TRUE(folder.getChildFile("Mine.o3p").replaceWithText("there"));
    ASSERT_TRUE(folder.getChildFile("Mix.wav").replaceWithText("there"));

    // The extension is added only when saving with exactly one concrete pattern. "my.set" becomes
    // "my.set.xml" because its ending is not the pattern's, "Verse.XML" takes the pattern's
    // spelling, and "Outro." does not end up with two dots. "Mine" would become the existing
    // "Mine.o3p", so with the overwrite warning on it turns into "Mine (2).o3p"; without that flag
    // "Mix.wav" is returned although it exists.
    const struct
    {
        const char* patterns;
        int flags;
        const char* typed;
        const char* saved;
    } cases[] {
        { "*.mid", saveAsking, "Take", "Take.mid" },
        { "*.mid", saveAsking, "Take.mid", "Take.mid" },
        { "*.xml", saveAsking, "Verse.XML", "Verse.xml" },
        { "*.xml", saveAsking, "my.set", "my.set.xml" },
        { "*.xml", saveAsking, "Outro.", "Outro.xml" },
        { "*.o3p", saveAsking, "Mine", "Mine (2).o3p" },
        { "*.wav", save, "Mix", "Mix.wav" },
        { "*.mid;*.midi", saveAsking, "Take", "Take" },
        { "*", saveAsking, "Take", "Take" },
        { "", saveAsking, "Take", "Take" },
        { "*.xml", open, "Verse", "Verse" },
    };

    for (const auto& [patterns, flags, typed, saved] : cases)
    {
        const FileChooser::ScopedScript user(folder.getChildFile(typed));
        juce::File chosen;
        FileChooser chooser;
        chooser.chooseFile({ .patterns = patterns, .flags = flags }, [&](const juce::File& file) { chosen = file; });
        pumpPendingMessages();

        EXPECT_EQ(chosen.getFileName(), saved) << patterns << " " << typed;
    }

    // Choosing a name writes nothing, so the file that was there keeps its text.
    EXPECT_EQ(folder.getChildFile("Mine.o3p").loadFileAsString(), "there");
}
} // namespace
} // namespace Orvanta::Platform
