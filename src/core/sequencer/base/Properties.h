#pragma once

#include "core/sequencer/base/ISubject.h"
#include "core/sequencer/base/Serializable.h"
#include "core/sequencer/base/Undoable.h"

#include <optional>
#include <vector>

namespace Orvanta::Core::Sequencer
{

/** The named values that a model object carries beside its fixed fields: undoable, observable and saved with it.

    Undo actions may outlive the object; they then do nothing. Message thread only.
*/
class Properties final : public Serializable, public ISubject, public Undoable
{
public:
    class Observer : public IObserver
    {
    public:
        /** @param value     what the key holds now. It has no value when an undo has removed the key, in which case
                             the property is back at its default.
            @param previous  what it held before; nothing for a new key and at the end of a restore
        */
        virtual void onPropertyChanged(const Properties& properties, const std::string& key, const std::any& value,
                                       const std::optional<std::any>& previous) = 0;
    };

    explicit Properties(UndoManager& undoManager);
    Properties(UndoManager& undoManager, std::shared_ptr<Revision> revision);

    bool has(std::string_view key) const;

    /** Room for that many keys in all, for an owner that knows how many it sets. */
    void reserve(std::size_t count) { values.reserve(count); }

    /** The fallback when the key is absent or holds another type. */
    template <Storable T>
    T get(std::string_view key, T fallback = emptyValue<T>()) const
    {
        const auto* value = tryGet<T>(key);
        return value != nullptr ? *value : std::move(fallback);
    }

    /** Null unless the key holds a T. */
    template <Storable T>
    const T* tryGet(std::string_view key) const
    {
        return std::any_cast<T>(find(key));
    }

    std::optional<std::any> tryGetAny(std::string_view key) const;
    std::vector<std::string> getSortedKeys() const;

    /** Does nothing when the key holds this value already, or a value of another type. */
    template <Storable T>
    void set(std::string_view key, T value, const ActionContext& context)
    {
        const auto* stored = tryGet<T>(key);

        if (stored != nullptr ? *stored != value : !has(key))
            setAny(key, std::move(value), context);
    }

    /** Always writes, whatever the key holds. A value that is not Storable is saved as an empty entry. */
    void setAny(std::string_view key, std::any value, const ActionContext& context);

    /** Writes every value into the target, one action each. Keys that only the target has are left alone. */
    void copyTo(Properties& target, const ActionContext& context) const;

    SerializedData serialize() const override;

    /** Stores the values silently, keeping keys that the data lacks. The step announces every key; like every step
        of a restore it must run while this object is alive, or not at all. */
    DeferredStep deserialize(const SerializedData& data) override;

    /** Stores the values as deserialize does, for an owner that announces none of them. */
    void restore(const SerializedData& data);

private:
    friend class PropertiesSetAction;

    using Entry = std::pair<std::string, std::any>;

    const std::any* find(std::string_view key) const;
    std::vector<Entry>::iterator findPlace(std::string_view key);
    void store(std::string key, std::any value);
    void _set(const ActionContext& context, std::string key, std::any value);
    void _erase(const ActionContext& context, std::string key);
    void announceAll();

    /** In ascending order of keys, each once. An object holds a few, and a song holds tens of thousands of objects:
        one block each rather than a node for every key. */
    std::vector<Entry> values;

    JUCE_DECLARE_WEAK_REFERENCEABLE(Properties)
};

} // namespace Orvanta::Core::Sequencer
