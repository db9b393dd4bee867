/*
 * Reads and changes a single bit in each key's shared atomic mask, and signals after a write so
 * that sleeping views can wake.
 */
#include "playback/keyboard/KeyStateCache.h"

namespace Orvanta
{
bool KeyStateCache::isKeyOn(int key) const
{
    return isMarkedKey(key) && (masks[static_cast<std::size_t>(key)] & bit) != 0;
}

void KeyStateCache::setKeyOn(int key, bool on)
{
    // Looking first pays, because playback clears its whole layer in every block.
    if (!isMarkedKey(key) || isKeyOn(key) == on)
        return;

    auto& mask = masks[static_cast<std::size_t>(key)];

    if (on)
        mask |= bit;
    else
        mask &= ~bit;

    signalChange();
}

void KeyStateCache::toggleKey(int key)
{
    if (!isMarkedKey(key))
        return;

    // The atomic XOR flips the bit in one step, so a simultaneous write to another layer's bit is
    // not lost.
    masks[static_cast<std::size_t>(key)] ^= bit;
    signalChange();
}

void KeyStateCache::setAllKeys(bool on)
{
    for (int key = 0; key < numMarkedKeys; ++key)
        setKeyOn(key, on);
}
} // namespace Orvanta
