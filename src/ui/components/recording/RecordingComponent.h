#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/parameters/controls/ButtonAttachment.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "platform/FileChooser.h"
#include "ui/components/buttons/IconButtons.h"

#include <functional>
#include <optional>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** The header's strip that captures the MIDI the instance plays out, and hands the capture on: saved as a MIDI file,
    dragged onto a lane of the arranger, or dragged out of the window as a file. "rec_mode_component" says whether it
    shows and "capture_midi" whether it captures.

    Only the user's gestures start a capture, since starting one drops the last: opening the strip from the header
    (`openByUser`) or clicking its toggle. The strip showing again with a new editor or a restored state keeps the
    take. Message thread only, except for the parameter callback. */
class RecordingComponent final : public juce::Component,
                                 private ParameterManager::Listener,
                                 private Orvanta::Core::PolledAsyncUpdater,
                                 private juce::Timer
{
public:
    static constexpr int timerHz = 10;
    static constexpr float blinkDimAlpha = 0.0f;

    explicit RecordingComponent(Plugin::PluginAudioProcessor& processor);
    ~RecordingComponent() override;

    /** Set by the owner, which hides the strip and turns its header button off. */
    std::function<void()> onClose;

    /** Set by the owner: a fresh file for a capture dragged out of the window; an empty file stops the drag. */
    std::function<juce::File()> makeDragOutFile;

    /** The user opened the strip: it shows and starts a new capture. */
    void openByUser();

    /** Ends the capture and hides the strip; the take stays. */
    void close();

    /** Has the next audio block drop the captured MIDI, as once a lane has taken it. */
    void clearCapture();

    bool hasCapturedMidi() const;
    bool isCapturing() const { return captureToggle.getToggleState(); }

    /** The status and the hint as painted now; the hint is empty when the drag handle takes its place. */
    juce::String getStatusText() const;
    juce::String getHintText() const;

    /** One track at 960 ticks per quarter note with the sequence's events; nothing without a sequence. */
    static std::optional<juce::MidiFile> makeCaptureMidiFile(const std::shared_ptr<juce::MidiMessageSequence>& capture);

    void saveMidiFile();

    IconToggle& getCaptureToggle() { return captureToggle; }
    IconButton& getDragHandle() { return dragHandle; }
    IconButton& getSaveButton() { return saveButton; }
    IconButton& getCloseButton() { return closeButton; }
    bool hasDraggedOut() const { return draggingOut; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    /** Also run by the 100 ms timer. */
    void timerCallback() override;

private:
    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;
    void setCapturing(bool shouldCapture);
    void beginCaptureDrag();
    void startExternalMidiDragging();
    void writeChosenFile(const juce::File& chosen, const std::shared_ptr<juce::MidiMessageSequence>& capture);

    Plugin::PluginAudioProcessor& processor;
    Platform::FileChooser fileChooser;
    IconToggle captureToggle;
    IconButton dragHandle;
    IconButton saveButton;
    IconButton closeButton;
    Core::Parameters::ButtonAttachment captureAttachment;
    BlinkAnimator handleBlinker;
    BlinkAnimator toggleBlinker;
    bool dragging = false;
    bool draggingOut = false;
    bool lastCapturing = false;
    bool lastCaptured = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE(RecordingComponent)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RecordingComponent)
};
} // namespace Orvanta::UI::Components
