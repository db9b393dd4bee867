#pragma once

#include <juce_core/juce_core.h>

#include <any>
#include <array>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Orvanta::Core::Sequencer
{

class SerializedValue;

/** Zero, false or empty. Not simply `T {}`, which would make a random juce::Uuid. */
template <typename T>
T emptyValue()
{
    if constexpr (std::same_as<T, juce::Uuid>)
        return juce::Uuid::null();
    else
        return T {};
}

/** The property map: a tree of text keys and typed values, which is what every persistent object saves itself as.

    Reads are lenient, since a map may come from a damaged file: a missing key and a value of another type both give
    the fallback. There is no conversion between types. A plain value, for one thread at a time.
*/
class SerializedData final
{
public:
    /** Sorted by key, each key once. A map holds a few entries, and a song holds hundreds of thousands of maps, which
        a list in one block reads, searches and lets go of faster than a tree of nodes. */
    using Entries = std::vector<std::pair<std::string, SerializedValue>>;

    SerializedData();

    /** `SerializedData { { "uid", uid }, { "name", name } }` */
    SerializedData(std::initializer_list<std::pair<std::string_view, SerializedValue>> initialEntries);

    SerializedData(const SerializedData&);
    SerializedData(SerializedData&&) noexcept;
    SerializedData& operator=(const SerializedData&);
    SerializedData& operator=(SerializedData&&) noexcept;
    ~SerializedData();

    bool empty() const;
    std::size_t size() const;
    bool contains(std::string_view key) const;

    /** Throws std::out_of_range for a missing key. */
    const SerializedValue& at(std::string_view key) const;

    /** Null unless the key holds a T. */
    template <typename T>
    const T* tryGet(std::string_view key) const;

    template <typename T>
    T get(std::string_view key, T fallback = emptyValue<T>()) const
    {
        const auto* value = tryGet<T>(key);
        return value != nullptr ? *value : std::move(fallback);
    }

    /** The nested map under the key, or an empty one. Unlike get(), it copies nothing. */
    const SerializedData& getChild(std::string_view key) const;

    /** The list of maps under the key, or an empty one. Unlike get(), it copies nothing. */
    const std::vector<SerializedData>& getChildren(std::string_view key) const;

    void set(std::string_view key, SerializedValue value);
    void erase(std::string_view key);

    /** Removes the list of maps under the key and gives it, without a copy; an empty one for a key that holds none.
        A value of another type stays. */
    std::vector<SerializedData> takeChildren(std::string_view key);

    /** As set(), but faster for a key that comes after every key held, as they do when a map is read. */
    void append(std::string&& key, SerializedValue&& value);

    /** Room for that many entries, so that a map filled in order of its keys is made in one allocation. */
    void reserve(std::size_t count);

    /** In ascending order of keys. Their values may be changed in place, and entries removed. */
    const Entries& getEntries() const { return entries; }
    Entries& getEntries() { return entries; }

    bool operator==(const SerializedData& other) const;

private:
    const SerializedValue* find(std::string_view key) const;

    Entries entries;
};

/** The order of these alternatives is part of every saved state and sync message: they are written by index. */
using SerializedVariant =
    std::variant<std::monostate, bool, std::uint8_t, std::uint32_t, std::int32_t, float, double, std::string,
                 SerializedData, std::vector<SerializedData>, std::vector<std::int32_t>, std::vector<std::uint8_t>,
                 std::vector<std::uint32_t>, juce::Uuid, std::array<std::uint8_t, 16>>;

template <typename T, typename Variant>
inline constexpr bool isAlternativeOf = false;

template <typename T, typename... Alternatives>
inline constexpr bool isAlternativeOf<T, std::variant<Alternatives...>> = (std::same_as<T, Alternatives> || ...);

/** A type that a property map can hold. */
template <typename T>
concept Storable = isAlternativeOf<T, SerializedVariant>;

/** One value of a property map. It is made from exactly one of the alternatives, or from text: a conversion would
    change the stored type unnoticed (a juce::String, for one, converts to a juce::Uuid).
*/
class SerializedValue final : public SerializedVariant
{
public:
    SerializedValue() = default;

    template <Storable T>
    SerializedValue(T value) : SerializedVariant(std::in_place_type<T>, std::move(value))
    {
    }

    SerializedValue(std::string_view text) : SerializedVariant(std::in_place_type<std::string>, text) {}
    SerializedValue(const char* text) : SerializedValue(std::string_view(text)) {}
};

template <typename T>
const T* SerializedData::tryGet(std::string_view key) const
{
    return std::get_if<T>(static_cast<const SerializedVariant*>(find(key)));
}

/** The entries of both maps; on a shared key the first map wins. */
SerializedData combine(SerializedData first, SerializedData second);

/** By the exact type held. An empty value and any type that is not Storable become std::monostate. */
SerializedValue toSerializedValue(const std::any& value);

std::any toAny(const SerializedValue& value);

} // namespace Orvanta::Core::Sequencer
