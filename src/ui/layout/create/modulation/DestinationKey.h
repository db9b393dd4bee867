#pragma once

#include "core/music_theory/Handles.h"
#include "core/parameters/controls/ButtonAttachment.h"
#include "ui/components/buttons/IconButtons.h"
#include "ui/layout/create/circle/CircleOfFifths.h"
#include "ui/layout/create/modulation/DestinationCombo.h"
#include "ui/layout/create/modulation/ModPathwaySlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

/** What the Progression and Secondary-scale tools share besides their rows. Message thread only. */
namespace Orvanta::UI::Layout::Modulation
{
/** A key pressed on a tool's circle of fifths: the major or minor scale on it, named with the key's flat name when
    the circle spelled it with a flat, becomes the destination, and the circle sounds the key and shows it. Nothing
    happens when no scale has that name. */
void chooseDestinationKey(Plugin::PluginAudioProcessor& processor, Components::CircleOfFifths& circle,
                          const Core::MusicTheory::NotePtr& key, bool minor, bool flat);

/** The speaker of the switch that lets a key pressed on the circle sound. */
Components::IconImages soundIcon();

/** The dashed arrows that lead from one row to the next. */
juce::Image arrowDownThenRight();
juce::Image arrowDownThenLeft();

/** The controls that both tools show around their rows: the circle of fifths on which the destination key is picked,
    the pathway slider and the destination combo with their captions, the two dashed arrows between the rows and the
    switch that lets a key pressed on the circle sound. The circle and the switch stand in the same place in both. */
struct DestinationControls
{
    /** Where a tool puts the controls whose place is its own, before its content offset. */
    struct Layout
    {
        juce::Rectangle<int> pathwayArrow;
        juce::Rectangle<int> destinationArrow;
        juce::Rectangle<int> pathwayLabel;
        juce::Rectangle<int> destinationLabel;
        juce::Rectangle<int> slider;
        juce::Rectangle<int> combo;
    };

    explicit DestinationControls(Plugin::PluginAudioProcessor& processor);

    /** Makes the controls children of the tool, the arrows showing these images. A key pressed on the circle becomes
        the destination (chooseDestinationKey). */
    void addTo(juce::Component& tool, const juce::Image& pathwayArrowImage, const juce::Image& destinationArrowImage);

    void setBounds(const Layout& layout, juce::Point<int> offset);

    /** The tool's background, and the divider beside the sound switch. */
    static void paintBackground(juce::Graphics& g, const juce::Component& tool, int contentOffset);

    Plugin::PluginAudioProcessor& processor;
    juce::ImageComponent pathwayArrow;
    juce::ImageComponent destinationArrow;
    Components::CircleOfFifths circle;
    Components::ModPathwaySlider pathwaySlider;
    juce::Label pathwayLabel;
    Components::DestinationCombo destinationCombo;
    juce::Label destinationLabel;
    Components::IconToggle soundToggle;
    std::unique_ptr<Core::Parameters::ButtonAttachment> soundAttachment;
};
} // namespace Orvanta::UI::Layout::Modulation
