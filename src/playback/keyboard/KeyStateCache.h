#pragma once

#include <array>
#include <atomic>
#include <cstdint>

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

/** Writes one layer of the masks that all layers share. Keys out of range are ignored. Any thread: it neither waits nor
    allocates, and never disturbs the writer of another layer. */
class KeyStateCache final
{
public:
    using SharedMasks = std::array<std::atomic<KeyMask>, numMarkedKeys>;

    KeyStateCache(SharedMasks& masksToWrite, KeyLayer layer) : masks(masksToWrite), bit(maskOf(layer)) {}

    bool isKeyOn(int key) const;
    void setKeyOn(int key, bool on);
    void toggleKey(int key);
    void setAllKeys(bool on);
    void reset() { setAllKeys(false); }

private:
    SharedMasks& masks;
    KeyMask bit;
};
} // namespace Orvanta
