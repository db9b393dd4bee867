/*
 * Checks the map type that holds serialized values: the fixed index of each value type, typed
 * lookup with a fallback, keys kept unique and sorted, and the taking and combining of maps.
 * Lookups do not convert between types, so a value of another type is treated like a missing one.
 */
#include "core/sequencer/base/SerializedData.h"

#include <gtest/gtest.h>

namespace Orvanta::Core::Sequencer
{
namespace
{

TEST(SerializedData, EveryTypeKeepsTheIndexThatSavedStatesKnowItBy)
{
    // The position in this list is the number stored with each value. A type put in anywhere but
    // at the end would shift those after it, and saved data would be read as the wrong types.
    const std::any inOrder[] { std::monostate(),
                               true,
                               std::uint8_t { 1 },
                               1u,
                               1,
                               1.0f,
                               1.0,
                               std::string("text"),
                               SerializedData(),
                               std::vector<SerializedData>(1),
                               std::vector<std::int32_t>(1),
                               std::vector<std::uint8_t>(1),
                               std::vector<std::uint32_t>(1),
                               juce::Uuid(),
                               std::array<std::uint8_t, 16> {} };

    for (std::size_t index = 0; index < std::size(inOrder); ++index)
    {
        const auto value = toSerializedValue(inOrder[index]);
        EXPECT_EQ(value.index(), index);
        // The way back must give the very type that went in, so that int, unsigned and byte values
        // do not blur into one another.
        EXPECT_EQ(toAny(value).type(), inOrder[index].type()) << index;
    }

    // An empty value, a 64-bit integer and a JUCE string have no alternative of their own and
    // become index 0, the empty value, without an error.
    for (const auto& unsupported : { std::any(), std::any(std::int64_t { 1 }), std::any(juce::String("text")) })
        EXPECT_EQ(toSerializedValue(unsupported).index(), 0u);
}

TEST(SerializedData, AMissingKeyOrAnotherTypeGivesTheFallback)
{
    const SerializedData data { { "uid", 5u }, { "name", "Verse" } };

    EXPECT_EQ(data.get("uid", 0u), 5u);
    EXPECT_EQ(data.get<std::string>("name"), "Verse");
    // The value is stored as unsigned, so asking with an int gives the fallback -1 and not 5.
    EXPECT_EQ(data.get("uid", -1), -1);
    EXPECT_EQ(data.get("absent", 9u), 9u);
    EXPECT_TRUE(data.getChild("name").empty());
    EXPECT_TRUE(data.getChildren("absent").empty());
    // Only this way of access has no fallback, so a missing key throws.
    EXPECT_THROW(data.at("absent"), std::out_of_range);
}

TEST(SerializedData, HoldsEachKeyOnceInOrderOfKeysHoweverTheyAreSet)
{
    SerializedData data;

    // Keys "c" and "m" are set twice and keep the later values, 4 and 6, in the one entry that
    // each has.
    for (const auto& [key, value] :
         { std::pair { "m", 1 }, { "c", 2 }, { "x", 3 }, { "c", 4 }, { "a", 5 }, { "m", 6 } })
        data.set(key, value);

    data.erase("x");
    // Erasing a key that is not there leaves the map as it is.
    data.erase("absent");

    std::vector<std::string> keys;
    std::ranges::transform(data.getEntries(), std::back_inserter(keys), [](const auto& entry) { return entry.first; });
    EXPECT_EQ(keys, (std::vector<std::string> { "a", "c", "m" }));
    EXPECT_EQ(data.get("c", 0), 4);
    EXPECT_EQ(data, (SerializedData { { "m", 6 }, { "c", 4 }, { "a", 5 } }));
    EXPECT_FALSE(data.contains("x"));
}

TEST(SerializedData, TakingAListOfMapsLeavesTheRestAndAnyOtherValue)
{
    const std::vector<SerializedData> clips { { { "uid", 1u } }, { { "uid", 2u } } };
    SerializedData data { { "clips", clips }, { "name", "song" }, { "uid", 7u } };

    // The list is handed over and its key goes with it. Further down, a text asked for in the same
    // way gives an empty list and stays in the map.
    EXPECT_EQ(data.takeChildren("clips"), clips);
    EXPECT_EQ(data, (SerializedData { { "name", "song" }, { "uid", 7u } }));
    EXPECT_TRUE(data.takeChildren("name").empty());
    EXPECT_TRUE(data.takeChildren("absent").empty());
    EXPECT_EQ(data, (SerializedData { { "name", "song" }, { "uid", 7u } }));
}

TEST(SerializedData, TheFirstMapWinsWhenTwoAreCombined)
{
    // Both maps have "b": the 2 of the first stays and the 3 of the second is dropped.
    EXPECT_EQ(combine({ { "a", 1 }, { "b", 2 } }, { { "b", 3 }, { "c", 4 } }),
              (SerializedData { { "a", 1 }, { "b", 2 }, { "c", 4 } }));

    // Keys of either map before, between and after the other's, in one map in order of its keys.
    EXPECT_EQ(combine({ { "b", 1 }, { "d", 2 } }, { { "a", 3 }, { "b", 4 }, { "c", 5 }, { "e", 6 } }),
              (SerializedData { { "a", 3 }, { "b", 1 }, { "c", 5 }, { "d", 2 }, { "e", 6 } }));
    EXPECT_EQ(combine({}, { { "a", 1 } }), (SerializedData { { "a", 1 } }));
    EXPECT_EQ(combine({ { "a", 1 } }, {}), (SerializedData { { "a", 1 } }));
}

} // namespace
} // namespace Orvanta::Core::Sequencer
