#pragma once

#include "core/sequencer/base/ScopedObserver.h"
#include "state/create/Create.h"
#include "ui/components/buttons/IconButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** Shows which of the suggested modulation pathways is on screen, as "page / pages", and steps through them with two
    arrows; a double-click goes back to the first. The pathways are the Create state's, which tells the stepper of
    their number and of the one chosen; the stepper reads both when it is made, so that a reopened editor shows where
    the user was. Message thread only. */
class ModPathwaySlider final : public juce::Component,
                               public State::Create::Observer,
                               public juce::SettableTooltipClient
{
public:
    explicit ModPathwaySlider(Plugin::PluginAudioProcessor& processor);

    /** Counted from 1; 0 while there are no pathways. */
    int getShownPage() const { return shownPage; }
    int getNumPages() const { return numPages; }
    juce::String getText() const;

    juce::Button& getPreviousButton() { return previousButton; }
    juce::Button& getNextButton() { return nextButton; }

    void numModPathwayPagesChanged(int count) override;
    void selectedModPathwayPageChanged(int index) override;

    void mouseDoubleClick(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;

private:
    void showPrevious();
    void showNext();
    void choose(int page);

    Plugin::PluginAudioProcessor& processor;
    Core::Sequencer::ScopedObserver<ModPathwaySlider, State::Create> createObserver;
    juce::Image background;
    IconButton previousButton;
    IconButton nextButton;
    int shownPage = 0;
    int numPages = 0;
};
} // namespace Orvanta::UI::Components
