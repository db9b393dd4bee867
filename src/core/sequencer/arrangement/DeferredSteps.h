#pragma once

#include "core/sequencer/base/Serializable.h"

namespace Orvanta::Core::Sequencer
{

/** One step that runs the given ones in order, passing over those that are empty. */
inline DeferredStep inSequence(std::vector<DeferredStep> steps)
{
    return [ordered = std::move(steps)]
    {
        for (const auto& step : ordered)
            runStep(step);
    };
}

/** A restored object and its step, which is to run while the object is alive. */
struct HeldStep
{
    std::shared_ptr<Serializable> object;
    DeferredStep step;
};

/** Restores an object, to be kept with its step: its owner may yet refuse it for a repeated uid. */
inline HeldStep deserializeHeld(const std::shared_ptr<Serializable>& object, const SerializedData& data)
{
    auto step = object->deserialize(data);
    return { object, std::move(step) };
}

/** One step that runs the steps of the objects in order and keeps every object until then: for the thousands of a
    song, one block in place of a step of their own for each. */
inline DeferredStep inSequenceHolding(std::vector<HeldStep> held)
{
    return [ordered = std::move(held)]
    {
        for (const auto& entry : ordered)
            runStep(entry.step);
    };
}

} // namespace Orvanta::Core::Sequencer
