#pragma once

#include "ui/utility/selectable/SelectionManager.h"

namespace Orvanta::UI::Utility
{
/** A mix-in for a component that clicks can select. Message thread only. */
class Selectable : public virtual juce::Component
{
public:
    /** The state lies among the component's properties, where a look-and-feel can read it too. */
    static inline const juce::Identifier selectionPropertyName { "selected" };

    explicit Selectable(const SelectionManager::Options& options) : selectionManager(*this, options) {}

    bool isSelected() const { return getProperties()[selectionPropertyName]; }
    void setSelected(bool shouldBeSelected);

    /** Called after a click has changed the state. */
    virtual void selectionChangedByUser(bool /*selected*/) {}

protected:
    SelectionManager selectionManager;
};
} // namespace Orvanta::UI::Utility
