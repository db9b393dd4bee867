#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Components
{
/** "Clear All Filters" in a pill, above the all-scales filters; its owner gives it the action. Message thread only. */
class ClearFiltersButton final : public juce::Button
{
public:
    ClearFiltersButton();

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::Image frame;
};
} // namespace Orvanta::UI::Components
