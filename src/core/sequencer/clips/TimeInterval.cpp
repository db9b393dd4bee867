/*
 * Saves a start and a length in ticks under two keys and reads them back, with 0 for a value that
 * is not finite.
 */
#include "core/sequencer/clips/TimeInterval.h"

#include <cmath>

namespace Orvanta::Core::Sequencer
{

namespace
{

constexpr auto startKey = "timeStart";
constexpr auto lengthKey = "timeLength";

} // namespace

double readTicks(const SerializedData& data, std::string_view key)
{
    const auto ticks = data.get(key, 0.0);
    return std::isfinite(ticks) ? ticks : 0.0;
}

SerializedData TimeInterval::serialize() const
{
    return { { startKey, start }, { lengthKey, length } };
}

DeferredStep TimeInterval::deserialize(const SerializedData& data)
{
    start = readTicks(data, startKey);
    // A negative length is kept, since it marks an open-ended note.
    length = readTicks(data, lengthKey);
    return {};
}

} // namespace Orvanta::Core::Sequencer
