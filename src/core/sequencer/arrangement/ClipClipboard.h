#pragma once

#include "core/sequencer/arrangement/Track.h"

namespace Orvanta::Core::Sequencer
{

class Project;

/** The project's copy and paste buffer. It holds copies that are clips of the source arrangement, on no track.
    Message thread only.
*/
class ClipClipboard final : private Utilities::NonCopyable
{
public:
    enum class PasteMode
    {
        /** From a master track to the master track of another arrangement. */
        ontoTargetTrack,

        /** Within the source arrangement each clip returns to the track it came from. */
        ontoSourceTracks,

        impossible
    };

    explicit ClipClipboard(Project& owner) : project(owner) {}

    /** Replaces the content, outside the undo history. False, and empty afterwards, unless the clips belong to one
        arrangement and some of them are placed.
    */
    bool copy(const std::set<std::shared_ptr<Clip>>& clips);

    /** The copies stay in their arrangement until Arrangement::cleanupUnusedClips() deletes them. */
    void clear();
    void forgetArrangement(Uid arrangementUid);

    bool contains(Uid arrangementUid, Uid clipUid) const;

    PasteMode getPasteMode(const Arrangement& target, Uid trackUid) const;
    PasteMode getPasteMode(Uid arrangementUid, Uid trackUid) const;
    bool canPaste(Uid arrangementUid, Uid trackUid) const;

    /** Places new copies over whatever lies at the time, as one undo step. False when that is impossible. */
    bool paste(Track& target, double time, const ActionContext& context) const;

private:
    struct Entry
    {
        std::shared_ptr<Clip> clip;
        Uid sourceTrackUid = noUid;
        Track::ClipPlacement placement;
    };

    struct Content
    {
        /** Starts are counted from that of the earliest clip. */
        std::map<Uid, std::vector<Entry>> groupsByTrack {};
        Uid sourceArrangementUid = noUid;
        double span = 0.0;
        bool allFromMaster = true;
    };

    static std::vector<Entry> findPlacements(const std::set<std::shared_ptr<Clip>>& clips);
    bool isFrom(Uid arrangementUid) const;

    Project& project;
    std::optional<Content> content;
};

} // namespace Orvanta::Core::Sequencer
