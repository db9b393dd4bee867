#pragma once

#include "core/sequencer/base/ScopedObserver.h"
#include "playback/live/LivePlaybackEngine.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** The small drawing of a motion in the motion browser's list: the notes of one clip of the processor's "preview"
    arrangement as bars on a time-by-pitch grid. It plays the clip through the live playback engine while it is pressed,
    and paints the part already played in a lighter colour. The clip is made by the list's owner and only read here.
    Message thread only. */
class MotionPreviewComponent final : public juce::Component,
                                     private juce::Timer,
                                     public Playback::LivePlaybackEngine::Observer
{
public:
    using Uid = Core::Sequencer::Uid;

    static constexpr int progressIntervalMs = 33;

    /** Renders the clip's notes once; a clip that is not there draws and plays nothing. */
    MotionPreviewComponent(Plugin::PluginAudioProcessor& processor, Uid previewClipUid);
    ~MotionPreviewComponent() override;

    /** Set by the owning row: true while the row is hovered or selected. */
    std::function<bool()> isHighlighted;

    Uid getPreviewClipUid() const { return previewClipUid; }
    const juce::MidiMessageSequence& getNotes() const { return notes; }
    const juce::RectangleList<float>& getNoteRectangles() const { return noteRectangles; }
    bool isPlaying() const { return playing; }
    float getProgress() const { return progress; }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    void livePlaybackChanged(Uid arrangementUid, Uid trackUid, Uid clipUid, Playback::RequestKind state) override;

    /** Starts or ends the progress animation; ending it also clears the progress. */
    void setPlaying(bool shouldPlay);

private:
    void timerCallback() override;
    void updateNoteRectangles();
    void followTrackPreview(const Playback::PlaybackState& state);
    bool clipExists() const;
    void stop();

    Plugin::PluginAudioProcessor& processor;
    const Uid previewClipUid;
    juce::MidiMessageSequence notes;
    juce::RectangleList<float> noteRectangles;
    juce::Path notePath;
    bool playing = false;
    bool pressed = false;
    float progress = 0.0f;
    Core::Sequencer::ScopedObserver<MotionPreviewComponent, Playback::LivePlaybackEngine> engineObserver;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MotionPreviewComponent)
};
} // namespace Orvanta::UI::Components
