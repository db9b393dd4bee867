#pragma once

#include "core/parameters/ParameterSet.h"

namespace Orvanta::Playback
{
/** The fourteen parameters of playback and live input. The host sees only the bind zone. */
class ParamSet final : public Core::Parameters::ParameterSet
{
public:
    /** The choices of the chord duration; those between one and eight beats are numbered by their beats. */
    enum class ChordDuration
    {
        halfBeat = 0,
        oneBeat = 1,
        fourBeats = 4,
        eightBeats = 8,
        sixteenBeats,
        quarterBar,
        halfBar,
        oneBar,
        twoBars
    };

    ParamSet();

private:
    void defineGlobalPlaybackParameters();
    void defineMidiInputParameters();
    void defineBindParameters();
};
} // namespace Orvanta::Playback
