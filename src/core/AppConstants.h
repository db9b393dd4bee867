#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** Texts and lists that several layers share. Those of the views alone are in ui/utility/ViewConstants.h. */
namespace Orvanta::AppConstants
{
/** Shown to the user, and the key of the expression cache. */
inline constexpr auto versionText = "3.4.0 - build 5c1e07a";

inline constexpr auto detectCategory = "Detect";
inline constexpr auto userCategory = "User";

/** Stands between the parts of a displayed name. */
inline const juce::String nameSeparator { juce::CharPointer_UTF8(" \xc2\xb7 ") };

/** Stands between the levels of a choice that is written as a path. */
inline constexpr auto choicePathSeparator = "/";

/** The id that an instrument or insert slot reports when it has a name but nothing loaded. */
inline constexpr auto unloadedSlotId = "garbage";

inline constexpr std::array createModes { "Circle of Fifths", "Modulation", "Explore", "Extended Chords", "Sketch" };
inline constexpr std::array pages { "Browse", "Create", "Arrange" };

inline const juce::Uuid defaultExploreChordSetUuid { "6a08de79-aa6c-457d-ba55-066d66442555" };
inline const juce::Uuid defaultTuningUuid { "942e4e08-d172-482f-89f7-44c03267316d" };

/** What a chord set's uuid must match in full, ignoring case. */
inline constexpr auto chordSetUuidPattern = "^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$";

namespace FileNames
{
inline constexpr auto chordSetsFolder = "ChordSets";
inline constexpr auto defaultChordSetsFolder = "Default";
inline constexpr auto importedChordSetsFolder = "Imported";
inline constexpr auto detectionFolder = "Detection";
inline constexpr auto presetsFolder = "Presets";
inline constexpr auto userPresetsFolder = userCategory;
inline constexpr auto presetExtension = ".o3p";
inline constexpr auto defaultsFolder = "Defaults";
inline constexpr auto defaultState = "DefaultState";
inline constexpr auto preferences = "settings.pref";
inline constexpr auto draggedMidi = "Orvanta 3 MIDI";
} // namespace FileNames

namespace PreferenceKeys
{
inline const juce::Identifier chordDurationMigrated { "migration_chord_duration_one_bar" };
inline const juce::Identifier editorLogicalWidth { "local_gui_logical_width" };
inline const juce::Identifier editorScale { "local_gui_scale" };
inline const juce::Identifier onboardingShown { "onboarding_shown" };
} // namespace PreferenceKeys

/** The pitch classes that chords can be bound to. */
namespace BindKeys
{
inline constexpr std::array white { 0, 2, 4, 5, 7, 9, 11 };
inline constexpr std::array black { 1, 3, 6, 8, 10 };
inline constexpr std::array all { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 };
} // namespace BindKeys
} // namespace Orvanta::AppConstants
