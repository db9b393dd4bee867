#pragma once

#include "core/sequencer/base/Serializable.h"

namespace Orvanta::Core::Sequencer
{

/** A saved time, or 0 when it is missing, mistyped or not finite. */
double readTicks(const SerializedData& data, std::string_view key);

/** A stretch of time, in ticks. */
class TimeInterval : public Serializable
{
public:
    TimeInterval() = default;
    TimeInterval(double startTicks, double lengthTicks) : start(startTicks), length(lengthTicks) {}

    double getEnd() const { return start + length; }

    /** True for the notes of a chord, which sound until something ends them. */
    bool isOpenEnded() const { return length < 0.0; }

    SerializedData serialize() const override;

    DeferredStep deserialize(const SerializedData& data) override;

    double start = 0.0;
    double length = 0.0;
};

} // namespace Orvanta::Core::Sequencer
