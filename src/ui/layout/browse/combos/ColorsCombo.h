#pragma once

#include "state/browse/Browse.h"
#include "ui/components/buttons/IconButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** The colouring of the current scale's chords, such as " Triads", with arrows that step to the previous and next one
    while the pointer is over it; a click elsewhere on it opens the Colours window. The owner gives the three gestures
    their actions. Message thread only. */
class ColorsCombo final : public juce::Component,
                          private State::Browse::Listener,
                          public juce::SettableTooltipClient,
                          private juce::AsyncUpdater
{
public:
    explicit ColorsCombo(Plugin::PluginAudioProcessor& processor);
    ~ColorsCombo() override;

    std::function<void()> onNext;
    std::function<void()> onPrevious;
    std::function<void()> onOpen;

    /** What follows the first colon of the label of the Browse page's colouring, the blank after it kept. */
    void updateLabel();

    const juce::Label& getLabel() const { return label; }
    juce::Button& getPreviousButton() { return previousButton; }
    juce::Button& getNextButton() { return nextButton; }

    void mouseUp(const juce::MouseEvent&) override;
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void resized() override;

private:
    void colourSettingsChanged(State::ColourSettings) override;
    void handleAsyncUpdate() override { updateLabel(); }
    void refresh();
    void showArrows(bool shown);

    Plugin::PluginAudioProcessor& processor;
    juce::Label label;
    IconButton previousButton;
    IconButton nextButton;
    juce::Rectangle<int> labelBounds;
};
} // namespace Orvanta::UI::Components
