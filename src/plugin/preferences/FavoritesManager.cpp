/*
 * Keeps a set of starred ids in step with one named list in the shared preferences tree.
 * setFavorite edits just the tree; the tree's callbacks then update the set and tell the
 * listeners, so a change made through another manager arrives by the same path. When the
 * preferences have read their file again, the whole list is reloaded instead.
 */
#include "plugin/preferences/FavoritesManager.h"

#include "core/parameters/StateIds.h"
#include "plugin/preferences/Preferences.h"

FavoritesManager::FavoritesManager(Orvanta::Preferences& preferencesToUse, const juce::String& nameOfList)
    : preferences(preferencesToUse), listName(nameOfList)
{
    // Registered on the preferences' own tree object and not on a copy, because JUCE reports a
    // redirect just to the listeners of the object that was assigned to.
    preferences.withTree([this](juce::ValueTree& tree) { tree.addListener(this); });
    reload(juce::dontSendNotification);
}

FavoritesManager::~FavoritesManager()
{
    // The listener goes first, since a redirect arriving after the cancel could trigger another
    // update.
    preferences.withTree([this](juce::ValueTree& tree) { tree.removeListener(this); });
    cancelPendingUpdate();
}

void FavoritesManager::setFavorite(const juce::String& id, const juce::var& data, bool isFavorite)
{
    // The id becomes the type name of a child tree, which must not be empty.
    if (id.isEmpty())
        return;

    preferences.withTree(
        [&](juce::ValueTree& tree)
        {
            const auto& dataKey = Orvanta::StateIds::Favourites::data;
            auto list = tree.getOrCreateChildWithName(listName, nullptr);
            auto favorite = list.getChildWithName(id);

            // Removing an id that is not in the list changes nothing. Starring one that is there
            // replaces its data without telling the listeners.
            if (!isFavorite)
                list.removeChild(favorite, nullptr);
            else if (favorite.isValid())
                favorite.setProperty(dataKey, data, nullptr);
            else
                list.appendChild(juce::ValueTree(id).setProperty(dataKey, data, nullptr), nullptr);
        });
}

std::vector<juce::String> FavoritesManager::readStoredIds()
{
    return preferences.withTree(
        [this](juce::ValueTree& tree)
        {
            std::vector<juce::String> stored;

            for (const auto& favorite : tree.getOrCreateChildWithName(listName, nullptr))
                stored.push_back(favorite.getType().toString());

            return stored;
        });
}

void FavoritesManager::reload(juce::NotificationType notification)
{
    const auto stored = readStoredIds();
    // The set is replaced before anyone is told, so a listener that calls contains already gets
    // the new state.
    const auto previous = std::exchange(ids, { stored.begin(), stored.end() });

    if (notification == juce::dontSendNotification)
        return;

    for (const auto& id : previous)
        if (!announce(id, false))
            return;

    for (const auto& id : stored)
        if (!announce(id, true))
            return;
}

int FavoritesManager::migrateIds(std::span<const Alias> aliases)
{
    auto numRenamed = 0;

    // Loops over a copy, because each setFavorite changes the set through the tree callbacks.
    for (const auto& id : getFavorites())
    {
        const auto alias = std::ranges::find(aliases, id, &Alias::oldId);

        // Asks contains again, since a listener told of an earlier rename may have removed this
        // id.
        if (alias == aliases.end() || alias->newId.isEmpty() || alias->newId == id || !contains(id))
            continue;

        // If the new id is already starred, setting it again would wipe its data, so just the old
        // one is removed; this still counts as renamed.
        if (!contains(alias->newId))
            setFavorite(alias->newId, {}, true);

        setFavorite(id, {}, false);
        ++numRenamed;
    }

    return numRenamed;
}

void FavoritesManager::addListener(FavoritesListener* listener)
{
    if (listener != nullptr)
        listeners->add(listener);
}

void FavoritesManager::removeListener(FavoritesListener* listener)
{
    listeners->remove(listener);
}

bool FavoritesManager::announce(const juce::String& id, bool isFavorite)
{
    // A listener may destroy the manager during the call. The copied pointer keeps the listener
    // list alive until the call ends, and the weak reference tells whether the manager survived.
    const juce::WeakReference<FavoritesManager> self(this);
    const auto list = listeners;

    list->call([&](FavoritesListener& listener) { listener.favoriteChanged(id, isFavorite); });
    return self != nullptr;
}

void FavoritesManager::valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child)
{
    // Changes in the other lists arrive here too, as does the creation of this list, whose parent
    // is the root.
    if (!parent.hasType(listName))
        return;

    const auto id = child.getType().toString();
    ids.insert(id);
    announce(id, true);
}

void FavoritesManager::valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int)
{
    if (!parent.hasType(listName))
        return;

    const auto id = child.getType().toString();
    ids.erase(id);
    announce(id, false);
}

void FavoritesManager::valueTreeRedirected(juce::ValueTree&)
{
    // The redirect may come on the watcher thread, while the set and the listeners belong to the
    // message thread, so the reload is handed over. Several redirects before it runs lead to one
    // reload.
    if (juce::MessageManager::existsAndIsCurrentThread())
        reload(juce::sendNotification);
    else
        triggerAsyncUpdate();
}
