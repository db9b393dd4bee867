/*
 * Keeps the selected state in the component's properties and repaints only when set() reports a
 * change.
 */
#include "ui/utility/selectable/Selectable.h"

namespace Orvanta::UI::Utility
{
void Selectable::setSelected(bool shouldBeSelected)
{
    if (getProperties().set(selectionPropertyName, shouldBeSelected))
        repaint();
}
} // namespace Orvanta::UI::Utility
