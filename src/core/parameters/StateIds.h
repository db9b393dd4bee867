/*
 * Gives the code that saves and the code that loads one shared constant for each key, so that both
 * use the same text. The juce::Identifier constants are inline variables, one object for the whole
 * program, built during static initialisation, so other static initialisers cannot count on them.
 * The constexpr ones are plain character pointers, ready at compile time.
 */
#pragma once

#include <juce_core/juce_core.h>

/** The keys of the saved state, grouped by who writes them. Hosts and presets store these texts, so they never change.
 */
namespace Orvanta::StateIds
{
/** The type of the whole state tree. */
inline const juce::Identifier root { "orvanta3_state" };

namespace Host
{
inline const juce::Identifier onboardingShown { "Onboarding_Shown" };
inline const juce::Identifier playback { "Playback" };
inline const juce::Identifier sequencer { "Sequencer" };
inline const juce::Identifier project { "Project" };
inline const juce::Identifier transport { "Transport" };
inline const juce::Identifier wasFollower { "Was_Follower" };
inline const juce::Identifier wasLeader { "Was_Leader" };
} // namespace Host

namespace HiddenParameter
{
// A type other than the host parameters' "PARAM", so a hidden value in the same tree is never
// taken for that of a host parameter.
inline const juce::Identifier root { "hidden_param" };
inline const juce::Identifier name { "param_name" };
inline const juce::Identifier value { "param_val" };
} // namespace HiddenParameter

/** As juce::AudioProcessorValueTreeState writes them. */
namespace HostParameter
{
// JUCE fixes these three texts: it finds a parameter's child by this type and its id, so another
// spelling would match nothing that it has written.
inline const juce::Identifier root { "PARAM" };
inline const juce::Identifier name { "id" };
// JUCE stores the plain value here, not the normalised one: halfway through a linear range of 0 to
// 200 it is 100, not 0.5.
inline const juce::Identifier value { "value" };
} // namespace HostParameter

namespace Engine
{
// These are const char pointers, so == between two of them compares addresses, not texts; make one
// side a juce::String to compare the keys.
inline constexpr auto attachedTrack = "attachedTrack";
inline constexpr auto engineType = "engineType";
inline constexpr auto largeState = "large_state";
inline constexpr auto liveState = "live_state";
inline constexpr auto name = "name";
inline constexpr auto outputBus = "outputBus";
inline constexpr auto outputChannel = "outputChannel";
// The hyphen belongs to the key, though its neighbours use underscores or capitals. Respelt to
// match them, it would no longer find values already stored.
inline constexpr auto velocityScale = "velocity-scale";
} // namespace Engine

namespace HostedPlugin
{
inline constexpr auto moduleIndex = "module_index";
inline constexpr auto parameterPrefix = "param_prefix";
inline constexpr auto processorState = "proc_state";
inline constexpr auto moduleUid = "module_uid";
inline constexpr auto windowX = "window_x";
inline constexpr auto windowY = "window_y";
} // namespace HostedPlugin

namespace Browse
{
inline const juce::Identifier root { "AdditionalBrowseParameters" };
inline const juce::Identifier mainScaleColourSettings { "MainScaleColourSettings" };
inline const juce::Identifier mainScaleOctave { "MainScaleOctave" };
inline const juce::Identifier selectedChordSetUuid { "SelectedChordSetUuid" };
inline const juce::Identifier selectedScaleUuid { "SelectedScaleUuid" };
} // namespace Browse

namespace Colour
{
inline const juce::Identifier root { "ColourSettings" };
// The colons are plain characters of the key, not a C++ scope, and juce::Identifier accepts them.
inline const juce::Identifier category { "ColourSettings::Category" };
inline const juce::Identifier subcategory { "ColourSettings::Subcategory" };
inline const juce::Identifier subcategoryType { "ColourSettings::SubcategoryType" };
} // namespace Colour

namespace Create
{
inline const juce::Identifier root { "AdditionalCreateParameters" };
// The stored text says Colors where the constant says colours; only the constant can be renamed
// without losing saved values.
inline const juce::Identifier coloursOctaves { "ColorsOctaves" };
inline const juce::Identifier coloursVoicings { "ColorsVoicings" };
inline const juce::Identifier exploreChordSetUuid { "ExploreChordSetUuid" };
inline const juce::Identifier exploreScaleLock { "ExploreScaleLock" };
inline const juce::Identifier selectedDestinationScaleUuid { "SelectedDestinationScaleUuid" };
// Copied, so that the two keys stay equal. The Browse group has to stay above this one: these
// variables are initialised in the order of their definitions, and the copy needs a finished
// original.
inline const juce::Identifier selectedScaleUuid = Browse::selectedScaleUuid;
// One letter apart from the next key, yet a separate one: reading one under the other's name finds
// nothing.
inline const juce::Identifier sketchLabel { "SketchLabel" };
inline const juce::Identifier sketchLabels { "SketchLabels" };
} // namespace Create

namespace Fretboard
{
inline const juce::Identifier root { "FretboardModel" };
inline const juce::Identifier isLeftHanded { "isLeftHanded" };
inline const juce::Identifier tuningUuid { "tuningUuid" };
inline const juce::Identifier viewId { "viewId" };
} // namespace Fretboard

namespace Favourites
{
inline const juce::Identifier data { "data" };

inline constexpr auto presets = "FavoritesPresets";
inline constexpr auto motions = "FavoritesMotions";
inline constexpr auto plugins = "FavoritesPlugins";
inline constexpr auto chordSets = "FavoritesChordSets";
} // namespace Favourites

namespace Presets
{
inline const juce::Identifier currentCategory { "Curr_Cat" };
inline const juce::Identifier currentFile { "Curr_File" };
inline const juce::Identifier currentPreset { "Curr_Preset" };

/** The current preset once the default state has loaded. */
inline constexpr auto noPreset = "No Preset";
} // namespace Presets
} // namespace Orvanta::StateIds
