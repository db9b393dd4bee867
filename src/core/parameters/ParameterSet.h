#pragma once

#include "core/parameters/ParamData.h"

#include <vector>

namespace Orvanta::Core::Parameters
{

/** A fixed group of parameter records on their way to the registry. The processor gives them their handlers while it
    is constructed; the registry takes copies, so from then on a set only describes. Live values are the registry's.
*/
class ParameterSet
{
public:
    using Handler = std::function<void(float)>;

    ParameterSet() = default;
    explicit ParameterSet(std::vector<ParamData> recordsInOrder) : params(std::move(recordsInOrder)) {}

    /** A default record if there is no such one. */
    const ParamData& getParamData(int index) const;
    const ParamData& getParamData(const juce::String& id) const { return getParamData(indexOf(id)); }

    /** If there is no such record, a spare one that is never registered. */
    ParamData& at(int index);
    ParamData& at(const juce::String& id) { return at(indexOf(id)); }

    const std::vector<ParamData>& getParams() const { return params; }

    /** -1 if the id is not of this set. */
    int indexOf(const juce::String& id) const;

    /** The record must exist. Its handler runs on the audio thread. */
    void setHandler(int index, Handler handler);
    void setHandler(const juce::String& id, Handler handler) { setHandler(indexOf(id), std::move(handler)); }

protected:
    void add(std::initializer_list<ParamData> records) { params.insert(params.end(), records); }
    void hideFromHostAllBut(const juce::String& id);

    std::vector<ParamData> params;

private:
    ParamData spareRecord;
};

} // namespace Orvanta::Core::Parameters
