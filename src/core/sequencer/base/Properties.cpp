#include "core/sequencer/base/Properties.h"

#include "core/sequencer/base/InlineList.h"
#include "core/sequencer/base/PropertiesSetAction.h"

#include <algorithm>

namespace Orvanta::Core::Sequencer
{

namespace
{
/** Where the key is among entries in ascending order of their keys, or where it would go. */
template <typename Entries>
auto placeOf(Entries& entries, std::string_view key)
{
    return std::ranges::lower_bound(entries, key, std::less<>(), &Entries::value_type::first);
}

template <typename Entries, typename Place>
bool holdsAt(const Entries& entries, Place place, std::string_view key)
{
    return place != entries.end() && place->first == key;
}
} // namespace

Properties::Properties(UndoManager& undoManager) : Undoable(undoManager) {}

Properties::Properties(UndoManager& undoManager, std::shared_ptr<Revision> revision)
    : Undoable(undoManager, std::move(revision))
{
}

bool Properties::has(std::string_view key) const
{
    return find(key) != nullptr;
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
    keys.reserve(values.size());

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
    restore(data);

    // Whoever restores an object keeps it until its steps have run, also one that damaged state gives a uid that
    // another has taken. Held by a plain pointer, the step needs no allocation of its own.
    return [this] { announceAll(); };
}

void Properties::restore(const SerializedData& data)
{
    // Most of the keys are there already, set as the object was made.
    const auto added =
        std::ranges::count_if(data.getEntries(), [this](const auto& entry) { return !has(entry.first); });
    values.reserve(values.size() + static_cast<std::size_t>(added));

    for (const auto& [key, value] : data.getEntries())
        store(key, toAny(value));
}

const std::any* Properties::find(std::string_view key) const
{
    const auto place = placeOf(values, key);
    return holdsAt(values, place, key) ? &place->second : nullptr;
}

std::vector<Properties::Entry>::iterator Properties::findPlace(std::string_view key)
{
    return placeOf(values, key);
}

void Properties::store(std::string key, std::any value)
{
    if (const auto place = findPlace(key); holdsAt(values, place, key))
        place->second = std::move(value);
    else
        values.emplace(place, std::move(key), std::move(value));
}

void Properties::_set(const ActionContext& context, std::string key, std::any value)
{
    if (!context.notify)
    {
        store(std::move(key), std::move(value));
        return;
    }

    const auto previous = tryGetAny(key);
    store(key, value);
    notifyObservers(&Observer::onPropertyChanged, *this, key, value, previous);
}

void Properties::_erase(const ActionContext& context, std::string key)
{
    const auto place = findPlace(key);

    if (!holdsAt(values, place, key))
        return;

    auto previous = std::make_optional(std::move(place->second));
    values.erase(place);

    if (context.notify)
        notifyObservers(&Observer::onPropertyChanged, *this, key, std::any(), previous);
}

void Properties::announceAll()
{
    // A copy, because the observers may write to this object. Most objects hold a few short keys of small values,
    // which the copy takes in place.
    InlineList<Entry, 4> announced;

    for (const auto& entry : values)
        announced.push_back(entry);

    for (std::size_t index = 0; index < announced.size(); ++index)
        notifyObservers(&Observer::onPropertyChanged, *this, announced[index].first, announced[index].second,
                        std::nullopt);
}

} // namespace Orvanta::Core::Sequencer
