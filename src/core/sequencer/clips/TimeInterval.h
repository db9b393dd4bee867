#pragma once

#include "core/sequencer/base/Serializable.h"

namespace Orvanta::Core::Sequencer
{

/** A saved time, or 0 when it is missing, mistyped or not finite. */
double readTicks(const SerializedData& data, std::string_view key);

/** A stretch of time, in ticks. A plain value, with no table of virtual functions: the notes on their way through a
    chain are tens of thousands of these, which are copied and freed as plain memory. */
class TimeInterval
{
public:
    TimeInterval() = default;
    TimeInterval(double startTicks, double lengthTicks) : start(startTicks), length(lengthTicks) {}

    double getEnd() const { return start + length; }

    /** True for the notes of a chord, which sound until something ends them. */
    bool isOpenEnded() const { return length < 0.0; }

    SerializedData serialize() const;

    DeferredStep deserialize(const SerializedData& data);

    double start = 0.0;
    double length = 0.0;
};

} // namespace Orvanta::Core::Sequencer
