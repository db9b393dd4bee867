#pragma once

#include "ui/utility/SelectedItem.h"
#include "ui/utility/selectable/HolderLink.h"
#include "ui/utility/selectable/Selectable.h"

namespace Orvanta::UI::Utility
{
/** A component that is selected while a holder has its item, and whose clicks put the item there.
    Message thread only. */
template <typename T>
class SyncedSelectable : public Selectable, public SelectedItem<T>::Observer
{
public:
    struct Options
    {
        bool leftButtonOnly = false;
    };

    /** The holder may be null. */
    SyncedSelectable(SelectedItem<T>* holder, T itemShown, const Options& options)
        : Selectable({ .leftButtonOnly = options.leftButtonOnly }), item(std::move(itemShown)), link(*this, holder)
    {
        if (holder != nullptr)
            setSelected(holder->getSelectedItem() == item);
    }

    void selectionChangedByUser(bool selected) override
    {
        if (auto* holder = link.get())
            holder->setSelectedItem(selected ? item : T {});
    }

    void selectedItemChanged(const T& selectedItem) override { setSelected(selectedItem == item); }

private:
    const T item;
    HolderLink<SelectedItem<T>> link;
};
} // namespace Orvanta::UI::Utility
