#include "core/sequencer/base/Properties.h"

#include "core/sequencer/base/PropertiesSetAction.h"

namespace Orvanta::Core::Sequencer
{

Properties::Properties(UndoManager& undoManager) : Undoable(undoManager) {}

bool Properties::has(std::string_view key) const
{
    return values.contains(key);
}

std::optional<std::any> Properties::tryGetAny(std::string_view key) const
{
    if (const auto* value = find(key))
        return std::make_optional(*value);

    return std::nullopt;
}

std::vector<std::string> Properties::getSortedKeys() const
{
    std::vector<std::string> keys;

    for (const auto& entry : values)
        keys.push_back(entry.first);

    return keys;
}

void Properties::setAny(std::string_view key, std::any value, const ActionContext& context)
{
    // A song's transforms set tens of thousands of properties as they are made and restored, none of them recorded.
    if (stampUnrecordedChange(context))
    {
        _set(context, std::string(key), std::move(value));
        return;
    }

    static const juce::String transactionName = "Properties::setAny";
    perform(std::make_unique<PropertiesSetAction>(*this, std::string(key), std::move(value), context), transactionName);
}

void Properties::copyTo(Properties& target, const ActionContext& context) const
{
    // A copy, because the target's observers may write to this object.
    for (auto& [key, value] : decltype(values)(values))
        target.setAny(key, std::move(value), context);
}

SerializedData Properties::serialize() const
{
    SerializedData data;
    data.reserve(values.size());

    for (const auto& [key, value] : values)
        data.append(std::string(key), toSerializedValue(value));

    return data;
}

DeferredStep Properties::deserialize(const SerializedData& data)
{
    for (const auto& [key, value] : data.getEntries())
        values.insert_or_assign(key, toAny(value));

    // Damaged state can hold two objects of one uid, of which only one is kept until the steps run.
    return [self = juce::WeakReference<Properties>(this)]
    {
        if (self != nullptr)
            self->announceAll();
    };
}

const std::any* Properties::find(std::string_view key) const
{
    const auto found = values.find(key);
    return found != values.end() ? &found->second : nullptr;
}

void Properties::_set(const ActionContext& context, std::string key, std::any value)
{
    const auto previous = tryGetAny(key);
    values.insert_or_assign(key, value);

    if (context.notify)
        notifyObservers(&Observer::onPropertyChanged, *this, key, value, previous);
}

void Properties::_erase(const ActionContext& context, std::string key)
{
    const auto previous = tryGetAny(key);

    if (values.erase(key) > 0 && context.notify)
        notifyObservers(&Observer::onPropertyChanged, *this, key, std::any(), previous);
}

void Properties::announceAll()
{
    for (const auto& [key, value] : decltype(values)(values))
        notifyObservers(&Observer::onPropertyChanged, *this, key, value, std::nullopt);
}

} // namespace Orvanta::Core::Sequencer
