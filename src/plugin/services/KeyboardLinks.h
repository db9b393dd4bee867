#pragma once

#include "state/bind/Model.h"
#include "state/edit/EditChordManager.h"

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
    the pages' state, and the scale and chord edits to the bind model. Message thread only. */
class KeyboardLinks final : public Bind::Model::Observer, public State::EditChordManager::Observer
{
public:
    KeyboardLinks(Bind::Model& model, Playback::KeysLock& lock, KeyboardStateManager& keyboardState,
                  State::EditChordManager& chordEditing);

    void selectedScaleChanged(const Core::MusicTheory::ScalePtr& scale);

private:
    void boundKeysChanged(const std::vector<std::uint8_t>& keys) override;
    void editStarted(Core::Sequencer::Clip&) override { bindModel.editStarted(); }
    void editStopped(bool) override { bindModel.editStopped(); }

    Bind::Model& bindModel;
    Playback::KeysLock& keysLock;
    KeyboardStateManager& keyboard;
    Core::Sequencer::ScopedObserver<KeyboardLinks, Bind::Model> bindObservation { *this, bindModel };
    Core::Sequencer::ScopedObserver<KeyboardLinks, State::EditChordManager> editObservation;
};
} // namespace Orvanta::Plugin
