#pragma once

#include "ui/base/tracks/TrackViewComponent.h"
#include "ui/components/buttons/AddChordButton.h"
#include "ui/utility/timeline/WheelZoom.h"

#include <optional>

namespace Orvanta::UI::Components
{
/** The main track's row of chord pads: a hint while the track is empty, the Add Chord pad after the last chord and
    zoom with Ctrl and the mouse wheel. Bars are time-signature bars. Message thread only. */
class MainTrackViewComponent final : public Base::TrackViewComponent
{
public:
    /** The zoom that the wheel and the shared parameter keep it within. */
    static constexpr float minimumZoom = 0.4f;
    static constexpr float maximumZoom = 2.5f;

    MainTrackViewComponent(Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Track>& track,
                           Utility::ClipSelection* selection);
    ~MainTrackViewComponent() override;

    /** Run after every layout change of the timeline. */
    std::function<void()> layoutChanged;

    AddChordButton& getAddChordButton() { return addChordButton; }
    Playback::Transport::LoopRange getLoopTicks() const { return { loopStartTicks, loopEndTicks }; }

    /** Whether the "Drag Chord Here" hint is drawn. */
    bool showsHint() const;

    void paint(juce::Graphics&) override;
    void resized() override;
    void mouseUp(const juce::MouseEvent&) override;
    /** With Ctrl, zooms around the time under the pointer; otherwise the lane scrolls. Heard once a turn, from the
        view's own viewport or passed on by the content from the ruler and the scenes. */
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void timelineLayoutChanged() override;
    void loopPointsChanged(Playback::Transport::LoopRange range) override;
    void loopingChanged(bool isLooping) override;

private:
    Plugin::PluginAudioProcessor& processor;
    float loopStartTicks = 0.0f;
    float loopEndTicks = 0.0f;
    juce::Image hintIcon;
    AddChordButton addChordButton { AddChordButton::Style::outlined };
    float wheelZoomRemainder = 0.0f;

    std::optional<Utility::ZoomAnchor> zoomAnchor;

    void zoomAround(float newZoom, float inViewport);
};
} // namespace Orvanta::UI::Components
