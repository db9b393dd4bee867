#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace Orvanta::UI::Components
{
/** The three tabs of the header that choose the page: Browse, Create and Arrange. A click writes the bound integer
    parameter; the tabs show whatever value the parameter holds, however it got there. The page change itself is the
    main layout's, which listens to the same parameter. Message thread only, except for the parameter callback. */
class ThreeWayToggle final : public juce::Component,
                             private ParameterManager::Listener,
                             private Orvanta::Core::PolledAsyncUpdater,
                             public juce::SettableTooltipClient
{
public:
    static constexpr int tabCount = 3;

    /** The tabs' slanted edges: neighbours overlap by this much. */
    static constexpr int overlap = 14;

    ThreeWayToggle(ParameterManager& manager, juce::String paramId);
    ~ThreeWayToggle() override;

    /** The tab shown as chosen, or one outside 0..2 when none is. */
    int getShownValue() const { return value; }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void parameterChanged(const juce::String& id, float newValue) override;
    void handleAsyncUpdate() override;
    void readValue();

    /** Each tab's area less the overlaps, so that one point lies in at most one tab. */
    std::optional<int> tabAt(juce::Point<float> point) const;

    ParameterManager* manager;
    juce::String paramId;
    std::array<juce::Rectangle<float>, tabCount> tabAreas;
    int value = 0;
    std::array<juce::Image, tabCount> selectedImages;
    std::array<juce::Image, tabCount> unselectedImages;
};
} // namespace Orvanta::UI::Components
