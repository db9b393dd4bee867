/*
 * Collects the marks of all layers in one atomic mask per key and decodes them for the views.
 * Writers go through KeyStateCache, which signals a change; a view finds what to redraw by
 * comparing the masks with its own snapshot. Labels have no snapshot, so each carries a changed
 * flag instead. The signal reports changes made after it was armed, so an earlier one has to be
 * found by comparison.
 */
#include "playback/keyboard/KeyboardStateManager.h"

#include "core/music_theory/Scale.h"
#include "core/sequencer/clips/Chord.h"

namespace Orvanta
{
using namespace Core::MusicTheory;

namespace
{
static_assert(std::atomic<PitchClassSet>::is_always_lock_free, "The keys lock reads it on the audio thread");

PitchClassSet pitchClassesIn(const ScalePtr& scale)
{
    // No scale gives an empty set, which turns every scale mark off.
    return scale != nullptr ? pitchClassesOf(scale->getNotes()) : PitchClassSet {};
}
} // namespace

bool KeyboardStateManager::isKeyPlayed(int key) const
{
    // The mask is loaded once, so both answers describe the same moment.
    const auto display = decodeKeyState(getMask(key));
    return display.sounding || display.held;
}

bool KeyboardStateManager::isKeyPreviewed(int key) const
{
    return decodeKeyState(getMask(key)).hovered;
}

KeyboardStateManager::KeyDisplay KeyboardStateManager::decodeKeyState(KeyMask mask)
{
    // Example: with bits 0, 6 and 9 set, the key is in the scale and bound, but `keysLockSilenced`
    // stays false because `bound` hides it.
    const auto has = [mask](KeyLayer layer) { return (mask & maskOf(layer)) != 0; };
    const auto isBound = has(KeyLayer::bound);

    return { .hovered = has(KeyLayer::hoveredChord) || has(KeyLayer::preview),
             .sounding = has(KeyLayer::livePlayback) || has(KeyLayer::arrangementPlayback),
             .held = has(KeyLayer::held),
             .inScale = has(KeyLayer::scale),
             .bound = isBound,
             .triggerKey = has(KeyLayer::triggerKey),
             .activeTriggerKey = has(KeyLayer::activeTriggerKey),
             .keysLockSilenced = has(KeyLayer::keysLockSilenced) && !isBound,
             .keysLockRemapped = has(KeyLayer::keysLockRemapped) && !isBound,
             .keysLockTarget = has(KeyLayer::keysLockTarget) && !isBound,
             .editedChord = has(KeyLayer::editedChord),
             .reserved = has(KeyLayer::reserved) };
}

void KeyboardStateManager::showChordKeys(const std::shared_ptr<Core::Sequencer::Chord>& chord)
{
    // Forgetting the owner here keeps a pad that showed its chord earlier from clearing what is
    // lit next.
    hoveredChordShownBy = nullptr;
    getLayer(KeyLayer::hoveredChord).reset();

    if (chord != nullptr)
        setKeys(chord->getMidiPitches(), KeyLayer::hoveredChord, true);
}

void KeyboardStateManager::HoveredChord::show(const std::shared_ptr<Core::Sequencer::Chord>& chord)
{
    keyboard.showChordKeys(chord);
    // Must follow showChordKeys(), which resets the owner.
    keyboard.hoveredChordShownBy = this;
}

void KeyboardStateManager::HoveredChord::hide()
{
    if (keyboard.hoveredChordShownBy == this)
        keyboard.showChordKeys(nullptr);
}

void KeyboardStateManager::showScaleKeys(const ScalePtr& scale)
{
    // `selectedScale` is left as it is, so that the overload without arguments can bring it back.
    showPitchClasses(pitchClassesIn(scale));
}

void KeyboardStateManager::showScaleKeys()
{
    showPitchClasses(selectedScale);
}

void KeyboardStateManager::selectedScaleChanged(const ScalePtr& scale)
{
    selectedScale = pitchClassesIn(scale);
    showScaleKeys();
}

void KeyboardStateManager::boundKeysChanged(const std::vector<std::uint8_t>& keys)
{
    // setKeys() touches no key outside its list, so the old marks have to be cleared first.
    setAllKeys(KeyLayer::bound, false);
    setKeys(keys, KeyLayer::bound, true);
}

KeyboardStateManager::KeyboardStateManager()
{
    changeSignal.onChange = [this] { watchers.call(&Watcher::keysChanged); };
}

void KeyboardStateManager::setKeyLabel(int key, const juce::String& text)
{
    if (!isMarkedKey(key))
        return;

    keyLabels[static_cast<std::size_t>(key)] = text;
    // Set without comparing texts, so storing the same label again also counts as a change.
    keyLabelChanged[static_cast<std::size_t>(key)] = true;
    changeSignal.changed();
}

void KeyboardStateManager::clearKeyLabels()
{
    for (int key = 0; key < numMarkedKeys; ++key)
        setKeyLabel(key, {});
}

juce::String KeyboardStateManager::getKeyLabel(int key) const
{
    return isMarkedKey(key) ? keyLabels[static_cast<std::size_t>(key)] : juce::String();
}

bool KeyboardStateManager::hasKeyChanged(const Snapshot& lastSeen, int key)
{
    const auto index = static_cast<std::size_t>(key);
    // The flag is taken before the masks are compared. The other way round, a differing mask would
    // skip the exchange, and the label would report the key a second time. A mask difference is
    // reported until storeKeyState() updates the snapshot.
    return isMarkedKey(key) && (keyLabelChanged[index].exchange(false) || keyMasks[index] != lastSeen[index]);
}

bool KeyboardStateManager::isAnyKeyChanged(const Snapshot& lastSeen, int firstKey, int lastKey) const
{
    // A range of -5 to 200 is cut to 0 to 126; an empty one answers false. The flags are read
    // without being cleared, so hasKeyChanged() still finds them.
    for (auto key = std::max(firstKey, 0); key <= std::min(lastKey, numMarkedKeys - 1); ++key)
        if (const auto index = static_cast<std::size_t>(key);
            keyLabelChanged[index] || keyMasks[index] != lastSeen[index])
            return true;

    return false;
}

void KeyboardStateManager::storeKeyState(Snapshot& lastSeen, int key) const
{
    if (isMarkedKey(key))
        lastSeen[static_cast<std::size_t>(key)] = getMask(key);
}

KeyMask KeyboardStateManager::getMask(int key) const
{
    return isMarkedKey(key) ? keyMasks[static_cast<std::size_t>(key)].load() : 0;
}

void KeyboardStateManager::showPitchClasses(PitchClassSet pitchClasses)
{
    // Every key is written, on or off, so no clearing is needed first, and keys that keep their
    // mark cause no signal.
    for (int key = 0; key < numMarkedKeys; ++key)
        setKey(key, KeyLayer::scale, pitchClasses[pitchClassIndex(key)]);
}
} // namespace Orvanta
