/*
 * Gives the text ids of parameters named constants, so that a misspelt name fails to compile where
 * a misspelt text would go unnoticed. ParameterManager uses an id both to find a parameter's entry
 * and as the name stored beside its value in a saved state. A text without an entry reads as 0,
 * and writes to it do nothing. On a restore, a host parameter whose id is not in the state goes to
 * its default, while a hidden one keeps the value it has. Of several records with the same id,
 * only the first is registered.
 */
#pragma once

/** The ids of the registry's parameters. Hosts, presets and the preferences store these texts, so they never change. */
namespace Orvanta::ParameterIds
{
// The processor's own switches.
inline constexpr auto power = "power";
// These constants are plain character pointers, so == between two of them compares addresses; make
// one side a juce::String to compare the texts.
inline constexpr auto hostBypass = "host_bypass";
inline constexpr auto autoSync = "auto_sync";

// Transport and metronome.
inline constexpr auto bpm = "bpm";
// The text is not always the constant's name in another style, so look it up here and do not
// derive it. Renaming a constant leaves stored values readable; changing its text does not.
inline constexpr auto timeSignatureNumerator = "time_sig_num";
inline constexpr auto timeSignatureDenominator = "time_sig_den";
inline constexpr auto gridSize = "grid_size";
inline constexpr auto metronomeEnabled = "metronome_enabled";
inline constexpr auto metronomeMode = "metronome_mode";
inline constexpr auto metronomeVolume = "metronome_volume";

// What the editor shows.
inline constexpr auto mainTabs = "main_tabs";
inline constexpr auto keyFretMode = "key_fret_mode";
inline constexpr auto editChordMode = "edit_chord_mode";
// This text has a small c where that of sectionATrackType has a capital A. Names in a saved state
// are compared with regard to case, so neither can be adapted to the other.
inline constexpr auto sectionCTrackSelection = "section_c_track_selection";
inline constexpr auto selectedSettingsTab = "selected_settings_tab";
inline constexpr auto displayChordNotes = "display_chord_notes";

// Detection and capture.
inline constexpr auto recordingComponentOpen = "rec_mode_component";
// Shares its beginning with the text of recordingComponentOpen, which does no harm because ids are
// matched whole.
inline constexpr auto recordingModes = "rec_modes";
inline constexpr auto detectRecording = "detect_rec";
inline constexpr auto captureMidi = "capture_midi";

// The Browse page.
inline constexpr auto sectionATrackType = "section_A_track_type_chordset_or_analyse";
inline constexpr auto chordSetSemitones = "chord_set_semis";
inline constexpr auto chordSetLock = "chord_set_lock";
inline constexpr auto browseScaleComponentY = "browse_scale_component_y";

// The Create page.
inline constexpr auto createMode = "create_mode";
inline constexpr auto createModulationMode = "create_mod_mode";
inline constexpr auto secondaryScaleVoicing = "sec_scale_voicing";
inline constexpr auto modalInterchangeVoicing = "mod_int_voicing";
inline constexpr auto circleOfFifthsSound = "co5_sound";
inline constexpr auto exploreScaleLock = "explore_scale_lock";
inline constexpr auto exploreDynamicScaleLock = "explore_dynamic_scale_lock";
inline constexpr auto neoRiemannianSelectOnClick = "neo_riemannian_select_on_click";
inline constexpr auto neoRiemannianMinimizeMovement = "neo_riemannian_minimize_movement";

// The Arrange page.
inline constexpr auto arrangeEditMode = "arrange_edit_mode";
inline constexpr auto foldKeys = "fold_keys";
inline constexpr auto midiNotePreview = "midi_note_preview";
inline constexpr auto arrangeMainZoom = "arrange_main_zoom";
inline constexpr auto arrangeMainScrollX = "arrange_main_scroll_x";
inline constexpr auto arrangeEditorMixerY = "arrange_editor_mixer_y";
inline constexpr auto arrangeSelectedTrack = "arrange_selected_track";

// The Suggest panel.
inline constexpr auto suggestOpen = "suggestOpen";
inline constexpr auto suggestPage = "suggest_page";
inline constexpr auto suggestVoicing = "suggest_voicing";
inline constexpr auto suggestOctaves = "suggest_octaves";
inline constexpr auto suggestSemitones = "suggest_semitones";
// This text and the next two run their words together, unlike "suggest_page". With underscores
// added they would be new ids, and values stored under the present ones would not be found.
inline constexpr auto suggestDiscoverFilter = "suggestdiscoverfilter";
inline constexpr auto suggestLive = "suggestlive";
inline constexpr auto suggestMinimizeMovement = "suggestminimizemovement";

// Settings whose defaults the preferences hold, under the same keys.
inline constexpr auto updateCheck = "update_check";
inline constexpr auto showTooltips = "show_tooltips";
inline constexpr auto showBassInversion = "show_bass_inversion";
inline constexpr auto defaultInstrumentNoSound = "default_instrument_no_sound";
inline constexpr auto disableExternalMidiOutput = "disable_external_midi_output";

// The global performance transforms.
inline constexpr auto globalMotionPower = "global_motion_power";
inline constexpr auto globalMotionArpTiming = "global_motion_arp_timing";
inline constexpr auto globalMotionExpressionTiming = "global_motion_expression_timing";
inline constexpr auto globalHumanizePower = "global_humanize_power";
// Power, type, timing and amount are separate parameters with their own listeners, so whoever
// depends on several of them has to register for each.
inline constexpr auto globalHumanizeType = "global_humanize_type";
inline constexpr auto globalHumanizeTiming = "global_humanize_timing";
inline constexpr auto globalHumanizeAmount = "global_humanize_amount";
inline constexpr auto globalKeysLockPower = "global_keys_lock_power";
inline constexpr auto globalKeysLockType = "global_keys_lock_type";
inline constexpr auto globalVoiceGroupingPower = "global_voice_grouping_power";
inline constexpr auto globalVoiceGroupingType = "global_voice_grouping_type";

// Playback and live input.
inline constexpr auto chordDuration = "globalPlayback_chordDuration";
// The prefix belongs to the id: "defaultVelocity" alone would be a different parameter.
inline constexpr auto defaultVelocity = "globalPlayback_defaultVelocity";
inline constexpr auto syncToDaw = "globalPlayback_syncToDaw";
inline constexpr auto playQuantize = "midiInput_play_quantize";
// Contains the whole of playQuantize's text, so a search of stored data by prefix would find both.
inline constexpr auto playQuantizeTo = "midiInput_play_quantize_to";
inline constexpr auto retrigger = "midiInput_retrigger";
inline constexpr auto latch = "midiInput_latch";
inline constexpr auto chordsOnly = "midiInput_chordsOnly";
inline constexpr auto bindZone = "bind_zone";
inline constexpr auto bindMode = "bind_mode";
inline constexpr auto bindOctave = "bind_octave";
inline constexpr auto bindSemiTranspose = "bind_semi_transpose";
// Has no "global_" in front, unlike the texts of globalKeysLockPower and globalKeysLockType, so
// selecting ids by that prefix leaves it out.
inline constexpr auto keysLockChordMute = "keys_lock_chord_mute";
inline constexpr auto bindKeyswitchesOn = "bind_keyswitches_on";
} // namespace Orvanta::ParameterIds
