/*
 * Runs the header panel of the Browse page, which shows either the chord-set controls or the
 * detection controls. Parameter changes come in through parameterChanged and end in
 * handleAsyncUpdate, which reads the parameters afresh and sets titles, visibility and the track
 * of the play toggle. setMode switches the delete button and the overlay, which handleAsyncUpdate
 * leaves alone, so a change of strip needs both. The blink timer is started by handleAsyncUpdate
 * and stops itself in timerCallback.
 */
#include "ui/layout/browse/ChordSetComponent.h"

#include "analysis/detection/DetectionChordSetManager.h"
#include "analysis/detection/DetectionTrack.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/browse/BrowseComponentDetectMenuActions.h"
#include "ui/utility/TooltipTexts.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Layout
{
namespace
{
namespace Tips = Tooltips::Browse;
using namespace Resources::Artwork;

constexpr auto audioPatterns = "*.wav;*.mp3;*.aiff;*.flac";
constexpr auto midiPatterns = "*.mid;*.midi";

// Compared with the integer value of the recordingModes parameter, so the numbers must stay in
// step with it.
enum class RecMode
{
    detectMidi = 0,
    detectAudio = 1
};

// This area and recModeArea overlap, which works because handleAsyncUpdate shows only one of the
// two combos at a time.
const juce::Rectangle<int> chordSetComboArea { 192, 22, 172, 34 };
const juce::Rectangle<int> liveDetectionArea { 118, 23, 30, 30 };
const juce::Rectangle<int> recModeArea { 184, 22, 180, 34 };
constexpr int detectFileButtonSize = 28;
// Distances from the panel's right edge to a control's left edge. At a width of 400 the lock
// covers x 209 to 253.
constexpr int lockRight = 191;
constexpr int semitoneRight = 99;
constexpr int deleteAllRight = 108;

/** Beside the source chooser, one button's width in from its right end. */
juce::Rectangle<int> detectFileButtonArea()
{
    // The chooser ends at x 364. The first 28 pixels, 336 to 364, are cut off and dropped; the
    // next 28 become the button, which is centred in the height of 34, giving x 308, y 25 and a
    // size of 28 by 28.
    auto area = recModeArea;
    area.removeFromRight(detectFileButtonSize);
    return area.removeFromRight(detectFileButtonSize).withSizeKeepingCentre(detectFileButtonSize, detectFileButtonSize);
}

// The constructor and the destructor both walk this list, so each listener added is also removed.
// The recordingModes parameter is not in it, as it is read when a file is asked for.
const std::array listenedParameters { ParameterIds::chordSetLock, ParameterIds::sectionATrackType,
                                      ParameterIds::detectRecording };
} // namespace

// The attachment and the blinker take the live detection toggle in their constructors, so the
// class must declare the toggle before them: members are built in the order of declaration.
ChordSetComponent::ChordSetComponent(Plugin::PluginAudioProcessor& processorToUse)
    : HeaderComponent(processorToUse, Bind::Zone::chordSet),
      processor(processorToUse),
      chordSetCombo(processorToUse),
      recModeCombo(processorToUse),
      liveDetectionToggle(Components::makeIconImages(30, 30, record_detection_on_png, record_detection_on_pngSize,
                                                     record_detection_off_png, record_detection_off_pngSize)),
      liveDetectionAttachment(processorToUse.getParameterManager(), ParameterIds::detectRecording, liveDetectionToggle),
      liveDetectionBlinker(&liveDetectionToggle, blinkDimAlpha),
      detectFileButton(Components::makeIconImages(28, 28, rec_folder_on_icon_png, rec_folder_on_icon_pngSize,
                                                  rec_folder_off_icon_png, rec_folder_off_icon_pngSize)),
      deleteAllButton(Components::makeIconImages(28, 28, rec_trash_on_icon_png, rec_trash_on_icon_pngSize,
                                                 rec_trash_off_icon_png, rec_trash_off_icon_pngSize)),
      lockToggle(Components::makeIconImages(44, 44, lock_on_icon_png, lock_on_icon_pngSize, lock_off_icon_png,
                                            lock_off_icon_pngSize)),
      semitoneSlider(processorToUse, processorToUse.getParameterManager(), ParameterIds::chordSetSemitones)
{
    auto& parameters = processor.getParameterManager();

    for (const auto* id : listenedParameters)
        parameters.addListener(id, this);

    setImage(juce::ImageCache::getFromMemory(a_icon_png, a_icon_pngSize));
    setTitle("Chord Set");

    addAndMakeVisible(chordSetCombo);
    chordSetCombo.setTooltip(Tips::chordSetName);

    // Added hidden, like the other detection controls below; handleAsyncUpdate shows them once the
    // track type calls for detection.
    addChildComponent(liveDetectionToggle);
    liveDetectionToggle.setTooltip(Tips::liveDetection);

    addChildComponent(recModeCombo);
    recModeCombo.setTooltip(Tips::detectionSource);

    addChildComponent(detectFileButton);
    detectFileButton.setTooltip(Tips::detectFromFile);
    detectFileButton.onClick = [this] { openDetectFileChooser(); };

    addAndMakeVisible(deleteAllButton);
    deleteAllButton.setTooltip(Tips::deleteDetected);
    deleteAllButton.onClick = [this] { deleteAllDetections(); };

    addAndMakeVisible(lockToggle);
    lockToggle.setTooltip(Tips::lockChordSet);
    lockToggle.onClick = [this]
    { processor.getParameterManager().setValue(ParameterIds::chordSetLock, lockToggle.getToggleState() ? 1 : 0); };

    caption.setTooltip(Tips::transposeChordSet);
    // The caption has to receive the mouse itself, or its tooltip would not appear.
    caption.setInterceptsMouseClicks(true, false);

    addAndMakeVisible(semitoneSlider);
    semitoneSlider.setTooltip(Tips::transposeChordSet);
    // The synchronous notification runs onValueChange before the call returns, so the reset
    // reaches the listener at once.
    semitoneSlider.onDoubleClick = [this] { semitoneSlider.setValue(0.0, juce::sendNotificationSync); };
    // A drag over this many pixels covers the slider's full range.
    semitoneSlider.setMouseDragSensitivity(semitoneDragDistance);

    // It hides the dividers of the chord-set controls, and with them the "Semi" caption, but not the delete button.
    addChildComponent(separatorsOverlay);
    separatorsOverlay.setInterceptsMouseClicks(false, false);
    // Added last, the overlay would lie over the delete button: it reaches from width - 191 to
    // width - 73, and the button starts at width - 108.
    separatorsOverlay.toBehind(&deleteAllButton);

    if (auto* arrangement = processor.getChordSetArrangement(); arrangement != nullptr && arrangement->getMasterTrack())
    {
        pointPlayToggleAt(arrangement);
        playToggle.setTooltip(Tips::playChordSet);
        linkToggle.setTooltip(Tips::bindChordSet);
        // Set before the update below, which starts the blink timer only if this is true.
        blinks = true;
        handleAsyncUpdate();
    }
}

ChordSetComponent::~ChordSetComponent()
{
    // The timer and the listeners are stopped here, while the members that their callbacks use
    // still exist.
    stopTimer();

    for (const auto* id : listenedParameters)
        processor.getParameterManager().removeListener(id, this);
}

// The lock and the semitone slider are also switched by handleAsyncUpdate, from the track type
// parameter, so the later of the two calls decides whether they show.
void ChordSetComponent::setMode(Mode newMode)
{
    mode = newMode;
    const auto chordSetMode = mode == Mode::chordSet;
    semitoneSlider.setVisible(chordSetMode);
    lockToggle.setVisible(chordSetMode);
    deleteAllButton.setVisible(!chordSetMode);
    separatorsOverlay.setVisible(!chordSetMode);
}

void ChordSetComponent::setNextChordSetFunction(std::function<void()> function)
{
    if (function)
        chordSetCombo.onNextChordSet = std::move(function);
}

void ChordSetComponent::setPreviousChordSetFunction(std::function<void()> function)
{
    if (function)
        chordSetCombo.onPreviousChordSet = std::move(function);
}

void ChordSetComponent::setSemisChangedFunction(std::function<void(int)> function)
{
    semitoneSlider.onValueChange = [this, function = std::move(function)]
    {
        // The cast drops a fraction towards zero: 2.7 gives 2 and -2.7 gives -2.
        if (function)
            function(static_cast<int>(semitoneSlider.getValue()));
    };

    // Unless the list is on tab 0, the new function gets the current value now and does not wait
    // for the next change.
    if (processor.getChordSetListTab() != 0)
        semitoneSlider.onValueChange();
}

void ChordSetComponent::setDetectionClearedFunction(std::function<void()> function)
{
    if (function)
        onDetectionCleared = std::move(function);
}

juce::String ChordSetComponent::getDetectFilePatterns() const
{
    // Any value other than detectAudio counts as MIDI, here and in openDetectFileChooser.
    const auto audio =
        processor.getParameterManager().getInt(ParameterIds::recordingModes) == static_cast<int>(RecMode::detectAudio);
    return audio ? audioPatterns : midiPatterns;
}

void ChordSetComponent::openDetectFileChooser()
{
    processor.getParameterManager().setValue(ParameterIds::detectRecording, 0);
    // Read when the chooser opens and captured below, so a change of mode while it is open doesn't
    // alter how the chosen file is handled.
    const auto audio =
        processor.getParameterManager().getInt(ParameterIds::recordingModes) == static_cast<int>(RecMode::detectAudio);

    // Asking again replaces the chooser of the earlier request, which is destroyed.
    fileChooser = std::make_unique<Platform::FileChooser>();
    const Platform::FileChooser::Request request { .title = "Select a file", .patterns = getDetectFilePatterns() };

    fileChooser->chooseFile(request,
                            [this, audio](const juce::File& file)
                            {
                                // The chooser is a member: a panel that is gone hears nothing.
                                if (!file.existsAsFile())
                                    return;

                                // The second argument is true for a MIDI file.
                                processor.detectFile(file, !audio);
                            });
}

void ChordSetComponent::deleteAllDetections()
{
    const auto detections = processor.getAnalyseArrangement();
    // Without an arrangement the count is 0, which takes the path that asks nothing.
    const auto count = detections != nullptr ? Core::Analysis::DetectionTrack::getClipUids(*detections).size() : 0u;
    // Holds a bare this, which is enough because confirmDeleting gets the panel as the asker and
    // runs the function only while it is there. The reset comes first, so onDetectionCleared finds
    // the detection already reset.
    const auto clear = [this]
    {
        processor.getDetectionChordSetManager().resetDetection();

        if (onDetectionCleared)
            onDetectionCleared();
    };

    // An empty row has nothing to lose.
    if (count == 0)
    {
        // Run even with nothing to delete, so the detection is still reset and the listener still
        // told.
        clear();
        return;
    }

    // The row is cleared outside the undo history.
    const auto counted = juce::String(count) + (count == 1 ? " detected chord" : " detected chords");
    // With one clip the box asks "Delete 1 detected chord? This cannot be undone."; with three it
    // says "3 detected chords".
    BrowseComponentDetectMenuActions::confirmDeleting(processor, *this, "Delete Detected Chords",
                                                      "Delete " + counted + "? This cannot be undone.", clear);
}

// Can be called on any thread, but components may be touched only on the message thread, so a call
// from elsewhere is queued. The id and the value are ignored, because the update reads the
// parameters itself.
void ChordSetComponent::parameterChanged(const juce::String&, float)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void ChordSetComponent::handleAsyncUpdate()
{
    auto& parameters = processor.getParameterManager();
    // Set without a notification: the toggle mirrors the parameter here and must not write it back
    // through onClick.
    lockToggle.setToggleState(parameters.getValue(ParameterIds::chordSetLock) > 0.5f, juce::dontSendNotification);

    // Any track type other than 0 means detection.
    const auto detecting = parameters.getInt(ParameterIds::sectionATrackType) != 0;
    setTitle(detecting ? "Detect" : "Chord Set");
    chordSetCombo.setVisible(!detecting);
    lockToggle.setVisible(!detecting);
    semitoneSlider.setVisible(!detecting);
    liveDetectionToggle.setVisible(detecting);
    recModeCombo.setVisible(detecting);
    detectFileButton.setVisible(detecting);

    // The blink runs only while live detection records.
    if (blinks && detecting && parameters.getValue(ParameterIds::detectRecording) > 0.5f && !isTimerRunning())
        startTimer(blinkIntervalMs);

    // The play toggle follows the strip that is shown. If there is no detection arrangement it
    // keeps its last track.
    if (detecting)
    {
        if (const auto analyse = processor.getAnalyseArrangement())
            pointPlayToggleAt(analyse.get());
    }
    else
    {
        pointPlayToggleAt(processor.getChordSetArrangement());
    }
}

// Without an arrangement or a master track the toggle stays as it is. It is given uids and no
// pointers.
void ChordSetComponent::pointPlayToggleAt(Core::Sequencer::Arrangement* arrangement)
{
    if (arrangement == nullptr)
        return;

    if (const auto master = arrangement->getMasterTrack())
        playToggle.setTrack(arrangement->getUid(), master->getUid());
}

void ChordSetComponent::timerCallback()
{
    // A hidden toggle counts as inactive, so a switch to the chord-set controls ends the blink
    // even while the toggle is still on.
    const auto active = liveDetectionToggle.isVisible() && liveDetectionToggle.getToggleState();
    liveDetectionBlinker.update(active);

    // The timer runs on until the fade is over, or the toggle could be left half dimmed.
    // handleAsyncUpdate starts it again.
    if (!active && !liveDetectionBlinker.isFading())
        stopTimer();
}

void ChordSetComponent::resized()
{
    HeaderComponent::resized();
    const auto width = getWidth();

    // The controls on the left have fixed places; those measured from the width move with the
    // right edge.
    chordSetCombo.setBounds(chordSetComboArea);
    liveDetectionToggle.setBounds(liveDetectionArea);
    recModeCombo.setBounds(recModeArea);
    detectFileButton.setBounds(detectFileButtonArea());
    lockToggle.setBounds(width - lockRight, 15, 44, 44);
    semitoneSlider.setBounds(width - semitoneRight, 26, 26, 23);
    deleteAllButton.setBounds(width - deleteAllRight, 15, 44, 44);

    const auto lockArea = lockToggle.getBounds();
    const auto sliderArea = semitoneSlider.getBounds();
    // The union also covers the gap between the two controls, where the divider lies. At a width
    // of 400 the lock at x 209 and the slider ending at x 327 give an overlay at x 209, y 15, 118
    // wide and 44 high. If one area is empty, the other is used alone.
    separatorsOverlay.setBounds(lockArea.isEmpty()     ? sliderArea
                                : sliderArea.isEmpty() ? lockArea
                                                       : lockArea.getUnion(sliderArea));
}
} // namespace Orvanta::UI::Layout
