#pragma once

#include "playback/transport/Transport.h"

namespace Orvanta::Playback
{
/** What engines are prepared for. */
struct ProcessingSettings
{
    double sampleRate = 22000.0;
    int blockSize = 512;
    int numChannels = 2;

    bool operator==(const ProcessingSettings&) const = default;
};

/** What an engine is told about the block that it is to render. */
struct EngineBlock
{
    Transport::PositionInfo position {};
    Transport::BlockRecord record {};

    /** The engine plays only live and queued MIDI, and nothing of its track. */
    bool liveInputOverride = false;
};
} // namespace Orvanta::Playback
