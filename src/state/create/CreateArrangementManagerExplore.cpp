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
}

void CreateArrangementManager::exploreChordSetChanged(const juce::Uuid& uuid)
{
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
    const auto set = services.chordSets.findExploreChordSet(chordSetUuid);
    const auto chords = set != nullptr ? set->getChords(defaultOctave) : ChordList {};

    if (chords.empty())
        return;

    ChordList repeated;

    for (std::size_t slot = 0; slot < numExploreSlots; ++slot)
        repeated.push_back(chords[slot % chords.size()]);

    refillRow(exploreRow, repeated, Announce::eachClip);
}

void CreateArrangementManager::lockExploreToScale()
{
    const auto scale = services.browse.getSelectedScale();
    const auto firstChord = getFirstChord(exploreRow);

    if (scale != nullptr && firstChord != nullptr)
        transposeChordClips(exploreRow, getTranspositionToRoot(scale->isMinor(), scale->getRoot(), firstChord));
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

    for (const auto& [uid, clip] : arrangement->getClips())
        if (auto* sequence = clip->getNoteSequence())
            sequence->setFollowsProjectScale(scale->getId(), false);
}

void CreateArrangementManager::applyBrowseScaleToExploreTrack()
{
    applyScaleToExploreTrack(services.browse.getSelectedScale());
}
} // namespace Orvanta::State
