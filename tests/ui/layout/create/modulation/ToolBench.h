#pragma once

#include "core/sequencer/arrangement/Arrangement.h"
#include "plugin/PluginAudioProcessor.h"
#include "support/Screenshot.h"
#include "support/TestDocument.h"
#include "support/UiDriver.h"
#include "ui/base/tracks/TrackViewComponent.h"
#include "ui/layout/create/rows/ToolStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Testing
{
/** Saves a widget as it shows on a tool, with a margin of the tools' background around it, at scales 1 and 2. */
inline void saveOnToolBackground(juce::Component& widget, const juce::String& name)
{
    constexpr int margin = 8;

    for (const auto scale : { 1.0f, 2.0f })
    {
        const auto shot = snapshot(widget, scale);
        const auto border = juce::roundToInt(margin * scale);
        juce::Image framed(juce::Image::ARGB, shot.getWidth() + 2 * border, shot.getHeight() + 2 * border, true);
        juce::Graphics g(framed);
        g.fillAll(UI::Layout::CreateRows::toolBackground);
        g.drawImageAt(shot, border, border);
        saveScreenshot(framed, name + "@" + juce::String(scale, 0) + "x");
    }
}

/** A tool of the Create page above a strip of the main track, in a container that clips can be dragged within, as the
    editor is. */
class ToolBench final : public juce::Component, public juce::DragAndDropContainer
{
public:
    static constexpr int toolWidth = 1196;
    static constexpr int toolHeight = 540;

    ToolBench(Plugin::PluginAudioProcessor& processor, juce::Component& toolToShow)
        : tool(toolToShow),
          mainStrip(processor, processor.getMainArrangement()->getMasterTrack(), &processor.getClipSelection(), 0.0f,
                    false)
    {
        addAndMakeVisible(tool);
        addAndMakeVisible(mainStrip);
        setSize(toolWidth, toolHeight + 70);
        window.emplace(*this);
    }

    void resized() override
    {
        tool.setBounds(0, 0, toolWidth, toolHeight);
        mainStrip.setBounds(0, toolHeight + 5, 800, 60);
    }

    /** Drags the chord of the cell onto the main track's bar after its last chord, one bar each, and returns the keys
        of every chord that the main track then holds. */
    std::vector<Keys> dragToMainTrack(juce::Component& cell)
    {
        const auto bars = static_cast<int>(mainTrackChords().size());
        const auto from = getLocalArea(&cell, cell.getLocalBounds()).getCentre();
        const auto to = getLocalArea(&mainStrip, mainStrip.getLocalBounds())
                            .getTopLeft()
                            .translated(UI::Base::TrackViewComponent::barWidth * bars + 40, 30);
        Ui::drag(*this, from, to);
        return mainTrackChords();
    }

    std::vector<Keys> mainTrackChords()
    {
        std::vector<Keys> chords;
        const auto* main = mainStrip.getLane().getTrack().get();
        for (const auto uid : main->getClipUidsSortedByStart())
            chords.push_back(keysOf(*main->getArrangement().getClip(uid)));
        return chords;
    }

    static Keys keysOf(const Core::Sequencer::Clip& clip)
    {
        Keys keys;
        for (const auto& note : clip.getNoteSequence()->getNotes())
            keys.push_back(note->key);
        std::sort(keys.begin(), keys.end());
        return keys;
    }

    juce::Component& tool;
    UI::Base::TrackViewComponent mainStrip;
    std::optional<TestWindow> window;
};
} // namespace Orvanta::Testing
