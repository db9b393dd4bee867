#pragma once

#include "ui/utility/MultiSelectedItem.h"

#include <set>
#include <vector>

namespace Orvanta::UI::Utility
{
/** Makes the selection hold these items and no others, as one gesture: what is no longer wanted leaves first, then
    what is new joins, and the gesture ends even when nothing changed. */
template <typename T>
void selectExactly(MultiSelectedItem<T>& selection, const std::set<T>& wanted)
{
    for (const auto& item : std::vector(selection.begin(), selection.end()))
        if (!wanted.contains(item))
            selection.removeItem(item, SelectionGesture::continues);

    for (const auto& item : wanted)
        if (!selection.contains(item))
            selection.addItem(item, SelectionGesture::continues);

    selection.finishSelectionGesture();
}
} // namespace Orvanta::UI::Utility
