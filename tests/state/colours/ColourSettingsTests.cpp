/*
 * Checks the colour options as plain values: stepping through them, labelling them, and saving and
 * reading them back. An option is a category with a subcategory of the matching enum, and stepping
 * crosses from one category into the next as one closed ring. Options that are no longer offered,
 * unknown numbers and incomplete saved data all have a defined fallback.
 */
#include "state/colours/ColourTables.h"

#include <gmock/gmock.h>

namespace Orvanta::State::ColourTables
{
namespace
{
std::string labelOf(const ColourSettings& colour)
{
    return ColourSettings::getLabel(colour.subcategory);
}

TEST(ColourSettings, StepsThroughEveryOfferedOptionAndBack)
{
    const ColourSettings first { Category::Extension, Extension::triads };
    std::vector<std::string> labels;

    // The empty check lets the first turn run although colour still equals first, and the limit of
    // 100 ends the loop if the ring never closes.
    for (auto colour = first; labels.empty() || (colour != first && labels.size() < 100); colour = colour.next())
    {
        labels.push_back(labelOf(colour));
        EXPECT_EQ(colour.next().previous(), colour) << labels.back();
    }

    ASSERT_EQ(labels.size(), 42u);
    // Index 8 is the last extension and 9 the first voicing, so a step there changes the category
    // as well.
    EXPECT_EQ(labels[8], "EXT: Suspended 4ths, 7ths & 9ths");
    EXPECT_EQ(labels[9], "VOI: Voicing 1");
    EXPECT_EQ(labels[19], "VOI: Open 3");
    EXPECT_EQ(labels[26], "VAR: Leading Tone");
    EXPECT_EQ(labels[35], "SUB: Locrian");
    EXPECT_EQ(labels[41], "INV: Octaves & Inverted 3rds");
}

TEST(ColourSettings, FindsItsWayBackFromWhatIsNotOffered)
{
    const ColourSettings retired { Category::Inversion, Inversion::triadsInverted };
    const auto& inversions = ColourSettings::getSubcategories(Category::Inversion);

    EXPECT_EQ(ColourSettings::indexOfSubcategory(inversions, retired.subcategory), -1);
    EXPECT_EQ(ColourSettings::indexOfSubcategory(inversions, Inversion::drop2), 2);
    // An option that is not in the list has no neighbours, so both directions lead to the first
    // one of its category.
    EXPECT_EQ(labelOf(retired.next()), "INV: 1st Inversion");
    EXPECT_EQ(labelOf(retired.previous()), "INV: 1st Inversion");

    EXPECT_TRUE(ColourSettings::getSubcategories(Category::None).empty());
    // Without a category, stepping back leads to the very first option.
    EXPECT_EQ(labelOf(ColourSettings().previous()), "EXT: Triads");

    EXPECT_EQ(labelOf({}), "Colour");
    EXPECT_EQ(ColourSettings::getLabel(static_cast<Voicing>(11)), "Colour");
    EXPECT_EQ(ColourSettings::getLabel(static_cast<Voicing>(-1)), "Colour");
}

TEST(ColourSettings, SavesUnderKeysWithASuffix)
{
    const auto tree = ColourSettings { Category::Voicing, Voicing::voicing4 }.serialize(juce::ValueTree("T"), 4);

    // The suffix ends each key, so several settings can share a tree. The kind is saved by name
    // and the option by a number from zero: voicing4 is 3.
    EXPECT_TRUE(tree.isEquivalentTo({ "T",
                                      { { "ColourSettings::Category4", 1 },
                                        { "ColourSettings::SubcategoryType4", "Voicing" },
                                        { "ColourSettings::Subcategory4", 3 } } }));

    for (const auto& offered : categories)
    {
        const ColourSettings saved { offered.category, offered.last };
        ColourSettings restored;
        // The tree also holds the settings under suffix 4, which reading suffix 0 must not pick
        // up.
        restored.deserialize(saved.serialize(tree, 0), 0);
        EXPECT_EQ(restored, saved) << labelOf(saved);
    }
}

TEST(ColourSettings, ReadsOldAndIncompleteSettings)
{
    const struct
    {
        juce::var category, kind, number;
        ColourSettings expected;
    } cases[] {
        { 4, "Inversion", 6, { Category::Voicing, Voicing::open3 } },
        { 2, {}, {}, { Category::Variation } },
        { 2, "Variation", {}, { Category::Variation } },
        { 2, "variation", 1, { Category::Variation } },
        { {}, {}, {}, {} },
    };

    for (const auto& [category, kind, number, expected] : cases)
    {
        juce::ValueTree tree("T");

        for (const auto& [key, value] : { std::pair { "ColourSettings::Category1", category },
                                          { "ColourSettings::SubcategoryType1", kind },
                                          { "ColourSettings::Subcategory1", number } })
            if (!value.isVoid())
                tree.setProperty(key, value, nullptr);

        // Starts from a real colour, so the last case shows that a tree without settings resets it
        // rather than leaving it.
        auto colour = rowDefaults.front();
        colour.deserialize(tree, 1);
        EXPECT_EQ(colour, expected) << kind.toString();
    }
}
} // namespace
} // namespace Orvanta::State::ColourTables
