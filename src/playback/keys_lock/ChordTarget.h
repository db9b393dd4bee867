#pragma once

#include "core/music_theory/Handles.h"

#include <juce_core/juce_core.h>

namespace Orvanta::Playback
{
/** A chord that keys can be locked to, with the tones that each type of lock takes from it. A plain value. */
struct ChordTarget
{
    std::vector<int> chordNotes {};

    /** Seven tones from the root upwards, and the name of each. */
    std::vector<int> extensionNotes {};
    juce::StringArray extensionNames {};

    /** The mode that suits the chord best. May be null. */
    Core::MusicTheory::ScalePtr chordScale {};
};

/** The extensions are those of the scale, which may be null, where the chord belongs to it. Not on the audio thread. */
ChordTarget buildTargetNotes(const Core::MusicTheory::ChordPtr& chord, const Core::MusicTheory::ScalePtr& scale);

/** The target built for the chord, in another scale: only the extensions depend on it, and the chord's mode, the slow
    part to find, stays. */
ChordTarget rebuildInScale(const ChordTarget& built, const Core::MusicTheory::ChordPtr& chord,
                           const Core::MusicTheory::ScalePtr& scale);
} // namespace Orvanta::Playback
