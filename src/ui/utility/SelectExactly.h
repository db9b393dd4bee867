#pragma once

#include "ui/utility/MultiSelectedItem.h"

#include <set>
#include <vector>

namespace Orvanta::UI::Utility
{
/** Makes the selection hold these items and no others: what is no longer wanted leaves first, then what is new joins.
    A finished gesture ends even when nothing changed; one that continues, as a lasso's step does, leaves that to its
    last. */
template <typename T>
void selectExactly(MultiSelectedItem<T>& selection, const std::set<T>& wanted, SelectionGesture gesture)
{
    for (const auto& item : std::vector(selection.begin(), selection.end()))
        if (!wanted.contains(item))
            selection.removeItem(item, SelectionGesture::continues);

    for (const auto& item : wanted)
        if (!selection.contains(item))
            selection.addItem(item, SelectionGesture::continues);

    if (gesture == SelectionGesture::finished)
        selection.finishSelectionGesture();
}
} // namespace Orvanta::UI::Utility
