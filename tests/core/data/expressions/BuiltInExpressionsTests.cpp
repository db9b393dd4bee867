#include "core/data/expressions/BuiltInExpressions.h"
#include "core/data/expressions/ExpressionSetsCache.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace Orvanta::Core::Data
{

namespace
{
std::shared_ptr<const ExpressionSets> loadBuiltIn()
{
    return shareBuiltInExpressions({ Testing::testHome().getChildFile("Cache"), "1" });
}
} // namespace

TEST(BuiltInExpressions, LoadsEveryPatternThatWasWrittenWithItsTags)
{
    const auto library = loadBuiltIn();
    auto loaded = library->getPassageSets().size();

    for (const auto& set : library->getMainList())
    {
        loaded += set->relativeMinorSet != nullptr ? 2u : 1u;
        EXPECT_TRUE(set->mood.isNotEmpty() && set->genre.isNotEmpty()) << set->name;
    }

    juce::MemoryInputStream archive(getBuiltInExpressionArchive());
    EXPECT_EQ(static_cast<int>(loaded), juce::ZipFile(archive).getNumEntries());
    EXPECT_EQ(library->getExpressionChoices().getAll().size(), library->getMainList().size());
    EXPECT_EQ(ExpressionSets::getChildTypeNames(library->getMainTree()), ExpressionSets::getExpressionTypeNames());
}

TEST(BuiltInExpressions, StartsWithTheDefaultPerformance)
{
    const auto first = loadBuiltIn()->getMainList().front();

    EXPECT_EQ(first->uuid, juce::Uuid(defaultPerformanceId));
    EXPECT_EQ(first->getType(), ExpressionType::performances);
}

TEST(BuiltInExpressions, IsSharedWithinTheProcess)
{
    const auto first = loadBuiltIn();

    EXPECT_EQ(loadBuiltIn(), first);
}

} // namespace Orvanta::Core::Data
