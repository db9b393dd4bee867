#pragma once

#include "state/colours/ColourSettings.h"

#include <array>

/** The fixed tables behind the Colours rows of the Create page. */
namespace Orvanta::State::ColourTables
{
using Category = ColourSettings::Category;
using Extension = ColourSettings::ExtensionSubcategory;
using Inversion = ColourSettings::InversionSubcategory;
using Substitution = ColourSettings::SubstitutionSubcategory;
using Variation = ColourSettings::VariationSubcategory;
using Voicing = ColourSettings::VoicingSubcategory;

/** What each row shows in a new project. */
inline constexpr std::array rowDefaults {
    ColourSettings { Category::Extension, Extension::sevenths },
    ColourSettings { Category::Voicing, Voicing::voicing1 },
    ColourSettings { Category::Voicing, Voicing::voicing7 },
    ColourSettings { Category::Inversion, Inversion::seventhsInverted },
    ColourSettings { Category::Voicing, Voicing::open3 },
};

/** A category offers every option from its first up to `last`. */
struct CategoryOptions
{
    Category category;
    ColourSettings::Subcategory last;
};

inline constexpr std::array categories {
    CategoryOptions { Category::Extension, Extension::suspendedFourthsSeventhsAndNinths },
    CategoryOptions { Category::Voicing, Voicing::open3 },
    CategoryOptions { Category::Variation, Variation::leadingTone },
    CategoryOptions { Category::Substitution, Substitution::locrian },
    CategoryOptions { Category::Inversion, Inversion::octavesAndInvertedThirds },
};

/** The options that take their chords from a "Voicings" chord set, each at the position of its set. */
inline constexpr std::array<ColourSettings::Subcategory, 14> optionsByVoicingsSet {
    Voicing::voicing1,
    Voicing::voicing2,
    Voicing::voicing3,
    Voicing::voicing4,
    Voicing::voicing5,
    Voicing::voicing6,
    Voicing::voicing7,
    Extension::sixthsAndSevenths,
    Inversion::seventhsInverted,
    Extension::minorSeventhsAndNinths,
    Voicing::octavesAndThirds,
    Inversion::octavesAndInvertedThirds,
    Extension::suspendedFourthsSeventhsAndNinths,
    Inversion::triadsInverted,
};
} // namespace Orvanta::State::ColourTables
