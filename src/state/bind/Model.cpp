/*
 * Takes settings from any thread and turns them into bound keys on the message thread. The setters
 * only store a value, mark the clips or the keys as stale and trigger an update; the update enters
 * the requested zone and then rebuilds the clips or just lays out the keys anew. Both ways end in
 * publishing a snapshot and telling the observers. Binding child tracks and restoring a state skip
 * the wait and rebuild directly where they can.
 */
#include "state/bind/Model.h"

#include "core/parameters/ParameterIds.h"

namespace Orvanta::Bind
{
namespace
{
namespace Ids = ParameterIds;

const juce::Identifier treeType { "BindModel" };
const juce::Identifier childTracksKey { "BoundChildTrackUids" };

/** The zones whose lane is chosen by a parameter. */
struct SwitchedZone
{
    const char* parameterId;
    Zone zone;
};

constexpr std::array switchedZones { SwitchedZone { Ids::sectionATrackType, Zone::chordSet },
                                     SwitchedZone { Ids::sectionCTrackSelection, Zone::createProgMain } };
} // namespace

Model::Model(ParameterManager& parameterManager, FindArrangement findArrangementOfZone)
    : parameters(parameterManager), findArrangement(std::move(findArrangementOfZone))
{
}

Model::~Model()
{
    // Listening stops first, since a parameter change after the cancel could trigger another
    // update on a model that is going away.
    for (const auto& switched : switchedZones)
        parameters.removeListener(switched.parameterId, this);

    cancelPendingUpdate();
}

void Model::initialise()
{
    for (const auto& switched : switchedZones)
        parameters.addListener(switched.parameterId, this);
}

Zone Model::getBoundZone() const
{
    // Reads the parameter itself, which can be ahead of `zone` until the next update has run.
    return static_cast<Zone>(parameters.getInt(Ids::bindZone));
}

//======================================================================================================================
void Model::setBoundZone(Zone newZone)
{
    requestedZone = newZone;
    requestRebuild();
}

void Model::setKeyLayout(KeyLayout newLayout)
{
    keyLayout = newLayout;
    requestNewKeys();
}

void Model::setOctave(int newOctave)
{
    // Clamped to 0 to 7 here, so the layout never has to deal with an octave outside that range.
    octave = std::clamp(newOctave, 0, highestOctave);
    requestNewKeys();
}

void Model::setSemitoneTranspose(int semitones)
{
    semitoneTranspose = std::clamp(semitones, -largestTranspose, largestTranspose);
    requestNewKeys();
}

void Model::setKeysLockPower(bool isOn)
{
    keysLockPower = isOn;
    requestNewKeys();
}

void Model::setKeysLockType(Playback::KeysLockType type)
{
    keysLockType = type;
    requestNewKeys();
}

void Model::parameterChanged(const juce::String& id, float)
{
    // When such a parameter changes, the same zone stands for another lane, so the clips are stale
    // although the zone is not. The comparison uses the atomic request, because `zone` belongs to
    // the message thread.
    for (const auto& switched : switchedZones)
        if (id == switched.parameterId && requestedZone == switched.zone)
            requestRebuild();
}

void Model::requestRebuild()
{
    // The flag is set before the trigger, so the update that follows is sure to find it.
    clipsAreStale = true;
    triggerAsyncUpdate();
}

void Model::requestNewKeys()
{
    keysAreStale = true;
    triggerAsyncUpdate();
}

void Model::handleAsyncUpdate()
{
    enterRequestedZone();

    // A rebuild lays out the keys as well and clears both flags, so stale keys need their own step
    // only when the clips are current.
    if (clipsAreStale)
        rebuildBoundClips();
    else if (keysAreStale)
        updateBoundKeys();
}

void Model::enterRequestedZone()
{
    // The exchange stores the new zone and returns the old one, so the clips become stale only on
    // a real change.
    if (const auto newZone = requestedZone.load(); std::exchange(zone, newZone) != newZone)
        clipsAreStale = true;

    // Child tracks belong to the main track alone: entering any other zone unbinds them all.
    if (zone != Zone::mainTrack && !childTrackUids.empty())
    {
        childTrackUids.clear();
        notifyObservers(&Observer::bindingsChanged, childTrackUids);
    }
}

//======================================================================================================================
void Model::bindChildTrack(Uid trackUid)
{
    // Binding a track twice changes nothing and notifies nobody.
    if (!childTrackUids.insert(trackUid).second)
        return;

    if (getBoundZone() != Zone::mainTrack)
        parameters.setValue(Ids::bindZone, static_cast<float>(Zone::mainTrack));

    // Without waiting for the parameter's handler: an earlier request for another zone would unbind the track again.
    if (requestedZone != Zone::mainTrack)
        setBoundZone(Zone::mainTrack);

    childTracksChanged();
}

void Model::unbindChildTrack(Uid trackUid)
{
    if (childTrackUids.erase(trackUid) > 0)
        childTracksChanged();
}

void Model::onTrackDeleted(Arrangement& arrangement, const std::shared_ptr<Track>& track)
{
    // Deletions in other arrangements are ignored; only the main track's arrangement can hold
    // child tracks.
    if (track != nullptr && &arrangement == findArrangement(Zone::mainTrack).get())
        unbindChildTrack(track->getUid());
}

void Model::childTracksChanged()
{
    // While another zone is still in force, the rebuild is left to the pending update, which
    // enters the main track's zone first.
    if (zone == Zone::mainTrack)
        rebuildBoundClips();

    notifyObservers(&Observer::bindingsChanged, childTrackUids);
}

//======================================================================================================================
void Model::setSuggestionsAppended(bool shouldAppend)
{
    if (!juce::MessageManager::existsAndIsCurrentThread())
        return;

    // A plain bool that the rebuild reads on the message thread, hence the check above.
    suggestionsAppended = shouldAppend;
    requestRebuild();
}

void Model::observeTrack(const std::shared_ptr<Arrangement>& suggestions)
{
    if (const auto master = suggestions != nullptr ? suggestions->getMasterTrack() : nullptr)
        suggestionObservation.emplace(*this, *master);
}

void Model::selectedScaleChanged(const Core::MusicTheory::ScalePtr& scale)
{
    selectedScale = scale;
    updateBoundKeys();
}

void Model::editStarted()
{
    isEditingChord = true;
    notifyBoundKeys();
}

void Model::editStopped()
{
    isEditingChord = false;
    notifyBoundKeys();
}

//======================================================================================================================
KeyLayout Model::getEffectiveLayout() const
{
    // The lock overrides the chosen layout without replacing it, so the choice is back once the
    // lock is off.
    return keysLockPower && Playback::followsChords(keysLockType) ? KeyLayout::black : keyLayout.load();
}

void Model::updateBoundKeys()
{
    keysAreStale = false;
    // Clips and then suggestions, the same order as `entries`. There can be fewer keys than
    // entries when the layout runs out of room.
    boundKeys = layOutKeys({ getEffectiveLayout(), octave, semitoneTranspose, selectedScale }, boundClipCount,
                           entries.size() - boundClipCount);
    notifyBoundKeys();
}

std::vector<std::uint8_t> Model::getBoundKeys() const
{
    // The keys themselves are kept during an edit, so they return at its end without a new layout.
    return isEditingChord ? std::vector<std::uint8_t>() : boundKeys;
}

void Model::notifyBoundKeys()
{
    const auto keys = getBoundKeys();
    snapshots.publish({ keys, entries });
    // Follows the publishing, since sequences of earlier entries may only now have fallen out of
    // use.
    releasePool.releaseUnused();
    notifyObservers(&Observer::boundKeysChanged, keys);
}

//======================================================================================================================
void Model::serialize(juce::ValueTree& state) const
{
    juce::Array<juce::var> uids;

    for (const auto uid : childTrackUids)
        uids.add(static_cast<int>(uid));

    state.getOrCreateChildWithName(treeType, nullptr).setProperty(childTracksKey, uids, nullptr);
}

Core::Sequencer::DeferredStep Model::deserialize(const juce::ValueTree& state)
{
    const auto main = findArrangement(Zone::mainTrack);
    const auto saved = state.getChildWithName(treeType).getProperty(childTracksKey);
    // Cleared even if nothing was saved, so no child track of the previous state stays bound.
    childTrackUids.clear();

    // The uids are looked up at once, so the main arrangement must already hold its tracks. Uids
    // without a track, and the master's, are dropped.
    if (main != nullptr && saved.isArray())
        for (const int uid : *saved.getArray())
            if (const auto track = main->getTrack(static_cast<Uid>(uid)); track != nullptr && !track->isMaster())
                childTrackUids.insert(track->getUid());

    return [this]
    {
        // The order matters: the settings supply the requested zone, entering it may drop the
        // child tracks just read, and the rebuild uses both. The update that the setters trigger
        // then finds nothing stale, unless something has changed since. The step captures this
        // model, which must still exist when it runs.
        takeSettingsFromParameters();
        enterRequestedZone();
        rebuildBoundClips();
        notifyObservers(&Observer::bindingsChanged, childTrackUids);
    };
}

// The handlers do the same, but only in the next block, which would be played on the keys of the old state.
void Model::takeSettingsFromParameters()
{
    // Going through the setters applies the same clamping as a change made by hand.
    setBoundZone(getBoundZone());
    setKeyLayout(static_cast<KeyLayout>(parameters.getInt(Ids::bindMode)));
    setOctave(parameters.getInt(Ids::bindOctave));
    setSemitoneTranspose(parameters.getInt(Ids::bindSemiTranspose));
    setKeysLockPower(parameters.isOn(Ids::globalKeysLockPower));
    setKeysLockType(static_cast<Playback::KeysLockType>(parameters.getInt(Ids::globalKeysLockType)));
}
} // namespace Orvanta::Bind
