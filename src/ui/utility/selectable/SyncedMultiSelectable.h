#pragma once

#include "ui/utility/MultiSelectedItem.h"
#include "ui/utility/selectable/HolderLink.h"
#include "ui/utility/selectable/Selectable.h"
#include "ui/utility/selectable/SelectionRanges.h"

namespace Orvanta::UI::Utility
{
/** A component that is selected while a holder contains its clip or scene. A click selects the item alone, unless it is
    selected already: then the whole selection stays, to be dragged. With the command key a click adds or removes the
    item, and with shift it adds a range. Message thread only. */
template <typename T>
class SyncedMultiSelectable : public Selectable, public MultiSelectedItem<T>::Observer
{
public:
    using Holder = MultiSelectedItem<T>;

    struct Options
    {
        bool leftButtonOnly = false;
        bool wantsEventsForAllNestedChildComponents = false;
    };

    /** The holder may be null. */
    SyncedMultiSelectable(Holder* holder, T itemShown, const Options& options)
        : Selectable({ .wantsEventsForAllNestedChildComponents = options.wantsEventsForAllNestedChildComponents,
                       .toggleOnClick = true,
                       .leftButtonOnly = options.leftButtonOnly }),
          item(std::move(itemShown)),
          link(*this, holder)
    {
        if (holder != nullptr)
            setSelected(holder->contains(item));
    }

    void onSelectedItemsChanged(const T& changedItem, bool selected) override
    {
        if (changedItem == item)
            setSelected(selected);
    }

    void selectionChangedByUser(bool selected) override
    {
        auto* holder = link.get();

        if (holder == nullptr)
            return;

        // The holder has the last word, and will report what it changes. Its observers may delete this component.
        setSelected(holder->contains(item));

        if (const auto keys = juce::ModifierKeys::currentModifiers; keys.isShiftDown())
            selectRangeTo(*holder, item);
        else if (!keys.isCommandDown())
            selectAlone(*holder, item);
        else if (selected)
            selectAsAnchor(*holder, item);
        else
            holder->removeItem(item, SelectionGesture::finished);
    }

private:
    static void selectAlone(Holder& holder, T clicked)
    {
        if (!holder.contains(clicked))
            holder.clearSelection(SelectionGesture::finished);

        selectAsAnchor(holder, clicked);
    }

    static void selectAsAnchor(Holder& holder, T clicked)
    {
        holder.setAnchor(clicked);
        holder.addItem(clicked, SelectionGesture::finished);
    }

    static void selectRangeTo(Holder& holder, T clicked)
    {
        if (clicked == nullptr || !SelectionRanges::canEndRange(*clicked))
            return;

        const auto anchor = holder.getAnchor().value_or(nullptr);

        if (anchor != nullptr && !SelectionRanges::canStartRange(*anchor, *clicked))
        {
            selectAlone(holder, clicked);
            return;
        }

        if (anchor != nullptr)
            for (const auto& between : SelectionRanges::getItemsBetween(*anchor, *clicked))
                holder.addItem(between, SelectionGesture::continues);

        selectAsAnchor(holder, clicked);
    }

    const T item;
    HolderLink<Holder> link;
};
} // namespace Orvanta::UI::Utility
