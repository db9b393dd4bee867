#pragma once

#include "core/music_theory/Handles.h"
#include "ui/components/buttons/IconButtons.h"

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
class CircleOfFifths;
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
} // namespace Orvanta::UI::Layout::Modulation
