/*
 * Fans out two events: a new scale goes to the keyboard, the keys lock and the bind model, while
 * bound keys, which come from the model, go only to the first two.
 */
#include "plugin/services/KeyboardLinks.h"

#include "playback/keyboard/KeyboardStateManager.h"
#include "playback/keys_lock/KeysLock.h"

namespace Orvanta::Plugin
{
// bindObservation needs no entry here: its default initialiser uses bindModel, which is declared
// before it and so is already set.
KeyboardLinks::KeyboardLinks(Bind::Model& model, Playback::KeysLock& lock, KeyboardStateManager& keyboardState,
                             State::EditChordManager& chordEditing)
    : bindModel(model), keysLock(lock), keyboard(keyboardState), editObservation(*this, chordEditing)
{
}

void KeyboardLinks::selectedScaleChanged(const Core::MusicTheory::ScalePtr& scale)
{
    keyboard.selectedScaleChanged(scale);
    keysLock.selectedScaleChanged(scale);
    bindModel.selectedScaleChanged(scale);
}

void KeyboardLinks::boundKeysChanged(const std::vector<std::uint8_t>& keys)
{
    keyboard.boundKeysChanged(keys);
    keysLock.boundKeysChanged(keys);
}
} // namespace Orvanta::Plugin
