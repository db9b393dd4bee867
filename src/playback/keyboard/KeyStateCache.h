#pragma once

#include "core/sequencer/base/PolledAsyncUpdater.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

namespace Orvanta
{
/** The kinds of mark that a key can carry, numbered by their bit in its mask. */
enum class KeyLayer
{
    scale,
    livePlayback,
    arrangementPlayback,

    /** Held on the MIDI input, after the keys lock. */
    held,

    /** The chord of the pad under the mouse. */
    hoveredChord,

    /** Shown like `hoveredChord`. */
    preview,
    bound,

    /** The keyswitches on offer, and the chosen one among them. */
    triggerKey,
    activeTriggerKey,

    keysLockSilenced,
    keysLockRemapped,
    keysLockTarget,
    editedChord,
    reserved
};

/** Keys 0 to 126 can be marked. */
inline constexpr int numMarkedKeys = 127;

/** One bit for each KeyLayer. */
using KeyMask = std::uint32_t;

constexpr bool isMarkedKey(int key)
{
    return key >= 0 && key < numMarkedKeys;
}

/** No bit at all for a value that is no layer. */
constexpr KeyMask maskOf(KeyLayer layer)
{
    return layer >= KeyLayer::scale && layer <= KeyLayer::reserved ? KeyMask { 1 } << static_cast<int>(layer) : 0;
}

/** Tells the message thread that a mask changed, once for each time a view that sleeps until then asked for it: a
    writer posts a message only after arm(), so a busy writer posts none. */
class KeyChangeSignal final : private Orvanta::Core::PolledAsyncUpdater
{
public:
    ~KeyChangeSignal() override { cancelPendingUpdate(); }

    /** Called on the message thread. Set once, before anything is armed. */
    std::function<void()> onChange;

    /** Any thread. */
    void changed()
    {
        if (armed.exchange(false))
            triggerAsyncUpdate();
    }

    /** Asks for one onChange() after the next change. Message thread. */
    void arm() { armed = true; }

private:
    void handleAsyncUpdate() override
    {
        if (onChange)
            onChange();
    }

    std::atomic<bool> armed { false };
};

/** Writes one layer of the masks that all layers share. Keys out of range are ignored. Any thread: it neither waits nor
    allocates, and never disturbs the writer of another layer. */
class KeyStateCache final
{
public:
    using SharedMasks = std::array<std::atomic<KeyMask>, numMarkedKeys>;

    KeyStateCache(SharedMasks& masksToWrite, KeyLayer layer, KeyChangeSignal* changeSignal = nullptr)
        : masks(masksToWrite), bit(maskOf(layer)), signal(changeSignal)
    {
    }

    bool isKeyOn(int key) const;
    void setKeyOn(int key, bool on);
    void toggleKey(int key);
    void setAllKeys(bool on);
    void reset() { setAllKeys(false); }

private:
    void signalChange() const
    {
        if (signal != nullptr)
            signal->changed();
    }

    SharedMasks& masks;
    KeyMask bit;
    KeyChangeSignal* signal;
};
} // namespace Orvanta
