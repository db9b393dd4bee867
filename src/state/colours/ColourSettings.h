#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <string>
#include <variant>
#include <vector>

namespace Orvanta::State
{
/** Which re-harmonisation a row of scale chords gets: a category and one option of it.
    The numbers of the enumerators and the order of the alternatives are saved, so they never change. */
struct ColourSettings
{
    enum class Category
    {
        Extension = 0,
        Voicing = 1,
        Variation = 2,
        Substitution = 3,
        Inversion = 4,
        None = 6
    };

    enum class ExtensionSubcategory
    {
        triads,
        sevenths,
        ninths,
        elevenths,
        thirteenths,
        suspended,
        sixthsAndSevenths,
        minorSeventhsAndNinths,
        suspendedFourthsSeventhsAndNinths
    };

    enum class InversionSubcategory
    {
        first,
        second,
        drop2,
        drop2And3,
        seventhsInverted,
        octavesAndInvertedThirds,
        triadsInverted
    };

    enum class VariationSubcategory
    {
        tonic,
        supertonic,
        mediant,
        subdominant,
        dominant,
        submediant,
        leadingTone
    };

    enum class SubstitutionSubcategory
    {
        parallel,
        negativeHarmony,
        dominant,
        subdominant,
        dorian,
        phrygian,
        lydian,
        mixolydian,
        locrian
    };

    enum class VoicingSubcategory
    {
        voicing1,
        voicing2,
        voicing3,
        voicing4,
        voicing5,
        voicing6,
        voicing7,
        octavesAndThirds,
        open1,
        open2,
        open3
    };

    using Subcategory = std::variant<ExtensionSubcategory, InversionSubcategory, VariationSubcategory,
                                     SubstitutionSubcategory, VoicingSubcategory, std::monostate>;

    /** The options that a category offers, in the order they are shown. Empty for None. */
    static const std::vector<Subcategory>& getSubcategories(Category categoryToList);

    /** -1 when the list lacks the option. */
    static int indexOfSubcategory(const std::vector<Subcategory>& list, const Subcategory& option);

    /** "EXT: 7ths"; "Colour" for what is no option. */
    static std::string getLabel(const Subcategory& option);

    /** These two step through the offered options of all categories, wrapping around. From an option that is not
        offered, both lead to the first of its category. */
    [[nodiscard]] ColourSettings next() const;
    [[nodiscard]] ColourSettings previous() const;

    /** The suffix ends each key, so that one tree can hold several settings. Returns the tree. */
    juce::ValueTree serialize(juce::ValueTree tree, int suffix) const;

    /** Takes the category and the option as they are stored, even if they do not go together. */
    void deserialize(const juce::ValueTree& tree, int suffix);

    bool operator==(const ColourSettings&) const = default;

    Category category = Category::None;
    Subcategory subcategory = std::monostate {};
};
} // namespace Orvanta::State
