#include "core/parameters/StateIds.h"
#include "plugin/host/PublishedState.h"
#include "plugin/host/SongText.h"
#include "plugin/presets/StateBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <thread>

namespace Orvanta::Plugin
{
namespace
{
using Core::Sequencer::PropertyArchive::Payload;
namespace Archive = Core::Sequencer::PropertyArchive;

Payload::Part partOf(std::string_view bytes)
{
    return Payload::makePart(bytes);
}

/** A payload as a document writes it: a head, then blocks of parts, then a part that ends it. Each is a new object,
    as a list's start is made again at every write; `blocks` are shared. */
Payload payloadOf(const std::string& head, const std::vector<Payload::Block>& blocks, const std::string& end)
{
    Payload payload;
    payload.pieces.push_back({ .part = partOf(head) });

    for (const auto& block : blocks)
        payload.pieces.push_back({ .block = block });

    payload.pieces.push_back({ .part = partOf(end) });
    return payload;
}

Payload::Block blockOf(std::initializer_list<std::string> parts)
{
    auto block = std::make_shared<std::vector<Payload::Part>>();

    for (const auto& part : parts)
        block->push_back(partOf(part));

    return block;
}

std::string fromScratch(const Payload& payload)
{
    return Archive::toBase64(payload.toBinary()).toStdString();
}
} // namespace

// Each text is made from the one before: wherever the payloads part, and whatever length the common bytes have
// (base 64 writes groups of three), it must be the text made from nothing.
TEST(SongText, EachTextMadeFromTheLastIsTheOneMadeFromNothing)
{
    auto first = blockOf({ "clip one", "clip two", std::string(1000, 'x') });
    auto second = blockOf({ "clip three", std::string(517, 'y') });
    auto third = blockOf({ "a", "bc" });

    const struct
    {
        const char* change;
        std::function<Payload()> make;
    } steps[] {
        { "the first",
          [&] {
              return payloadOf("head", { first, second, third }, "end");
          } },
        { "the same again, its start and end made anew",
          [&] {
              return payloadOf("head", { first, second, third }, "end");
          } },
        { "a part at the end",
          [&] {
              return payloadOf("head", { first, second, third }, "ends");
          } },
        { "a block in the middle",
          [&]
          {
              second = blockOf({ "clip three", std::string(518, 'y') });
              return payloadOf("head", { first, second, third }, "ends");
          } },
        { "a block in the middle, its length kept",
          [&]
          {
              second = blockOf({ "clip THREE", std::string(518, 'y') });
              return payloadOf("head", { first, second, third }, "ends");
          } },
        { "one part of the first block, its length kept",
          [&]
          {
              first = blockOf({ "clip one", "clip 2wo", std::string(1000, 'x') });
              return payloadOf("head", { first, second, third }, "ends");
          } },
        { "a part of a block, its length kept, and the end",
          [&]
          {
              second = blockOf({ "clip three", std::string(518, 'y') });
              return payloadOf("head", { first, second, third }, "endS");
          } },
        { "a block made again of the same parts",
          [&]
          {
              third = std::make_shared<std::vector<Payload::Part>>(*third);
              return payloadOf("head", { first, second, third }, "ends");
          } },
        { "a block added",
          [&] {
              return payloadOf("head", { first, second, third, blockOf({ "new" }) }, "ends");
          } },
        { "a block taken away",
          [&] {
              return payloadOf("head", { first, third }, "ends");
          } },
        { "the head",
          [&] {
              return payloadOf("Head", { first, third }, "ends");
          } },
        { "all but the first byte", [&] { return payloadOf("H", {}, ""); } },
        { "everything", [&] { return payloadOf(std::string(3000, 'z'), { second }, "!"); } },
    };

    // Slices shorter than the digest's text, and as long as a few groups, part anywhere against the payloads.
    for (const auto sliceLength :
         { std::size_t { 4 }, std::size_t { 8 }, std::size_t { 100 }, SongText::defaultSliceLength })
        for (const auto common : { 0, 1, 2 })
        {
            SongText text({}, sliceLength);

            for (const auto& [change, make] : steps)
            {
                auto payload = make();
                // Moves where the payloads part by one byte at a time, against the groups of three.
                payload.pieces.front().part = partOf(std::string(*payload.pieces.front().part)
                                                     + std::string(static_cast<std::size_t>(common), '+'));
                const auto made = text.of(payload);
                EXPECT_EQ(made->toString(), fromScratch(payload))
                    << change << ", " << common << " more at the start, slices of " << sliceLength;
                EXPECT_EQ(made->size, made->toString().size()) << change;
            }
        }
}

// A save copies a big song's text once, into the block it returns: a text made from the last shares the slices of the
// two texts' common start, and holds in slices of its own only the digest's and what follows where the payloads part.
TEST(SongText, ATextMadeFromTheLastSharesTheSlicesOfTheirCommonStart)
{
    constexpr std::size_t sliceLength = 64;
    auto song = blockOf({ std::string(6000, 's'), std::string(6000, 't') });
    const auto text = [&](const char* end) { return payloadOf("head", { song }, end); };

    SongText songText({}, sliceLength);
    const auto before = songText.of(text("end"));
    const auto after = songText.of(text("changed end"));
    ASSERT_EQ(after->toString(), fromScratch(text("changed end")));

    // The digest is the first 88 characters; the common start ends in the last slice but one.
    const auto numOwn = [&](const SongText::Text& made)
    {
        return std::ranges::count_if(made.slices, [&](const auto& slice)
                                     { return std::ranges::find(before->slices, slice) == before->slices.end(); });
    };
    const auto digestSlices = static_cast<std::ptrdiff_t>((88 + sliceLength - 1) / sliceLength);
    EXPECT_LE(numOwn(*after), digestSlices + 2) << "of " << after->slices.size() << " slices";
}

// A change that keeps the length of what it changes, as of a global setting near the song's start, leaves what follows
// it at the same places: the new text shares the last one's slices from there on, and makes only the digest's and those
// of the change.
TEST(SongText, ATextMadeAfterAChangeThatKeepsItsLengthSharesTheSlicesOfTheCommonEnd)
{
    constexpr std::size_t sliceLength = 64;
    const auto song = blockOf({ std::string(6000, 's'), std::string(6000, 't') });
    const auto text = [&](const char* start) { return payloadOf(start, { song }, "end"); };

    SongText songText({}, sliceLength);
    const auto before = songText.of(text("head"));

    for (const auto* start : { "Head", "hEad", "heAd", "heaD" })
    {
        const auto after = songText.of(text(start));
        ASSERT_EQ(after->toString(), fromScratch(text(start))) << start;

        const auto numOwn =
            std::ranges::count_if(after->slices, [&](const auto& slice)
                                  { return std::ranges::find(before->slices, slice) == before->slices.end(); });
        const auto digestSlices = static_cast<std::ptrdiff_t>((88 + sliceLength - 1) / sliceLength);
        EXPECT_LE(numOwn, digestSlices + 1) << start << ": of " << after->slices.size() << " slices";
    }
}

// A song just read from a text takes that text where it is the song's; where the text is another's, such as the song
// written in another order, damaged, or of another length, the song's own is made as it is read. Either way the first
// save makes no text: made from nothing, that of a big song takes several times as long as a save may.
TEST(SongText, ASongReadFromItsTextTakesThatTextOnlyWhereItIsTheSongs)
{
    const auto payload = payloadOf(std::string(5000, 's'), { blockOf({ "one", "two" }) }, "end");
    const auto other = payloadOf(std::string(5000, 't'), { blockOf({ "one", "two" }) }, "end");
    const juce::String own(fromScratch(payload));

    const struct
    {
        const char* text;
        juce::String read;
        bool isTaken;
    } texts[] {
        { "its own", own, true },
        { "another song's", juce::String(fromScratch(other)), false },
        { "its own with a damaged digest", "A" + own.substring(1), false },
        { "its own cut short", own.dropLastCharacters(4), false },
        { "its own with more after it", own + "AAAA", false },
        { "not base 64", juce::String::repeatedString("*", own.length()), false },
        { "empty", {}, false },
    };

    for (const auto& [text, read, isTaken] : texts)
    {
        auto numMade = 0;
        SongText songText([&] { ++numMade; });
        songText.adopt(payload, read, static_cast<std::size_t>(read.getNumBytesAsUTF8()));
        EXPECT_EQ(songText.of(payload)->toString(), fromScratch(payload)) << text;
        EXPECT_EQ(numMade, 0) << text << (isTaken ? ", taken" : ", made as it was read");

        // Either way the next text goes on from the digest taken, and digests again the blocks after a change.
        auto changed = payload;
        changed.pieces.back().part = partOf("changed end");
        EXPECT_EQ(songText.of(changed)->toString(), fromScratch(changed)) << text;
        changed.pieces.front().part = partOf("changed start");
        EXPECT_EQ(songText.of(changed)->toString(), fromScratch(changed)) << text << ", changed at the start";
    }
}

// A save that asks for a text while another thread is making one makes its own, and waits for no one: here the
// other stays in the middle of its text until the second has returned.
TEST(SongText, NoTextWaitsForAnotherBeingMade)
{
    constexpr auto guardSeconds = 10;
    const auto first = payloadOf("first", { blockOf({ "one" }) }, "end");
    const auto second = payloadOf("second", { blockOf({ "two" }) }, "end");

    std::atomic<int> numMaking = 0;
    std::latch secondReturned(1);
    std::atomic<bool> isReleasedByTheGuard = false;
    SongText songText(
        [&]
        {
            // The first to make a text stays until the second has returned, or the guard gives up.
            if (numMaking++ == 0 && !secondReturned.try_wait())
                for (auto waited = 0; !secondReturned.try_wait(); ++waited)
                {
                    if (waited == guardSeconds * 1000)
                    {
                        isReleasedByTheGuard = true;
                        return;
                    }

                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
        });

    std::string firstText;
    std::thread making([&] { firstText = songText.of(first)->toString(); });

    while (numMaking == 0)
        std::this_thread::yield();

    EXPECT_EQ(songText.of(second)->toString(), fromScratch(second));
    secondReturned.count_down();
    making.join();

    EXPECT_FALSE(isReleasedByTheGuard) << "the second text waited for the first";
    EXPECT_EQ(firstText, fromScratch(first));
}

// The song's text is put in its place as the tree is written: the block must be the one the tree writes with the
// text in it, which states saved before, and other versions, read; whatever the block held before.
TEST(SongText, TheSavedBlockIsTheOneTheTreeWritesWithTheText)
{
    namespace Keys = StateIds::Host;

    const auto payload = payloadOf(std::string(70000, 'p'), { blockOf({ "one", "two" }) }, "end");

    juce::ValueTree tree(StateIds::root);
    tree.setProperty("before", "some value", nullptr);
    auto texts = tree.getOrCreateChildWithName(Keys::sequencer, nullptr);
    texts.setProperty(Keys::playback, "playback text", nullptr);
    tree.appendChild(juce::ValueTree("after"), nullptr);

    auto expected = tree.createCopy();
    expected.getOrCreateChildWithName(Keys::sequencer, nullptr)
        .setProperty(Keys::project, Archive::toBase64(payload.toBinary()), nullptr);
    expected.setProperty("host", 0.5f, nullptr);
    const auto expectedBlock = StateBlock::write(expected);

    const struct
    {
        const char* label;
        juce::MemoryBlock before;
    } cases[] {
        { "empty", {} },
        { "a shorter state", juce::MemoryBlock(100, true) },
        { "a longer state", juce::MemoryBlock(expectedBlock.getSize() * 2, true) },
        { "this state", expectedBlock },
    };

    PublishedState published([] { return nullptr; });

    for (const auto& [label, before] : cases)
    {
        auto written = before;
        published.write(
            { .tree = tree, .project = payload },
            [](juce::ValueTree& state) { state.setProperty("host", 0.5f, nullptr); }, written);
        EXPECT_EQ(written, expectedBlock) << label;
    }
}
} // namespace Orvanta::Plugin
