/*
 * Builds the Arrange page around the main arrangement and passes news between its parts. The
 * constructor makes the header and registers the observers; load() adds the tools, the timeline
 * and the editor area. A selection change arrives in one of three callbacks, which clear the
 * selections it excludes and tell the editor area. The split is the top edge of that area:
 * resized() and mouseDrag() derive the timeline's height from it. Edits go to the arrangement,
 * whose own callbacks then bring the selection and the lanes up to date.
 */
#include "ui/layout/arrange/page/ArrangeComponent.h"

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/base/UndoManager.h"
#include "core/sequencer/clips/Clip.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/components/controls/CurrentScaleCombo.h"
#include "ui/components/popups/PopUpComponent.h"
#include "ui/components/sliders/GridSlider.h"
#include "ui/layout/arrange/page/EditorMixerWrapper.h"
#include "ui/layout/arrange/timeline/ArrangerTrackViewComponent.h"
#include "ui/layout/main/PopUpManager.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Layout
{
namespace
{
namespace Artwork = Resources::Artwork;
using Core::Sequencer::ActionContext;

constexpr int headerStyle = 4;
constexpr auto titleFontHeight = 15.0f;
constexpr float titleAlpha = 0.9f;
constexpr juce::uint32 background = 0xFF1F1F1F;

/** The arranger's tools, as ArrangerTrackViewComponent::setEditMode takes them. */
enum class ClipTool
{
    none = 0,
    scissors = 1,
    mute = 2
};
} // namespace

ArrangeComponent::ArrangeComponent(Plugin::PluginAudioProcessor& owner)
    : processor(owner), clipSelection(&owner.getClipSelection())
{
    // Without a main arrangement the observer stays empty, and no track or clip news arrive.
    if (auto* main = processor.getMainArrangement())
        arrangementObserver.emplace(*this, *main);

    header.setStyle(headerStyle);
    addAndMakeVisible(header);

    title.setText("Arrange", juce::dontSendNotification);
    title.setFont(Style::getMediumTypeface().withHeight(titleFontHeight));
    title.setColour(juce::Label::textColourId, Style::Palette::white.withAlpha(titleAlpha));
    title.setJustificationType(juce::Justification::centredLeft);
    title.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(title);

    // Observed from here on, thus before load() fills the page: the callbacks must cope with a
    // null arranger and a null editorMixer.
    trackObserver.emplace(*this, trackSelection);
    clipObserver.emplace(*this, *clipSelection);
    sceneObserver.emplace(*this, sceneSelection);

    setWantsKeyboardFocus(true);
    processor.getParameterManager().addListener(ParameterIds::keyFretMode, this);
    updateKeyboardReserve();
}

ArrangeComponent::~ArrangeComponent()
{
    // The listener goes first and the pending update after it. The other way round, a parameter
    // change from another thread could queue a fresh update in between, for a page that is being
    // destroyed.
    processor.getParameterManager().removeListener(ParameterIds::keyFretMode, this);
    cancelPendingUpdate();

    if (editorMixer != nullptr)
        editorMixer->removeMouseListener(this);

    // Both views were given pointers to the selections and are destroyed while these still exist.
    // A callback that this sets off finds editorMixer already null, since reset() empties the
    // pointer before it deletes the object.
    editorMixer.reset();
    arranger.reset();
    trackObserver.reset();
    clipObserver.reset();
    sceneObserver.reset();
}

void ArrangeComponent::load()
{
    // On a repeated load() this assignment destroys the former combo, whose destructor takes it
    // out of the page. The same holds for the two toggles, which unload() leaves in place as well.
    scaleCombo = std::make_unique<Components::CurrentScaleCombo>(processor);
    scaleCombo->setShowArrow(false);
    scaleCombo->setTooltip("Name of selected scale - click to search");
    addAndMakeVisible(*scaleCombo);

    makeToolToggles();

    arranger = std::make_unique<ArrangerTrackViewComponent>(processor, &trackSelection, clipSelection, &sceneSelection);
    arranger->onDeleteTrack = [this] { deleteSelectedTrack(); };

    // Comes before the layout below: it sets the stored top edge, which resized() reads back to
    // divide the page.
    makeEditorMixer();

    motionButton = std::make_unique<Components::IconButton>(
        Components::makeIconImages(44, 44, Artwork::add_track_on_icon_png, Artwork::add_track_on_icon_pngSize,
                                   Artwork::add_track_off_icon_png, Artwork::add_track_off_icon_pngSize));
    motionButton->setTooltip("Open Motion browser to create new track");
    // The popup opener and the arrangement are looked up at each click, so the button holds no
    // pointer to either. With one of them missing the click does nothing.
    motionButton->onClick = [this]
    {
        auto* popUps = Components::PopUpOpener::of(processor);
        auto* main = processor.getMainArrangement();

        if (popUps == nullptr || main == nullptr)
            return;

        Components::PopUpComponent::Options options;
        options.forInstrument = 1;
        options.trackUid = 0;
        options.targetUid = static_cast<int>(main->getUid());
        options.engineUid = 0;
        options.insertSlot = -1;
        options.firstFlag = false;
        options.offersNewTracks = true;
        options.thirdFlag = false;
        popUps->showPopUp(PopUpManager::Motion, options);
    };
    addAndMakeVisible(*motionButton);

    gridSlider =
        std::make_unique<Components::GridSlider>(processor, processor.getParameterManager(), ParameterIds::gridSize);
    gridSlider->setTooltip(" Select a division resolution for editing chord and MIDI clips");
    addAndMakeVisible(*gridSlider);

    // Later children lie in front: the timeline covers the lowest 5 pixels of the header (50 to
    // 55), and the editor area lies in front of the timeline.
    addAndMakeVisible(*arranger);
    addAndMakeVisible(*editorMixer);
    // Also places the children just added, as this ends in resized().
    updateKeyboardReserve();
    restoreSelectedTrack();

    // The page is made when it is first shown, which may be after a clip was chosen on another page: its lanes were
    // not there to hear it, and the live input would play into a track that is not on screen.
    selectTrackOfSelectedClips();
}

void ArrangeComponent::makeToolToggles()
{
    scissorsToggle = std::make_unique<Components::IconToggle>(
        Components::makeIconImages(32, 32, Artwork::scissors_on_icon_png, Artwork::scissors_on_icon_pngSize,
                                   Artwork::scissors_off_icon_png, Artwork::scissors_off_icon_pngSize));
    scissorsToggle->setClickingTogglesState(true);
    scissorsToggle->setTooltip("Toggle scissor tool on/off to split chord or MIDI clips");
    addAndMakeVisible(*scissorsToggle);

    muteToggle = std::make_unique<Components::IconToggle>(
        Components::makeIconImages(30, 30, Artwork::mute_on_icon_png, Artwork::mute_on_icon_pngSize,
                                   Artwork::mute_off_icon_png, Artwork::mute_off_icon_pngSize));
    muteToggle->setClickingTogglesState(true);
    muteToggle->setTooltip("Toggle mute tool on/off to mute chord or MIDI clips.");
    addAndMakeVisible(*muteToggle);

    // Each switches the other off first, so that the arranger ends with the tool that was clicked last.
    scissorsToggle->onClick = [this]
    {
        // With mute on, a click on the scissors turns mute off, and the notification runs mute's
        // handler at once: it sees its own toggle off, leaves the scissors alone and sets mode 0.
        // Back here the arranger gets mode 1, which stays. Were this step to follow setEditMode(),
        // the nested 0 would win.
        if (scissorsToggle->getToggleState() && muteToggle->getToggleState())
            muteToggle->setToggleState(false, juce::sendNotification);

        if (arranger != nullptr)
            arranger->setEditMode(
                static_cast<int>(scissorsToggle->getToggleState() ? ClipTool::scissors : ClipTool::none));
    };

    muteToggle->onClick = [this]
    {
        if (muteToggle->getToggleState() && scissorsToggle->getToggleState())
            scissorsToggle->setToggleState(false, juce::sendNotification);

        if (arranger != nullptr)
            arranger->setEditMode(static_cast<int>(muteToggle->getToggleState() ? ClipTool::mute : ClipTool::none));
    };
}

void ArrangeComponent::makeEditorMixer()
{
    editorMixer = std::make_unique<EditorMixerWrapper>(processor, &trackSelection, clipSelection);
    editorMixer->setOnDeleteTrack([this] { deleteSelectedTrack(); });
    editorMixer->setOnResetSplit([this] { resetSplit(); });
    // Nested events are wanted because the edge that the user drags is a child of the editor area;
    // mouseDrag() sorts out the others.
    editorMixer->addMouseListener(this, true);

    const auto storedTop = processor.getParameterManager().getValue(ParameterIds::arrangeEditorMixerY);
    // A stored value of 0 or less counts as no split, and the default of 286 takes its place.
    editorMixer->setTopLeftPosition(0, storedTop > 0.0f ? juce::roundToInt(storedTop) : defaultSplitY);
}

void ArrangeComponent::resetSplit()
{
    processor.getParameterManager().setValue(ParameterIds::arrangeEditorMixerY, static_cast<float>(defaultSplitY));

    if (editorMixer != nullptr)
        editorMixer->setTopLeftPosition(editorMixer->getX(), defaultSplitY);

    // Moving the area left its height as it was; the layout fits the height and the timeline to
    // the new edge.
    resized();
}

// Takes each view off the page before destroying it. The selections live on, and their callbacks
// may still arrive before the next load(); they find null pointers and skip the views.
void ArrangeComponent::unload()
{
    if (editorMixer != nullptr)
    {
        removeChildComponent(editorMixer.get());
        editorMixer->removeMouseListener(this);
    }

    for (auto* child :
         { static_cast<juce::Component*>(arranger.get()), static_cast<juce::Component*>(motionButton.get()),
           static_cast<juce::Component*>(gridSlider.get()) })
        if (child != nullptr)
            removeChildComponent(child);

    editorMixer.reset();
    arranger.reset();
    motionButton.reset();
    gridSlider.reset();
}

void ArrangeComponent::deleteSelectedTrack()
{
    // Copied first: emptying the selection may destroy the header whose menu asked for this.
    const auto track = trackSelection.getSelectedItem();
    auto* main = processor.getMainArrangement();

    if (track == nullptr || track->isMaster() || main == nullptr)
        return;

    // The selection is emptied before the deletion, so onTrackDeleted() has nothing left to clear.
    // The copied pointer keeps the track alive meanwhile.
    const auto uid = track->getUid();
    trackSelection.setSelectedItem(nullptr);
    clipSelection->clearSelection(Utility::SelectionGesture::finished);
    main->deleteTrack(uid, ActionContext::userEdit());
}

void ArrangeComponent::deleteSelectedClips()
{
    auto* main = processor.getMainArrangement();

    if (main == nullptr)
        return;

    // The selection is shared by every page and clip uids count per arrangement: only clips of the main arrangement
    // may be deleted here, or a chord left selected on another page would take a Main Track clip with it.
    std::vector<Uid> uids;

    // Uids are collected before anything is deleted, because each deletion can come back through
    // onClipRemoved(), which takes the clip out of the very selection being walked. The getClip()
    // test drops a clip that the arrangement no longer holds under its uid.
    for (const auto& clip : clipSelection->getItems())
        if (clip != nullptr && &clip->getArrangement() == main && main->getClip(clip->getUid()) == clip)
            uids.push_back(clip->getUid());

    // The deletions and the scene cleanup after each share one transaction, so that they form a
    // single undo step.
    const Core::Sequencer::UndoManager::ScopedTransaction transaction(processor.getUndoManager(),
                                                                      "ArrangeComponent::deleteKeyPressed");

    for (const auto uid : uids)
    {
        main->deleteClip(uid, ActionContext::userEdit());
        main->cleanupEmptyScenes(ActionContext::userEdit());
    }

    // Also drops the clips of other arrangements that the loop above passed over.
    clipSelection->clearSelection(Utility::SelectionGesture::finished);
}

bool ArrangeComponent::keyPressed(const juce::KeyPress& key)
{
    // JUCE takes a comparison with a plain key code to mean the key without modifiers, so
    // Ctrl+Delete is left to others.
    if (key != juce::KeyPress::deleteKey && key != juce::KeyPress::backspaceKey)
        return false;

    // A selected clip takes precedence over the track, even a clip of another arrangement: the
    // selection is then emptied and the track stays.
    if (!clipSelection->empty())
        deleteSelectedClips();
    else
        deleteSelectedTrack();

    return true;
}

void ArrangeComponent::restoreSelectedTrack()
{
    auto* main = processor.getMainArrangement();
    // Uid 0 stands for no track; selectedItemChanged() stores it when the selection is emptied.
    const auto uid = juce::roundToInt(processor.getParameterManager().getValue(ParameterIds::arrangeSelectedTrack));
    trackSelection.setSelectedItem(main != nullptr && uid > 0 ? main->getTrack(static_cast<Uid>(uid)) : nullptr);
}

void ArrangeComponent::selectTrackOfSelectedClips()
{
    auto* main = processor.getMainArrangement();

    if (main == nullptr)
        return;

    // Returns right after selecting, so a change that the callbacks make to the clip selection
    // cannot disturb this loop.
    for (const auto& clip : *clipSelection)
        if (clip != nullptr && &clip->getArrangement() == main)
            if (auto track = main->getTrack(main->getTrackUidOfClip(clip->getUid())))
            {
                trackSelection.setSelectedItem(std::move(track));
                return;
            }
}

void ArrangeComponent::updateKeyboardReserve()
{
    // An open keyboard takes 96 pixels from the greatest height of the editor area: 707 - 96 =
    // 611.
    keyboardReserve =
        processor.getParameterManager().getInt(ParameterIds::keyFretMode) != 0 ? keyboardReserveWhenOpen : 0;
    resized();
}

void ArrangeComponent::parameterChanged(const juce::String& id, float)
{
    if (id != ParameterIds::keyFretMode)
        return;

    // Components may be touched on the message thread alone. The passed value is not used: the
    // update reads the parameter when it runs and so gets the newest one.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        updateKeyboardReserve();
    else
        triggerAsyncUpdate();
}

void ArrangeComponent::handleAsyncUpdate()
{
    updateKeyboardReserve();
}

void ArrangeComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(background));
}

// Divides the page at the present top edge of the editor area. On a page 800 high with the split
// at 286, the area gets 514 and the timeline 236, from 50 to 286. Children that do not exist yet
// are skipped.
void ArrangeComponent::resized()
{
    const auto width = getWidth();
    header.setBounds(0, 0, width, headerHeight);
    title.setBounds(16, 8, 120, 31);

    if (scaleCombo != nullptr)
        scaleCombo->setBounds(204, 9, 180, 34);

    if (scissorsToggle != nullptr)
        scissorsToggle->setBounds(394, 7, 32, 32);

    if (muteToggle != nullptr)
        muteToggle->setBounds(428, 7, 32, 32);

    if (motionButton != nullptr)
        motionButton->setBounds(139, 2, 44, 44);

    if (gridSlider != nullptr)
        gridSlider->setBounds(width - 55, 0, 52, 48);

    auto areaTop = 0;

    if (editorMixer != nullptr)
    {
        areaTop = editorMixer->getY() > 0 ? editorMixer->getY() : defaultSplitY;
        editorMixer->setBounds(0, areaTop, width, std::max(0, getHeight() - areaTop));

        auto& constrainer = editorMixer->getConstrainer();
        // Equal least and greatest widths leave the height as the one thing a drag can change.
        // They are set at each layout, as the width or the keyboard reserve may have changed.
        constrainer.setMinimumWidth(width);
        constrainer.setMaximumWidth(width);
        constrainer.setMinimumHeight(minimumAreaHeight);
        constrainer.setMaximumHeight(maximumAreaHeight - keyboardReserve);
    }

    if (arranger != nullptr)
        arranger->setBounds(0, arrangerTop, width, editorMixer != nullptr ? std::max(0, areaTop - arrangerTop) : 0);
}

void ArrangeComponent::mouseDrag(const juce::MouseEvent& event)
{
    // Events from every depth of the editor area arrive here. Those of its direct children pass,
    // the resizer among them; a drag deeper down, such as on a note, moves no split.
    if (editorMixer == nullptr || arranger == nullptr || event.eventComponent == nullptr
        || event.eventComponent->getParentComponent() != editorMixer.get())
        return;

    // 55 - 5 = 50, the same as arrangerTop, so the timeline does not jump when resized() next
    // places it.
    const auto top = headerHeight - 5;
    arranger->setBounds(0, top, getWidth(), std::max(0, editorMixer->getY() - top));
}

void ArrangeComponent::selectedItemChanged(const TrackPtr& track)
{
    auto& parameters = processor.getParameterManager();
    const auto uid = track != nullptr ? track->getUid() : Uid {};

    // Written on a real change alone, so restoreSelectedTrack() does not write back the value it
    // has just read.
    if (parameters.getValue(ParameterIds::arrangeSelectedTrack) != static_cast<float>(uid))
        parameters.setValue(ParameterIds::arrangeSelectedTrack, static_cast<float>(uid));

    // A null track leaves the scenes alone. Choosing a scene empties the track selection, and
    // clearing the scenes in answer would undo that very choice.
    if (track != nullptr && !sceneSelection.empty())
        sceneSelection.clearSelection(Utility::SelectionGesture::finished);

    processor.setLiveInputTrack(uid);

    // With clips selected, which a selection gesture may be announcing one by one, the title follows with them.
    if (editorMixer != nullptr && clipSelection->empty())
    {
        editorMixer->updateTitle();
        editorMixer->repaint();
    }
    else if (editorMixer != nullptr)
    {
        editorMixer->selectedTrackChanged();
    }

    repaint();
}

void ArrangeComponent::onSelectedItemsChanged(const std::shared_ptr<Clip>& clip, bool selected)
{
    // A selection announces each of its clips: what is already clear is not cleared again, since each clearing is
    // announced as well.
    if (selected)
    {
        if (trackSelection.getSelectedItem() != nullptr)
            trackSelection.setSelectedItem(nullptr);

        if (!sceneSelection.empty())
            sceneSelection.clearSelection(Utility::SelectionGesture::finished);
    }

    // The area shows the clips of the main arrangement alone, such as none of a Browse row's.
    if (editorMixer != nullptr && clip != nullptr && &clip->getArrangement() == processor.getMainArrangement())
        editorMixer->selectedClipsChanged();

    repaint();
}

void ArrangeComponent::selectionGestureFinished()
{
    // This end of a gesture covers the removals that were still waiting for theirs, so the
    // scheduled one is dropped. The editor area then refreshes at once and does not wait for its
    // queued update.
    removalsFinished.cancel();

    if (editorMixer != nullptr)
        editorMixer->refreshIfSelectionChanged();
}

void ArrangeComponent::onSelectedItemsChanged(const std::shared_ptr<Scene>&, bool selected)
{
    // A deselected scene clears nothing: otherwise the emptying that a track or clip choice brings
    // about would come back and wipe that choice.
    if (selected)
    {
        trackSelection.setSelectedItem(nullptr);
        clipSelection->clearSelection(Utility::SelectionGesture::finished);
    }

    repaint();
}

void ArrangeComponent::onClipRemoved(Core::Sequencer::Arrangement&, const std::shared_ptr<Clip>& clip)
{
    // The removal of a clip that is not selected changes nothing here and schedules no refresh.
    if (!clipSelection->contains(clip))
        return;

    clipSelection->removeItem(clip, Utility::SelectionGesture::continues);
    removalsFinished.schedule(processor.getUndoManager());
}

void ArrangeComponent::tracksChanged()
{
    if (arranger != nullptr)
        arranger->rebuildTracks();

    resized();
}

void ArrangeComponent::onTrackAdded(Core::Sequencer::Arrangement&, Uid)
{
    tracksChanged();
}

void ArrangeComponent::onTrackReordered(Core::Sequencer::Arrangement&, Uid)
{
    tracksChanged();
}

void ArrangeComponent::onTrackDeleted(Core::Sequencer::Arrangement&, const TrackPtr& track)
{
    const auto& selected = trackSelection.getSelectedItem();

    // Compared by uid, so another object for the same track counts too.
    if (selected != nullptr && track != nullptr && selected->getUid() == track->getUid())
        trackSelection.setSelectedItem(nullptr);

    tracksChanged();
}

void ArrangeComponent::onArrangementDeserialized(Core::Sequencer::Arrangement&)
{
    // The stored uid is looked up in the loaded arrangement first, so that the selection no longer
    // rests on a track from before when the lanes are rebuilt.
    restoreSelectedTrack();
    tracksChanged();
}
} // namespace Orvanta::UI::Layout
