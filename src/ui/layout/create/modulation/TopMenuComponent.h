#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace Orvanta::UI::Components
{
/** The row of five tabs above the modulation tools, bound to a choice parameter by id: releasing the mouse on a tab
    sets the parameter to the tab's index, and the highlight follows the parameter, whoever changes it. A row with an
    empty id listens to nothing and ignores clicks. Message thread only; the parameter's news from another thread is
    moved there. */
class TopMenuComponent final : public juce::Component,
                               private ParameterManager::Listener,
                               private Orvanta::Core::PolledAsyncUpdater
{
public:
    static constexpr int numTabs = 5;

    /** The strip at the bottom that the tools below overlap. */
    static constexpr int bottomMargin = 7;

    TopMenuComponent(ParameterManager& parameters, const juce::String& parameterId);
    ~TopMenuComponent() override;

    int getSelectedTab() const { return selected; }
    juce::Rectangle<int> getTabBounds(int tab) const { return tabs[(size_t)tab]; }
    const juce::Label& getTabLabel(int tab) const { return labels[(size_t)tab]; }

    void mouseUp(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;

private:
    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;
    void readParameter();

    ParameterManager& parameters;
    const juce::String parameterId;
    juce::ImageComponent background;
    std::array<juce::Label, numTabs> labels;
    std::array<juce::Rectangle<int>, numTabs> tabs;
    int selected = 0;
};
} // namespace Orvanta::UI::Components
