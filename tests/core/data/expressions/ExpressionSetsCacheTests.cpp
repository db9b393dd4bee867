/*
 * Checks the file that stores an imported library so that it need not be imported again. The
 * fixture loads a small archive through the cache, and the tests then alter the version, the data
 * or the bytes of the file before loading once more. A cache that does not fit must be replaced
 * without any effect on what the library contains.
 */
#include "PatternArchive.h"
#include "core/data/expressions/ExpressionSets.h"
#include "core/data/expressions/ExpressionSetsCache.h"
#include "platform/Files.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace Orvanta::Core::Data
{
using namespace Testing;

namespace
{
class ExpressionCache : public ::testing::Test
{
protected:
    // Starts from an empty library each time, so the names come either from the cache file or from
    // a new import, and both must agree.
    juce::String load(const juce::MemoryBlock& archiveToLoad) const
    {
        ExpressionSets library;
        library.loadLibrary(cache, archiveToLoad, toBlock(tags));
        return namesOf(library.getAllExpressions());
    }

    juce::MemoryBlock bytes() const
    {
        juce::MemoryBlock data;
        file.loadFileAsData(data);
        return data;
    }

    // The folder does not exist yet, so writing the cache has to create it. This member must stay
    // above the cache, which is initialised from it.
    const juce::File file = testHome().getChildFile("new folder/Cache");
    const ExpressionSetsCache cache { file, "1.0 - build a" };
    const juce::String tags = R"([{"Name": "Root Line", "Type": "Bass", "Feel/Mood": "Calm", "Genre": "Pop"}])";
    const juce::MemoryBlock archive = makeArchive({ { "Melody", "Pop", "Tune" },
                                                    { "Bass", "Common Bass", "Root Line - C Major" },
                                                    { "Bass", "Common Bass", "Root Line - C Minor", { 48, 51 } },
                                                    { "Passages", "", "Run" } });
    // The main tree gives the bass set, then the melody. The bass set is listed again for its mood
    // and again for its genre. The minor variant and the passage do not appear.
    const juce::String names = "Root Line,Tune,Root Line,Root Line";
};

// Compares by content through references, so both sets must outlive the result. The link to the
// minor set is left out, because two separately built sets hold different pointers; tests compare
// its target on its own.
auto fieldsOf(const ExpressionSet& set)
{
    return std::tie(set.uuid, set.name, set.folder, set.subfolder, set.optionalFolder, set.mood, set.genre,
                    set.expressionsData, set.octaveDiff, set.index, set.indexInType, set.scale);
}
} // namespace

TEST_F(ExpressionCache, GivesBackWhatWasWritten)
{
    const auto written = importArchive(archive, tags);
    // The number is the fingerprint of the data, and reading must ask for the same one.
    cache.writeCache(written, 1);
    const auto read = cache.readCache(1);

    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->mainList.size(), 2u);
    ASSERT_EQ(read->passages.size(), 1u);
    ASSERT_NE(read->mainList[1]->relativeMinorSet, nullptr);
    EXPECT_TRUE(fieldsOf(*read->mainList[1]) == fieldsOf(*written.mainList[1]));
    EXPECT_TRUE(fieldsOf(*read->mainList[1]->relativeMinorSet) == fieldsOf(*written.mainList[1]->relativeMinorSet));
    EXPECT_TRUE(fieldsOf(*read->passages[0]) == fieldsOf(*written.passages[0]));
    EXPECT_TRUE(read->mainTree.isEquivalentTo(written.mainTree));
    EXPECT_TRUE(read->moodTree.isEquivalentTo(written.moodTree));
    EXPECT_TRUE(read->genreTree.isEquivalentTo(written.genreTree));
}

TEST_F(ExpressionCache, ServesOnlyTheSameVersionAndData)
{
    EXPECT_TRUE(cache.isOutOfDate());
    EXPECT_EQ(load(archive), names);
    const auto stamp = Platform::FileStamp::of(file);

    EXPECT_EQ(load(archive), names);
    // An unchanged stamp shows that the second load was served from the file and did not write it
    // again.
    EXPECT_EQ(Platform::FileStamp::of(file), stamp);
    EXPECT_FALSE(cache.isOutOfDate());
    // The whole version text must match, including case; a shared beginning is not enough.
    EXPECT_TRUE(ExpressionSetsCache(file, "1.0 - build A").isOutOfDate());
    EXPECT_TRUE(ExpressionSetsCache(file, "1.0").isOutOfDate());

    // The version is the same here, so it is the fingerprint of the new archive that makes the
    // cache unfit.
    EXPECT_EQ(load(makeArchive({ { "Melody", "Pop", "Newer" } })), "Newer");
}

TEST_F(ExpressionCache, LeavesTheOldFileWholeForWhoeverIsReadingIt)
{
    load(archive);
    const auto before = bytes();
    // Opened before the new cache is written and read afterwards, this stream must still give the
    // old bytes. Writing into the existing file in place would break that.
    juce::FileInputStream otherInstance(file);

    cache.writeCache({}, 1);

    juce::MemoryBlock seen(before.getSize(), true);
    otherInstance.read(seen.getData(), static_cast<int>(seen.getSize()));
    EXPECT_TRUE(seen == before);
}

TEST_F(ExpressionCache, IsMadeAnewWhenDamaged)
{
    load(archive);
    const auto sound = bytes();

    // Samples the file at every 37th byte and damages it in two ways: one byte inverted, or the
    // file cut off at that position.
    for (size_t position = 1; position < sound.getSize(); position += 37)
    {
        auto flipped = sound;
        flipped[position] = static_cast<char>(~flipped[position]);

        for (const auto& damaged : { flipped, juce::MemoryBlock(sound.getData(), position) })
        {
            ASSERT_TRUE(file.replaceWithData(damaged.getData(), damaged.getSize()));
            EXPECT_EQ(load(archive), names) << position;
            // The cache made anew must equal the first byte for byte, so writing has to be
            // repeatable.
            EXPECT_TRUE(bytes() == sound) << position;
        }
    }
}

TEST_F(ExpressionCache, IsMadeAnewWhenATreeIsDamagedBeneathItsSeal)
{
    load(archive);
    const auto sound = bytes();

    // The version key, then a tree that claims two thousand million properties and holds none, sealed as if the
    // damage had been done before the seal was made (64-bit FNV-1a over the body, from the data's fingerprint).
    juce::MemoryOutputStream body;
    body.writeString("1.0 - build a");
    body.writeString("TREE");
    body.writeCompressedInt(std::numeric_limits<int>::max());

    // Starting from the fingerprint ties the seal to the data. The version and the seal both fit,
    // so the reader gets as far as the tree and must refuse the impossible count there.
    auto seal = ExpressionSetsCache::fingerprint(archive, toBlock(tags));

    for (size_t i = 0; i < body.getDataSize(); ++i)
        seal = (seal ^ static_cast<const juce::uint8*>(body.getData())[i]) * 0x100000001b3;

    body.writeInt64(static_cast<juce::int64>(seal));
    ASSERT_TRUE(file.replaceWithData(body.getData(), body.getDataSize()));

    EXPECT_EQ(load(archive), names);
    EXPECT_TRUE(bytes() == sound);
}

TEST_F(ExpressionCache, RefusesAMinorSetOfAMinorSet)
{
    auto contents = importArchive(archive);
    // The second set already has a minor set, so this makes a chain of two links. Writing accepts
    // it, but reading allows a single level and gives nothing back.
    contents.mainList[0] = std::make_shared<ExpressionSet>(ExpressionSet { .relativeMinorSet = contents.mainList[1] });
    cache.writeCache(contents, 1);

    EXPECT_FALSE(cache.readCache(1).has_value());
}

TEST_F(ExpressionCache, IsNotNeededToLoad)
{
    ASSERT_TRUE(file.getParentDirectory().create().wasOk()); // a file where its folder should be

    EXPECT_EQ(load(archive), names);
}

} // namespace Orvanta::Core::Data
