#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "core/sequencer/clips/TransformedNote.h"
#include "state/browse/Browse.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <bitset>
#include <set>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Layout
{
/** The piano keys beside the note grids: one key to a grid row, an octave label on every C, and tints for the keys
    of the chosen scale or of the notes shown ("fold_keys") and for the rows of the notes being dragged.
    Message thread only. */
class MIDIKeysComponent final : public juce::Component,
                                public State::Browse::Listener,
                                public ParameterManager::Listener,
                                private Orvanta::Core::PolledAsyncUpdater
{
public:
    static constexpr int numRows = 97;
    static constexpr int topPitch = 120;
    static constexpr int keyWidth = 36;

    /** What "fold_keys" asks to tint. */
    enum class HighlightMode
    {
        none = 0,
        scale = 1,
        shownNotes = 2
    };

    explicit MIDIKeysComponent(Plugin::PluginAudioProcessor& processor);
    ~MIDIKeysComponent() override;

    /** The notes whose pitch classes are tinted in the shown-notes mode. Their writers repaint afterwards. */
    void setNotes(const Core::Sequencer::TransformedNotes& notes);

    /** The pitches of the notes being dragged. Their writers repaint afterwards. */
    std::set<std::uint8_t> highlightedPitches;

    float getRowHeight() const { return rowHeight; }
    bool isHighlighted(int pitchClass) const;

    static juce::String labelOf(int pitch);

    void paint(juce::Graphics& g) override;
    void resized() override;

    void parameterChanged(const juce::String& id, float value) override;
    void selectedScaleChanged(const State::Browse::ScalePtr&) override;

private:
    void handleAsyncUpdate() override;
    void paintKey(juce::Graphics& g, juce::Rectangle<float> key, int pitchClass, const juce::String& label,
                  juce::Rectangle<float> labelArea) const;

    Plugin::PluginAudioProcessor& processor;
    State::Browse* browse;
    float rowHeight = 0.0f;

    /** The pitch classes of the notes shown, which a paint asks for twelve times an octave. */
    std::bitset<12> shownPitchClasses;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MIDIKeysComponent)
};
} // namespace Orvanta::UI::Layout
