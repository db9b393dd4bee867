#include "platform/BoundedReading.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fcntl.h>
#include <future>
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

    EXPECT_FALSE(isXmlNestedWithin(repeated("<a>", 200000)));
    EXPECT_EQ(parseXmlText(repeated("<a>", 200000)), nullptr);
    EXPECT_NE(parseXmlText("<a><b/></a>"), nullptr);
}

TEST(BoundedReading, CountsTheArraysAndObjectsOfJsonOutsideItsStrings)
{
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
    EXPECT_FALSE(readFileWithin(file, 10).has_value()) << "a missing file";

    ASSERT_TRUE(file.replaceWithText("0123456789"));
    EXPECT_EQ(readFileWithin(file, 10)->toString(), "0123456789");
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
} // namespace Orvanta::Platform
