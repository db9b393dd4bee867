#pragma once

#include "state/browse/Browse.h"
#include "ui/components/lists/PopUpMenuComponent.h"
#include "ui/components/popups/PopUpComponent.h"
#include "ui/components/scrolling/ViewportWithScrollbar.h"

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Layout
{
/** "Colors": chooses how the chords of one row are coloured, the Browse page's scale row or one of the Create page's
    five colour rows, which the options' targetUid names. The first column lists the five kinds of colouring, the
    second the options of the chosen kind; choosing an option applies it and closes the pop-up. Message thread only. */
class ColoursPopUpComponent final : public Components::PopUpComponent, private State::Browse::Listener
{
public:
    static constexpr int numCategories = 5;
    static constexpr int columnWidth = 256;

    explicit ColoursPopUpComponent(Plugin::PluginAudioProcessor& processor);
    ~ColoursPopUpComponent() override;

    /** The first column's click: lists the options of that kind. */
    void setCategory(int category);

    /** What the second column lists: the options' labels without their prefix; for variations the degree and the note
        of the Browse scale it is built on; no substitutions for the Browse page, whose scale they would replace. */
    juce::StringArray getOptionItems() const;

    /** Applies the chosen option to the target, if the choice is complete and there is a target. */
    void applySelection();

    Components::PopUpMenuComponent& getCategoryColumn() { return categoryMenu; }
    Components::PopUpMenuComponent& getOptionColumn() { return optionMenu; }
    int getSelectedCategory() const { return selectedCategory; }
    int getSelectedOption() const { return selectedOption; }

    void visibilityChanged() override;
    void resized() override;

private:
    void selectedScaleChanged(const State::Browse::ScalePtr&) override;
    void optionClicked(int index);
    void layOutColumns();

    Plugin::PluginAudioProcessor& processor;
    Components::ViewportWithScrollbar categoryViewport { true, false };
    Components::PopUpMenuComponent categoryMenu;
    Components::ViewportWithScrollbar optionViewport { true, false };
    Components::PopUpMenuComponent optionMenu;
    juce::ValueTree chosenCategory;
    int selectedCategory = -1;
    int selectedOption = -1;
    bool browseTarget = false;
};
} // namespace Orvanta::UI::Layout
