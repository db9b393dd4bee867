#include "ui/layout/create/modulation/ModulationComponent.h"

#include "core/parameters/ParameterIds.h"
#include "plugin/PluginAudioProcessor.h"

namespace Orvanta::UI::Layout
{
ModulationComponent::ModulationComponent(Plugin::PluginAudioProcessor& processorToUse,
                                         Utility::ClipSelection* selection)
    : processor(processorToUse),
      tabRow(processor.getParameterManager(), ParameterIds::createModulationMode),
      progression(processor, selection),
      secondaryScale(processor, selection),
      modalInterchange(processor, selection),
      mediants(processor, selection),
      neoRiemannian(processor, selection),
      tools { &progression, &secondaryScale, &modalInterchange, &mediants, &neoRiemannian }
{
    processor.getParameterManager().addListener(ParameterIds::createModulationMode, this);

    for (auto* tool : tools)
        addChildComponent(*tool);

    // Above the tools, which overlap its foot.
    addAndMakeVisible(tabRow);
    updateVisibility();
}

ModulationComponent::~ModulationComponent()
{
    processor.getParameterManager().removeListener(ParameterIds::createModulationMode, this);
    cancelPendingUpdate();
}

void ModulationComponent::setContentOffset(int offset)
{
    progression.setContentOffset(offset);
    secondaryScale.setContentOffset(offset);
    modalInterchange.setContentOffset(offset);
    mediants.setContentOffset(offset);
    neoRiemannian.setContentOffset(offset);
}

juce::Component* ModulationComponent::getVisibleTool() const
{
    for (auto* tool : tools)
        if (tool->isVisible())
            return tool;

    return nullptr;
}

void ModulationComponent::parameterChanged(const juce::String&, float)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        updateVisibility();
    else
        triggerAsyncUpdate();
}

void ModulationComponent::handleAsyncUpdate()
{
    updateVisibility();
}

void ModulationComponent::updateVisibility()
{
    const auto chosen = processor.getParameterManager().getValue(ParameterIds::createModulationMode);

    for (std::size_t index = 0; index < tools.size(); ++index)
        tools[index]->setVisible(chosen == static_cast<float>(index));
}

void ModulationComponent::resized()
{
    const auto bounds = getLocalBounds();
    tabRow.setBounds(bounds.withHeight(tabRowHeight));

    for (auto* tool : tools)
        tool->setBounds(bounds.getX(), bounds.getY() + toolTop, bounds.getWidth(),
                        std::max(0, bounds.getHeight() - toolTop));
}
} // namespace Orvanta::UI::Layout
