#pragma once

#include "core/parameters/ParameterManager.h"
#include "ui/layout/create/mediants/MediantsComponent.h"
#include "ui/layout/create/mediants/NeoRiemannianComponent.h"
#include "ui/layout/create/modulation/ModalInterchangeComponent.h"
#include "ui/layout/create/modulation/ProgressionComponent.h"
#include "ui/layout/create/modulation/SecondaryScaleComponent.h"
#include "ui/layout/create/modulation/TopMenuComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Layout
{
/** The modulation panel of the Create page: a row of five tabs over five tools that share one area, of which the one
    that "create_mod_mode" chooses shows. The host draws nothing of its own. Message thread only; the parameter's news
    from another thread is moved there. */
class ModulationComponent final : public juce::Component, private ParameterManager::Listener, private juce::AsyncUpdater
{
public:
    /** The values of "create_mod_mode". */
    enum class Tool
    {
        progression = 0,
        secondaryScale = 1,
        modalInterchange = 2,
        mediants = 3,
        neoRiemannian = 4
    };

    static constexpr int numTools = 5;
    static constexpr int tabRowHeight = 51;

    /** The tools begin this far down, over the foot of the tab row. */
    static constexpr int toolTop = 44;

    ModulationComponent(Plugin::PluginAudioProcessor& processor, Utility::ClipSelection* selection);
    ~ModulationComponent() override;

    /** Every tool moves its content down by this much. */
    void setContentOffset(int offset);

    juce::Component& getTool(Tool tool) const { return *tools[static_cast<std::size_t>(tool)]; }

    /** The tool that shows, for the page's rubber band; null when "create_mod_mode" chooses none. */
    juce::Component* getVisibleTool() const;

    Components::TopMenuComponent& getTabRow() { return tabRow; }
    ProgressionComponent& getProgression() { return progression; }
    SecondaryScaleComponent& getSecondaryScale() { return secondaryScale; }
    ModalInterchangeComponent& getModalInterchange() { return modalInterchange; }
    MediantsComponent& getMediants() { return mediants; }
    NeoRiemannianComponent& getNeoRiemannian() { return neoRiemannian; }

    void resized() override;

private:
    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;
    void updateVisibility();

    Plugin::PluginAudioProcessor& processor;
    Components::TopMenuComponent tabRow;
    ProgressionComponent progression;
    SecondaryScaleComponent secondaryScale;
    ModalInterchangeComponent modalInterchange;
    MediantsComponent mediants;
    NeoRiemannianComponent neoRiemannian;
    const std::array<juce::Component*, numTools> tools;
};
} // namespace Orvanta::UI::Layout
