#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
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
    that "create_mod_mode" chooses shows. A tool is made when it is first chosen, so that opening the editor builds
    only the one that shows. The host draws nothing of its own. Message thread only; the parameter's news from another
    thread is moved there. */
class ModulationComponent final : public juce::Component,
                                  private ParameterManager::Listener,
                                  private Orvanta::Core::PolledAsyncUpdater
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

    /** Null until the tool has been chosen once. */
    juce::Component* getTool(Tool tool) const;

    /** The tool that shows, for the page's rubber band; null when "create_mod_mode" chooses none. */
    juce::Component* getVisibleTool() const;

    Components::TopMenuComponent& getTabRow() { return tabRow; }

    // Each null until its tool has been chosen once.
    ProgressionComponent* getProgression() const { return progression.get(); }
    SecondaryScaleComponent* getSecondaryScale() const { return secondaryScale.get(); }
    ModalInterchangeComponent* getModalInterchange() const { return modalInterchange.get(); }
    MediantsComponent* getMediants() const { return mediants.get(); }
    NeoRiemannianComponent* getNeoRiemannian() const { return neoRiemannian.get(); }

    void resized() override;

private:
    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;
    void updateVisibility();
    void build(Tool tool);
    void place(juce::Component& tool) const;

    template <class ToolComponent>
    void build(std::unique_ptr<ToolComponent>& slot);

    Plugin::PluginAudioProcessor& processor;
    Utility::ClipSelection* const selection;
    Components::TopMenuComponent tabRow;
    std::unique_ptr<ProgressionComponent> progression;
    std::unique_ptr<SecondaryScaleComponent> secondaryScale;
    std::unique_ptr<ModalInterchangeComponent> modalInterchange;
    std::unique_ptr<MediantsComponent> mediants;
    std::unique_ptr<NeoRiemannianComponent> neoRiemannian;
    int contentOffset = 0;
};
} // namespace Orvanta::UI::Layout
