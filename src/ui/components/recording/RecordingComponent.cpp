/*
 * Drives a strip that starts and stops MIDI capture and passes the result on as a file or a drag.
 * Two parameters hold its state, one for showing and one for capturing: a change to the first
 * reaches handleAsyncUpdate(), which sets the visibility, and visibilityChanged() writes a
 * visibility set from elsewhere back. While the strip shows, a timer polls the processor's
 * recording and the toggle to swap hint, drag handle and save button. Saving and dragging out both
 * build their file with makeCaptureMidiFile(). A drag starts inside the window and turns into a
 * file drag once the pointer leaves it.
 */
#include "ui/components/recording/RecordingComponent.h"

#include "core/parameters/ParameterIds.h"
#include "platform/Files.h"
#include "playback/recording/MidiCaptureBuffer.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"
#include "ui/utility/timeline/DraggedItemInfo.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace Artwork = Resources::Artwork;
namespace Palette = Style::Palette;

namespace
{
constexpr int margin = 18;
constexpr int statusWidth = 110;
constexpr int gap = 8;
constexpr int controlSize = 28;
constexpr int closeGap = 24;
constexpr int ticksPerQuarterNote = 960;
constexpr int streamBufferSize = 32 * 1024;
constexpr float dragOffsetX = -20.0f;
constexpr auto saveTitle = "Save MIDI File";

/** Small enough for "Capturing MIDI..." and "Click to stop" to fit their places whole. */
constexpr float textPointHeight = 12.5f;

// The name is pasted into the resource identifiers, so drag picks rec_drag_on_icon_png and
// rec_drag_off_icon_png.
#define ORVANTA_REC_ICON(name)                                                                                         \
    makeIconImages(controlSize, controlSize, Artwork::rec_##name##_on_icon_png, Artwork::rec_##name##_on_icon_pngSize, \
                   Artwork::rec_##name##_off_icon_png, Artwork::rec_##name##_off_icon_pngSize)

// Both states share one picture, so the blinking and the status text are what tell them apart.
IconImages captureIcon()
{
    return makeIconImages(16, 16, Artwork::orvanta_midi_capture_icon_png, Artwork::orvanta_midi_capture_icon_pngSize,
                          Artwork::orvanta_midi_capture_icon_png, Artwork::orvanta_midi_capture_icon_pngSize);
}

bool isOn(float value)
{
    return value > 0.5f;
}

// Writes to the file that replaceFile hands to the callback, not to the target itself. A failure
// to open, write or flush comes back as the result.
juce::Result writeMidiFile(const juce::MidiFile& midi, const juce::File& target)
{
    return Platform::replaceFile(target,
                                 [&midi](const juce::File& newFile)
                                 {
                                     juce::FileOutputStream stream(newFile, streamBufferSize);

                                     if (!stream.openedOk())
                                         return stream.getStatus();

                                     if (!midi.writeTo(stream, 1))
                                         return juce::Result::fail("The MIDI file could not be written.");

                                     // Flushed before the status is read, since buffered bytes may
                                     // fail only on their way to the disk.
                                     stream.flush();
                                     return stream.getStatus();
                                 });
}
} // namespace

RecordingComponent::RecordingComponent(Plugin::PluginAudioProcessor& owner)
    : processor(owner),
      captureToggle(captureIcon()),
      dragHandle(ORVANTA_REC_ICON(drag)),
      saveButton(ORVANTA_REC_ICON(save)),
      closeButton(ORVANTA_REC_ICON(close)),
      captureAttachment(owner.getParameterManager(), ParameterIds::captureMidi, captureToggle),
      handleBlinker(&dragHandle, blinkDimAlpha),
      toggleBlinker(&captureToggle, blinkDimAlpha)
{
    processor.getParameterManager().addListener(ParameterIds::recordingComponentOpen, this);

    captureToggle.setTooltip("Start or stop capturing the MIDI that Orvanta plays");
    dragHandle.setTooltip("Drag the captured MIDI onto a track, or out of the window as a file");
    saveButton.setTooltip("Save the captured MIDI as a file");
    closeButton.setTooltip("Close the MIDI capture");

    addAndMakeVisible(captureToggle);
    // The handle lets the mouse through, so the strip itself receives the drag and mouseDrag()
    // compares the position with the handle's bounds.
    dragHandle.setInterceptsMouseClicks(false, false);
    addChildComponent(dragHandle);
    addChildComponent(saveButton);
    addAndMakeVisible(closeButton);

    saveButton.onClick = [this] { saveMidiFile(); };
    closeButton.onClick = [this]
    {
        close();

        if (onClose)
            onClose();
    };

    // The parameter may already be on when the strip is built, and no change would then be
    // reported, so its value is applied once here.
    handleAsyncUpdate();
}

RecordingComponent::~RecordingComponent()
{
    // The listener goes first so that no further change can queue an update; cancelling first
    // could leave one queued for a destroyed strip.
    processor.getParameterManager().removeListener(ParameterIds::recordingComponentOpen, this);
    cancelPendingUpdate();
}

void RecordingComponent::openByUser()
{
    // A take is under way before the strip shows. Showing goes through the parameter, whose
    // listener sets the visibility.
    setCapturing(true);
    processor.getParameterManager().setValue(ParameterIds::recordingComponentOpen, 1.0f);
}

void RecordingComponent::close()
{
    setCapturing(false);
    processor.getParameterManager().setValue(ParameterIds::recordingComponentOpen, 0.0f);
}

void RecordingComponent::clearCapture()
{
    processor.getMidiCapture().requestClear();
}

void RecordingComponent::setCapturing(bool shouldCapture)
{
    auto& parameters = processor.getParameterManager();

    // Writes on a real change only, so the repeated calls from handleAsyncUpdate() for a hidden
    // strip cause no needless notifications.
    if (isOn(parameters.getValue(ParameterIds::captureMidi)) != shouldCapture)
        parameters.setValue(ParameterIds::captureMidi, shouldCapture ? 1.0f : 0.0f);
}

void RecordingComponent::parameterChanged(const juce::String&, float)
{
    // Components may be touched only on the message thread, so a change from another thread is
    // deferred.
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void RecordingComponent::handleAsyncUpdate()
{
    const auto shouldShow = isOn(processor.getParameterManager().getValue(ParameterIds::recordingComponentOpen));

    // Whoever hides the strip ends the capture, which keeps the take; showing it starts nothing by itself.
    if (!shouldShow)
        setCapturing(false);

    setVisible(shouldShow);
    resized();
}

void RecordingComponent::visibilityChanged()
{
    // A hidden strip has nothing to pulse.
    if (isVisible())
    {
        toFront(false);
        startTimerHz(timerHz);
        // Run once at once, or the buttons and blinking would lag by up to the first 100 ms tick.
        timerCallback();
    }
    else
        stopTimer();

    auto& parameters = processor.getParameterManager();

    // Catches a setVisible() call that did not come from the parameter. The comparison also ends
    // the circle: when handleAsyncUpdate() set the visibility, both sides already agree and
    // nothing is written.
    if (isOn(parameters.getValue(ParameterIds::recordingComponentOpen)) != isVisible())
        parameters.setValue(ParameterIds::recordingComponentOpen, isVisible() ? 1.0f : 0.0f);
}

bool RecordingComponent::hasCapturedMidi() const
{
    // The local pointer keeps the sequence alive between the null test and the count.
    const auto capture = processor.getRecording();
    return capture != nullptr && capture->getNumEvents() > 0;
}

juce::String RecordingComponent::getStatusText() const
{
    return isCapturing() ? "Capturing MIDI..." : "MIDI captured";
}

juce::String RecordingComponent::getHintText() const
{
    if (isCapturing())
        return "Click to stop";

    return hasCapturedMidi() ? juce::String() : juce::String("Click to start");
}

// Only a null pointer gives no file; a sequence without events still gives a file with an empty
// track. Time stamps count as ticks as they stand, so an event at 1920 lies two quarter notes in.
std::optional<juce::MidiFile>
RecordingComponent::makeCaptureMidiFile(const std::shared_ptr<juce::MidiMessageSequence>& capture)
{
    if (capture == nullptr)
        return std::nullopt;

    juce::MidiFile file;
    file.setTicksPerQuarterNote(ticksPerQuarterNote);
    file.addTrack(*capture);
    return file;
}

void RecordingComponent::timerCallback()
{
    const auto captured = hasCapturedMidi();
    const auto capturing = isCapturing();

    // While capturing, the toggle pulses and the handle and save button are hidden; once stopped
    // with events present, the handle pulses and both show. With neither, nothing pulses.
    handleBlinker.update(captured && !capturing);
    toggleBlinker.update(capturing);
    dragHandle.setVisible(captured && !capturing);
    saveButton.setVisible(captured && !capturing);

    // The painted texts depend on these two flags alone, so the strip repaints when one changes
    // and not ten times a second.
    if (capturing != lastCapturing || captured != lastCaptured)
    {
        lastCapturing = capturing;
        lastCaptured = captured;
        repaint();
    }
}

void RecordingComponent::paint(juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced(2.0f);
    // Half the height of the inset area makes the ends round: a height of 40 gives 18. The lower
    // bound covers strips under 4 pixels high.
    const auto corner = std::max(0.0f, (static_cast<float>(getHeight()) - 4.0f) / 2.0f);

    g.setColour(juce::Colour(0xff383838));
    g.fillRoundedRectangle(area, corner);
    g.setColour(Palette::whiteAt25);
    g.drawRoundedRectangle(area, corner, 1.0f);

    // Brighter than the outline, which the status would share, so that it can be read.
    g.setColour(Palette::whiteAt90);
    g.setFont(Style::getRegularTypeface().withPointHeight(textPointHeight));
    g.drawText(getStatusText(), juce::Rectangle<int>(margin, getHeight() / 2 - 14, statusWidth, 28),
               juce::Justification::centred, false);

    // The hint runs across the places of the handle and the save button, which are hidden whenever
    // there is a hint after a timer tick.
    const auto hintLeft = captureToggle.getRight() + gap;
    const auto hintRight = closeButton.getX() - gap;

    if (const auto hint = getHintText(); hint.isNotEmpty() && hintRight > hintLeft)
    {
        g.setColour(juce::Colours::white.withAlpha(0.6f));
        g.drawText(hint, juce::Rectangle<int>(hintLeft, 0, hintRight - hintLeft, getHeight()),
                   juce::Justification::centredLeft, false);
    }
}

void RecordingComponent::resized()
{
    const auto centreY = 2 + (getHeight() - 4) / 2;
    // The three controls start at 18 + 110 + 8 = 136, then at 172 and 208.
    auto x = margin + statusWidth + gap;

    for (auto* child : std::initializer_list<juce::Component*> { &captureToggle, &dragHandle, &saveButton })
    {
        // Controls past the right edge shrink instead of sticking out: in a strip 190 wide the
        // handle at 172 gets 18 and the save button at 208 gets 0.
        const auto width = std::clamp(getWidth() - x, 0, controlSize);
        child->setBounds(x, centreY - controlSize / 2, width, controlSize);
        x += controlSize + gap;
    }

    // The loop has already added a gap of 8 after the save button, so 16 more makes 24 and puts
    // the close button at 260.
    x += closeGap - gap;
    closeButton.setBounds(x, centreY - controlSize / 2, std::clamp(getWidth() - x, 0, controlSize), controlSize);
}

//======================================================================================================================
// Saving

void RecordingComponent::saveMidiFile()
{
    Platform::FileChooser::Request request;
    request.title = saveTitle;
    request.initialLocation = Platform::FileChooser::userFolder(juce::File::userDesktopDirectory);
    request.patterns = "*.mid";
    request.flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                    | juce::FileBrowserComponent::warnAboutOverwriting;

    // The callback holds the sequence that was current when the dialog opened, so a later capture
    // does not change which one is saved. The weak reference covers a strip deleted while the
    // dialog is still open.
    fileChooser.chooseFile(request,
                           [weak = juce::WeakReference<RecordingComponent>(this),
                            capture = processor.getRecording()](const juce::File& chosen)
                           {
                               if (weak != nullptr)
                                   weak->writeChosenFile(chosen, capture);
                           });
}

void RecordingComponent::writeChosenFile(const juce::File& chosen,
                                         const std::shared_ptr<juce::MidiMessageSequence>& capture)
{
    const auto midi = makeCaptureMidiFile(capture);

    // The dialog asked before an existing file is replaced, and the new one takes its place only once written.
    if (!midi.has_value())
        processor.showWarning(saveTitle, "There is no captured MIDI to save.");
    else if (const auto written = writeMidiFile(*midi, chosen); written.failed())
        processor.showWarning(saveTitle, "The MIDI file could not be written: " + written.getErrorMessage());
}

//======================================================================================================================
// Dragging

void RecordingComponent::mouseDrag(const juce::MouseEvent& e)
{
    // The pointer's present position counts, not where it was pressed, so a drag begun elsewhere
    // on the strip starts when it crosses the handle.
    if (!dragging)
    {
        if (dragHandle.isVisible() && dragHandle.getBounds().contains(e.getPosition()))
            beginCaptureDrag();

        return;
    }

    // The file drag has been tried in this gesture, and further mouse moves must not start
    // another.
    if (draggingOut)
        return;

    if (auto* window = getTopLevelComponent();
        window != nullptr && !window->getScreenBounds().contains(e.getScreenPosition()))
        startExternalMidiDragging();
}

void RecordingComponent::mouseUp(const juce::MouseEvent&)
{
    // Both flags last for one gesture; left set, they would block the next drag.
    dragging = false;
    draggingOut = false;
}

void RecordingComponent::beginCaptureDrag()
{
    // Set before the container is looked up, so that without one the capture can still be dragged
    // out as a file.
    dragging = true;

    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this))
    {
        Utility::DraggedItemInfo info;
        info.isTrackDrag = true;
        info.mouseOffsetX = dragOffsetX;
        container->startDragging(info.toVar(), this, juce::ScaledImage(juce::Image(), 1.0), true);
    }
}

void RecordingComponent::startExternalMidiDragging()
{
    const auto midi = makeCaptureMidiFile(processor.getRecording());

    if (!midi.has_value())
        return;

    // Set before the file is made, so a failure below is not tried again on each mouse move;
    // mouseUp() clears it. Without a capture the flag stays off.
    draggingOut = true;
    const auto file = makeDragOutFile ? makeDragOutFile() : juce::File();

    // An empty file, from the owner or for want of a callback, ends the attempt, as does a failed
    // write, so no unfinished file is offered.
    if (file == juce::File() || writeMidiFile(*midi, file).failed())
        return;

    // The true lets the receiving program move the file instead of copying it, so it may be gone
    // afterwards.
    juce::DragAndDropContainer::performExternalDragDropOfFiles({ file.getFullPathName() }, true, nullptr, [] {});
}
} // namespace Orvanta::UI::Components
