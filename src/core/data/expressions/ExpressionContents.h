#pragma once

#include "core/data/expressions/ExpressionSet.h"

#include <juce_data_structures/juce_data_structures.h>

namespace Orvanta::Core::Data
{

/** The finished library, as the import makes it and the cache keeps it. */
struct ExpressionContents
{
    juce::ValueTree mainTree {};
    juce::ValueTree moodTree {};
    juce::ValueTree genreTree {};

    /** Every set but the passages and the minor versions, in the order of the archive. */
    ExpressionSetList mainList {};

    /** In the natural order of their names. */
    ExpressionSetList passages {};
};

} // namespace Orvanta::Core::Data
