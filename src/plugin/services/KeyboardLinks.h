#pragma once

#include "state/bind/Model.h"

namespace Orvanta
{
class KeyboardStateManager;

namespace Playback
{
class KeysLock;
}
} // namespace Orvanta

namespace Orvanta::Plugin
{
/** Passes the selected scale and the bound keys on to the keyboard's marks and the keys lock, whose layer cannot see
    the pages' state, and the scale to the bind model. Message thread only. */
class KeyboardLinks final : public Bind::Model::Observer
{
public:
    KeyboardLinks(Bind::Model& model, Playback::KeysLock& lock, KeyboardStateManager& keyboardState);

    void selectedScaleChanged(const Core::MusicTheory::ScalePtr& scale);

private:
    void boundKeysChanged(const std::vector<std::uint8_t>& keys) override;

    Bind::Model& bindModel;
    Playback::KeysLock& keysLock;
    KeyboardStateManager& keyboard;
    Core::Sequencer::ScopedObserver<KeyboardLinks, Bind::Model> bindObservation { *this, bindModel };
};
} // namespace Orvanta::Plugin
