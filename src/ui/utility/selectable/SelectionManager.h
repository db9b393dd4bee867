#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Utility
{
class Selectable;

/** Decides which clicks select and deselect a component. It only listens, so the component's own mouse handlers run
    too. Message thread only. */
class SelectionManager final : public juce::MouseListener
{
public:
    struct Options
    {
        bool wantsEventsForAllNestedChildComponents = false;

        /** A click on the selected component deselects it, unless the click becomes a drag. */
        bool toggleOnClick = false;

        bool leftButtonOnly = false;
    };

    SelectionManager(Selectable& componentToServe, const Options& optionsToUse);
    ~SelectionManager() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    bool acceptsButtons(const juce::MouseEvent& event) const;

    /** May delete the component, and this with it. */
    void changeSelection(bool selected);

    Selectable& selectable;
    const Options options;

    // What the current press was.
    bool justSelected = false;
    bool rightClickOnSelected = false;

    JUCE_DECLARE_NON_COPYABLE(SelectionManager)
};
} // namespace Orvanta::UI::Utility
