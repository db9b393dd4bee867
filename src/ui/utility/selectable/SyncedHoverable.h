#pragma once

#include "ui/utility/HoveredItem.h"
#include "ui/utility/selectable/HolderLink.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Utility
{
/** A component that counts as hovered while the mouse is over any view of its item. Message thread only. */
template <typename T>
class SyncedHoverable : public virtual juce::Component, public HoveredItem<T>::Observer
{
public:
    /** The holder may be null. */
    SyncedHoverable(HoveredItem<T>* holder, T itemShown)
        : item(std::move(itemShown)), link(*this, holder), hovered(holder != nullptr && holder->getHoverItem() == item)
    {
    }

    bool isHovered() const { return hovered; }

    void setHovered(bool shouldBeHovered)
    {
        if (auto* holder = link.get())
            holder->setHoverItem(shouldBeHovered ? item : T {});
    }

    void mouseEnter(const juce::MouseEvent&) override { setHovered(true); }
    void mouseExit(const juce::MouseEvent&) override { setHovered(false); }

    /** An override calls this first. */
    void hoveredItemChanged(const T& hoveredItem) override { hovered = hoveredItem == item; }

private:
    const T item;
    HolderLink<HoveredItem<T>> link;
    bool hovered;
};
} // namespace Orvanta::UI::Utility
