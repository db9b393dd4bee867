#pragma once

#include "core/sequencer/base/ISubject.h"

namespace Orvanta::UI::Utility
{
/** The one selected item on which several views agree. T is a shared handle, empty for no selection.
    Message thread only. */
template <typename T>
class SelectedItem final : public Core::Sequencer::ISubject
{
public:
    class Observer : public Core::Sequencer::IObserver
    {
    public:
        virtual void selectedItemChanged(const T& item) = 0;
    };

    const T& getSelectedItem() const { return selected; }

    /** Announced even if the item was already selected. */
    void setSelectedItem(T item)
    {
        selected = item;
        notifyObservers(&Observer::selectedItemChanged, item);
    }

private:
    T selected {};
};
} // namespace Orvanta::UI::Utility
