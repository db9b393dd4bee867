#include "core/sequencer/transforms/MasterTransform.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/transforms/ScopedGlobalChangeFlag.h"

#include <algorithm>
#include <bit>
#include <span>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace Orvanta::Core::Sequencer
{
namespace
{
constexpr auto arrangementUidKey = "arrangementUid";
constexpr auto trackUidKey = "trackUid";
constexpr auto clipUidKey = "clipUid";

juce::Range<double> getSpan(const Track& track, Uid clipUid)
{
    const auto placement = track.getClipPlacement(clipUid);
    return { placement.start, placement.start + placement.length };
}

/** Exactly the span, bit for bit. */
std::pair<std::uint64_t, std::uint64_t> keyOf(juce::Range<double> span)
{
    return { std::bit_cast<std::uint64_t>(span.getStart()), std::bit_cast<std::uint64_t>(span.getEnd()) };
}

/** The notes of the sequence by key, then by velocity, as NoteSequence::getSortedNotes has them. */
void sortAsStored(std::span<TransformedNote> notes)
{
    // Those of a sequence come in the order of their uids, which a stable sort would keep among equals.
    std::ranges::sort(notes, {},
                      [](const TransformedNote& note) { return std::tuple(note.key, note.velocity, note.sourceUid); });
}
} // namespace

/** The one observer of a track for all the master transforms that watch it. A long song has a transform for each of
    its thousands of clips, and every one of them watches the master track: asked one by one, each clip placed would
    cost them all. The watch tells only those that the clip may concern: the transform of the clip itself, and, on the
    master track, those that drew on the clip or whose clips lie where it is. Message thread only. */
class MasterTransform::TrackWatch final : public Track::Observer
{
public:
    /** The watch of the track, made when there is none. */
    static std::shared_ptr<TrackWatch> of(Track& track)
    {
        auto& known = watches()[&track];

        if (auto watch = known.lock(); watch != nullptr && watch->registration.isActive())
            return watch;

        auto watch = std::make_shared<TrackWatch>(track);
        known = watch;
        return watch;
    }

    explicit TrackWatch(Track& trackToWatch) : track(&trackToWatch), registration(*this, trackToWatch) {}

    ~TrackWatch() override
    {
        if (const auto known = watches().find(track); known != watches().end() && known->second.expired())
            watches().erase(known);
    }

    TrackWatch(const TrackWatch&) = delete;
    TrackWatch& operator=(const TrackWatch&) = delete;

    bool isWatching() const { return registration.isActive(); }

    void addOwner(MasterTransform& transform, Uid clipUid) { owners[clipUid].push_back(&transform); }

    void removeOwner(const MasterTransform& transform, Uid clipUid)
    {
        if (const auto found = owners.find(clipUid); found != owners.end())
        {
            std::erase(found->second, &transform);

            if (found->second.empty())
                owners.erase(found);
        }
    }

    void addFollower(MasterTransform& transform) { followers.insert(&transform); }

    void removeFollower(MasterTransform& transform)
    {
        followers.erase(&transform);
        setSources(transform, transform.sourceClipUids, {});
    }

    /** Keeps the index of which transform drew on which clip of the master track. */
    void setSources(MasterTransform& transform, const std::vector<Uid>& before, const std::vector<Uid>& after)
    {
        for (const auto uid : before)
            if (const auto found = drawnOnBy.find(uid); found != drawnOnBy.end())
            {
                std::erase(found->second, &transform);

                if (found->second.empty())
                    drawnOnBy.erase(found);
            }

        for (const auto uid : after)
            if (auto& drawers = drawnOnBy[uid]; std::ranges::find(drawers, &transform) == drawers.end())
                drawers.push_back(&transform);
    }

    void onClipAttached(Track& changed, Uid clipUid) override { placementChanged(changed, clipUid); }
    void onClipDetached(Track& changed, Uid clipUid) override { placementChanged(changed, clipUid); }
    void onClipMoved(Track& changed, Uid clipUid) override { placementChanged(changed, clipUid); }
    void onClipResized(Track& changed, Uid clipUid) override { placementChanged(changed, clipUid); }

    void onClipChanged(Track& changed, Uid clipUid) override
    {
        for (auto* transform : concerned(changed, clipUid))
            if (living().contains(transform) && isFollower(*transform) && transform->ownClipUid != clipUid
                && dependsOn(*transform, changed, clipUid))
                transform->onSourceChanged();
    }

    /** The transforms bound to a watch, which one that reapplies may take away while a watch calls them. */
    static std::unordered_set<const MasterTransform*>& living()
    {
        static auto* all = new std::unordered_set<const MasterTransform*>();
        return *all;
    }

private:
    /** Watches by track, held weakly: the transforms hold them. */
    static std::unordered_map<const Track*, std::weak_ptr<TrackWatch>>& watches()
    {
        // Never destroyed, so that a transform that outlives the end of the program's statics finds it still.
        static auto* all = new std::unordered_map<const Track*, std::weak_ptr<TrackWatch>>();
        return *all;
    }

    static TrackWatch* find(const Track& track)
    {
        const auto found = watches().find(&track);
        const auto watch = found != watches().end() ? found->second.lock() : nullptr;
        return watch != nullptr && watch->registration.isActive() ? watch.get() : nullptr;
    }

    void placementChanged(Track& changed, Uid clipUid)
    {
        for (auto* transform : concerned(changed, clipUid))
        {
            if (!living().contains(transform))
                continue;

            if (ownsHere(*transform, clipUid))
                transform->requestReapply();
            else if (isFollower(*transform) && dependsOn(*transform, changed, clipUid))
                transform->onPlacementAboveChanged();
        }
    }

    bool ownsHere(const MasterTransform& transform, Uid clipUid) const
    {
        const auto found = owners.find(clipUid);
        return found != owners.end() && std::ranges::find(found->second, &transform) != found->second.end();
    }

    bool isFollower(MasterTransform& transform) const { return followers.contains(&transform); }

    /** Whether the transform drew on the clip in its last run, or its clip lies where the clip now is. Asked of each
        of a long song's motion tracks for every chord that a drop moves: the index answers, not the whole list of the
        clips that the transform drew on. */
    bool dependsOn(const MasterTransform& transform, const Track& changed, Uid clipUid) const
    {
        if (const auto drawn = drawnOnBy.find(clipUid);
            drawn != drawnOnBy.end() && std::ranges::find(drawn->second, &transform) != drawn->second.end())
            return true;

        return !transform.filledSpan.isEmpty() && transform.filledSpan.intersects(getSpan(changed, clipUid));
    }

    /** Those that the clip may concern, each once, in no particular order. */
    std::vector<MasterTransform*> concerned(const Track& changed, Uid clipUid) const
    {
        std::vector<MasterTransform*> found;

        if (const auto own = owners.find(clipUid); own != owners.end())
            found.insert(found.end(), own->second.begin(), own->second.end());

        if (!followers.empty())
        {
            if (const auto drawn = drawnOnBy.find(clipUid); drawn != drawnOnBy.end())
                found.insert(found.end(), drawn->second.begin(), drawn->second.end());

            // The transforms of the clips that lie where the clip now is, on any track.
            if (changed.hasClip(clipUid))
            {
                const auto span = getSpan(changed, clipUid);

                for (const auto& other : changed.getArrangement().getTracks())
                    if (const auto* watch = other != nullptr ? find(*other) : nullptr)
                        for (const auto uid : other->getClipUidsInInterval(span.getStart(), span.getLength()))
                            if (const auto own = watch->owners.find(uid); own != watch->owners.end())
                                found.insert(found.end(), own->second.begin(), own->second.end());
            }
        }

        std::ranges::sort(found);
        found.erase(std::ranges::unique(found).begin(), found.end());
        return found;
    }

    const Track* track;
    std::unordered_map<Uid, std::vector<MasterTransform*>> owners;
    std::unordered_set<MasterTransform*> followers;
    // Each clip of the master track is drawn on by a transform on each track below it: a few, which a list holds in
    // one block where a set took a node for each.
    std::unordered_map<Uid, std::vector<MasterTransform*>> drawnOnBy;
    ScopedObserver<TrackWatch, Track> registration;
};

MasterTransform::MasterTransform(Uid uid, Project& owner, UndoManager& undoManager, bool serialize)
    : Transform(uid, owner, undoManager, serialize)
{
    // The setting that every transform has, and the placement.
    getProperties().reserve(4);
    storePlacement(noUid, noUid, noUid);
}

MasterTransform::~MasterTransform()
{
    leaveWatches();
}

bool MasterTransform::apply(TransformedNotes& notes)
{
    const auto previousSources = sourceClipUids;
    const auto applied = fill(notes);

    if (masterWatch != nullptr && previousSources != sourceClipUids)
        masterWatch->setSources(*this, previousSources, sourceClipUids);

    return applied;
}

bool MasterTransform::fill(TransformedNotes& notes)
{
    filledSpan = {};
    sourceClipUids.clear();
    sourceChords = {};

    if (!notes.empty() && !boundToMaster)
        return false;

    const auto arrangement = getProject().getArrangement(getStoredUid(arrangementUidKey));
    const auto trackUid = getStoredUid(trackUidKey);
    const auto clipUid = getStoredUid(clipUidKey);
    if (arrangement == nullptr || trackUid == noUid || clipUid == noUid)
        return false;

    const auto track = arrangement->getTrack(trackUid);
    const auto masterTrack = arrangement->getMasterTrack();
    if (track == nullptr || masterTrack == nullptr)
        return false;

    filledSpan = getSpan(*track, clipUid);

    if (boundToMaster)
    {
        fillFromMasterTrack(*arrangement, *masterTrack, notes);
        return true;
    }

    if (SharedFills::take(*arrangement, *masterTrack, *this, notes))
        return true;

    const auto changesBefore = SharedFills::numChanges();
    fillFromMasterTrack(*arrangement, *masterTrack, notes);
    SharedFills::keep(changesBefore, *arrangement, *masterTrack, *this, notes);
    return true;
}

void MasterTransform::fillFromMasterTrack(const Arrangement& arrangement, const Track& masterTrack,
                                          TransformedNotes& notes)
{
    struct Source
    {
        Uid uid = noUid;
        juce::Range<double> overlap;
        const NoteSequence* sequence = nullptr;
    };

    std::vector<Source> sources;

    for (const auto sourceUid : masterTrack.getClipUidsInInterval(filledSpan.getStart(), filledSpan.getLength()))
    {
        const auto overlap = filledSpan.getIntersectionWith(getSpan(masterTrack, sourceUid));
        const auto* source = arrangement.getNoteSequence(sourceUid);

        if (!overlap.isEmpty() && source != nullptr)
            sources.push_back({ sourceUid, overlap, source });
    }

    if (sources.empty())
        return;

    notes.clear();
    sourceClipUids.reserve(sources.size());

    // A clip below the master track may lie under thousands of its chords: their notes go in at once.
    if (!boundToMaster)
    {
        std::size_t numNotes = 0;

        for (const auto& source : sources)
            numNotes += source.sequence->getNotesToFollow().size();

        notes.reserve(numNotes);
    }

    for (const auto& [uid, overlap, sequence] : sources)
    {
        sourceClipUids.push_back(uid);

        const auto place = [&, &overlap = overlap](TransformedNote note)
        {
            note.start = overlap.getStart() - filledSpan.getStart();
            note.length = overlap.getLength();
            note.fromChord = boundToMaster;
            notes.push_back(std::move(note));
        };

        if (boundToMaster)
        {
            // Straight into the notes, in the room that they had before: the chain runs for each of a song's chords.
            const auto firstOfSource = notes.size();

            for (const auto& note : sequence->getNotes())
                place(TransformedNote(*note, sequence->isChord(), sourceChords));

            sortAsStored(std::span(notes).subspan(firstOfSource));
        }
        else
            std::ranges::for_each(sequence->getNotesToFollow(sourceChords), place);
    }
}

MasterTransform::SharedFills::SharedFills(const Arrangement& arrangementToShare, std::shared_ptr<Track> master)
    : arrangement(arrangementToShare),
      masterTrack(std::move(master)),
      outer(current()),
      isOpen(masterTrack != nullptr && outer == nullptr)
{
    if (isOpen)
    {
        clipMapChanges = arrangement.getNumClipMapChanges();
        placementChanges = masterTrack->getNumPlacementChanges();
    }

    current() = this;
    ++numChanges();

    // The outer scope hears nothing of what changes while this one lasts.
    if (outer != nullptr)
        outer->forget();
}

MasterTransform::SharedFills::~SharedFills()
{
    current() = outer;
    ++numChanges();

    if (outer != nullptr)
        outer->forget();
}

void MasterTransform::SharedFills::setRefreshing(Uid clipUid, const NoteSequence* sequence)
{
    refreshingUid = clipUid;
    refreshing = sequence;
}

void MasterTransform::SharedFills::outputChanging(const NoteSequence& sequence)
{
    auto* shared = current();

    if (shared == nullptr || !shared->isOpen)
        return;

    // A fill reads only what the clips of the master track play: the clip being refreshed changes nothing that one
    // reads while it lies elsewhere.
    if (&sequence == shared->refreshing && !shared->masterTrack->hasClip(shared->refreshingUid))
        return;

    shared->forget();
}

MasterTransform::SharedFills*& MasterTransform::SharedFills::current()
{
    static SharedFills* scope = nullptr;
    return scope;
}

std::uint64_t& MasterTransform::SharedFills::numChanges()
{
    static std::uint64_t count = 0;
    return count;
}

MasterTransform::SharedFills* MasterTransform::SharedFills::find(const Arrangement& filled, const Track& master)
{
    auto* shared = current();

    if (shared == nullptr || !shared->isOpen || &shared->arrangement != &filled)
        return nullptr;

    if (&master != shared->masterTrack.get())
    {
        shared->close();
        return nullptr;
    }

    return shared->mayShare() ? shared : nullptr;
}

bool MasterTransform::SharedFills::mayShare()
{
    if (arrangement.getProject().areChainRunsHeld())
    {
        forget();
        return false;
    }

    const auto clips = arrangement.getNumClipMapChanges();
    const auto placements = masterTrack->getNumPlacementChanges();

    if (clips != clipMapChanges || placements != placementChanges)
    {
        forget();
        clipMapChanges = clips;
        placementChanges = placements;
    }

    return true;
}

bool MasterTransform::SharedFills::take(const Arrangement& filled, const Track& master, MasterTransform& transform,
                                        TransformedNotes& notes)
{
    auto* shared = find(filled, master);

    if (shared == nullptr)
        return false;

    const auto made = shared->fills.find(keyOf(transform.filledSpan));

    if (made == shared->fills.end())
        return false;

    notes = made->second.notes;
    transform.sourceClipUids = made->second.sourceClipUids;
    transform.sourceChords = made->second.sourceChords;
    return true;
}

void MasterTransform::SharedFills::keep(std::uint64_t changesBefore, const Arrangement& filled, const Track& master,
                                        const MasterTransform& transform, const TransformedNotes& notes)
{
    if (numChanges() != changesBefore)
        return;

    // Finding the scope may let go of its fills.
    if (auto* shared = find(filled, master); shared != nullptr && numChanges() == changesBefore)
        shared->fills.try_emplace(keyOf(transform.filledSpan),
                                  Fill { notes, transform.sourceClipUids, transform.sourceChords });
}

void MasterTransform::SharedFills::forget()
{
    fills.clear();
    ++numChanges();
}

void MasterTransform::SharedFills::close()
{
    forget();
    isOpen = false;
}

void MasterTransform::handOverSourceChords(HeldChords& holder)
{
    sourceChords.handOver(holder);
}

void MasterTransform::bindTo(Uid arrangementUid, Uid trackUid, Uid clipUid)
{
    storePlacement(arrangementUid, trackUid, clipUid);
    bind();
}

void MasterTransform::bind()
{
    const auto arrangement = getProject().getArrangement(getStoredUid(arrangementUidKey));
    if (arrangement == nullptr)
        return;

    const auto track = arrangement->getTrack(getStoredUid(trackUidKey));
    const auto masterTrack = arrangement->getMasterTrack();
    if (track == nullptr || masterTrack == nullptr)
        return;

    leaveWatches();
    boundToMaster = track == masterTrack;
    ownClipUid = getStoredUid(clipUidKey);

    if (!boundToMaster)
        ownWatch = TrackWatch::of(*track);
    else if (auto* sequence = arrangement->getNoteSequence(ownClipUid))
        sequenceObserver.emplace(*this, *sequence);

    masterWatch = TrackWatch::of(*masterTrack);
    (ownWatch != nullptr ? *ownWatch : *masterWatch).addOwner(*this, ownClipUid);
    masterWatch->addFollower(*this);
    masterWatch->setSources(*this, {}, sourceClipUids);
    TrackWatch::living().insert(this);
}

void MasterTransform::unbind()
{
    storePlacement(noUid, noUid, noUid);
    leaveWatches();
    sequenceObserver.reset();
    boundToMaster = false;
}

void MasterTransform::leaveWatches()
{
    TrackWatch::living().erase(this);

    // The watch of a track that is gone tells no one anything again: a document replaced as a whole leaves its
    // watches without taking each of its thousands of transforms out of them.
    if (masterWatch != nullptr)
    {
        if (auto& ownerWatch = ownWatch != nullptr ? *ownWatch : *masterWatch; ownerWatch.isWatching())
            ownerWatch.removeOwner(*this, ownClipUid);

        if (masterWatch->isWatching())
            masterWatch->removeFollower(*this);
    }

    ownWatch.reset();
    masterWatch.reset();
    ownClipUid = noUid;
}

void MasterTransform::onChordChanged(NoteSequence&)
{
    requestReapply();
}

void MasterTransform::onSourceChanged()
{
    const auto registered = getProject().getTransform<MasterTransform>(getUid());

    if (registered.expired())
        return;

    // A drag of the edges of every selected chord changes each of them in one edit, and its undo puts each back: a
    // clip below them all plays its whole span anew once the edit is complete, as for chords moved.
    if (!isGlobalChangeOpen() && getUndoManager().isEditInProgress())
    {
        onPlacementAboveChanged();
        return;
    }

    if (std::exchange(refillIsPending, true))
        return;

    // A global change touches the master clips one by one, and a long clip would play all its chords anew for each.
    runAtEndOfGlobalChange(
        [registered]
        {
            if (const auto transform = registered.lock())
            {
                transform->refillIsPending = false;
                transform->requestReapply();
            }
        });
}

void MasterTransform::onPlacementAboveChanged()
{
    auto& undoManager = getUndoManager();

    if (!undoManager.isEditInProgress())
    {
        requestReapply();
        return;
    }

    const auto registered = getProject().getTransform<MasterTransform>(getUid());

    if (registered.expired())
        return;

    // Whatever reads or copies what the clip plays before then, in the same edit, has it played anew.
    markOutputStale();

    // A drop of thousands of chords takes each off the master track and puts it back: a clip below them all plays its
    // whole span anew once the edit is complete, not once for each of them. An edit can stay open across messages, as
    // a drag of a chord's edge does; the clip follows it as it goes.
    placementRefill.schedule(undoManager);
}

void MasterTransform::storePlacement(Uid arrangementUid, Uid trackUid, Uid clipUid)
{
    getProperties().set(arrangementUidKey, arrangementUid, ActionContext::silent());
    getProperties().set(trackUidKey, trackUid, ActionContext::silent());
    getProperties().set(clipUidKey, clipUid, ActionContext::silent());
}

Uid MasterTransform::getStoredUid(const char* key) const
{
    return getProperties().get(key, noUid);
}
} // namespace Orvanta::Core::Sequencer
