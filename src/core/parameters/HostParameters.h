#pragma once

#include "core/parameters/ParamData.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Orvanta::Core::Parameters
{

/** The object through which a host sees a parameter; it keeps a copy of the record. Null for the kind Id. */
std::unique_ptr<juce::RangedAudioParameter> makeHostParameter(const ParamData& record);

} // namespace Orvanta::Core::Parameters
