/*
 * Checks two kinds of bound: how deeply XML and JSON text may nest, and how many bytes a file may
 * give. The nesting tests compare tables of short texts with a small limit, then send 200000 open
 * levels through the parsers. The file tests read a regular file, a folder, a named pipe and a
 * device. Where a read could block, it runs through std::async with a time limit, and the test
 * opens the pipe for writing if the limit passes, because get() would otherwise wait for good.
 */
#include "platform/BoundedReading.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <fcntl.h>
#include <future>
#include <thread>
#include <unistd.h>

namespace Orvanta::Platform
{
namespace
{
std::string repeated(const std::string& part, int times)
{
    std::string text;

    for (int i = 0; i < times; ++i)
        text += part;

    return text;
}
} // namespace

TEST(BoundedReading, CountsTheElementsThatTheParserWouldOpen)
{
    // The limit is inclusive: a, b and c make three levels and pass, d makes a fourth and fails.
    // Tags inside comments, CDATA and quoted attribute values do not count, and neither does what
    // follows the end of the root element. Written out, the entity would open just a, b and b, yet
    // the expected answer is false, so the depth alone does not decide there.
    const struct
    {
        std::string text;
        bool isWithinThree;
    } cases[] {
        { "<a><b><c/></b></a>", true },
        { "<a><b><c></c></b></a>", true },
        { "<a><b><c><d/></c></b></a>", false },
        { "<?xml version=\"1.0\"?><!-- <x><x><x><x> --><a><b/><b/><b/><b/></a>", true },
        { "<a><![CDATA[<x><x><x><x>]]></a>", true },
        { "<a title=\"><x><x><x>\"><b/></a>", true },
        { "<a><b><c><!-- --><d>", false },
        { "<a></a><b><b><b><b>", true },
        { "<!DOCTYPE a [<!ENTITY e \"<b><b>\">]><a>&e;</a>", false },
        { "</a><a><b><c><d>", true },
    };

    for (const auto& [text, isWithinThree] : cases)
        EXPECT_EQ(isXmlNestedWithin(text, 3), isWithinThree) << text;

    // Without a second argument the default limit applies. The small document afterwards shows
    // that null is not simply the answer to everything.
    EXPECT_FALSE(isXmlNestedWithin(repeated("<a>", 200000)));
    EXPECT_EQ(parseXmlText(repeated("<a>", 200000)), nullptr);
    EXPECT_NE(parseXmlText("<a><b/></a>"), nullptr);
}

TEST(BoundedReading, CountsTheArraysAndObjectsOfJsonOutsideItsStrings)
{
    // Depth counts what is open at one moment, so "[] [] [] [[]]" reaches two, not five. An
    // escaped quote does not end a string, which keeps the brackets after it uncounted.
    const struct
    {
        std::string text;
        bool isWithinTwo;
    } cases[] {
        { "[[1]]", true },    { "[[[1]]]", false },       { "{\"a\": {\"b\": 1}}", true }, { "[\"[[[[\"]", true },
        { "['[[[[']", true }, { "[\"\\\"[[[[\"]", true }, { "[] [] [] [[]]", true },
    };

    for (const auto& [text, isWithinTwo] : cases)
        EXPECT_EQ(isJsonNestedWithin(text, 2), isWithinTwo) << text;

    EXPECT_TRUE(parseJsonText(juce::String(repeated("[", 200000))).isVoid());
    EXPECT_EQ(parseJsonText("[[1]]")[0][0], juce::var(1));
}

TEST(BoundedReading, ReadsAFileOnlyUpToItsLimit)
{
    const juce::TemporaryFile temporary;
    const auto& file = temporary.getFile();
    // TemporaryFile picks a free name without creating the file, so there is nothing to read yet.
    EXPECT_FALSE(readFileWithin(file, 10).has_value()) << "a missing file";

    ASSERT_TRUE(file.replaceWithText("0123456789"));
    EXPECT_EQ(readFileWithin(file, 10)->toString(), "0123456789");
    // Ten bytes fit a limit of ten; with a limit of nine the result is empty, not the first nine
    // bytes.
    EXPECT_FALSE(readFileWithin(file, 9).has_value());
    EXPECT_FALSE(readFileWithin(file.getParentDirectory(), 1 << 20).has_value()) << "a folder";
}

TEST(BoundedReading, RefusesANamedPipeOrADeviceWithoutWaitingForIt)
{
    const juce::TemporaryFile temporary;
    const auto pipe = temporary.getFile().getFullPathName();
    ASSERT_EQ(::mkfifo(pipe.toRawUTF8(), 0600), 0);

    // Opening a pipe waits for a writer, for good; a device has no end.
    for (const auto& file : { juce::File(pipe), juce::File("/dev/zero") })
    {
        SCOPED_TRACE(file.getFullPathName().toStdString());
        EXPECT_FALSE(isFileWithin(file, 1 << 20));

        auto read = std::async(std::launch::async, [file] { return readFileWithin(file, 1 << 20); });

        if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
        {
            ADD_FAILURE() << "the read waited";

            // Lets the read of the pipe end, so that the test does.
            if (const auto writer = ::open(pipe.toRawUTF8(), O_WRONLY | O_NONBLOCK); writer >= 0)
                ::close(writer);
        }

        EXPECT_FALSE(read.get().has_value());
    }

    ::unlink(pipe.toRawUTF8());
}

TEST(BoundedReading, APipeSwappedInAfterTheFileWasLookedAtIsRefusedWithoutWaiting)
{
    const juce::TemporaryFile temporary;
    const auto target = temporary.getFile().getFullPathName().toStdString();
    const auto file = target + ".file", pipe = target + ".pipe";
    ASSERT_TRUE(juce::File(file).replaceWithText("bytes"));
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    // Another process of the user's puts the file in place and the pipe after it, over and over.
    std::atomic<bool> quit { false };
    // The thread holds references to the locals, so it has to be joined before they go. The ASSERT
    // lines stand before it because they return at once, and destroying a joinable thread ends the
    // program.
    std::thread swapper(
        [&]
        {
            while (!quit)
                for (const auto& swapped : { file, pipe })
                    if (::rename(swapped.c_str(), target.c_str()) == 0)
                        ::rename(target.c_str(), swapped.c_str());
        });

    auto reads = std::async(std::launch::async,
                            [&]
                            {
                                int numRead = 0;

                                // A round that finds the pipe, or nothing at all between two
                                // renames, simply adds nothing to the count.
                                for (int round = 0; round < 100000 && !quit; ++round)
                                    if (const auto read = readFileWithin(juce::File(target), 1 << 20))
                                        numRead += read->toString() == "bytes" ? 1 : 0;

                                return numRead;
                            });

    const auto hasEnded = reads.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // Set before the join, since the swapper loops until it sees the flag.
    quit = true;
    swapper.join();

    // A read that waits for a writer of the pipe is let go, wherever the pipe is now, so that the test ends.
    if (!hasEnded)
        for (const auto& path : { target, pipe })
            if (const auto writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0)
                ::close(writer);

    EXPECT_TRUE(hasEnded) << "a read waited for the pipe";
    EXPECT_GT(reads.get(), 0) << "the file itself was never read";

    for (const auto& path : { target, file, pipe })
        ::unlink(path.c_str());
}
} // namespace Orvanta::Platform
