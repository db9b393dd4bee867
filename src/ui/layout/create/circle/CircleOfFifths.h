#pragma once

#include "core/music_theory/Handles.h"
#include "ui/components/cells/HeldPreview.h"
#include "ui/layout/create/circle/CircleOfFifthsButtons.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** The circle of fifths: the twelve major keys on an outer ring in order of fifths, their relative minors on an inner
    ring, and in the centre a toggle that names the keys with sharps, flats or as a scale would (mixed). Pressing a key
    calls onKeyPressed; while it is held, the owner may let the wheel sound the key's triad through selectKey(). The
    marks on the keys follow the Create state only when the owner calls updateHighlights().

    In destination mode (the modulation tools) the Browse scale is also marked, with a dashed outline, and the keys
    that are on show the destination scale. Message thread only. */
class CircleOfFifths final : public juce::Component, public juce::SettableTooltipClient
{
public:
    enum class Naming
    {
        mixed,
        sharp,
        flat
    };

    static constexpr float outerRadius = 132.0f;
    static constexpr float innerRadius = 84.0f;
    static constexpr int majorButtonSize = 40;
    static constexpr int minorButtonSize = 36;
    static constexpr int centreToggleSize = 65;

    CircleOfFifths(Plugin::PluginAudioProcessor& processor, bool destinationMode);
    ~CircleOfFifths() override;

    /** The key pressed, whether it is the minor one, and whether its name is spelled with a flat. */
    std::function<void(const Core::MusicTheory::NotePtr& key, bool minor, bool flat)> onKeyPressed;

    /** Sounds the key's triad at octave 2 while the key is held, when "co5_sound" is on. */
    void selectKey(const Core::MusicTheory::NotePtr& key, bool minor);

    /** Replaces the preview with this chord and plays it, when "co5_sound" is on. */
    void insertChord(const Core::MusicTheory::ChordPtr& chord);

    void updateHighlights();

    static juce::String getKeyName(const Core::MusicTheory::Note& note, Naming naming);

    bool isDestinationMode() const { return destinationMode; }
    Naming getNaming() const { return naming; }
    CO5Button& getMajorButton(int pitchClass) const { return *majorButtons[static_cast<size_t>(pitchClass)]; }
    CO5Button& getMinorButton(int pitchClass) const { return *minorButtons[static_cast<size_t>(pitchClass)]; }
    CO5MultiToggleButton& getNamingToggle() { return namingToggle; }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void updateKeyNames();

    Plugin::PluginAudioProcessor& processor;
    const bool destinationMode;
    Naming naming = Naming::mixed;
    std::vector<std::unique_ptr<CO5Button>> majorButtons;
    std::vector<std::unique_ptr<CO5Button>> minorButtons;
    CO5MultiToggleButton namingToggle;

    /** The chord that a press started, which its release ends: the editor's closing or a page's view made again
        takes the wheel away before a held key's release. */
    HeldPreview heldChord;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CircleOfFifths)
};
} // namespace Orvanta::UI::Components
