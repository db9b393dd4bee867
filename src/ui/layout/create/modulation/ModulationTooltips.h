/*
 * Holds the tooltip strings of the modulation tools as inline constants, so that several sources
 * can include the header and still share one object for each text.
 */
#pragma once

#include <juce_core/juce_core.h>

/** The hover texts of the modulation tools, each defined once. */
namespace Orvanta::UI::Tooltips::Modulation
{
// These are juce::String objects and not literals, so they are built at static initialisation.
inline const juce::String bindMainTrack { "Bind Incoming MIDI notes to the Main Track chords" };
inline const juce::String bindPathway { "Bind Incoming MIDI notes to the modulation pathway chords" };
inline const juce::String bindDestination { "Bind Incoming MIDI notes to the destination scale chords" };
inline const juce::String pathway { "Select the previous or next suggested modulation pathway" };
inline const juce::String destination { "Select the modulation destination scale" };
inline const juce::String sound { "Enable or disable chord preview when selecting Circle of Fifths chords" };
inline const juce::String chordType { "Select a chord type for Modal Interchange chords" };
} // namespace Orvanta::UI::Tooltips::Modulation
