/*
 * Keeps the entries of a property map in one vector sorted by key, so that each lookup is a binary
 * search. Reads go through find(), directly or by way of tryGet(), while set(), erase() and
 * takeChildren() search for themselves because they need a position to change the list at.
 * append() and combine() rely on the order already there to avoid searching. The last two
 * functions carry a value to and from std::any by its exact type.
 */
#include "core/sequencer/base/SerializedData.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace Orvanta::Core::Sequencer
{

namespace
{

// Asks the any for one alternative after the other; the pointer form of any_cast gives null on
// another type instead of throwing. An std::int32_t fails at indices 0 to 3 and is returned at 4,
// while a const char* matches none of them and comes out empty.
template <std::size_t index = 0>
SerializedValue firstMatchingAlternative(const std::any& value)
{
    // Must be tested first: past the last index there is no alternative to name, and the next
    // branch would not compile.
    if constexpr (index == std::variant_size_v<SerializedVariant>)
        return {};
    else if (const auto* held = std::any_cast<std::variant_alternative_t<index, SerializedVariant>>(&value))
        return *held;
    else
        return firstMatchingAlternative<index + 1>(value);
}

/** The first entry whose key is not less than the key. */
template <typename Entries>
auto lowerBound(Entries& entries, std::string_view key)
{
    return std::ranges::lower_bound(entries, key, std::less<>(),
                                    [](const auto& entry) -> std::string_view { return entry.first; });
}

// Lets a getter return a reference even when there is nothing to refer to. The empty object is one
// per type and shared by all callers, hence const; a reference to a held value lasts only until
// its map is changed.
template <typename T>
const T& valueOrEmpty(const T* value)
{
    static const T empty;
    return value != nullptr ? *value : empty;
}

} // namespace

// Defaulted here rather than in the header, where SerializedValue is still incomplete at that
// point and the vector of entries could not be copied or destroyed.
SerializedData::SerializedData() = default;
SerializedData::SerializedData(const SerializedData&) = default;
SerializedData::SerializedData(SerializedData&&) noexcept = default;
SerializedData& SerializedData::operator=(const SerializedData&) = default;
SerializedData& SerializedData::operator=(SerializedData&&) noexcept = default;
SerializedData::~SerializedData() = default;

SerializedData::SerializedData(std::initializer_list<std::pair<std::string_view, SerializedValue>> initialEntries)
{
    entries.reserve(initialEntries.size());

    // Going through set() allows the list to come in any order; of a repeated key, the last value
    // stays.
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
    return find(key) != nullptr;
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
    // The lower bound is either the key itself or the place where it belongs. With "a" and "c"
    // held, "b" finds "c" and is inserted before it, which keeps the order every search depends
    // on.
    if (const auto at = lowerBound(entries, key); at != entries.end() && at->first == key)
        at->second = std::move(value);
    else
        entries.emplace(at, std::string(key), std::move(value));
}

void SerializedData::reserve(std::size_t count)
{
    entries.reserve(count);
}

void SerializedData::append(std::string&& key, SerializedValue&& value)
{
    // Strictly less: a key equal to the last one goes to set(), which replaces the value instead
    // of adding the key twice.
    if (entries.empty() || entries.back().first < key)
        entries.emplace_back(std::move(key), std::move(value));
    else
        set(key, std::move(value));
}

void SerializedData::erase(std::string_view key)
{
    if (const auto at = lowerBound(entries, key); at != entries.end() && at->first == key)
        entries.erase(at);
}

std::vector<SerializedData> SerializedData::takeChildren(std::string_view key)
{
    const auto at = lowerBound(entries, key);
    if (at == entries.end() || at->first != key)
        return {};

    auto* children = std::get_if<std::vector<SerializedData>>(&at->second);
    if (children == nullptr)
        return {};

    // Moved out before the erase, which destroys the entry or moves a later one over it.
    auto taken = std::move(*children);
    entries.erase(at);
    return taken;
}

bool SerializedData::operator==(const SerializedData& other) const
{
    return entries == other.entries;
}

const SerializedValue* SerializedData::find(std::string_view key) const
{
    const auto at = lowerBound(entries, key);
    return at != entries.end() && at->first == key ? &at->second : nullptr;
}

// Merges like a merge sort: keys b, d with a, b, c give a, b, c, d, where b comes from the first
// map.
SerializedData combine(SerializedData first, SerializedData second)
{
    auto& kept = first.getEntries();
    auto& added = second.getEntries();

    if (added.empty())
        return first;

    // Both are in order of their keys: merged in one pass into a list made once.
    SerializedData::Entries merged;
    merged.reserve(kept.size() + added.size());
    auto from = added.begin();

    for (auto& entry : kept)
    {
        for (; from != added.end() && from->first < entry.first; ++from)
            merged.push_back(std::move(*from));

        // Drops the second map's entry for a shared key. One step is enough, since a key occurs
        // once in each map.
        if (from != added.end() && from->first == entry.first)
            ++from;

        merged.push_back(std::move(entry));
    }

    // What is left sorts after every key of the first map, or is the whole second map if the first
    // was empty.
    std::move(from, added.end(), std::back_inserter(merged));
    kept = std::move(merged);
    return first;
}

SerializedValue toSerializedValue(const std::any& value)
{
    return firstMatchingAlternative(value);
}

std::any toAny(const SerializedValue& value)
{
    const SerializedVariant& variant = value;
    // The any holds the plain alternative, not a SerializedValue, so toSerializedValue() can
    // recognise it again. An empty value becomes an any that holds std::monostate, not an any
    // without a value.
    return std::visit([](const auto& held) { return std::any(held); }, variant);
}

} // namespace Orvanta::Core::Sequencer
