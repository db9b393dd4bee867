/*
 * Lookups by position or id that tolerate a miss: indexOf gives -1, which the getters answer with
 * a stand-by record.
 */
#include "core/parameters/ParameterSet.h"

namespace Orvanta::Core::Parameters
{

const ParamData& ParameterSet::getParamData(int index) const
{
    static const ParamData defaultRecord {};
    return juce::isPositiveAndBelow(index, params.size()) ? params[static_cast<std::size_t>(index)] : defaultRecord;
}

ParamData& ParameterSet::at(int index)
{
    // Misses share this one record, so what one caller writes into it the next one finds there.
    return juce::isPositiveAndBelow(index, params.size()) ? params[static_cast<std::size_t>(index)] : spareRecord;
}

int ParameterSet::indexOf(const juce::String& id) const
{
    const auto found = std::ranges::find_if(params, [&id](const ParamData& record) { return record.id == id; });
    return found != params.end() ? static_cast<int>(found - params.begin()) : -1;
}

void ParameterSet::setHandler(int index, Handler handler)
{
    // An unknown id arrives as -1, which the cast makes a huge index, so at() throws
    // std::out_of_range.
    params.at(static_cast<std::size_t>(index)).onChange = std::move(handler);
}

void ParameterSet::hideFromHostAllBut(const juce::String& id)
{
    for (auto& record : params)
        record.isHostParameter = record.id == id;
}

} // namespace Orvanta::Core::Parameters
