#pragma once

#include <variant>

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

    bool operator==(const ColourSettings&) const = default;

    Category category = Category::None;
    Subcategory subcategory = std::monostate {};
};
} // namespace Orvanta::State
