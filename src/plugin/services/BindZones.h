#pragma once

#include "state/bind/Zone.h"

#include <memory>

namespace Orvanta::Core::Sequencer
{
class Arrangement;
}

namespace Orvanta::Plugin
{
class PluginAudioProcessor;

/** The arrangement whose chords a zone binds at the moment; null when there is none. Message thread only. */
std::shared_ptr<Core::Sequencer::Arrangement> findArrangementOfZone(const PluginAudioProcessor& processor,
                                                                    Bind::Zone zone);
} // namespace Orvanta::Plugin
