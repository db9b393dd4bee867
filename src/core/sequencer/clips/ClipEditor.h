#pragma once

#include "core/sequencer/base/UidOwner.h"

#include <memory>

namespace Orvanta::Core::Sequencer
{
class Clip;
class Project;
class SequenceBackup;

/** Turns the editing of one chord clip into a single undo step.

    The user edits the clip in place while recording is suspended, and the editor keeps a backup of its content. The
    clip is never swapped for a copy, so the earlier steps of the history still reach it. Message thread only. */
class ClipEditor final
{
public:
    /** Names no clip by default. */
    struct ClipId
    {
        Uid arrangementUid = noUid;
        Uid clipUid = noUid;

        bool operator==(const ClipId&) const = default;
    };

    explicit ClipEditor(Project& project);
    ~ClipEditor();

    /** Cancels any running edit first. True when the new one is running. */
    bool startEdit(const ClipId& clip);

    /** Records the step from the backup to the edited content, and returns the clip. */
    ClipId validateEdits();

    /** Restores the backup, unrecorded, and returns the clip. While the clip lies on no track the edit goes on. */
    ClipId cancelEdits();

    /** Forgets the edit without touching the document. */
    void reset();

    bool isActive() const { return backup != nullptr; }
    bool isEditedClip(const Clip& clip) const;
    bool holdsClip(Uid arrangementUid, Uid clipUid) const;

    std::shared_ptr<Clip> getEditedClip() const;

private:
    Project& project;
    ClipId editedClip;
    std::unique_ptr<const SequenceBackup> backup;
};
} // namespace Orvanta::Core::Sequencer
