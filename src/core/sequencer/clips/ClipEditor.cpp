#include "core/sequencer/clips/ClipEditor.h"

#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/clips/Clip.h"

namespace Orvanta::Core::Sequencer
{
ClipEditor::ClipEditor(Project& owner) : project(owner) {}

bool ClipEditor::startEdit(const ClipId& clipId)
{
    cancelEdits();
    reset();
    editedClip = clipId;

    if (const auto clip = getEditedClip())
        backupClipUid = clip->getArrangement().copyClip(clip, ActionContext::unrecorded());

    if (!isActive())
        reset();

    return isActive();
}

ClipEditor::ClipId ClipEditor::validateEdits()
{
    if (!isValid())
        reset();

    if (!isActive())
        return {};

    const auto edited = editedClip;

    if (const auto track = findEditedTrack())
    {
        // The backup goes on the track first, so that the recorded step leads from it to the edited clip.
        track->replaceClip(edited.clipUid, backupClipUid, Track::ReplacedClip::keepInArrangement,
                           ActionContext::unrecorded());

        const UndoManager::ScopedTransaction transaction(project.getUndoManager(), "ClipEditor::validateEdits");
        track->replaceClip(backupClipUid, edited.clipUid, Track::ReplacedClip::deleteFromArrangement,
                           ActionContext::userEdit());
    }

    reset();
    return edited;
}

ClipEditor::ClipId ClipEditor::cancelEdits()
{
    if (!isValid())
        reset();

    if (!isActive())
        return {};

    const auto track = findEditedTrack();
    if (track == nullptr)
        return editedClip;

    const ClipId backup { editedClip.arrangementUid, backupClipUid };
    track->replaceClip(editedClip.clipUid, backup.clipUid, Track::ReplacedClip::deleteFromArrangement,
                       ActionContext::unrecorded());
    reset();
    return backup;
}

void ClipEditor::reset()
{
    editedClip = {};
    backupClipUid = noUid;
}

bool ClipEditor::isEditedClip(const Clip& clip) const
{
    return isActive() && editedClip == ClipId { clip.getArrangement().getUid(), clip.getUid() };
}

bool ClipEditor::holdsClip(Uid arrangementUid, Uid clipUid) const
{
    return isActive() && arrangementUid == editedClip.arrangementUid
           && (clipUid == editedClip.clipUid || clipUid == backupClipUid);
}

std::shared_ptr<Clip> ClipEditor::getEditedClip() const
{
    return findClip(editedClip.clipUid);
}

std::shared_ptr<Clip> ClipEditor::getBackupClip() const
{
    return isActive() ? findClip(backupClipUid) : nullptr;
}

std::shared_ptr<Clip> ClipEditor::findClip(Uid clipUid) const
{
    const auto arrangement = project.getArrangement(editedClip.arrangementUid);
    return arrangement != nullptr ? arrangement->getClip(clipUid) : nullptr;
}

std::shared_ptr<Track> ClipEditor::findEditedTrack() const
{
    const auto& arrangement = getEditedClip()->getArrangement();
    return arrangement.getTrack(arrangement.getTrackUidOfClip(editedClip.clipUid));
}

bool ClipEditor::isValid() const
{
    return !isActive() || (getEditedClip() != nullptr && getBackupClip() != nullptr);
}
} // namespace Orvanta::Core::Sequencer
