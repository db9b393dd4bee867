#include "playback/engines/LiveState.h"

#include "core/parameters/CheckedTree.h"
#include "playback/engines/EngineParameters.h"

#include <juce_data_structures/juce_data_structures.h>

namespace Orvanta::Playback
{
namespace
{
using ParamType = EngineKeys::ParamType;
using InsertParamType = EngineKeys::InsertParamType;

constexpr std::array storedOrder { ParamType::mute,    ParamType::pan,    ParamType::powered, ParamType::solo,
                                   ParamType::volume,  ParamType::attack, ParamType::decay,   ParamType::sustain,
                                   ParamType::release, ParamType::cutoff, ParamType::reverb,  ParamType::delay };

bool isSwitch(ParamType type)
{
    return type == ParamType::solo || type == ParamType::mute || type == ParamType::powered;
}

juce::Identifier keyOf(ParamType type)
{
    return EngineKeys::getParamId(type);
}

juce::Identifier keyOf(InsertParamType kind, int slot)
{
    return EngineKeys::getInsertParamId(kind, slot);
}

bool isEnvelopeTime(ParamType type)
{
    return type == ParamType::attack || type == ParamType::decay || type == ParamType::release;
}

/** A damaged value must not reach the audio path. A built-in sound may bring longer times than its controls offer. */
float readValue(const juce::ValueTree& tree, ParamType type)
{
    const auto& record = EngineParameters::getRecords()[static_cast<std::size_t>(type)];
    const float value = tree.getProperty(record.id, record.defaultValue);
    const auto highest = isEnvelopeTime(type) ? std::numeric_limits<float>::max() : record.range.end;

    return std::isfinite(value) ? std::clamp(value, record.range.start, highest) : record.defaultValue;
}

juce::ValueTree toTree(const LiveState::Insert& insert, int slot)
{
    return { juce::String(slot),
             { { keyOf(InsertParamType::id, slot), insert.choice.id },
               { keyOf(InsertParamType::name, slot), insert.choice.name },
               { keyOf(InsertParamType::powered, slot), insert.powered } } };
}

LiveState::Insert readInsert(const juce::ValueTree& tree, int slot)
{
    return { .choice = { tree[keyOf(InsertParamType::id, slot)], tree[keyOf(InsertParamType::name, slot)] },
             .powered = tree.getProperty(keyOf(InsertParamType::powered, slot), true) };
}
} // namespace

LiveState::LiveState()
{
    std::ranges::transform(EngineParameters::getRecords(), values.begin(), &Core::Parameters::ParamData::defaultValue);
}

bool LiveState::isOn(ParamType type) const
{
    return EngineParameters::isOn((*this)[type]);
}

juce::MemoryBlock LiveState::toBinary() const
{
    juce::ValueTree tree("live_state");
    tree.setProperty(keyOf(ParamType::instrumentId), instrument.id, nullptr);
    tree.setProperty(keyOf(ParamType::instrumentName), instrument.name, nullptr);

    for (const auto type : storedOrder)
        tree.setProperty(keyOf(type), isSwitch(type) ? juce::var(isOn(type)) : juce::var((*this)[type]), nullptr);

    tree.setProperty(keyOf(ParamType::outputName), outputName, nullptr);

    for (int slot = 0; slot < EngineKeys::numInserts; ++slot)
        tree.appendChild(toTree(insertAt(slot), slot), nullptr);

    juce::MemoryOutputStream stream;
    tree.writeToStream(stream);
    return stream.getMemoryBlock();
}

void LiveState::fromBinary(const void* data, std::size_t size)
{
    juce::MemoryInputStream stream(data, size, false);
    const auto tree = Core::Parameters::readCheckedTree(stream);

    if (!tree.isValid())
        return;

    for (const auto type : storedOrder)
        (*this)[type] = readValue(tree, type);

    instrument = { tree[keyOf(ParamType::instrumentId)], tree[keyOf(ParamType::instrumentName)] };
    outputName = tree.getProperty(keyOf(ParamType::outputName), EngineKeys::hostOutputName);

    for (int slot = 0; slot < EngineKeys::numInserts; ++slot)
        if (const auto child = tree.getChildWithName(juce::String(slot)); child.isValid())
            insertAt(slot) = readInsert(child, slot);
}
} // namespace Orvanta::Playback
