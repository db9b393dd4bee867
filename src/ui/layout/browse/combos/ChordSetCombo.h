#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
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
/** The name of the chosen chord set, or "Detect mode" while the chord-set panel shows the detection track, with arrows
    that step through the sets of the open category while the pointer is over it. The owner gives the arrows their
    actions. Message thread only; the parameter may report from any thread. */
class ChordSetCombo final : public juce::Component,
                            private State::Browse::Listener,
                            public juce::SettableTooltipClient,
                            private ParameterManager::Listener,
                            private Orvanta::Core::PolledAsyncUpdater
{
public:
    explicit ChordSetCombo(Plugin::PluginAudioProcessor& processor);
    ~ChordSetCombo() override;

    std::function<void()> onNextChordSet;
    std::function<void()> onPreviousChordSet;

    /** Names longer than this are cut to their first 15 characters and "...". */
    static constexpr int longestShownName = 18;

    const juce::Label& getLabel() const { return label; }
    juce::Button& getPreviousButton() { return previousButton; }
    juce::Button& getNextButton() { return nextButton; }

    /** Reads the state again now, as the scheduled update would. */
    void update() { handleAsyncUpdate(); }

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void resized() override;

private:
    void selectedChordSetChanged(const State::Browse::ChordSetPtr&) override { triggerAsyncUpdate(); }
    void parameterChanged(const juce::String&, float) override { triggerAsyncUpdate(); }
    void handleAsyncUpdate() override;
    void showArrows(bool shown);

    Plugin::PluginAudioProcessor& processor;
    juce::ImageComponent background;
    juce::Label label;
    IconButton previousButton;
    IconButton nextButton;
    juce::Rectangle<int> labelBounds;
    bool detecting = false;
};
} // namespace Orvanta::UI::Components
