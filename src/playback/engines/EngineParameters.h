#pragma once

#include "core/parameters/ParamData.h"
#include "playback/engines/EngineKeys.h"

/** The names, ranges, defaults and texts of an engine's parameters. */
namespace Orvanta::Playback::EngineParameters
{
using Records = std::array<Core::Parameters::ParamData, EngineKeys::numParameters>;

/** In the order of EngineKeys::ParamType. */
const Records& getRecords();

Core::Parameters::ParamData makeInsertPoweredRecord(int slot);

constexpr bool isOn(float switchValue)
{
    return switchValue > 0.5f;
}

constexpr float toSwitchValue(bool on)
{
    return on ? 1.0f : 0.0f;
}
} // namespace Orvanta::Playback::EngineParameters
