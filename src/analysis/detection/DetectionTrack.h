#pragma once

#include "core/music_theory/Handles.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/base/UndoManager.h"

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

/** The chords that detection writes onto the master track of its arrangement, each as long as the chord duration and
    laid end to end in the order played. Adding to the row or changing its last chord costs the same however long the
    row is. Message thread only. */
namespace Orvanta::Core::Analysis::DetectionTrack
{
using Sequencer::ActionContext;
using Sequencer::Arrangement;

double toTicks(double quarterNotes);

/** Places a new chord clip, named after the chord, where the master track's last clip ends. Returns its uid, or noUid
    when there is no master track. */
Sequencer::Uid appendChord(Arrangement& arrangement, const MusicTheory::ChordPtr& chord, double lengthInTicks,
                           const ActionContext& context = {});

/** Gives the master track's last clip the chord, in place. False when there is no such clip. */
bool replaceLastChord(Arrangement& arrangement, const MusicTheory::ChordPtr& chord, const ActionContext& context = {});

/** Whether the master track holds a clip. */
bool hasClips(const Arrangement& arrangement);

/** The master track's clip that starts last, without a walk of the row; noUid on an empty row. */
Sequencer::Uid getLastClipUid(const Arrangement& arrangement);

/** The uids of the master track's clips in the order of their starts; none without a master track. */
std::vector<Sequencer::Uid> getClipUids(const Arrangement& arrangement);

/** Every clip of the arrangement in the order in which deleting them costs least: those of the master track first, the
    last to start first, then the others. */
std::vector<Sequencer::Uid> getClipUidsToDelete(const Arrangement& arrangement);

/** Deletes every clip of the arrangement, in that order, as one edit, in work that grows with the clips. Only the last
    deletion is announced when `notifyEach` is false. */
void deleteAllClips(Arrangement& arrangement, const ActionContext& context, bool notifyEach = true);

/** The clips that a file's chords replace, deleted a step at a time in the order that costs least, so that no step of
    the message thread grows with the row. */
class Clearing final
{
public:
    using Clock = std::chrono::steady_clock;

    /** Lists every clip that the arrangement holds now. */
    explicit Clearing(const std::shared_ptr<Arrangement>& arrangement);

    bool isEmpty() const { return clipsLeft.empty(); }
    std::size_t size() const { return clipsLeft.size(); }

    /** Whether the arrangement holds what the last step left of it: false once an undo has brought back what was
        deleted, or an edit has added to the row or taken from it, since then the row is the user's again. True for an
        arrangement other than the one whose clips were listed. */
    bool isAsLeft(const Arrangement& arrangement) const;

    /** Deletes clips as writes of the take, at least one, until the deadline less what closing the last step's writes
        took, since those who follow the document hear of them then, and returns false: the step is spent. True, with
        nothing done, once none is left, or when the arrangement is no longer the one whose clips were listed, as
        after a restore. */
    bool deleteUntil(const Arrangement& arrangement, Clock::time_point deadline,
                     const Sequencer::UndoManager::ResumableTransaction& take);

private:
    std::weak_ptr<Arrangement> arrangement;

    /** What the last step left of the arrangement, or what it held when listed. */
    void noteWhatIsLeft(const Arrangement& arrangement);

    /** The last to go first. */
    std::vector<Sequencer::Uid> clipsLeft;
    std::size_t numClipsLeft = 0;
    Sequencer::Uid lastClipLeft = Sequencer::noUid;
    std::optional<Clock::duration> stepEndCost;
};
} // namespace Orvanta::Core::Analysis::DetectionTrack
