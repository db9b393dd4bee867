/*
 * Frames the piano roll and the mixer with a header bar whose title, tools and sliders follow the
 * selected clips and notes. A change of clip selection sets marks and queues an update; that
 * update, or the end of the gesture if it comes sooner, destroys the controls that depend on the
 * clips and makes them again from the attachments of the clips' transforms. While a control is
 * being dragged or a rebuild is running, further rebuilds wait for the message loop, as they would
 * delete controls in use. Visibility is settled separately, from the edit mode and the humanize
 * mode.
 */
#include "ui/layout/arrange/page/EditorMixerWrapper.h"

#include "core/parameters/MultiDynamicAttachment.h"
#include "core/parameters/ParameterIds.h"
#include "core/parameters/controls/ButtonAttachment.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/clips/NoteSequence.h"
#include "core/sequencer/transforms/modifiers/HumanizeTransform.h"
#include "core/sequencer/transforms/modifiers/Velocity.h"
#include "core/sequencer/transforms/motions/MotionTransform.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/components/combos/PopUpComboBox.h"
#include "ui/components/horizontal/HorizontalSlider.h"
#include "ui/components/sliders/SmallTextSlider.h"
#include "ui/layout/arrange/sidebar/ArrangeSidebar.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

#include <algorithm>

namespace Orvanta::UI::Layout
{
namespace
{
namespace Artwork = Resources::Artwork;
using Core::Sequencer::NoteSequence;
using Core::Sequencer::TransformScope;
using Core::Sequencer::TransformType;

constexpr auto titleFontHeight = 15.0f;
constexpr auto captionFontHeight = 12.0f;
constexpr float titleAlpha = 0.9f;
constexpr float captionAlpha = 0.45f;
constexpr int headerStyleMixer = 5;
constexpr int headerStyleEditor = 6;
constexpr int resizerInset = 12;
constexpr int resizerHeight = 10;
constexpr int humanizeX = 865;
// Modes from swing upwards show the resolution and the depth. updateHumanizeControls() compares by
// value, so the order of the enum matters here.
constexpr int firstHumanizeModeValue = static_cast<int>(Core::Sequencer::Humanize::Mode::swing);
constexpr int highestVelocity = 127;
constexpr juce::uint32 noteVelocityColour = 0xFFD42D09;
constexpr juce::uint32 velocityScaleColour = 0xFF377CD9;

// The transforms' own parameter keys, by which findById() picks the attachment for each control.
constexpr auto humanizeModeId = Core::Sequencer::Humanize::Transform::Keys::mode;
constexpr auto humanizeResolutionId = Core::Sequencer::Humanize::Transform::Keys::resolution;
constexpr auto humanizeDepthId = Core::Sequencer::Humanize::Transform::Keys::depth;
constexpr auto velocityScaleId = Core::Sequencer::Transforms::Modifiers::Velocity::Keys::scale;

struct ToolToggleStyle
{
    const char* onPicture;
    int onSize;
    const char* offPicture;
    int offSize;
    const char* tooltip;
};

// The position of a row is the number of its tool: the constructor passes it to the roll's
// setEditMode() and finds the select tool by it. Rows in another order would make a button choose
// a different tool than it shows.
const std::array toolStyles {
    ToolToggleStyle { Artwork::pointer_on_icon_png, Artwork::pointer_on_icon_pngSize, Artwork::pointer_off_icon_png,
                      Artwork::pointer_off_icon_pngSize, "Enable select tool for selecting MIDI notes" },
    ToolToggleStyle { Artwork::erase_on_icon_png, Artwork::erase_on_icon_pngSize, Artwork::erase_off_icon_png,
                      Artwork::erase_off_icon_pngSize, "Enable the Erase tool to remove MIDI notes" },
    ToolToggleStyle { Artwork::draw_on_icon_png, Artwork::draw_on_icon_pngSize, Artwork::draw_off_icon_png,
                      Artwork::draw_off_icon_pngSize, "Enable the Pencil tool to add MIDI notes" },
    ToolToggleStyle { Artwork::scissors_on_icon_png, Artwork::scissors_on_icon_pngSize, Artwork::scissors_off_icon_png,
                      Artwork::scissors_off_icon_pngSize, "Enable the Scissors tool to split MIDI notes" },
    ToolToggleStyle { Artwork::glue_on_icon_png, Artwork::glue_on_icon_pngSize, Artwork::glue_off_icon_png,
                      Artwork::glue_off_icon_pngSize, "" },
};

constexpr int toolIconSize = 32;
constexpr int toolsX = 489;

void styleLabel(juce::Label& label, float height, float alpha)
{
    label.setFont(Style::getMediumTypeface().withHeight(height));
    label.setColour(juce::Label::textColourId, Style::Palette::white.withAlpha(alpha));
    label.setJustificationType(juce::Justification::centredLeft);
    label.setInterceptsMouseClicks(false, false);
}

/** The attachments of one kind of transform across several clips, one combined attachment per parameter. The first
    clip that has such a transform of its own decides the list; the others join it by position, and a position that
    the list does not have is skipped. */
std::vector<std::shared_ptr<Core::Parameters::IAttachment>>
collectAttachments(const std::vector<NoteSequence*>& sequences, TransformType type,
                   Core::Sequencer::UndoManager& undoManager)
{
    std::vector<std::shared_ptr<Core::Parameters::MultiDynamicAttachment>> combined;

    for (auto* sequence : sequences)
    {
        const auto transform = sequence->getTransformOfType(type, TransformScope::nonGlobal).lock();

        if (transform == nullptr || transform->isGlobal())
            continue;

        const auto& own = transform->getAttachments();

        // Sized once, by the first transform that has attachments. With 3 there and 4 in a later
        // clip, the fourth is left out; with 2 in a later clip, the third control drives just the
        // clips that have one.
        if (combined.empty())
            for (std::size_t index = 0; index < own.size(); ++index)
                combined.push_back(std::make_shared<Core::Parameters::MultiDynamicAttachment>(undoManager));

        for (std::size_t index = 0; index < own.size() && index < combined.size(); ++index)
            combined[index]->addAttachment(own[index]);
    }

    // Copies the pointers as pointers to the interface, which share ownership of the same objects.
    return { combined.begin(), combined.end() };
}

// Gives null for an id that the list lacks; the callers then leave out the control.
std::shared_ptr<Core::Parameters::IAttachment>
findById(const std::vector<std::shared_ptr<Core::Parameters::IAttachment>>& attachments, juce::StringRef id)
{
    for (const auto& attachment : attachments)
        if (attachment->getParamData().id == id)
            return attachment;

    return nullptr;
}

// The counterpart of collectAttachments() for a single clip: it hands on the transform's own
// attachments, so that a control works on them directly. Empty where the clip has no such
// transform or just a global one.
std::vector<std::shared_ptr<Core::Parameters::IAttachment>> ownAttachments(const NoteSequence& sequence,
                                                                           TransformType type)
{
    const auto transform = sequence.getTransformOfType(type, TransformScope::nonGlobal).lock();

    if (transform == nullptr || transform->isGlobal())
        return {};

    const auto& own = transform->getAttachments();
    return { own.begin(), own.end() };
}
} // namespace

// Both selections come as pointers but are dereferenced for the inner editor, so neither may be
// null. noteSelection belongs to this object and is shared with that editor, which is how a note
// chosen in the roll brings about a rebuild here.
ArrangeComponent::EditorMixerWrapper::EditorMixerWrapper(Plugin::PluginAudioProcessor& owner,
                                                         Utility::SelectedItem<TrackPtr>* tracks,
                                                         Utility::ClipSelection* clips)
    : processor(owner),
      trackSelection(tracks),
      clipSelection(clips),
      editorMixer(owner, *tracks, *clips, noteSelection),
      notePreview(Components::makeIconImages(toolIconSize, toolIconSize, Artwork::sound_on_icon_png,
                                             Artwork::sound_on_icon_pngSize, Artwork::sound_off_icon_png,
                                             Artwork::sound_off_icon_pngSize)),
      chordNotes(Components::makeIconImages(16, 18, Artwork::keyboard_on_icon_png, Artwork::keyboard_on_icon_pngSize,
                                            Artwork::keyboard_off_icon_png, Artwork::keyboard_off_icon_pngSize))
{
    auto& parameters = processor.getParameterManager();
    noteObservation.emplace(*this, noteSelection);

    resizer.showLine = true;
    resizer.lineSide = Components::EdgeResizer::LineSide::top;
    addAndMakeVisible(editorMixer);
    editorMixer.deleteTrackCallback = [this]
    {
        if (onDeleteTrack)
            onDeleteTrack();
    };

    auto& sidebar = editorMixer.getSidebar();
    sidebar.onContentChanged = [this]
    {
        editorMixer.resized();
        updateTitle();
    };
    sidebar.onNoteSequenceReapplied = [this] { updateTitle(); };

    headerBar.setStyle(headerStyleMixer);
    addAndMakeVisible(headerBar);

    title.setText("No Track", juce::dontSendNotification);
    styleLabel(title, titleFontHeight, titleAlpha);
    addAndMakeVisible(title);

    const std::array captions { std::pair { &keyboardViewLabel, "Keyboard View:" },
                                std::pair { &velocityLabel, "Velocity" }, std::pair { &humanizeLabel, "Humanize" },
                                std::pair { &resolutionLabel, "Resolution" }, std::pair { &depthLabel, "Depth" } };

    for (const auto& [label, text] : captions)
    {
        label->setText(text, juce::dontSendNotification);
        styleLabel(*label, captionFontHeight, captionAlpha);
        // Added hidden; updateEditMode(), called further down, decides which of them show.
        addChildComponent(*label);
    }

    keyboardView = std::make_unique<Components::PopUpComboBox>(processor, parameters, ParameterIds::foldKeys);
    keyboardView->setTooltip("Select whether chord or scale notes are highlighted on piano roll");
    addAndMakeVisible(*keyboardView);

    // Set without notification, as the state comes from the very parameter that onClick writes.
    notePreview.setToggleState(parameters.isOn(ParameterIds::midiNotePreview), juce::dontSendNotification);
    notePreview.setTooltip("Enable/disable MIDI note audio preview");
    notePreview.onClick = [this]
    {
        processor.getParameterManager().setValue(ParameterIds::midiNotePreview,
                                                 notePreview.getToggleState() ? 1.0f : 0.0f);
    };
    addAndMakeVisible(notePreview);

    for (std::size_t index = 0; index < toolToggles.size(); ++index)
    {
        const auto& style = toolStyles[index];
        auto toggle = std::make_unique<Components::IconToggle>(Components::makeIconImages(
            toolIconSize, toolIconSize, style.onPicture, style.onSize, style.offPicture, style.offSize));
        toggle->setRadioGroupId(toolGroup);
        toggle->setClickingTogglesState(true);
        toggle->setTooltip(style.tooltip);
        // The raw pointer is valid as long as the handler, since the toggle owns both. In a radio
        // group the toggle being switched off can be notified too, hence the test: without it the
        // tool left behind could overwrite the new one.
        toggle->onClick = [this, index, raw = toggle.get()]
        {
            if (raw->getToggleState())
                getPianoRoll().setEditMode(static_cast<int>(index));
        };

        // The glue tool has no toggle of its own in the bar: the roll reaches it through the scissors' modifier.
        if (index + 1 < toolToggles.size())
            addAndMakeVisible(*toggle);

        toolToggles[index] = std::move(toggle);
    }

    toolToggles[static_cast<size_t>(NoteTool::select)]->setToggleState(true, juce::dontSendNotification);

    chordNotes.setClickingTogglesState(true);
    chordNotes.setTooltip("Display Main Track chord notes behind notes");
    chordNotesAttachment =
        std::make_unique<Core::Parameters::ButtonAttachment>(parameters, ParameterIds::displayChordNotes, chordNotes);
    addChildComponent(chordNotes);

    // Gathered so that updateEditMode() can switch them as a group. The list holds plain pointers,
    // so a control that a rebuild destroys must never be put in it.
    for (auto* control : std::initializer_list<juce::Component*> {
             keyboardView.get(), &keyboardViewLabel, &velocityLabel, &resolutionLabel, &humanizeLabel, &depthLabel })
        editorModeControls.add(control);

    for (std::size_t index = 0; index + 1 < toolToggles.size(); ++index)
        editorModeControls.add(toolToggles[index].get());

    addAndMakeVisible(resizer);
    parameters.addListener(ParameterIds::arrangeEditMode, this);
    resizer.addMouseListener(this, false);
    addMouseListener(this, true);
    // Needs the fixed controls and the filled list above, all of which it touches.
    updateEditMode();

    // The page is made when it is first shown, which may be after clips were chosen on another page. Only those of the
    // main arrangement are this area's: a chord left selected on the Browse page is not.
    const auto* main = processor.getMainArrangement();

    // Asks for a refresh through the message loop, so no clip controls are built inside the
    // constructor.
    if (clipSelection != nullptr
        && std::any_of(clipSelection->begin(), clipSelection->end(),
                       [main](const auto& clip) { return clip != nullptr && &clip->getArrangement() == main; }))
        selectedClipsChanged();
}

ArrangeComponent::EditorMixerWrapper::~EditorMixerWrapper()
{
    // The roll's grids empty the note selection as they go; nothing here may be rebuilt by that.
    noteObservation.reset();
    processor.getParameterManager().removeListener(ParameterIds::arrangeEditMode, this);
    removeMouseListener(this);
    resizer.removeMouseListener(this);

    if (velocitySlider != nullptr)
        velocitySlider->removeListener(this);

    // Closes the undo transaction of a drag that has not seen its release.
    velocityDrag.reset();
    attachmentObservations.clear();
}

void ArrangeComponent::EditorMixerWrapper::setOnDeleteTrack(std::function<void()> callback)
{
    // An empty function is ignored and leaves the former callback in place.
    if (callback)
        onDeleteTrack = std::move(callback);
}

void ArrangeComponent::EditorMixerWrapper::setOnResetSplit(std::function<void()> callback)
{
    if (callback)
        onResetSplit = std::move(callback);
}

// Sorting by uid makes the result independent of the order of selection. The first clip gives the
// title that the others are compared with and comes first in collectAttachments(), so choosing
// clips 7 and 3 in either order gives the same controls, led by clip 3.
std::vector<ArrangeComponent::EditorMixerWrapper::ClipPtr>
ArrangeComponent::EditorMixerWrapper::selectedMainClips() const
{
    const auto clips = MIDIEditorComponent::selectMainArrangementClips(processor, clipSelection);
    std::vector<ClipPtr> sorted(clips.begin(), clips.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->getUid() < b->getUid(); });
    return sorted;
}

// Null for no clip, for several clips and for a clip without a sequence, so that the note slider
// edits one clip or none.
Core::Sequencer::NoteSequence* ArrangeComponent::EditorMixerWrapper::getSingleSelectedSequence() const
{
    const auto clips = selectedMainClips();
    return clips.size() == 1 ? clips.front()->getNoteSequence() : nullptr;
}

bool ArrangeComponent::EditorMixerWrapper::isSingleSelectedSequenceDetached() const
{
    const auto clips = selectedMainClips();
    return clips.size() == 1 && clips.front()->getNoteSequence() != nullptr && clips.front()->isDetached();
}

// The first test that holds decides: a detached track names each of its clips, then comes the
// detached clip, then a motion in force, and last the kind of clip. A detached clip that still
// carries a motion is therefore titled Detached.
juce::String ArrangeComponent::EditorMixerWrapper::getClipTitle(const Clip& clip) const
{
    auto& arrangement = clip.getArrangement();

    if (const auto track = arrangement.getTrack(arrangement.getTrackUidOfClip(clip.getUid()));
        track != nullptr && track->isDetached())
        return "User Track";

    const auto* sequence = clip.getNoteSequence();

    if (sequence == nullptr)
        return {};

    if (clip.isDetached())
        return "Detached";

    // A global motion plays the clip as well as one of its own.
    for (const auto& transform : sequence->getAttachedTransformList())
        if (transform != nullptr && Core::Sequencer::isMotionType(transform->getTypeIndex())
            && transform->shouldApply())
            if (const auto* motion = dynamic_cast<const Core::Sequencer::MotionTransform*>(transform.get()))
                return juce::String(motion->getDisplayName());

    return sequence->isChord() ? "Chord" : "Chord Follow";
}

// One chord clip gives "Chord", two give "Chords", and clips whose titles differ give an asterisk.
// With no clip of the main arrangement selected, the selected track decides.
void ArrangeComponent::EditorMixerWrapper::updateTitle()
{
    const auto clips = selectedMainClips();
    juce::String text;

    if (clips.empty())
    {
        const auto& track = trackSelection->getSelectedItem();
        text = track != nullptr && track->isDetached() ? "User Track" : "";
    }
    else
    {
        text = getClipTitle(*clips.front());

        for (const auto& clip : clips)
            if (getClipTitle(*clip) != text)
            {
                text = "*";
                break;
            }

        if (clips.size() > 1 && text == "Chord")
            text = "Chords";
    }

    title.setText(text, juce::dontSendNotification);
}

// The order matters: the observers go before boundAttachments lets go of the attachments they
// refer to, and the listener goes before its slider. Afterwards the pointers are null, which the
// layout and the visibility methods read as no such control.
void ArrangeComponent::EditorMixerWrapper::removeClipDependentControls()
{
    attachmentObservations.clear();
    boundAttachments.clear();
    referenceVelocities.clear();

    if (velocitySlider != nullptr)
        velocitySlider->removeListener(this);

    velocityDrag.reset();
    ownAttachmentObservations.clear();
    humanizeModeAttachment.reset();
    humanizeMode.reset();
    resolution.reset();
    depth.reset();
    velocitySlider.reset();
    noteVelocity = false;
}

void ArrangeComponent::EditorMixerWrapper::rebuildClipDependentControls()
{
    // A rebuild now would delete the control under the mouse. finishGesture() makes up for it on
    // release.
    if (gestureActive)
    {
        rebuildAfterGesture = true;
        return;
    }

    // Removing or making controls can lead back here through a callback. Such a call is queued,
    // once however many come, and updateEditMode() carries it out later.
    if (rebuildRunning)
    {
        if (!rebuildQueued)
        {
            rebuildQueued = true;
            triggerAsyncUpdate();
        }

        return;
    }

    rebuildRunning = true;
    removeClipDependentControls();

    const auto clips = selectedMainClips();
    std::vector<NoteSequence*> sequences;

    for (const auto& clip : clips)
        if (auto* sequence = clip->getNoteSequence())
            sequences.push_back(sequence);

    // Each sequence put into batch editing is taken out of it below. A return between the two
    // loops would leave that on, and rebuildRunning as well, which would turn away later calls.
    for (auto* sequence : sequences)
        sequence->setBatchEditing(true);

    auto& undoManager = processor.getUndoManager();

    // Several clips share combined controls even where only one of them holds notes.
    if (clips.size() > 1)
    {
        // Selected notes play no part here: with several clips the slider scales velocities and
        // does not edit single notes.
        makeHumanizeControls(collectAttachments(sequences, TransformType::humanize, undoManager));
        makeVelocityScaleSlider(collectAttachments(sequences, TransformType::velocity, undoManager));
        followOwnAttachments(sequences);
    }
    else if (sequences.size() == 1)
    {
        const auto& sequence = *sequences.front();
        makeHumanizeControls(ownAttachments(sequence, TransformType::humanize));

        // With notes selected the slider edits them, otherwise it scales the clip. The exception
        // is a sequence that is detached now while the member detached still says it was not: this
        // pass makes no slider. As the member is brought up to date below, the next pass makes
        // one.
        if (!noteSelection.empty() && !(sequence.isDetached() && !detached))
            makeNoteVelocitySlider();
        else if (noteSelection.empty())
            makeVelocityScaleSlider(ownAttachments(sequence, TransformType::velocity));

        detached = sequence.isDetached();
    }

    for (auto* sequence : sequences)
        sequence->setBatchEditing(false);

    // New controls are added hidden, so their visibility has to be set here before the layout
    // places them.
    updateHumanizeControls();

    if (velocitySlider != nullptr)
        velocitySlider->setVisible(editorMode);

    resized();
    repaint();
    rebuildRunning = false;
}

// The observer refers to the attachment without owning it; the copy in boundAttachments keeps the
// attachment alive while it is observed.
void ArrangeComponent::EditorMixerWrapper::observe(const std::shared_ptr<Core::Parameters::IAttachment>& attachment)
{
    boundAttachments.push_back(attachment);
    attachmentObservations.push_back(
        std::make_unique<Core::Sequencer::ScopedObserver<EditorMixerWrapper, Core::Parameters::IAttachment>>(
            *this, *attachment));
}

// Takes the attachments of one clip and combined ones alike. A parameter missing from the list
// leaves its control null. The attachment of the mode is kept, as getHumanizeModeValue() reads the
// mode from it.
void ArrangeComponent::EditorMixerWrapper::makeHumanizeControls(const Attachments& attachments)
{
    if (const auto mode = findById(attachments, humanizeModeId))
    {
        humanizeMode = std::make_unique<Components::PopUpComboBox>(processor, mode);
        humanizeMode->setTooltip("Select a humanisation type/profile for the MIDI notes");
        addChildComponent(*humanizeMode);
        humanizeModeAttachment = mode;
        observe(mode);
    }

    if (const auto grid = findById(attachments, humanizeResolutionId))
    {
        resolution = std::make_unique<Components::PopUpComboBox>(processor, grid);
        resolution->setTooltip("Select a humanise/qunatize division setting for MIDI notes");
        addChildComponent(*resolution);
        observe(grid);
    }

    if (const auto amount = findById(attachments, humanizeDepthId))
    {
        depth = std::make_unique<Components::SmallTextSlider>(processor, amount);
        depth->setTooltip("Select a humanize/quantize amount for MIDI notes");
        addChildComponent(*depth);
        observe(amount);
    }
}

// Shares velocitySlider with makeNoteVelocitySlider(), so one of the two exists at a time. The
// attachment carries the changes of this one, hence noteVelocity stays false and no slider
// listener is added.
void ArrangeComponent::EditorMixerWrapper::makeVelocityScaleSlider(const Attachments& attachments)
{
    const auto scale = findById(attachments, velocityScaleId);

    if (scale == nullptr)
        return;

    velocitySlider = std::make_unique<Components::HorizontalSlider>(processor, scale);
    velocitySlider->setColour(juce::Slider::trackColourId, juce::Colour(velocityScaleColour));
    velocitySlider->setTooltip("Scale up or down velocity of all or selected MIDI notes");
    addChildComponent(*velocitySlider);
    observe(scale);
}

// Makes a slider for a change relative to the velocities of this moment. From -127 to 127 it can
// take a note from either end of the velocity range to the other.
void ArrangeComponent::EditorMixerWrapper::makeNoteVelocitySlider()
{
    velocitySlider = std::make_unique<Components::HorizontalSlider>(processor, "Note velocity");
    velocitySlider->setRange(-highestVelocity, highestVelocity, 1.0);
    // Set silently and before the listener is added, so that making the slider edits no note.
    velocitySlider->setValue(0.0, juce::dontSendNotification);
    // A double-click or an Alt-click returns to 0, which gives the notes their reference
    // velocities again.
    velocitySlider->setDoubleClickReturnValue(true, 0.0, juce::ModifierKeys::altModifier);
    velocitySlider->setColour(juce::Slider::trackColourId, juce::Colour(noteVelocityColour));
    velocitySlider->addListener(this);
    noteVelocity = true;

    // These values stay fixed while the slider moves. Each change is added to the reference and
    // not to the last result, so notes pushed against the limit regain their differences on the
    // way back.
    for (const auto& cell : noteSelection)
        referenceVelocities.emplace_back(cell, cell->getNote().velocity);

    addChildComponent(*velocitySlider);
}

void ArrangeComponent::EditorMixerWrapper::sliderValueChanged(juce::Slider* slider)
{
    if (!noteVelocity || slider != velocitySlider.get())
        return;

    auto* sequence = getSingleSelectedSequence();

    if (sequence == nullptr)
        return;

    // Read before the detach, whose news reach the piano roll and may change the note selection.
    const auto change = static_cast<int>(slider->getValue());

    // A sequence that is neither detached nor a chord is detached before its notes are edited.
    // Later values of the same drag find it detached and skip this.
    if (!sequence->isDetached() && !sequence->isChord())
        sequence->detachClip(true, Core::Sequencer::ActionContext::userEdit());

    for (const auto& [weakCell, reference] : referenceVelocities)
    {
        const auto cell = weakCell.lock();

        // A cell destroyed since the slider was made has no note left to edit.
        if (cell == nullptr)
            continue;

        // A velocity of 0 is a note-off to every receiver: the quietest note the slider makes is 1, as in the roll.
        const auto target = juce::jlimit(1, highestVelocity, reference + change);
        auto& note = cell->editNote();
        // Copied before the change, as changeDelta() takes the note as it was along with the
        // difference. Reference 100 and slider +40 give 140, limited to 127, so a note still at
        // 100 gets a delta of 27. Reference 20 and slider -30 give 1, a delta of -19.
        const auto before = note;
        const auto delta = target - static_cast<int>(note.velocity);

        // A note held at the limit causes no further edits: with reference 120, moving from +10 to
        // +20 leaves it at 127.
        if (delta == 0)
            continue;

        note.velocity = static_cast<std::uint8_t>(target);
        // The delta fits a signed byte: with velocities from 0 to 127 and targets from 1 to 127 it
        // lies between -126 and 127.
        sequence->changeDelta(Core::Sequencer::TransformedNotes { before },
                              Core::Sequencer::NoteDelta { .velocity = static_cast<std::int8_t>(delta) },
                              Core::Sequencer::ActionContext::userEdit());
    }
}

void ArrangeComponent::EditorMixerWrapper::sliderDragStarted(juce::Slider* slider)
{
    if (slider != velocitySlider.get())
        return;

    velocityDrag.reset();
    velocityDrag.emplace(processor.getUndoManager(), "EditorMixerWrapper::sliderDragStarted");

    // Like the other controls of the selected clips, this slider outlives its own drag: a rebuild that the drag causes
    // waits for the release, and the drag stays one undo step.
    gestureActive = true;
}

void ArrangeComponent::EditorMixerWrapper::sliderDragEnded(juce::Slider* slider)
{
    if (slider != velocitySlider.get())
        return;

    // The undo transaction is closed before a postponed rebuild is asked for, which thus falls
    // outside it.
    velocityDrag.reset();
    finishGesture();
}

void ArrangeComponent::EditorMixerWrapper::updateChordNotesToggle()
{
    const auto clips = selectedMainClips();

    if (clips.empty())
        return;

    // One clip that is no chord is enough: in the editor mode a chord together with a motion clip
    // shows the toggle, while two chords hide it.
    const auto hasOwnNotes = std::any_of(clips.begin(), clips.end(),
                                         [](const auto& clip)
                                         {
                                             const auto* sequence = clip->getNoteSequence();
                                             return sequence != nullptr && !sequence->isChord();
                                         });

    chordNotes.setVisible(editorMode && hasOwnNotes);
}

void ArrangeComponent::EditorMixerWrapper::updateHumanizeControls()
{
    // A mode below swing hides the resolution and the depth, controls and labels alike. Without a
    // mode control this is true, and the two controls follow the edit mode alone.
    const auto high = humanizeMode == nullptr || getHumanizeModeValue() >= firstHumanizeModeValue;

    if (humanizeMode != nullptr)
        humanizeMode->setVisible(editorMode);

    if (resolution != nullptr)
        resolution->setVisible(editorMode && high);

    if (depth != nullptr)
        depth->setVisible(editorMode && high);

    humanizeLabel.setVisible(editorMode && humanizeMode != nullptr);
    resolutionLabel.setVisible(editorMode && humanizeMode != nullptr && high);
    depthLabel.setVisible(editorMode && humanizeMode != nullptr && high);
}

int ArrangeComponent::EditorMixerWrapper::getHumanizeModeValue() const
{
    if (humanizeModeAttachment == nullptr)
        return 0;

    // The mode is an option held as an id, which the combo shows by name but does not count as an index.
    const auto& record = humanizeModeAttachment->getParamData();
    // An id becomes the number of its mode and any other kind its value without the fraction, so
    // that both can be compared with firstHumanizeModeValue.
    return record.kind == Core::Parameters::ParamData::Kind::Id ? Core::Parameters::ParamData::idToInt(record.idValue)
                                                                : Core::Parameters::truncateToInt(record.value);
}

void ArrangeComponent::EditorMixerWrapper::onAttachmentParameterChanged(Core::Parameters::IAttachment& attachment,
                                                                        float, bool)
{
    // Every observed attachment reports here, but the mode alone changes what is shown; it is
    // known by its address.
    if (&attachment == humanizeModeAttachment.get())
        updateHumanizeControls();
}

void ArrangeComponent::EditorMixerWrapper::onAttachmentParameterBigValueChanged(
    Core::Parameters::IAttachment& attachment, const Core::Parameters::IdValue&)
{
    // A mode held as an id can report its change through this callback, which therefore does the
    // same.
    if (&attachment == humanizeModeAttachment.get())
        updateHumanizeControls();
}

void ArrangeComponent::EditorMixerWrapper::followOwnAttachments(const std::vector<NoteSequence*>& sequences)
{
    // A combined control drives the clips' own settings but does not hear them change behind its back, as an undo
    // changes them: the controls are made again from the clips, once the message loop comes round.
    ownSettingsListener.onChange = [this]
    {
        // Changes made by the rebuild itself are ignored, or each rebuild could queue the next.
        if (rebuildRunning)
            return;

        // A combined control that is being dragged changes the clips' settings too and so ends up
        // here. Making it again has to wait for the release.
        if (gestureActive)
        {
            rebuildAfterGesture = true;
            return;
        }

        rebuildQueued = true;
        triggerAsyncUpdate();
    };

    // removeClipDependentControls() drops these observers, and each rebuild with several clips
    // sets them up again, so they match the clips that the controls were made for.
    for (auto* sequence : sequences)
        for (const auto type : { TransformType::humanize, TransformType::velocity })
            for (const auto& own : ownAttachments(*sequence, type))
                ownAttachmentObservations.push_back(
                    std::make_unique<
                        Core::Sequencer::ScopedObserver<OwnSettingsListener, Core::Parameters::IAttachment>>(
                        ownSettingsListener, *own));
}

void ArrangeComponent::EditorMixerWrapper::updateEditMode()
{
    // A queued rebuild is carried out here. All four flags are cleared first, as
    // rebuildClipDependentControls() would otherwise turn back at its own guards.
    if (rebuildQueued)
    {
        rebuildQueued = rebuildAfterGesture = rebuildRunning = gestureActive = false;
        rebuildClipDependentControls();
    }

    editorMode =
        processor.getParameterManager().getInt(ParameterIds::arrangeEditMode) == static_cast<int>(EditMode::midiEditor);
    headerBar.setStyle(editorMode ? headerStyleEditor : headerStyleMixer);

    // The whole group is switched first and the finer rules follow: updateHumanizeControls() hides
    // again the labels that have no control or no use in the present mode. In the other order this
    // loop would show them.
    for (auto* control : editorModeControls)
        control->setVisible(editorMode);

    velocityLabel.setVisible(editorMode);
    updateHumanizeControls();
    updateChordNotesToggle();

    if (velocitySlider != nullptr)
        velocitySlider->setVisible(editorMode);

    repaint();
}

void ArrangeComponent::EditorMixerWrapper::parameterChanged(const juce::String& id, float)
{
    if (id != ParameterIds::arrangeEditMode)
        return;

    // On another thread the switch is left to the message loop, where updateEditMode() reads the
    // parameter afresh.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        updateEditMode();
    else
        triggerAsyncUpdate();
}

// One update serves all requests. The selection comes first; updateEditMode() then carries out a
// queued rebuild and sets the visibility of the controls that exist by then.
void ArrangeComponent::EditorMixerWrapper::handleAsyncUpdate()
{
    refreshIfSelectionChanged();
    updateEditMode();
}

// Sets marks and does no work itself, since one gesture may announce many clips: ten calls in a
// row still lead to one refresh.
void ArrangeComponent::EditorMixerWrapper::selectedClipsChanged()
{
    controlsRefreshPending = true;
    titleRefreshPending = true;
    triggerAsyncUpdate();
}

// The clip controls depend on clips and notes, so a change of track renews the title alone.
void ArrangeComponent::EditorMixerWrapper::selectedTrackChanged()
{
    titleRefreshPending = true;
    triggerAsyncUpdate();
}

void ArrangeComponent::EditorMixerWrapper::refreshIfSelectionChanged()
{
    // The mark is cleared before the work, so a selection change that happens meanwhile sets it
    // again and is not lost. If the end of a gesture has already called this, the queued update
    // finds no mark left.
    if (std::exchange(controlsRefreshPending, false))
    {
        ++numSelectionRefreshes;
        storeDetachedState();
        rebuildClipDependentControls();
        updateChordNotesToggle();
        resized();
    }

    if (std::exchange(titleRefreshPending, false))
    {
        updateTitle();
        repaint();
    }
}

void ArrangeComponent::EditorMixerWrapper::onSelectedItemsChanged(const std::shared_ptr<Components::NoteComponent>&,
                                                                  bool)
{
    // With one clip selected, the first chosen note swaps the scaling slider for the note slider,
    // and each further change takes the reference velocities anew.
    rebuildClipDependentControls();
}

void ArrangeComponent::EditorMixerWrapper::onAttachmentGestureBegan(Core::Parameters::IAttachment&)
{
    // From here until finishGesture(), rebuilds are put off.
    gestureActive = true;
}

void ArrangeComponent::EditorMixerWrapper::onAttachmentGestureEnded(Core::Parameters::IAttachment&)
{
    finishGesture();
}

void ArrangeComponent::EditorMixerWrapper::finishGesture()
{
    gestureActive = false;

    // The rebuild goes through the message loop and does not run here, because this is called from
    // a callback of the very control that it would destroy.
    if (rebuildAfterGesture)
    {
        rebuildAfterGesture = false;
        rebuildQueued = true;
        triggerAsyncUpdate();
    }
}

void ArrangeComponent::EditorMixerWrapper::mouseUp(const juce::MouseEvent& event)
{
    // Saved on release and not during the drag. Events of other children arrive here too and are
    // no reason to store the split.
    if (event.eventComponent == &resizer)
        processor.getParameterManager().setValue(ParameterIds::arrangeEditorMixerY, static_cast<float>(getY()));
}

void ArrangeComponent::EditorMixerWrapper::mouseDoubleClick(const juce::MouseEvent&)
{
    if (onResetSplit)
        onResetSplit();
}

// Hands out the space to the right of 865 from left to right. Each part takes what it wants or
// what is left, so no share turns negative. At a width of 1200 there are 335: the mode takes 70 +
// 60, the gap 15 and the resolution 70 + 22, which leaves 98 for the depth.
void ArrangeComponent::EditorMixerWrapper::layOutHumanizeGroup()
{
    auto x = humanizeX;
    auto remaining = std::max(0, getWidth() - humanizeX);

    if (humanizeMode != nullptr)
    {
        const auto m = std::min(remaining, 70);
        const auto c = std::min(remaining - m, 60);
        humanizeLabel.setBounds(humanizeX, 14, m, 19);
        // The control reaches 5 pixels beyond its share on both sides, so with no space left it is
        // still 10 wide.
        humanizeMode->setBounds(humanizeX + m - 5, 9, c + 10, 29);
        remaining -= m + c;
        x = humanizeX + m + c;
    }

    const auto gap = std::min(remaining, 15);
    x += gap;
    remaining -= gap;

    if (resolution != nullptr)
    {
        const auto m = std::min(remaining, 70);
        const auto c = std::min(remaining - m, 22);
        resolutionLabel.setBounds(x, 14, m, 19);
        resolution->setBounds(x + m - 5, 9, c + 10, 29);
        x += m + c;
        remaining -= m + c;
    }

    if (depth != nullptr)
    {
        // Of 98 remaining pixels, 15 go to the gap and 50 to the label. That leaves 33, of which
        // the slider's share is 22, drawn 32 wide with the 5 extra on each side.
        const auto g = std::min(remaining, 15);
        const auto m = std::min(remaining - g, 50);
        const auto r = remaining - g - m;
        depthLabel.setBounds(x + g, 14, m, 19);
        depth->setBounds(x + g + m - 5, 9, std::min(r, 22) + 10, 29);
    }
}

void ArrangeComponent::EditorMixerWrapper::resized()
{
    const auto width = getWidth();
    resizer.setBounds(resizerInset, 0, std::max(0, width - 2 * resizerInset), resizerHeight);
    headerBar.setBounds(0, 0, width, headerHeight);
    title.setBounds(15, 8, 168, 31);
    notePreview.setBounds(200, 8, 32, 32);
    keyboardViewLabel.setBounds(256, 9, 102, 29);
    keyboardView->setBounds(350, 9, 105, 29);

    // The tools stand side by side from 489, with erase at 521 and draw at 553. The last toggle is
    // placed like the others although it is not added to the bar.
    for (std::size_t index = 0; index < toolToggles.size(); ++index)
        toolToggles[index]->setBounds(toolsX + toolIconSize * static_cast<int>(index), 8, toolIconSize, toolIconSize);

    velocityLabel.setBounds(684, 9, 67, 29);

    // A rebuild may have left no slider, as for a clip without a velocity transform and with no
    // note selected.
    if (velocitySlider != nullptr)
        velocitySlider->setBounds(747, 18, 72, 14);

    layOutHumanizeGroup();
    editorMixer.setBounds(0, contentTop, width, std::max(0, getHeight() - contentTop));
    chordNotes.setBounds(width - 46, 8, 36, 32);
    // The resizer overlaps the top of the header bar and has to lie in front to get the mouse,
    // also after a rebuild has added new children. The false keeps the keyboard focus where it is.
    resizer.toFront(false);
}
} // namespace Orvanta::UI::Layout
