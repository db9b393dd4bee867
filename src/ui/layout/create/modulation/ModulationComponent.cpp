/*
 * Keeps one of five tools on show below the tab row. The constructor and each change of the mode
 * parameter lead to updateVisibility(), which builds the chosen tool if its slot is empty, shows
 * it and hides the others. A tool once built stays until this component is destroyed.
 */
#include "ui/layout/create/modulation/ModulationComponent.h"

#include "core/parameters/ParameterIds.h"
#include "plugin/PluginAudioProcessor.h"

namespace Orvanta::UI::Layout
{
ModulationComponent::ModulationComponent(Plugin::PluginAudioProcessor& processorToUse,
                                         Utility::ClipSelection* selectionToUse)
    : processor(processorToUse),
      selection(selectionToUse),
      tabRow(processor.getParameterManager(), ParameterIds::createModulationMode)
{
    processor.getParameterManager().addListener(ParameterIds::createModulationMode, this);
    addAndMakeVisible(tabRow);
    updateVisibility();
}

ModulationComponent::~ModulationComponent()
{
    // The listener goes first: after that no parameter news can trigger an update behind the
    // cancel.
    processor.getParameterManager().removeListener(ParameterIds::createModulationMode, this);
    cancelPendingUpdate();
}

juce::Component* ModulationComponent::getTool(Tool tool) const
{
    switch (tool)
    {
        case Tool::progression:
            return progression.get();
        case Tool::secondaryScale:
            return secondaryScale.get();
        case Tool::modalInterchange:
            return modalInterchange.get();
        case Tool::mediants:
            return mediants.get();
        case Tool::neoRiemannian:
            return neoRiemannian.get();
    }

    return nullptr;
}

void ModulationComponent::build(Tool tool)
{
    switch (tool)
    {
        case Tool::progression:
            return build(progression);
        case Tool::secondaryScale:
            return build(secondaryScale);
        case Tool::modalInterchange:
            return build(modalInterchange);
        case Tool::mediants:
            return build(mediants);
        case Tool::neoRiemannian:
            return build(neoRiemannian);
    }
}

// Does nothing for a filled slot, so it can be called at each change of mode. A new tool gets the
// offset that was set before it existed, then its bounds, and is added hidden; updateVisibility()
// shows it afterwards.
template <class ToolComponent>
void ModulationComponent::build(std::unique_ptr<ToolComponent>& slot)
{
    if (slot != nullptr)
        return;

    slot = std::make_unique<ToolComponent>(processor, selection);
    slot->setContentOffset(contentOffset);
    place(*slot);
    addChildComponent(*slot);

    // The tab row stays above the tools, which overlap its foot.
    tabRow.toFront(false);
}

void ModulationComponent::setContentOffset(int offset)
{
    contentOffset = offset;

    // Tools not yet made are skipped here and take the stored offset in build().
    if (progression != nullptr)
        progression->setContentOffset(offset);
    if (secondaryScale != nullptr)
        secondaryScale->setContentOffset(offset);
    if (modalInterchange != nullptr)
        modalInterchange->setContentOffset(offset);
    if (mediants != nullptr)
        mediants->setContentOffset(offset);
    if (neoRiemannian != nullptr)
        neoRiemannian->setContentOffset(offset);
}

juce::Component* ModulationComponent::getVisibleTool() const
{
    for (int index = 0; index < numTools; ++index)
        if (auto* tool = getTool(Tool(index)); tool != nullptr && tool->isVisible())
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
    // With a value of 2 only modalInterchange is built and shown, and the others are hidden if
    // they exist. A value equal to no index hides them all, and getVisibleTool() then returns
    // null.
    const auto chosen = processor.getParameterManager().getValue(ParameterIds::createModulationMode);

    for (int index = 0; index < numTools; ++index)
    {
        const auto shows = chosen == static_cast<float>(index);

        if (shows)
            build(Tool(index));

        if (auto* tool = getTool(Tool(index)))
            tool->setVisible(shows);
    }
}

// Tools start at 44 while the tab row is 51 high, so they share 7 pixels. The height is held at
// zero or more because the constructor can get here before the component has a size, when 0 - 44
// would be negative.
void ModulationComponent::place(juce::Component& tool) const
{
    const auto bounds = getLocalBounds();
    tool.setBounds(bounds.getX(), bounds.getY() + toolTop, bounds.getWidth(),
                   std::max(0, bounds.getHeight() - toolTop));
}

void ModulationComponent::resized()
{
    tabRow.setBounds(getLocalBounds().withHeight(tabRowHeight));

    for (int index = 0; index < numTools; ++index)
        if (auto* tool = getTool(Tool(index)))
            place(*tool);
}
} // namespace Orvanta::UI::Layout
