/*
 * Turns an enumerator into its string key by using its value as an index into a table of the same
 * order.
 */
#include "playback/engines/EngineKeys.h"

#include <array>

namespace Orvanta::Playback
{
juce::String EngineKeys::getParamId(ParamType type)
{
    // In ParamType's order: cutoff is 9 and reads "inst_cutoff_id". An enumerator added midway
    // needs its string at the same place, or later keys shift.
    static constexpr std::array ids { "inst_vol_id",     "inst_pan_id",    "inst_solo_id",   "inst_mute_id",
                                      "inst_powered_id", "inst_attack_id", "inst_decay_id",  "inst_sustain_id",
                                      "inst_release_id", "inst_cutoff_id", "inst_reverb_id", "inst_delay_id",
                                      "inst_id",         "inst_name",      "inst_output_id" };

    // A negative value wraps to a huge index, so the one comparison below rejects it too.
    const auto index = static_cast<std::size_t>(type);
    return index < ids.size() ? ids[index] : "";
}

juce::String EngineKeys::getInsertParamId(InsertParamType kind, int slot)
{
    static constexpr std::array endings { "_powered_id", "_id", "_name" };

    const auto index = static_cast<std::size_t>(kind);
    // Slot 2 with `powered` gives "insert_2_powered_id".
    return index < endings.size() ? "insert_" + juce::String(slot) + endings[index] : juce::String();
}
} // namespace Orvanta::Playback
