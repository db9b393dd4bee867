#pragma once

#include "core/music_theory/Pitch.h"
#include "playback/keys_lock/ChordTarget.h"
#include "playback/keys_lock/KeysLockType.h"

#include <optional>

namespace Orvanta
{
class KeyboardStateManager;
}

namespace Orvanta::Playback
{
/** What every key plays under one type of lock, one scale and one chord. A type that lacks the scale or the chord it
    needs leaves the keys alone, as a default map does. A short-lived view, which owns nothing. */
struct KeyMap
{
    /** Nothing for a silent key. Any thread; it does not allocate. */
    std::optional<int> mapNote(int key) const;

    /** These two show the map on the on-screen keyboard. Message thread. */
    void updateKeyboardLayers(KeyboardStateManager& keyboard) const;
    void updateKeyLabels(KeyboardStateManager& keyboard) const;

    KeysLockType type = KeysLockType::scaleNotesMapped;
    const Core::MusicTheory::Scale* scale = nullptr;
    const ChordTarget* target = nullptr;
};

/** The keys lock plays nothing in the lowest octave. */
constexpr bool isPlayableUnderLock(int note)
{
    return note >= Core::MusicTheory::semitonesPerOctave && note <= Core::MusicTheory::highestMidiPitch;
}
} // namespace Orvanta::Playback
