/*
 * Lets one clip's notes be edited in place, then kept as a single undo step or put back. startEdit
 * takes a backup; validateEdits performs an action made from that backup and the current content,
 * and cancelEdits restores the backup. The id and the backup are set and cleared together, and the
 * clip is looked up by id again on each use, as it may be gone by then.
 */
#include "core/sequencer/clips/ClipEditor.h"

#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/clips/SequenceBackup.h"
#include "core/sequencer/clips/actions/NoteSequenceAction.h"

namespace Orvanta::Core::Sequencer
{
namespace
{
/** Leads from a backup to what the sequence holds when the action is made. */
class CommitEditsAction final : public NoteSequenceAction
{
public:
    // Reads `after` from the sequence here, so the action must be made once the edits are in
    // place.
    CommitEditsAction(NoteSequence& sequence, const SequenceBackup& backup)
        : NoteSequenceAction(sequence, ActionContext::userEdit()), before(backup), after(sequence)
    {
    }

private:
    void performOn(NoteSequence& sequence) override { after.restore(sequence); }
    void undoOn(NoteSequence& sequence) override { before.restore(sequence); }

    const SequenceBackup before, after;
};

bool isOnTrack(const Clip& clip)
{
    return clip.getArrangement().getTrackUidOfClip(clip.getUid()) != noUid;
}
} // namespace

ClipEditor::ClipEditor(Project& owner) : project(owner) {}

// Defined here because SequenceBackup is an incomplete type in the header, and the unique_ptr
// needs it whole to delete it.
ClipEditor::~ClipEditor() = default;

bool ClipEditor::startEdit(const ClipId& clipId)
{
    // For a clip on no track cancelEdits leaves the edit running, so reset drops it.
    cancelEdits();
    reset();

    const auto clip = project.getClip(clipId.arrangementUid, clipId.clipUid);

    if (clip == nullptr || clip->getNoteSequence() == nullptr)
        return false;

    editedClip = clipId;
    backup = std::make_unique<SequenceBackup>(*clip->getNoteSequence());
    return true;
}

ClipEditor::ClipId ClipEditor::validateEdits()
{
    // Must come before the next two lines: the lookup needs both the id and the backup that they
    // take away.
    const auto clip = getEditedClip();
    const auto edited = std::exchange(editedClip, {});
    const auto before = std::move(backup);

    if (clip == nullptr)
        return {};

    // A clip on no track keeps its edits, but no step is recorded for them.
    if (auto& sequence = *clip->getNoteSequence(); isOnTrack(*clip))
        project.getUndoManager().perform(std::make_unique<CommitEditsAction>(sequence, *before),
                                         "ClipEditor::validateEdits", sequence.getRevisionToStamp());

    return edited;
}

ClipEditor::ClipId ClipEditor::cancelEdits()
{
    const auto clip = getEditedClip();

    if (clip != nullptr && !isOnTrack(*clip))
        return editedClip;

    const auto edited = std::exchange(editedClip, {});
    const auto before = std::move(backup);

    if (clip == nullptr)
        return {};

    before->restore(*clip->getNoteSequence());
    return edited;
}

void ClipEditor::reset()
{
    editedClip = {};
    backup.reset();
}

bool ClipEditor::isEditedClip(const Clip& clip) const
{
    return holdsClip(clip.getArrangement().getUid(), clip.getUid());
}

bool ClipEditor::holdsClip(Uid arrangementUid, Uid clipUid) const
{
    // Without the isActive check, an idle editor would match a pair of noUid values.
    return isActive() && editedClip == ClipId { arrangementUid, clipUid };
}

std::shared_ptr<Clip> ClipEditor::getEditedClip() const
{
    return isActive() ? project.getClip(editedClip.arrangementUid, editedClip.clipUid) : nullptr;
}
} // namespace Orvanta::Core::Sequencer
