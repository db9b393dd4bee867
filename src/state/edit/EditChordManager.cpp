/*
 * Runs the editing of one chord clip, from switching the mode on to committing or cancelling.
 * startChordEdit hands the selected clip to the project's ClipEditor, which from then on decides
 * which clip is under edit. Keys reach editChordKey either directly through toggleNote or from the
 * audio thread, through a queue that handleAsyncUpdate empties. stopChordEdit ends the edit and
 * undoes what the start suspended. Changes of the mode parameter and the selection are answered in
 * posted steps, so these run after the call that caused them has returned.
 */
#include "state/edit/EditChordManager.h"

#include "core/music_theory/tables/ChordsData.h"
#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/clips/Clip.h"
#include "playback/keys_lock/KeysLock.h"

#include <utility>

namespace Orvanta::State
{
using namespace Core::Sequencer;
using UI::Utility::SelectionGesture;
namespace Ids = ParameterIds;

namespace
{
constexpr float off = 0.0f;
constexpr float on = 1.0f;
constexpr float variationsPage = 1.0f;
constexpr float lowestVoiceGroupingPower = 0.5f;
constexpr int numKeys = 128;

ClipEditor::ClipId idOf(const Clip& clip)
{
    return { clip.getArrangement().getUid(), clip.getUid() };
}
} // namespace

EditChordManager::EditChordManager(Services servicesToUse)
    : services(std::move(servicesToUse)),
      highlighter(services.keyboard),
      selectionObservation(*this, services.clipSelection)
{
}

EditChordManager::~EditChordManager()
{
    // Both lines keep late work away from a manager that is being destroyed: the first drops a
    // queued key update, the second makes the weak references in posted steps null while the
    // members still exist.
    cancelPendingUpdate();
    masterReference.clear();
}

bool EditChordManager::post(std::function<void(EditChordManager&)> step)
{
    return juce::MessageManager::callAsync(
        [weak = juce::WeakReference<EditChordManager>(this), step = std::move(step)]
        {
            if (auto* manager = weak.get())
                step(*manager);
        });
}

void EditChordManager::onModeParamChanged(bool isOn)
{
    // The manager is checked twice on the way to the start, because whenSongIsCurrent may hold its
    // call back long after the posted step has run. Switching off needs no change to the
    // parameter, which is off already, hence ModeParameter::keep.
    if (isOn)
        post(
            [](auto& manager)
            {
                manager.services.whenSongIsCurrent(
                    [weak = juce::WeakReference<EditChordManager>(&manager)]
                    {
                        if (auto* current = weak.get())
                            current->startChordEdit();
                    });
            });
    else
        post([](auto& manager) { manager.stopChordEdit(Ending::commit, ModeParameter::keep); });
}

void EditChordManager::startChordEdit()
{
    const auto clip = getSelectedClip();
    auto& editor = services.project.getClipEditor();

    // A second start would throw away what the user has done so far.
    if (editing && clip != nullptr && editor.isEditedClip(*clip))
        return;

    if (editor.isActive())
        stopChordEdit(Ending::commit, ModeParameter::keep);

    // The order of the tests matters: the clip is known to exist before its arrangement is asked
    // for, and startEdit runs only for a clip of the chosen arrangement. When one fails, the mode
    // goes off again, so that the parameter does not claim an edit that never began.
    if (clip == nullptr || !services.isSectionCArrangement(clip->getArrangement().getUid())
        || !editor.startEdit(idOf(*clip)))
    {
        switchModeOff();
        return;
    }

    services.followEditedClip(clip.get());
    // Opens processMidi to the audio thread, so it comes after startEdit has succeeded. Keys
    // played before this are not queued.
    editing.exchange(true);
    highlighter.setClip(clip.get());
    services.keysLock.setSuspended(true);
    turnOffVoiceGrouping();
    notifyObservers(&Observer::editStarted, *clip);
}

void EditChordManager::stopChordEdit(Ending ending, ModeParameter modeParameter)
{
    auto& editor = services.project.getClipEditor();
    services.followEditedClip(nullptr);

    // Also when the project has forgotten the edit, so that what the start suspended comes back.
    if (editor.isActive() || editing)
    {
        highlighter.clear();

        // Asked before the edit ends, because afterwards the editor can no longer tell which clip
        // was the edited one.
        const auto selection = services.clipSelection.getItems();
        const auto wasSelected =
            std::ranges::any_of(selection, [&](const auto& clip) { return editor.isEditedClip(*clip); });
        const auto standing = ending == Ending::commit ? editor.validateEdits() : editor.cancelEdits();

        if (wasSelected)
        {
            // The clip is looked up by the ids that the editor returns, since the one that stands
            // on the track now need not be the object that was selected.
            const auto arrangement = services.project.getArrangement(standing.arrangementUid);

            if (auto clip = arrangement != nullptr ? arrangement->getClip(standing.clipUid) : nullptr)
            {
                const auto isInMainArea = services.getSectionCIndex(standing.arrangementUid).has_value();
                // When the clip is to be selected again, clearing only continues the gesture and
                // adding finishes it, so that both count as one. Outside the main area nothing is
                // added, and clearing has to finish the gesture itself.
                services.clipSelection.clearSelection(isInMainArea ? SelectionGesture::continues
                                                                   : SelectionGesture::finished);

                if (isInMainArea)
                    services.clipSelection.addItem(std::move(clip), SelectionGesture::finished);
            }
        }

        editing.exchange(false);
        highlighter.clear();
        services.keysLock.setSuspended(false);
        notifyObservers(&Observer::editStopped, ending == Ending::commit);
    }

    if (modeParameter == ModeParameter::reset)
        switchModeOff();
}

void EditChordManager::stopChordEditIfSelectionNotEditable()
{
    post(
        [](EditChordManager& manager)
        {
            const auto clip = manager.getSelectedClip();
            const auto& editor = manager.services.project.getClipEditor();
            // Mere eligibility is tested here: another clip counts as editable only while no edit
            // is running. This does not end the edit itself, but switches the parameter off, whose
            // handler then commits.
            const auto isEditable = clip != nullptr
                                    && manager.services.isSectionCArrangement(clip->getArrangement().getUid())
                                    && (editor.isEditedClip(*clip) || !editor.isActive());

            if (!isEditable)
                manager.switchModeOff();
        });
}

void EditChordManager::switchModeOff()
{
    services.parameters.setValue(Ids::editChordMode, off);
}

std::shared_ptr<Clip> EditChordManager::getSelectedClip() const
{
    const auto& selection = services.clipSelection;
    // With several clips selected there is no telling which one is meant, so that counts as none.
    return selection.size() == 1 ? *selection.begin() : nullptr;
}

std::shared_ptr<Clip> EditChordManager::getEditedClip() const
{
    auto clip = getSelectedClip();
    return clip != nullptr && services.project.getClipEditor().isEditedClip(*clip) ? clip : nullptr;
}

int EditChordManager::getDefaultVelocity() const
{
    return juce::roundToInt(services.project.getDefaultVelocity() * static_cast<float>(highestVelocity));
}

void EditChordManager::toggleNote(int pitch)
{
    if (const auto clip = getEditedClip())
        editChordKey(*clip, pitch, getDefaultVelocity());
}

void EditChordManager::editChordKey(Clip& clip, int pitch, int velocity)
{
    auto* sequence = clip.getNoteSequence();

    if (sequence == nullptr || !services.project.getClipEditor().isEditedClip(clip)
        || !juce::isPositiveAndBelow(pitch, numKeys))
        return;

    // The edit as a whole becomes one step when it is committed.
    auto& undoManager = services.project.getUndoManager();
    const UndoManager::ScopedSuspend unrecorded(undoManager);
    const UndoManager::ScopedTransaction transaction(undoManager, "EditChordManager::editChordKey");

    const auto& notes = sequence->getSlaveChordNotes();

    // A key works as a switch: in a chord of 60, 64 and 67, key 64 removes that note, while key 65
    // adds one. The removal comes before the isChord test, which therefore limits adding only.
    if (const auto found = std::ranges::find(notes, pitch, &TransformedNote::key); found != notes.end())
    {
        sequence->deleteChordNotes({ *found }, ActionContext::userEdit());
        return;
    }

    if (!sequence->isChord())
        return;

    // The pitch was checked to be from 0 to 127 and the velocity is clamped here, so neither is
    // cut off by the narrow type.
    const NoteData note { .key = static_cast<std::uint8_t>(pitch),
                          .velocity = static_cast<std::uint8_t>(std::clamp(velocity, lowestVelocity, highestVelocity)),
                          .start = 0.0,
                          .length = -1.0 };
    sequence->createNote(note, ActionContext::userEdit());
}

void EditChordManager::processMidi(const juce::MidiBuffer& midi)
{
    if (!editing)
        return;

    auto hasQueued = false;

    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();

        if (!message.isNoteOn())
            continue;

        // Reserves one slot, which is handed to the reader when the scope ends with this pass of
        // the loop. The key must be stored before that, or the message thread could read an old
        // number.
        const auto scope = keyFifo.write(1);

        // No slot means that the queue is full. The audio thread cannot wait for the reader, so
        // the key is dropped.
        if (scope.blockSize1 == 0)
            continue;

        keys[static_cast<size_t>(scope.startIndex1)] = message.getNoteNumber();
        hasQueued = true;
    }

    // One update serves the whole block: a chord of four keys writes four slots and triggers once.
    if (hasQueued)
        triggerAsyncUpdate();
}

void EditChordManager::handleAsyncUpdate()
{
    const auto velocity = getDefaultVelocity();
    // Takes the keys that are ready now; later ones come with their own update. They leave the
    // queue even when no clip is under edit any more, so old keys cannot end up in the next edit.
    const auto scope = keyFifo.read(keyFifo.getNumReady());

    // The clip is looked for again for each key, since an edit may change the selection.
    scope.forEach(
        [&](int index)
        {
            if (const auto clip = getEditedClip())
                editChordKey(*clip, keys[static_cast<size_t>(index)], velocity);
        });
}

void EditChordManager::onSelectedItemsChanged(const std::shared_ptr<Clip>&, bool)
{
    if (std::exchange(selectionCheckPosted, true))
        return;

    // If the step cannot be posted, the flag goes back to false, so that a later change may try
    // again instead of waiting for a check that never comes.
    selectionCheckPosted = post(
        [](EditChordManager& manager)
        {
            // Cleared before the check, since stopping the edit changes the selection and that
            // change must be able to post a check of its own.
            manager.selectionCheckPosted = false;

            if (manager.services.project.getClipEditor().isActive() && manager.getEditedClip() == nullptr)
                manager.stopChordEdit(Ending::commit, ModeParameter::reset);
        });
}

void EditChordManager::editClip(std::shared_ptr<Clip> clip)
{
    if (clip == nullptr)
        return;

    const auto index = services.getSectionCIndex(clip->getArrangement().getUid());

    if (!index)
        return;

    // A running edit is committed while its clip is still selected, so before the selection moves
    // on. The mode is wanted on at the end, so the parameter is kept.
    stopChordEdit(Ending::commit, ModeParameter::keep);

    auto& selection = services.clipSelection;
    selection.clearSelection(SelectionGesture::continues);
    selection.addItem(std::move(clip), SelectionGesture::finished);

    // The start takes the selected clip and accepts it only from the arrangement that
    // sectionCTrackSelection chooses, so both are set before the mode is switched on.
    auto& parameters = services.parameters;
    parameters.setValue(Ids::sectionCTrackSelection, static_cast<float>(*index));
    parameters.setValue(Ids::suggestOpen, on);
    parameters.setValue(Ids::suggestPage, variationsPage);
    parameters.setValue(Ids::editChordMode, on);
}

void EditChordManager::appendRestChordAndEdit(Track& track, std::optional<double> start, double length)
{
    auto& arrangement = track.getArrangement();

    if (!services.getSectionCIndex(arrangement.getUid()))
        return;

    Uid clipUid = noUid;
    {
        // The inner block closes the transaction before the edit begins, which keeps adding the
        // clip apart from the edit's own undo step.
        const UndoManager::ScopedTransaction transaction(services.project.getUndoManager(),
                                                         "PluginAudioProcessor::appendRestChordAndEdit");
        auto position = 0.0;

        // Without a start, the clip follows the one that starts last: if that begins at 8 and is 4
        // long, the new one goes to 12. On an empty track it goes to 0.
        if (start)
            position = *start;
        else if (const auto uids = track.getClipUidsSortedByStart(); !uids.empty())
            position = track.getClipStart(uids.back()) + track.getClipLength(uids.back());

        clipUid = arrangement.createClip(Core::MusicTheory::ChordsData::getInstance()->getRestChord(),
                                         ActionContext::userEdit());
        track.attachClip(clipUid, position, length, ActionContext::userEdit());
    }

    if (auto clip = arrangement.getClip(clipUid))
    {
        // Must come before editClip, as the move leaves this pointer empty.
        services.suggestFromClip(clip);
        editClip(std::move(clip));
    }
}

void EditChordManager::turnOffVoiceGrouping()
{
    auto& parameters = services.parameters;

    // The parameter is a float used as a switch: below 0.5 it is off already, and the user is not
    // told about a change that did not happen.
    if (parameters.getValue(Ids::globalVoiceGroupingPower) < lowestVoiceGroupingPower)
        return;

    parameters.setValue(Ids::globalVoiceGroupingPower, off);
    services.showInformation("Voice Grouping", "Voice Grouping is disabled when editing chords");
}
} // namespace Orvanta::State
