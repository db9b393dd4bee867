/*
 * Turns presses and releases on a component into selection changes. A press selects an unselected
 * component at once; a release can only deselect, and only if the press found it selected.
 * mouseDown() leaves two flags that tell mouseUp() which case it has.
 */
#include "ui/utility/selectable/SelectionManager.h"

#include "ui/utility/selectable/Selectable.h"

namespace Orvanta::UI::Utility
{
SelectionManager::SelectionManager(Selectable& componentToServe, const Options& optionsToUse)
    : selectable(componentToServe), options(optionsToUse)
{
    selectable.addMouseListener(this, options.wantsEventsForAllNestedChildComponents);
}

SelectionManager::~SelectionManager()
{
    selectable.removeMouseListener(this);
}

void SelectionManager::mouseDown(const juce::MouseEvent& event)
{
    // A context menu is about to open, and is meant for the whole selection.
    rightClickOnSelected = juce::ModifierKeys::currentModifiers.isRightButtonDown() && selectable.isSelected();
    justSelected = acceptsButtons(event) && !selectable.isSelected();

    if (justSelected)
        changeSelection(true);
}

void SelectionManager::mouseUp(const juce::MouseEvent& event)
{
    // The flags are read, then cleared before changeSelection(), after which this object may be
    // gone.
    const auto isSecondClick = !justSelected && !rightClickOnSelected && !event.mouseWasDraggedSinceMouseDown();
    justSelected = rightClickOnSelected = false;

    if (options.toggleOnClick && isSecondClick && acceptsButtons(event) && selectable.isSelected())
        changeSelection(false);
}

bool SelectionManager::acceptsButtons(const juce::MouseEvent& event) const
{
    // Keyboard modifiers are dropped before comparing, so a shift-click with the left button
    // passes, while left and right together do not.
    return !options.leftButtonOnly || event.mods.withOnlyMouseButtons() == juce::ModifierKeys::leftButtonModifier;
}

void SelectionManager::changeSelection(bool selected)
{
    // The state is set first, so that the hook can still correct it.
    selectable.setSelected(selected);
    selectable.selectionChangedByUser(selected);
}
} // namespace Orvanta::UI::Utility
