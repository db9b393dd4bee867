/*
 * Checks the helpers that write, name, stamp and set aside files, working in the test's own home
 * folder. The replacement tests share one pattern: write a target, make the next write succeed or
 * fail, then check both the target's text and the number of files beside it, which would reveal a
 * leftover partial file. The last test lets a second thread compete for the same names.
 */
#include "platform/Files.h"

#include "support/FullDisk.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace Orvanta::Platform
{
using Testing::testHome;

TEST(ReplaceFile, CreatesAndReplacesAndLeavesNothingElseBehind)
{
    const auto target = testHome().getChildFile("new folder/song.txt");

    // The second text is shorter than the first, so a remaining tail of the old one would show.
    // The line ends must come back unchanged, and an empty text must still leave a file. The
    // missing parent folder is made by the first write.
    for (const auto* text : { "a long first version\r\n", "second\n", "" })
    {
        ASSERT_TRUE(replaceFileWithText(target, text).wasOk());
        EXPECT_EQ(target.loadFileAsString(), text);
        EXPECT_EQ(target.getParentDirectory().getNumberOfChildFiles(juce::File::findFiles), 1);
    }
}

TEST(ReplaceFile, KeepsTheOldFileWhenWritingFails)
{
    const auto target = testHome().getChildFile("song.txt");
    ASSERT_TRUE(replaceFileWithText(target, "old").wasOk());

    // The writer is handed a file other than the target, so the two characters it adds before
    // failing never reach the old text. Its error message comes back to the caller as it is.
    const auto failHalfWay = [](const juce::File& newFile)
    {
        newFile.appendText("ne");
        return juce::Result::fail("No room");
    };

    EXPECT_EQ(replaceFile(target, failHalfWay).getErrorMessage(), "No room");
    EXPECT_EQ(target.loadFileAsString(), "old");
    EXPECT_EQ(testHome().getNumberOfChildFiles(juce::File::findFiles), 1);
}

TEST(ReplaceFile, KeepsTheOldFileWhenTheDiskFillsUp)
{
    const auto target = testHome().getChildFile("song.txt");
    ASSERT_TRUE(replaceFileWithText(target, "old").wasOk());

    // The stream buffers a short text and writes a long one straight through.
    for (const auto& [size, room] : { std::pair(100, 0), { 100, 99 }, { 100000, 50000 } })
    {
        // In each pair the text is larger than the room: 100 characters get room for 0 or 99, and
        // 100000 get 50000. The limit is lifted again before the checks.
        std::optional<Testing::FullDisk> fullDisk(room);
        const auto result = replaceFileWithText(target, juce::String::repeatedString("x", size));
        fullDisk.reset();

        EXPECT_TRUE(result.failed()) << room;
        EXPECT_EQ(target.loadFileAsString(), "old") << room;
        EXPECT_EQ(testHome().getNumberOfChildFiles(juce::File::findFiles), 1) << room;
    }
}

TEST(ReplaceFile, ReportsATargetThatCannotBeAFile)
{
    const auto file = testHome().getChildFile("folder/file");
    ASSERT_TRUE(file.create().wasOk());

    // The first target is an existing folder; the second would need a regular file as its parent.
    // Both must fail and leave the file alone.
    EXPECT_TRUE(replaceFileWithText(file.getParentDirectory(), "text").failed());
    EXPECT_TRUE(replaceFileWithText(file.getChildFile("beneath a file"), "text").failed());
    EXPECT_TRUE(file.existsAsFile());
}

TEST(LegalFileName, StaysInsideItsFolder)
{
    // Separators and control characters are dropped, not replaced: "C:\a\b" becomes "Cab". Leading
    // dots and tildes go as well, while dots further in stay. When nothing is left, the second
    // argument is the name.
    const std::pair<const char*, const char*> cases[] {
        { "Slow Ballad", "Slow Ballad" },
        { "v1.2 (live)", "v1.2 (live)" },
        { "../x", "x" },
        { "/etc/passwd", "etcpasswd" },
        { "C:\\a\\b", "Cab" },
        { "~root", "root" },
        { " two\nlines ", "twolines" },
        { "..", "Untitled" },
        { "", "Untitled" },
    };

    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(legalFileName(typed, "Untitled"), expected) << typed;
}

TEST(LegalFileName, FitsTheFileSystemWhateverItsCharacters)
{
    // This character takes three bytes in UTF-8, so 120 of them make 360, over the 255 bytes that
    // common Linux file systems allow for a name. The shortened name must also leave room for
    // ".xml".
    const auto name = juce::String::repeatedString(juce::String::charToString(0x266F), 120);

    EXPECT_TRUE(replaceFileWithText(testHome().getChildFile(legalFileName(name) + ".xml"), "text").wasOk());
}

TEST(FileStamp, TellsApartVersionsOfOneSizeWrittenInOneSecond)
{
    const auto file = testHome().getChildFile("watched");
    EXPECT_EQ(FileStamp::of(file), FileStamp {});

    // "one" and "two" have the same length and are written right after each other, so size and
    // whole seconds could not tell them apart.
    ASSERT_TRUE(replaceFileWithText(file, "one").wasOk());
    const auto first = FileStamp::of(file);
    EXPECT_EQ(FileStamp::of(file), first);

    ASSERT_TRUE(replaceFileWithText(file, "two").wasOk());
    EXPECT_NE(FileStamp::of(file), first);
}

TEST(KeepUnreadableAside, NeverReplacesAFileKeptAsideBefore)
{
    // Another process keeps its own lists aside in the same folder at the same moment, taking the next free name as
    // this one does: whichever takes a name first keeps it, and nothing kept aside is lost.
    constexpr int rounds = 300;
    const auto folder = testHome().getChildFile("kept");
    ASSERT_TRUE(folder.createDirectory());
    const auto list = folder.getChildFile("list.txt");
    // A plain int is enough: the rival alone changes it, and it is read after the join.
    int madeByRival = 0;

    std::thread rival(
        [&folder, &madeByRival]
        {
            for (int round = 0; round < rounds; ++round)
            {
                const auto free = folder.getNonexistentChildFile("list (unreadable)", ".txt", false);
                // The name found free may be taken before it is opened. O_EXCL makes the open fail
                // then, and the rival skips that round without counting it.
                const auto handle = ::open(free.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL, 0600);

                if (handle < 0)
                    continue;

                ++madeByRival;
                std::ignore = ::write(handle, "rival", 5);
                ::close(handle);
            }
        });

    for (int round = 0; round < rounds; ++round)
    {
        const auto text = "own " + juce::String(round);
        ASSERT_TRUE(replaceFileWithText(list, text).wasOk());
        const auto keptAs = keepUnreadableAside(list);
        ASSERT_TRUE(keptAs.has_value());
        EXPECT_EQ(keptAs->loadFileAsString(), text);
        EXPECT_FALSE(list.exists());
    }

    rival.join();
    int own = 0;
    int rivals = 0;

    // The contents tell whose file each one is. A file of either side that had been overwritten
    // would leave its total short.
    for (const auto& file : folder.findChildFiles(juce::File::findFiles, false))
        (file.loadFileAsString() == "rival" ? rivals : own) += 1;

    EXPECT_EQ(own, rounds);
    EXPECT_EQ(rivals, madeByRival);
}
} // namespace Orvanta::Platform
