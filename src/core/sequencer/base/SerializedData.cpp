#include "core/sequencer/base/SerializedData.h"

#include <stdexcept>

namespace Orvanta::Core::Sequencer
{

namespace
{

template <std::size_t index = 0>
SerializedValue firstMatchingAlternative(const std::any& value)
{
    if constexpr (index == std::variant_size_v<SerializedVariant>)
        return {};
    else if (const auto* held = std::any_cast<std::variant_alternative_t<index, SerializedVariant>>(&value))
        return *held;
    else
        return firstMatchingAlternative<index + 1>(value);
}

template <typename T>
const T& valueOrEmpty(const T* value)
{
    static const T empty;
    return value != nullptr ? *value : empty;
}

} // namespace

SerializedData::SerializedData() = default;
SerializedData::SerializedData(const SerializedData&) = default;
SerializedData::SerializedData(SerializedData&&) noexcept = default;
SerializedData& SerializedData::operator=(const SerializedData&) = default;
SerializedData& SerializedData::operator=(SerializedData&&) noexcept = default;
SerializedData::~SerializedData() = default;

SerializedData::SerializedData(std::initializer_list<std::pair<std::string_view, SerializedValue>> initialEntries)
{
    for (const auto& [key, value] : initialEntries)
        set(key, value);
}

bool SerializedData::empty() const
{
    return entries.empty();
}

std::size_t SerializedData::size() const
{
    return entries.size();
}

bool SerializedData::contains(std::string_view key) const
{
    return entries.contains(key);
}

const SerializedValue& SerializedData::at(std::string_view key) const
{
    if (const auto* value = find(key))
        return *value;

    throw std::out_of_range("The property map has no key " + std::string(key));
}

const SerializedData& SerializedData::getChild(std::string_view key) const
{
    return valueOrEmpty(tryGet<SerializedData>(key));
}

const std::vector<SerializedData>& SerializedData::getChildren(std::string_view key) const
{
    return valueOrEmpty(tryGet<std::vector<SerializedData>>(key));
}

void SerializedData::set(std::string_view key, SerializedValue value)
{
    entries.insert_or_assign(std::string(key), std::move(value));
}

void SerializedData::erase(std::string_view key)
{
    if (const auto found = entries.find(key); found != entries.end())
        entries.erase(found);
}

bool SerializedData::operator==(const SerializedData& other) const
{
    return entries == other.entries;
}

const SerializedValue* SerializedData::find(std::string_view key) const
{
    const auto found = entries.find(key);
    return found != entries.end() ? &found->second : nullptr;
}

SerializedData combine(SerializedData first, SerializedData second)
{
    first.getEntries().merge(second.getEntries());
    return first;
}

SerializedValue toSerializedValue(const std::any& value)
{
    return firstMatchingAlternative(value);
}

std::any toAny(const SerializedValue& value)
{
    const SerializedVariant& variant = value;
    return std::visit([](const auto& held) { return std::any(held); }, variant);
}

} // namespace Orvanta::Core::Sequencer
