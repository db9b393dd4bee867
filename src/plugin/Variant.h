#pragma once

namespace Orvanta::Plugin
{
/** The two products made from this code. They differ only in name, input bus rule and MIDI output. */
enum class Variant
{
    instrument,
    effect
};
} // namespace Orvanta::Plugin
