/*
 * Fills the Explore row by repeating a chord set over its slots, and shifts all its clips together
 * to bring them into the key of the Browse scale. The set is the written form that the row returns
 * to when the lock is released, and the reference that keeps repeated key changes from drifting
 * away. Giving the clips a scale of their own is a separate step that transposes nothing.
 */
#include "state/create/CreateArrangementManager.h"

#include "core/data/chord_sets/ChordSets.h"
#include "core/music_theory/analysis/ChordRelations.h"
#include "core/sequencer/arrangement/Arrangement.h"

namespace Orvanta::State
{
using namespace Core::MusicTheory;

namespace
{
constexpr std::size_t numExploreSlots = 16;

// An unknown set gives an empty list, the same as a set without chords.
ChordList getExploreChords(const Core::Data::ChordSets& library, const juce::Uuid& chordSetUuid)
{
    const auto set = library.findExploreChordSet(chordSetUuid);
    return set != nullptr ? set->getChords(defaultOctave) : ChordList {};
}

/** Each change of key moves the row the shorter way, so a walk round the circle of fifths would sink it out of hearing.
    This turns a move that ends more than an octave from where the chord was written into one the other way. */
int keepNearWrittenChord(int semitones, const Chord& chord, const Chord& written)
{
    if (chord.getMidiPitches().empty() || written.getMidiPitches().empty())
        return semitones;

    // With a first pitch of 50, a written one of 60 and a move of -5, the distance is -15, so the
    // move becomes +7 and ends on 57. Exactly an octave away is still accepted.
    const auto distance = chord.getMidiPitches().front() + semitones - written.getMidiPitches().front();

    if (semitones < 0 && distance < -semitonesPerOctave)
        return semitones + semitonesPerOctave;

    if (semitones > 0 && distance > semitonesPerOctave)
        return semitones - semitonesPerOctave;

    return semitones;
}
} // namespace

void CreateArrangementManager::exploreChordSetChanged(const juce::Uuid& uuid)
{
    // The refill comes first, because locking only transposes the clips that are already in the
    // row.
    fillExploreRow(uuid);

    if (services.create.getExploreScaleLock())
        lockExploreToScale();
}

void CreateArrangementManager::buildExploreTrack(bool scaleLock)
{
    services.create.setExploreScaleLock(scaleLock);

    if (scaleLock)
        lockExploreToScale();
    else
        fillExploreRow(services.create.getExploreChordSetUuid());
}

void CreateArrangementManager::fillExploreRow(const juce::Uuid& chordSetUuid)
{
    const auto chords = getExploreChords(services.chordSets, chordSetUuid);

    // Keeps the current clips when there is nothing to put in their place, and keeps the modulo
    // below from dividing by zero.
    if (chords.empty())
        return;

    ChordList repeated;

    // With a set of four chords, slot 5 takes chord 1 and the set is played four times. Chords
    // beyond the sixteenth are dropped.
    for (std::size_t slot = 0; slot < numExploreSlots; ++slot)
        repeated.push_back(chords[slot % chords.size()]);

    refillRow(exploreRow, repeated, Announce::eachClip);
}

void CreateArrangementManager::lockExploreToScale()
{
    const auto scale = services.browse.getSelectedScale();
    const auto firstChord = getFirstChord(exploreRow);

    if (scale == nullptr || firstChord == nullptr)
        return;

    // The first chord alone decides the shift, and all clips then move by that amount, which keeps
    // the intervals between them.
    const auto semitones = getTranspositionToRoot(scale->isMinor(), scale->getRoot(), firstChord);
    const auto written = getExploreChords(services.chordSets, services.create.getExploreChordSetUuid());

    transposeChordClips(exploreRow,
                        written.empty() ? semitones : keepNearWrittenChord(semitones, *firstChord, *written.front()));
}

void CreateArrangementManager::applyToExploreChords(int semitones)
{
    transposeChordClips(exploreRow, semitones);
}

void CreateArrangementManager::applyScaleToExploreTrack(const ScalePtr& scale)
{
    const auto arrangement = exploreRow.lock();

    if (arrangement == nullptr || scale == nullptr)
        return;

    // Clips that hold no note sequence are passed over.
    for (const auto& [uid, clip] : arrangement->getClips())
        if (auto* sequence = clip->getNoteSequence())
            sequence->setFollowsProjectScale(scale->getId(), false);
}

void CreateArrangementManager::applyBrowseScaleToExploreTrack()
{
    applyScaleToExploreTrack(services.browse.getSelectedScale());
}
} // namespace Orvanta::State
