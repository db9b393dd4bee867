/*
 * Works out what a key plays, how it is marked and which label it bears, each chosen by the type
 * of lock. hasWhatItNeeds() has to come before findNote(), findMark() and findLabel(), because
 * these dereference the scale or the target unchecked. For chord notes and extensions a white key
 * is an index from 0 to 6 into a list of tones; for the types that play degrees it stands for
 * degree 1 to 7.
 */
#include "playback/keys_lock/KeyMap.h"

#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/ScalesData.h"
#include "playback/keyboard/KeyboardStateManager.h"

namespace Orvanta::Playback
{
using namespace Core::MusicTheory;

namespace
{
/** Chord tones are marked and labelled from here up. */
constexpr int lowestShownChordKey = midiPitchOfC(0);

/** 0 to 6 for C to B; nothing for a black key. */
std::optional<int> whiteKeyIndex(int key)
{
    const auto degree = ScalesData::getNaturalDegree(key);
    return degree > 0 ? std::optional(degree - 1) : std::nullopt;
}

int semitonesFromMiddleOctave(int key)
{
    // The distance of the key's octave from the middle one. With middle C at 60, key 76 has pitch
    // class 4 and gives 76 - 4 - 60 = 12.
    return key - pitchClassOf(key) - middleC;
}

/** Unlike Scale::getPitchOfWhiteKey(), this goes by degree in a six-note scale too, as the labels on the keys do. */
std::optional<int> playDegree(const Scale& scale, int key)
{
    if (key == highestMidiPitch)
        return key;

    const auto index = whiteKeyIndex(key);

    // A white key whose degree the scale lacks is silent, such as B where there is no seventh
    // degree.
    if (!index || scale.getNoteForDegree(*index + 1) == nullptr)
        return std::nullopt;

    const auto& root = *scale.getRoot();
    // In D major, key 64 is an E and so degree 3, F sharp: the octave starts at 60, the root adds
    // 2 and the interval from D adds 4, which makes 66.
    return key - pitchClassOf(key) + root.getPitch() + root.getIntervalTo(*scale.getNoteForDegree(*index + 1));
}

enum class AfterLastTone
{
    continueOctaveHigher,
    beginAgain
};

std::optional<int> playTone(const std::vector<int>& tones, int key, AfterLastTone after)
{
    const auto index = whiteKeyIndex(key);

    if (!index)
        return std::nullopt;

    // With the tones 60, 64, 67, key 65 is an F with index 3: one round and tone 0. That gives 60
    // + 12 = 72, or 60 with beginAgain.
    const auto [rounds, tone] = std::div(*index, static_cast<int>(tones.size()));
    const auto octaves = after == AfterLastTone::continueOctaveHigher ? rounds : 0;
    return tones[static_cast<std::size_t>(tone)] + octaves * semitonesPerOctave + semitonesFromMiddleOctave(key);
}

bool hasWhatItNeeds(const KeyMap& map)
{
    if (!followsChords(map.type))
        return map.scale != nullptr;

    if (map.target == nullptr)
        return false;

    if (map.type == KeysLockType::chordScales)
        return map.target->chordScale != nullptr;

    // An empty list counts as lacking, which also keeps playTone() and findLabel() from dividing
    // by zero.
    return !(map.type == KeysLockType::chordNotes ? map.target->chordNotes : map.target->extensionNotes).empty();
}

std::optional<int> findNote(const KeyMap& map, int key)
{
    switch (map.type)
    {
        case KeysLockType::scaleNotesMapped:
            return key + map.scale->getStepIntoScale(pitchClassOf(key));
        case KeysLockType::scaleNotesOnly:
            return map.scale->containsPitch(pitchClassOf(key)) ? std::optional(key) : std::nullopt;
        case KeysLockType::scaleWhiteKeys:
            return playDegree(*map.scale, key);
        case KeysLockType::chordNotes:
            return playTone(map.target->chordNotes, key, AfterLastTone::continueOctaveHigher);
        case KeysLockType::chordExtensions:
            return playTone(map.target->extensionNotes, key, AfterLastTone::beginAgain);
        case KeysLockType::chordScales:
            return playDegree(*map.target->chordScale, key);
    }

    return key;
}

std::optional<KeyLayer> findMark(const KeyMap& map, int key)
{
    const auto markIf = [](bool isMarked, KeyLayer layer) { return isMarked ? std::optional(layer) : std::nullopt; };
    const auto isWhite = whiteKeyIndex(key).has_value();

    switch (map.type)
    {
        case KeysLockType::scaleNotesMapped:
            return markIf(!map.scale->containsPitch(pitchClassOf(key)), KeyLayer::keysLockRemapped);
        case KeysLockType::scaleNotesOnly:
            return markIf(!map.scale->containsPitch(pitchClassOf(key)), KeyLayer::keysLockSilenced);
        case KeysLockType::scaleWhiteKeys:
            // Black keys in the lowest octave stay unmarked, although they are silent as well.
            return markIf(!isWhite && isPlayableUnderLock(key), KeyLayer::keysLockSilenced);
        case KeysLockType::chordNotes:
        case KeysLockType::chordExtensions:
            return markIf(isWhite && key >= lowestShownChordKey, KeyLayer::keysLockTarget);
        case KeysLockType::chordScales:
            return markIf(isWhite && isPlayableUnderLock(key), KeyLayer::keysLockTarget);
    }

    return std::nullopt;
}

juce::String findLabel(const KeyMap& map, int key)
{
    const auto index = whiteKeyIndex(key);

    if (!index)
        return {};

    if (map.type == KeysLockType::scaleWhiteKeys || map.type == KeysLockType::chordScales)
        return juce::String(*index + 1);

    if (!followsChords(map.type) || key < lowestShownChordKey)
        return {};

    // Wraps as playTone() does: with four tones the white keys from C to B read 1, 2, 3, 4, 1, 2,
    // 3.
    if (map.type == KeysLockType::chordNotes)
        return juce::String(*index % static_cast<int>(map.target->chordNotes.size()) + 1);

    // A StringArray answers an index past its end with an empty string, so missing names leave
    // blank labels.
    return map.target->extensionNames[*index];
}
} // namespace

std::optional<int> KeyMap::mapNote(int key) const
{
    // The range is tested on the resulting note, not on the key: a key in the lowest octave can
    // sound if its note lands at 12 or above.
    const auto note = hasWhatItNeeds(*this) ? findNote(*this, key) : key;
    return note && isPlayableUnderLock(*note) ? note : std::nullopt;
}

void KeyMap::updateKeyboardLayers(KeyboardStateManager& keyboard) const
{
    const auto applies = hasWhatItNeeds(*this);

    if (applies && type == KeysLockType::chordScales)
        keyboard.showScaleKeys(target->chordScale);
    else
        keyboard.showScaleKeys();

    for (int key = 0; key < numMarkedKeys; ++key)
    {
        const auto mark = applies ? findMark(*this, key) : std::nullopt;

        // All three layers are written for every key, so marks of the previous map vanish without
        // being remembered. An empty `mark` equals none of them.
        for (const auto layer : { KeyLayer::keysLockSilenced, KeyLayer::keysLockRemapped, KeyLayer::keysLockTarget })
            keyboard.setKey(key, layer, mark == layer);
    }
}

void KeyMap::updateKeyLabels(KeyboardStateManager& keyboard) const
{
    if (!hasWhatItNeeds(*this))
    {
        keyboard.clearKeyLabels();
        return;
    }

    for (int key = 0; key < numMarkedKeys; ++key)
        keyboard.setKeyLabel(key, findLabel(*this, key));
}
} // namespace Orvanta::Playback
