#pragma once

#include "core/AppConstants.h"

#include <array>
#include <string_view>

/** Texts and lists that several views share. */
namespace Orvanta::UI::ViewConstants
{
inline constexpr auto editorComponentId = "EditorComponent";

/** Where a control that is bound to a parameter keeps that parameter's id among its properties. */
inline const juce::Identifier attachedParameterIdKey { "COMPONENT_ATTACHED_PARAM_ID" };

/** Where the chord-set list keeps what it has open. */
inline const juce::Identifier categoryStateKey { "category_state" };
inline const juce::Identifier subCategoryStateKey { "sub_category_state" };

inline constexpr auto nothingChosenText = "None";

/** Shown in place of a value when the objects a control is bound to disagree. */
inline constexpr auto mixedValuesText = "*";

inline constexpr auto checkForUpdatesText = "Check for Updates";
inline constexpr auto checkingForUpdatesText = "Checking for Updates...";

/** The maker shown for the built-in sounds. */
inline constexpr auto builtInSoundsMaker = "Orvanta";

inline constexpr std::array browseCategories {
    AppConstants::detectCategory,
    "All Scales",
    "Common Progressions",
    "Uncommon Progressions",
    "Genres",
    "Artists",
    "Moods",
    AppConstants::userCategory,
    "Favourites",
};

/** In the order they are listed; where they are sorted, it is alphabetically. */
inline constexpr std::array instrumentCategories { "Piano", "Synth", "Guitar", "Hybrid", "Orchestra", "Bass" };

inline constexpr std::array detectableAudioExtensions { ".wav", ".mp3", ".aiff", ".flac" };

struct ProgressionMood
{
    std::string_view progression;
    std::string_view mood;
};

/** In the order of their texts. */
inline constexpr std::array progressionMoods {
    ProgressionMood { "I-IV-I-V", "Resolving" },    ProgressionMood { "I-IV-V-I", "Blessed" },
    ProgressionMood { "I-IV-V-IV", "Journey" },     ProgressionMood { "I-IV-ii-V", "Happy" },
    ProgressionMood { "I-IV-vi-V", "Joyful" },      ProgressionMood { "I-V-vi-IV", "Pop" },
    ProgressionMood { "I-VII-I", "Lifting" },       ProgressionMood { "I-ii-iii-IV-V", "Playful" },
    ProgressionMood { "I-iii7-vi-IV", "Longing" },  ProgressionMood { "I-vi-IV-V", "Triumphant" },
    ProgressionMood { "i-V-i-iv", "Dramatic" },     ProgressionMood { "i-VI-III-VII", "Ballad" },
    ProgressionMood { "ii-V-I-vi", "Reflective" },  ProgressionMood { "ii7-V7-I7", "Jazz" },
    ProgressionMood { "vi-IV-I-V", "Sentimental" }, ProgressionMood { "vi-V-IV-V", "Tender" },
};
} // namespace Orvanta::UI::ViewConstants
