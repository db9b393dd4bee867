/*
 * Passes states between a slot and its plug-in; a waiting state takes precedence over the
 * plug-in's own until it is delivered.
 */
#include "playback/engines/audio/PluginSlot.h"

namespace Orvanta::Playback
{
std::optional<juce::MemoryBlock> PluginSlot::getState() const
{
    if (waitingState || plugin == nullptr)
        return waitingState;

    juce::MemoryBlock state;
    plugin->getStateInformation(state);
    return state;
}

void PluginSlot::deliverWaitingState()
{
    // Empties the slot in the same step, so getState() asks the plug-in from then on.
    if (waitingState && plugin != nullptr)
        plugin->setStateInformation(*std::exchange(waitingState, std::nullopt));
}

void PluginSlot::setPowered(bool powered)
{
    if (plugin != nullptr)
        plugin->setBypassed(!powered);
}

void PluginSlot::showEditor()
{
    if (plugin != nullptr)
        plugin->showEditor();
}
} // namespace Orvanta::Playback
