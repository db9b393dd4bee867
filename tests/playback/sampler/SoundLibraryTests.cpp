/*
 * Turns catalogue text into libraries and checks what they list, read, cache and load in the
 * background. Names, groups and ids come from the catalogue alone, whereas availability also
 * depends on files on disk. Background requests pass through one ordered queue, which a test can
 * hold with LoaderPause and drain with waitForLoader. The cache is also tested by itself, with
 * banks whose owners the test controls.
 */
#include "playback/sampler/SoundLibrary.h"

#include "playback/sampler/TinyBank.h"
#include "support/TemporaryHome.h"

#include <gmock/gmock.h>

namespace Orvanta::Core::Sampler
{
namespace
{
using namespace Orvanta::Testing;
using testing::ElementsAre;

std::vector<int> idsOf(const std::vector<SoundLibrary::Instrument>& instruments)
{
    std::vector<int> ids;

    for (const auto& instrument : instruments)
        ids.push_back(instrument.id);

    return ids;
}

float constant(int, int)
{
    return 0.5f;
}

TEST(SoundLibrary, ListsInstrumentsByGroupThenNameThenId)
{
    // Only this bank gets a file, and a single sample is enough to make it available.
    const TinyBank installed { .id = 7, .name = "Upright", .group = "Piano" };
    installed.write("C3", 10, constant);
    const auto library = makeLibrary({ { .id = 9, .name = "Grand", .group = "Piano" },
                                       installed,
                                       { .id = 3, .name = "Grand", .group = "Piano" },
                                       { .id = 20, .name = "Wobble", .group = "Bass" } });

    EXPECT_THAT(library->getGroupNames(), ElementsAre("Bass", "Piano"));
    // Both banks named Grand sort by id, 3 before 9, although the catalogue gives 9 first.
    EXPECT_THAT(idsOf(library->getInstruments()), ElementsAre(20, 3, 9, 7));
    EXPECT_THAT(idsOf(library->getGroup(1)), ElementsAre(3, 9, 7));
    EXPECT_TRUE(library->getGroup(-1).empty() && library->getGroup(2).empty());
    EXPECT_EQ(library->getGroupOfInstrument(7), 1);
    // An unknown id yields group 0, which is also a real group. The empty name is what tells it
    // apart.
    EXPECT_EQ(library->getGroupOfInstrument(8), 0);
    EXPECT_EQ(library->getInstrumentName(7), "Upright");
    EXPECT_EQ(library->getInstrumentName(8), "");

    EXPECT_THAT(idsOf(library->getAvailableInstruments()), ElementsAre(7));
    EXPECT_TRUE(library->hasSound(7));
    EXPECT_FALSE(library->hasSound(9));
}

TEST(SoundLibrary, HasNothingWhenTheCatalogueIsNoArray)
{
    // These are an empty text, an object in place of the array, and an array that breaks off. Even
    // the default index 41 must then read nothing.
    for (const std::string text : { "", "{ \"id\": 41 }", "[{ \"id\": 41" })
    {
        SoundLibrary library(text.data(), static_cast<int>(text.size()), testHome());
        EXPECT_TRUE(library.getInstruments().empty() && library.getGroupNames().empty()) << text;
        EXPECT_EQ(library.readSoundBank(41), nullptr) << text;
    }
}

TEST(SoundLibrary, CompiledInCatalogueKeepsTheIdsThatProjectsStore)
{
    const SoundLibrary library(testHome());
    // Each row must match its group exactly, so a new instrument needs its id added here. The
    // order within a row is free, because getGroup sorts by name.
    const std::vector<std::vector<int>> idsByGroup {
        { 49, 50, 52, 53, 54, 55, 56, 63, 64, 66 },
        { 29, 30, 44, 59, 60, 62 },
        { 37, 43, 46 },
        { 31, 34, 36, 42, 48 },
        { 25, 32, 33, 35, 41, 61 },
        { 11, 12, 13, 14, 16, 20, 21, 23, 24, 26, 27, 28, 38, 39, 40, 45, 47, 57, 58, 65 },
    };

    EXPECT_THAT(library.getGroupNames(), ElementsAre("Bass", "Guitar", "Hybrid", "Orchestra", "Piano", "Synth"));

    for (size_t group = 0; group < idsByGroup.size(); ++group)
        EXPECT_THAT(idsOf(library.getGroup(static_cast<int>(group))),
                    testing::UnorderedElementsAreArray(idsByGroup[group]));

    EXPECT_EQ(library.getInstrumentName(SoundLibrary::defaultBankIndex), "Felt Piano");
    // These names cover a sharp and a negative octave, whose minus sign follows the separating
    // hyphen.
    EXPECT_EQ(library.findBank(11)->samples[13].fileName, "DustyNostalgia-D#3.flac");
    EXPECT_EQ(library.findBank(59)->samples[0].fileName, "ElectricGuitar-C-1.flac");
    EXPECT_FLOAT_EQ(library.getEnvelopeParameters(41).attack, 0.03f);
    EXPECT_FLOAT_EQ(library.getEnvelopeParameters(41).release, 0.75f);
}

TEST(SoundLibrary, AnIndexOutOfRangeReadsTheDefaultBankButAGapReadsNothing)
{
    const auto library = makeLibrary({ { .id = 41 }, { .id = 66 } });
    const auto defaultBank = library->readSoundBank(41);
    ASSERT_NE(defaultBank, nullptr);

    // Comparing pointers shows that the default bank is read once and then shared. Index 15 lies
    // between the ids in use and therefore gets no substitute.
    for (const auto index : { 0, -3, 67, 41 })
        EXPECT_EQ(library->readSoundBank(index), defaultBank) << index;

    EXPECT_NE(library->readSoundBank(66), defaultBank);
    EXPECT_EQ(library->readSoundBank(15), nullptr);
}

TEST(SoundLibrary, KeepsAtMostTwoChannelsAndTheLongestLengthWithGuardFrames)
{
    const TinyBank bank { .maxSampleLength = 0.5 };
    bank.write("C3", 100, constant);
    bank.write("A3", 30000, constant, 4);
    // The library is gone after this statement, but the bank lives on because the caller holds it.
    const auto loaded = makeLibrary({ bank })->readSoundBank(41);

    const auto& whole = *loaded->findSample("C3");
    EXPECT_EQ(whole.length, 100);
    EXPECT_EQ(whole.audio.getNumChannels(), 1);
    // Four guard frames follow the 100 of the sample. They are silent here, as the file has
    // nothing more to give.
    ASSERT_EQ(whole.audio.getNumSamples(), 104);
    EXPECT_EQ(whole.audio.getSample(0, 99), 0.5f);
    EXPECT_EQ(whole.audio.getMagnitude(100, 4), 0.0f);

    const auto& cut = *loaded->findSample("A3");
    // Half a second at 44100 Hz is 22050 frames. The guard frames of a cut sample carry on with
    // the file's audio, up to index 22053.
    EXPECT_EQ(cut.length, 22050);
    EXPECT_EQ(cut.sourceChannels, 4);
    ASSERT_EQ(cut.audio.getNumChannels(), 2);
    EXPECT_EQ(cut.audio.getSample(1, 22053), 0.5f);
}

TEST(SoundLibrary, ServesRequestsInOrderAndSkipsCancelledOnesUnread)
{
    const TinyBank skipped { .id = 5 };
    const auto library = makeLibrary({ { .id = 41 }, { .id = 66 }, skipped });
    const auto cancellation = std::make_shared<SoundLibrary::Cancellation>();
    // The callbacks fill this without a lock, so it may be read only after waitForLoader has
    // returned.
    std::vector<int> served;

    {
        // Holding the loader puts all four requests in the queue before any is served, so the
        // cancellation surely comes in time.
        const LoaderPause pause(*library);
        library->enqueueLoad(66, [&](auto) { served.push_back(66); });
        library->enqueueLoad(
            5, [&](auto) { served.push_back(5); }, cancellation);
        // A bank missing from the catalogue still gets its callback, with a null bank, recorded
        // here as 0.
        library->enqueueLoad(15, [&](auto bank) { served.push_back(bank == nullptr ? 0 : 15); });
        library->enqueueLoad(41, [&](auto) { served.push_back(41); });
        cancellation->cancel();
    }

    waitForLoader(*library);
    EXPECT_THAT(served, ElementsAre(66, 0, 41));

    // Had the bank been read, it would be cached without this file.
    skipped.write("C3", 10, constant);
    EXPECT_NE(library->readSoundBank(5)->findSample("C3"), nullptr);
}

TEST(SoundBankCache, EvictsTheOldestBanksThatNobodyHoldsUntilBelowTheLimit)
{
    // A little over 2 MiB and a little under 1 MiB, which count as 2 together.
    const TinyBank bank;
    // As 32-bit floats these take 2,400,000 and 1,000,000 bytes, or 2.29 and 0.95 MiB. Each is
    // rounded down by itself, to 2 and 0.
    bank.write("C3", 300000, constant, 2);
    bank.write("A3", 250000, constant);
    // Every call uses a new library, so each result is a separate bank that no other cache holds.
    const auto read = [&] { return makeLibrary({ bank })->readSoundBank(41); };

    SoundBankCache cache(7);
    const auto cachedIndices = [&]
    {
        std::vector<int> indices { 1, 2, 3, 4, 5 };
        std::erase_if(indices, [&](int index) { return cache.find(index) == nullptr; });
        return indices;
    };

    auto oldest = read();
    cache.add(1, oldest);
    cache.add(2, read());
    cache.add(3, read());
    EXPECT_THAT(cachedIndices(), ElementsAre(1, 2, 3));

    const std::vector held { read(), read(), cache.find(3) };
    // A fourth bank raises the count to 8. Bank 1 is held by the test, so bank 2 is the oldest
    // that can go, which brings it to 6.
    cache.add(4, held[0]);
    EXPECT_THAT(cachedIndices(), ElementsAre(1, 3, 4));

    // Now every cached bank is held, so nothing can go and the count stays at 8, above the limit.
    cache.add(5, held[1]);
    EXPECT_THAT(cachedIndices(), ElementsAre(1, 3, 4, 5));

    oldest.reset();
    // Letting go of a bank removes nothing by itself; trim then drops bank 1 and the count is 6
    // again.
    cache.trim();
    EXPECT_THAT(cachedIndices(), ElementsAre(3, 4, 5));
}
} // namespace
} // namespace Orvanta::Core::Sampler
