#pragma once

#include "core/sequencer/base/UidOwner.h"

#include <memory>

namespace Orvanta::Core::Sequencer
{
class Clip;
class Project;
class Track;

/** Turns the editing of one chord clip into a single undo step.

    The user edits the clip in place while recording is suspended. Meanwhile a backup of the clip waits in the same
    arrangement, on no track. Message thread only. */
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

    /** Cancels any running edit first. True when the new one is running. */
    bool startEdit(const ClipId& clip);

    /** Records the step from the backup to the edited clip, and returns the edited clip. */
    ClipId validateEdits();

    /** Puts the backup in the edited clip's place, unrecorded, and returns the backup. While the edited clip lies on
        no track it returns that clip instead, and the edit goes on. */
    ClipId cancelEdits();

    /** Forgets the edit without touching the document. */
    void reset();

    bool isActive() const { return backupClipUid != noUid; }
    bool isEditedClip(const Clip& clip) const;

    /** True for the clip under edit and for its backup. */
    bool holdsClip(Uid arrangementUid, Uid clipUid) const;

    std::shared_ptr<Clip> getEditedClip() const;
    std::shared_ptr<Clip> getBackupClip() const;

private:
    std::shared_ptr<Clip> findClip(Uid clipUid) const;
    std::shared_ptr<Track> findEditedTrack() const;
    bool isValid() const;

    Project& project;
    ClipId editedClip;
    Uid backupClipUid = noUid;
};
} // namespace Orvanta::Core::Sequencer
