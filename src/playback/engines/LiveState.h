#pragma once

#include "playback/engines/EngineKeys.h"

#include <array>

namespace Orvanta::Playback
{
/** Everything that the user sets on an engine, short of the inner state of hosted plug-ins. A plain value. */
struct LiveState
{
    /** A built-in sound or a plug-in. The id is empty for none, and only a plug-in has a name. */
    struct Choice
    {
        juce::String id {};
        juce::String name {};
    };

    struct Insert
    {
        Choice choice {};
        bool powered = true;
    };

    /** Starts at the parameters' defaults. */
    LiveState();

    /** Only for the types that are parameters. Values are in the parameter's own unit. */
    float& operator[](EngineKeys::ParamType type) { return values[static_cast<std::size_t>(type)]; }
    float operator[](EngineKeys::ParamType type) const { return values[static_cast<std::size_t>(type)]; }
    bool isOn(EngineKeys::ParamType type) const;

    Insert& insertAt(int slot) { return inserts[static_cast<std::size_t>(slot)]; }
    const Insert& insertAt(int slot) const { return inserts[static_cast<std::size_t>(slot)]; }

    juce::MemoryBlock toBinary() const;

    /** Bytes that are no tree change nothing, and an insert that the tree lacks stays as it is. Any other missing
        value goes back to its default. */
    void fromBinary(const void* data, std::size_t size);

    std::array<float, EngineKeys::numParameters> values {};
    Choice instrument;
    std::array<Insert, EngineKeys::numInserts> inserts;
    juce::String outputName = EngineKeys::hostOutputName;
};
} // namespace Orvanta::Playback
