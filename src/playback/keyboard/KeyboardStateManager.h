#pragma once

#include "core/music_theory/Handles.h"
#include "core/music_theory/Pitch.h"
#include "playback/keyboard/KeyStateCache.h"

#include <juce_core/juce_core.h>

namespace Orvanta::Core::Sequencer
{
class Chord;
}

namespace Orvanta
{
/** The marks and labels that the on-screen keyboard and the fretboard show on each key. Whoever has something to show
    writes a layer of its own, and the views poll; a view that has seen every change may sleep until the next, which
    wakes it through its Watcher.

    Marks are for any thread and neither wait nor allocate; labels belong to the message thread. Setters ignore a key
    out of range, and getters answer it with false or no text.
*/
class KeyboardStateManager final
{
public:
    /** What a view draws on one key. */
    struct KeyDisplay
    {
        bool hovered = false;
        bool sounding = false;
        bool held = false;
        bool inScale = false;
        bool bound = false;
        bool triggerKey = false;
        bool activeTriggerKey = false;
        bool keysLockSilenced = false;
        bool keysLockRemapped = false;
        bool keysLockTarget = false;
        bool editedChord = false;
        bool reserved = false;

        bool operator==(const KeyDisplay&) const = default;
    };

    /** A view's own record of the masks it has drawn. */
    using Snapshot = std::array<KeyMask, numMarkedKeys>;

    /** Hears, on the message thread, of the first change after watchForChange(). */
    class Watcher
    {
    public:
        virtual ~Watcher() = default;
        virtual void keysChanged() = 0;
    };

    KeyboardStateManager();

    /** Message thread. */
    void addWatcher(Watcher* watcher) { watchers.add(watcher); }
    void removeWatcher(Watcher* watcher) { watchers.remove(watcher); }

    /** The watchers hear of the next change of a mark or a label. Message thread. */
    void watchForChange() { changeSignal.arm(); }

    KeyStateCache getLayer(KeyLayer layer) { return { keyMasks, layer, &changeSignal }; }

    void setKey(int key, KeyLayer layer, bool on) { getLayer(layer).setKeyOn(key, on); }
    void setAllKeys(KeyLayer layer, bool on) { getLayer(layer).setAllKeys(on); }

    template <typename Keys>
    void setKeys(const Keys& keys, KeyLayer layer, bool on)
    {
        for (const int key : keys)
            setKey(key, layer, on);
    }

    bool isKeyOn(KeyLayer layer, int key) const { return (getMask(key) & maskOf(layer)) != 0; }

    /** Sounding or held. */
    bool isKeyPlayed(int key) const;
    bool isKeyPreviewed(int key) const;
    bool isKeyInEditedChord(int key) const { return isKeyOn(KeyLayer::editedChord, key); }

    /** A bound key shows none of the keys lock's marks. */
    static KeyDisplay decodeKeyState(KeyMask mask);

    /** Shows the chord of the pad under the mouse; null clears. Message thread. */
    void showChordKeys(const std::shared_ptr<Core::Sequencer::Chord>& chord);

    /** The hover layer as one chord pad lights it. Only the last to show its chord clears the layer, when it hides or
        goes: a pad deleted under the mouse never hears it leave, and must take its keys along, but not those of a pad
        that has lit the layer since. Message thread. */
    class HoveredChord final
    {
    public:
        explicit HoveredChord(KeyboardStateManager& keyboardToLight) : keyboard(keyboardToLight) {}
        ~HoveredChord() { hide(); }

        void show(const std::shared_ptr<Core::Sequencer::Chord>& chord);
        void hide();

    private:
        KeyboardStateManager& keyboard;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HoveredChord)
    };

    /** Shows that scale in place of the selected one; null shows none. */
    void showScaleKeys(const Core::MusicTheory::ScalePtr& scale);

    /** Shows the selected scale again. */
    void showScaleKeys();

    /** The owner passes on every change of the Browse page's scale. */
    void selectedScaleChanged(const Core::MusicTheory::ScalePtr& scale);

    /** The owner passes on every change of the keys that are bound to chords. */
    void boundKeysChanged(const std::vector<std::uint8_t>& keys);

    void setKeyLabel(int key, const juce::String& text);
    void clearKeyLabels();
    juce::String getKeyLabel(int key) const;

    /** True when the key's mask differs from the snapshot, and once after each change of its label. */
    bool hasKeyChanged(const Snapshot& lastSeen, int key);

    /** Whether a key of the range differs from the snapshot, without taking its label's change as seen. */
    bool isAnyKeyChanged(const Snapshot& lastSeen, int firstKey, int lastKey) const;
    void storeKeyState(Snapshot& lastSeen, int key) const;

private:
    KeyMask getMask(int key) const;
    void showPitchClasses(Core::MusicTheory::PitchClassSet pitchClasses);

    KeyStateCache::SharedMasks keyMasks {};
    std::atomic<Core::MusicTheory::PitchClassSet> selectedScale {};
    std::array<juce::String, numMarkedKeys> keyLabels;
    std::array<std::atomic<bool>, numMarkedKeys> keyLabelChanged {};
    KeyChangeSignal changeSignal;
    juce::ListenerList<Watcher> watchers;

    /** Who lit the hover layer last; none when it is clear or was lit by showChordKeys(). */
    const HoveredChord* hoveredChordShownBy = nullptr;
};
} // namespace Orvanta
