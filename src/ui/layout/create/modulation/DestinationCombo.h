#pragma once

#include "core/music_theory/Handles.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "state/create/Create.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** Shows the destination scale of the modulation tools and offers the other seven-note scales on its root, grouped by
    their family, in a menu. The destination is the Create state's: the combo writes the user's choice there and shows
    whatever it reports. Message thread only. */
class DestinationCombo final : public juce::Component,
                               public State::Create::Observer,
                               public juce::SettableTooltipClient
{
public:
    using ScaleList = std::vector<Core::MusicTheory::ScalePtr>;

    /** The menu, and the scales that its item ids count from 1. */
    struct Menu
    {
        juce::PopupMenu menu;
        ScaleList scales;
    };

    explicit DestinationCombo(Plugin::PluginAudioProcessor& processor);

    juce::String getText() const { return label.getText(); }

    /** None without a destination. */
    std::optional<Menu> buildMenu() const;

    /** Makes the scale listed under the id the destination; any other id does nothing. */
    void choose(const ScaleList& scales, int itemId);

    void selectedDestinationScaleChanged(const Core::MusicTheory::ScalePtr& destination,
                                         const Core::MusicTheory::ScalePtr& browseScale) override;

    void mouseDown(const juce::MouseEvent&) override;
    void resized() override;

private:
    Plugin::PluginAudioProcessor& processor;
    Core::Sequencer::ScopedObserver<DestinationCombo, State::Create> createObserver;
    juce::ImageComponent background;
    juce::Label label;
};
} // namespace Orvanta::UI::Components
