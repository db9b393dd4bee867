#pragma once

#include <juce_core/juce_core.h>

namespace Orvanta::Playback
{
/** The names under which a PlaybackEngine offers and stores its settings. */
struct EngineKeys
{
    /** Those up to `delay` are parameters; the rest are only keys of the saved state. */
    enum class ParamType
    {
        volume,
        pan,
        solo,
        mute,
        powered,
        attack,
        decay,
        sustain,
        release,
        cutoff,
        reverb,
        delay,
        instrumentId,
        instrumentName,
        outputName
    };

    /** Only `powered` is a parameter. */
    enum class InsertParamType
    {
        powered,
        id,
        name
    };

    static constexpr int numParameters = static_cast<int>(ParamType::delay) + 1;
    static constexpr int numInserts = 5;

    /** What an id reads as while nothing is loaded for it. */
    static constexpr auto missingId = "garbage";

    /** The output name that stands for the host's MIDI output. */
    static constexpr auto hostOutputName = "DAW";

    /** These two are empty for a value that is no enumerator. */
    static juce::String getParamId(ParamType type);
    static juce::String getInsertParamId(InsertParamType kind, int slot);

    static constexpr bool isInsertSlot(int slot) { return slot >= 0 && slot < numInserts; }
};
} // namespace Orvanta::Playback
