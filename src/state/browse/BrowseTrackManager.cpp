/*
 * Lays the chords of the chosen set or scale as equal clips along one track. Changes arrive from
 * Browse, the chord-set lock or setChordDuration, and lead to chordSetChanged or
 * rebuildScaleTrack, each of which returns at once unless the configured content is its own. Both
 * end in replaceChords, which compares the row with the wanted chords and writes only when they
 * differ. Lock and duration changes go through the asynchronous update, while selections are
 * handled within the Browse callback.
 */
#include "state/browse/BrowseTrackManager.h"

#include "core/data/chord_sets/ChordSets.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/base/Ticks.h"

namespace Orvanta::State
{
using Core::MusicTheory::ChordList;
using Core::Sequencer::ActionContext;
using Core::Sequencer::UndoManager;

namespace
{
constexpr auto chordClipName = "Chord";
}

BrowseTrackManager::BrowseTrackManager(std::weak_ptr<Track> trackToFill, Browse& browseState,
                                       ParameterManager& parameterManager, Config initialConfig)
    : track(std::move(trackToFill)),
      browse(browseState),
      parameters(parameterManager),
      config(std::move(initialConfig)),
      chordSet(browse.getSelectedChordSet()),
      wasLocked(parameters.isOn(ParameterIds::chordSetLock))
{
    browse.addListener(this);
    parameters.addListener(ParameterIds::chordSetLock, this);

    // Both are called without a check, as the one that does not match the configured content does
    // nothing.
    chordSetChanged();
    rebuildScaleTrack();

    // Once more when the construction or restore that this is a part of has ended.
    triggerAsyncUpdate();
}

BrowseTrackManager::~BrowseTrackManager()
{
    // Both sources of change are detached before the pending update is cancelled, so neither can
    // request another one afterwards.
    parameters.removeListener(ParameterIds::chordSetLock, this);
    browse.removeListener(this);
    cancelPendingUpdate();
}

void BrowseTrackManager::setChordDuration(double quarterNotes)
{
    // The row is rebuilt because holdsChords compares lengths: going from 4.0 to 2.0 quarter notes
    // makes the first clip fail the test.
    config.chordDuration = quarterNotes;
    triggerAsyncUpdate();
}

void BrowseTrackManager::selectedChordSetChanged(const Browse::ChordSetPtr& newChordSet)
{
    chordSet = newChordSet;
    chordSetChanged();
}

// Can run on the audio thread, so it touches only the atomic flag and leaves the row to
// handleAsyncUpdate.
void BrowseTrackManager::parameterChanged(const juce::String&, float)
{
    // The audio thread reports every change a second time.
    if (const auto isLocked = parameters.isOn(ParameterIds::chordSetLock); wasLocked.exchange(isLocked) != isLocked)
        triggerAsyncUpdate();
}

void BrowseTrackManager::handleAsyncUpdate()
{
    rebuildScaleTrack();
    chordSetChanged();
}

void BrowseTrackManager::chordSetChanged()
{
    // The lock keeps the track alive for the whole rebuild; it yields null once the track is gone.
    const auto row = track.lock();

    if (config.content != Content::chordSet || row == nullptr || chordSet == nullptr)
        return;

    const UndoManager::ScopedSuspend unrecorded(row->getUndoManager());
    replaceChords(*row, getChordsOfSet());
}

// Needs a non-null chordSet, which chordSetChanged has checked. The best match in the set's own
// ranking serves as the scale the chords come from, and the selected scale as the one they move
// to. Without the lock, a selected scale or a ranking, the chords stay as the set has them.
ChordList BrowseTrackManager::getChordsOfSet() const
{
    const auto target = browse.getSelectedScale();

    if (target != nullptr && parameters.isOn(ParameterIds::chordSetLock))
        if (const auto ranking = Browse::rankScales(*chordSet); !ranking->empty())
            return Core::Data::ChordSets::getChordsInScale(*chordSet, target, ranking->front().scale,
                                                           Browse::chordSetOctave,
                                                           Core::MusicTheory::ScalesData::RootShift::nearest);

    return chordSet->getChords(Browse::chordSetOctave);
}

void BrowseTrackManager::rebuildScaleTrack()
{
    const auto row = track.lock();
    const auto scale = browse.getSelectedScale();

    if (config.content != Content::scale || row == nullptr || scale == nullptr)
        return;

    // The triads are the fallback: they stay if the colour category is None, no callback was
    // given, or the callback returns nothing.
    auto chords = scale->getTriads(browse.getOctave());

    if (const auto colour = browse.getColourSettings();
        colour.category != ColourSettings::Category::None && config.colouredChords)
        if (auto coloured = config.colouredChords(row->getArrangement().getUid(), colour))
            chords = std::move(*coloured);

    const UndoManager::ScopedSuspend unrecorded(row->getUndoManager());
    replaceChords(*row, chords);
}

void BrowseTrackManager::replaceChords(Track& row, const ChordList& chords) const
{
    // Every load, and the first block after it, makes the rows again from the same choices: new clips would give the
    // song new uids each time.
    if (holdsChords(row, chords))
        return;

    clearClips(row);

    for (auto index = 0; const auto& chord : chords)
    {
        if (chord != nullptr)
            createAndAttachClip(row, chord, index);

        // Also counts null chords, which leaves a gap: for {A, null, B} at 4 quarter notes each,
        // the clips start at 0 and 8.
        ++index;
    }
}

// Walks the slots and the placed clips side by side, stepping over null chords without using up a
// clip. An empty list matches only an empty row.
bool BrowseTrackManager::holdsChords(const Track& row, const ChordList& chords) const
{
    const auto length = getClipLength();
    const auto& placed = row.getPlacedClips();
    auto clip = placed.begin();

    for (auto slot = 0; const auto& chord : chords)
    {
        const auto start = slot++ * length;

        if (chord == nullptr)
            continue;

        // The exact comparisons rely on createAndAttachClip computing start and length in the same
        // way; change both together, or an unchanged row would be rebuilt each time.
        if (clip == placed.end() || clip->start != start || clip->length != length || clip->contentOffset != 0.0)
            return false;

        const auto* sequence = row.getArrangement().getNoteSequence(clip->clipUid);

        if (sequence == nullptr || !sequence->holdsChordFromPitches(chord))
            return false;

        ++clip;
    }

    // Clips left over after the last chord also count as a difference.
    return clip == placed.end();
}

double BrowseTrackManager::getClipLength() const
{
    return config.chordDuration * Core::Sequencer::ticksPerQuarterNote;
}

void BrowseTrackManager::clearClips(Track& row)
{
    for (const auto uid : row.getClipUidsSortedByStart())
        row.getArrangement().deleteClip(uid, ActionContext::unrecorded().withoutReapply());
}

void BrowseTrackManager::createAndAttachClip(Track& row, const Core::MusicTheory::ChordPtr& chord, int index) const
{
    auto& arrangement = row.getArrangement();
    const auto uid = arrangement.createClip(chordClipName, true, ActionContext::unrecorded());

    // The chord is written before the clip is attached, so the row receives a clip that already
    // has its notes.
    if (auto* sequence = arrangement.getNoteSequence(uid))
        sequence->setChordFromPitches(chord, ActionContext::silent());

    const auto length = getClipLength();
    row.attachClip(uid, index * length, length, ActionContext::unrecorded());
}
} // namespace Orvanta::State
