#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <span>
#include <unordered_set>

namespace Orvanta
{
class Preferences;
}

/** The ids that the user has starred among one kind of thing. They live in a list of the preferences, so every
    instance shares them. Message thread only. */
class FavoritesManager final : private juce::ValueTree::Listener, private juce::AsyncUpdater
{
public:
    class FavoritesListener
    {
    public:
        virtual void favoriteChanged(const juce::String& id, bool isFavorite) = 0;

    protected:
        ~FavoritesListener() = default;
    };

    /** An id that earlier versions stored, and what it is called now. */
    struct Alias
    {
        juce::String oldId;
        juce::String newId;
    };

    /** The names of the lists are in StateIds::Favourites. The preferences must outlive the manager. */
    FavoritesManager(Orvanta::Preferences& preferencesToUse, const juce::String& nameOfList);
    ~FavoritesManager() override;

    bool contains(const juce::String& id) const { return ids.contains(id); }
    std::unordered_set<juce::String> getFavorites() const { return ids; }

    /** The data is stored beside the id. An empty id is ignored. */
    void setFavorite(const juce::String& id, const juce::var& data, bool isFavorite);

    /** Reads the list again. Listeners, if told, hear every old id removed and then every present one added. */
    void reload(juce::NotificationType notification);

    /** Renames each favourite by the first alias that fits it, and returns how many were renamed. */
    int migrateIds(std::span<const Alias> aliases);

    void addListener(FavoritesListener* listener);
    void removeListener(FavoritesListener* listener);

private:
    std::vector<juce::String> readStoredIds();

    /** False when a listener destroyed the manager. */
    bool announce(const juce::String& id, bool isFavorite);

    void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int) override;
    void valueTreeRedirected(juce::ValueTree&) override;
    void handleAsyncUpdate() override { reload(juce::sendNotification); }

    Orvanta::Preferences& preferences;
    const juce::Identifier listName;
    std::unordered_set<juce::String> ids;

    using Listeners = juce::ListenerList<FavoritesListener>;
    const std::shared_ptr<Listeners> listeners = std::make_shared<Listeners>();

    JUCE_DECLARE_WEAK_REFERENCEABLE(FavoritesManager)
    JUCE_DECLARE_NON_COPYABLE(FavoritesManager)
};
