#pragma once

#include "pluginmanager/PluginInstance.h"

#include <optional>

namespace Orvanta::Playback
{
/** A place for one hosted plug-in. It also holds on to a saved state that has not reached its plug-in, so that saving a
    project on a machine without the plug-in loses nothing. Message thread. */
struct PluginSlot
{
    /** Nothing when there is neither a plug-in nor a state that waits for one. */
    std::optional<juce::MemoryBlock> getState() const;

    /** Hands the waiting state to the plug-in, if there are both. */
    void deliverWaitingState();

    void setPowered(bool powered);
    void showEditor();

    /** Replaced through the DeviceChain only, since the audio thread reads it. */
    std::unique_ptr<pluginmanager::PluginInstance> plugin;

    std::optional<juce::MemoryBlock> waitingState;
};
} // namespace Orvanta::Playback
