#pragma once

#include "core/parameters/ParameterSet.h"

namespace Orvanta::Parameters
{
/** The eleven parameters of the global motion, humanize, keys lock and voice grouping. The host sees them all and can
    automate the motion switch. */
class GlobalParamSet final : public Core::Parameters::ParameterSet
{
public:
    GlobalParamSet();
};
} // namespace Orvanta::Parameters
