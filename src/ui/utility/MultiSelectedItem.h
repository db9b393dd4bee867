#pragma once

#include "core/sequencer/base/ISubject.h"

#include <optional>
#include <set>
#include <utility>

namespace Orvanta::UI::Utility
{
/** Whether a change of a selection is the last of the user's gesture. */
enum class SelectionGesture
{
    continues,
    finished
};

/** The selected items on which several views agree. T is a shared handle, so an item lives for as long as it is
    selected: deselect what you delete. Message thread only.

    Items are taken by value, because the caller's handle may be the one in this set, or belong to a view that an
    observer deletes. */
template <typename T>
class MultiSelectedItem final : public Core::Sequencer::ISubject
{
public:
    class Observer : public Core::Sequencer::IObserver
    {
    public:
        /** Once for each item that joins or leaves. */
        virtual void onSelectedItemsChanged(const T& item, bool selected) = 0;

        /** Sent even if the gesture changed nothing. */
        virtual void selectionGestureFinished() {}
    };

    void addItem(T item, SelectionGesture gesture)
    {
        if (items.insert(item).second)
            notifyObservers(&Observer::onSelectedItemsChanged, item, true);

        finishIfDue(gesture);
    }

    void removeItem(T item, SelectionGesture gesture)
    {
        if (items.erase(item) > 0)
            notifyObservers(&Observer::onSelectedItemsChanged, item, false);

        finishIfDue(gesture);
    }

    /** Drops the anchor too. The selection is already empty when the first observer hears of it. */
    void clearSelection(SelectionGesture gesture)
    {
        anchor.reset();

        for (const auto& item : std::exchange(items, {}))
            notifyObservers(&Observer::onSelectedItemsChanged, item, false);

        finishIfDue(gesture);
    }

    void finishSelectionGesture() { notifyObservers(&Observer::selectionGestureFinished); }

    bool contains(const T& item) const { return items.contains(item); }
    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }

    /** In no order that means anything. Take a copy before changing the selection or the document. */
    const std::set<T>& getItems() const { return items; }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

    /** Where the range of a shift-click begins. */
    const std::optional<T>& getAnchor() const { return anchor; }
    void setAnchor(T item) { anchor = std::move(item); }

private:
    void finishIfDue(SelectionGesture gesture)
    {
        if (gesture == SelectionGesture::finished)
            finishSelectionGesture();
    }

    std::set<T> items;
    std::optional<T> anchor;
};
} // namespace Orvanta::UI::Utility
