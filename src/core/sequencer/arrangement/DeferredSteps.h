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

/** Restores an object and returns a step that keeps it alive: its owner may yet refuse it for a repeated uid. */
inline DeferredStep deserializeShared(const std::shared_ptr<Serializable>& object, const SerializedData& data)
{
    return [object, step = object->deserialize(data)] { runStep(step); };
}

} // namespace Orvanta::Core::Sequencer
