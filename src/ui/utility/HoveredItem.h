#pragma once

#include "core/sequencer/base/ISubject.h"

namespace Orvanta::UI::Utility
{
/** The item under the mouse, for all the views that show it. T is a shared handle, empty while there is none.
    Message thread only. */
template <typename T>
class HoveredItem final : public Core::Sequencer::ISubject
{
public:
    class Observer : public Core::Sequencer::IObserver
    {
    public:
        virtual void hoveredItemChanged(const T& item) = 0;
    };

    const T& getHoverItem() const { return hovered; }

    /** Announced even if the item was already hovered. */
    void setHoverItem(T item)
    {
        hovered = item;
        notifyObservers(&Observer::hoveredItemChanged, item);
    }

private:
    T hovered {};
};
} // namespace Orvanta::UI::Utility
