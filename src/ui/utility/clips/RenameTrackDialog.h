#pragma once

#include <memory>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::Core::Sequencer
{
class Track;
}

namespace Orvanta::UI::Utility
{
/** Asks for a new name for the track, and gives it that name as one undo step when the user says OK to a name that
    is not empty. Holds the track weakly while it asks. Does nothing for an empty handle or the master track, whose
    name is fixed. Message thread only. */
void showRenameTrackDialog(Plugin::PluginAudioProcessor& processor,
                           const std::shared_ptr<Core::Sequencer::Track>& track);
} // namespace Orvanta::UI::Utility
