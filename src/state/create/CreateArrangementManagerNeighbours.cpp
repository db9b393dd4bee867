/*
 * Fills the rows that grow from one chord: mediants, Neo-Riemannian neighbours and related chords,
 * besides the search results and the history of played chords. The Neo-Riemannian rows form a
 * chain, where a chord handed on from one row fills the next. Each of them keeps its source chord
 * as its first clip, so that rebuildTracks can make the row again from itself.
 */
#include "state/create/CreateArrangementManager.h"

#include "core/music_theory/Chord.h"
#include "core/parameters/ParameterIds.h"
#include "state/generators/ChordNeighbours.h"
#include "state/generators/MinimalMovement.h"

namespace Orvanta::State
{
void CreateArrangementManager::fillMediantRow(int index, ChordPtr chord)
{
    if (chord == nullptr)
        return;

    // Each later row has grown from the chord that is marked in the row above it.
    if (index > 0)
    {
        // Filling row 1 removes the mark in row 1 and empties row 2, then goes on downwards in the
        // same way, so that no row stays under a chord that is gone.
        for (auto origin = index; origin < Create::numMarkedMediantRows; ++origin)
        {
            clearArrangement(getMediantTrack(origin + 1));
            services.create.setMediantsSelectedRow(origin, Create::noMark);
        }
    }

    refillRow(getMediantTrack(index), Utils::getMediantChords(chord, Utils::defaultRowOctave), Announce::eachClip);
}

void CreateArrangementManager::addLastPlayedChord(ChordPtr chord)
{
    const auto history = getMediantTrack(lastPlayedRow);
    const auto played = getChords(history);

    // Only a repeat of the newest entry is left out: A, A gives one clip, but A, B, A gives three.
    if (played.empty() || played.back() != chord)
        addChordClip(history, chord, nullptr, static_cast<int>(played.size()),
                     Core::Sequencer::ActionContext::unrecorded());
}

void CreateArrangementManager::clearMediantTracks()
{
    for (int index = 0; index < numMediantRows; ++index)
        clearArrangement(getMediantTrack(index));
}

void CreateArrangementManager::clearMediants()
{
    // Row 0 is spared, since it comes from the scale and not from a marked chord. The history row
    // is included.
    for (int index = 1; index <= lastPlayedRow; ++index)
        clearArrangement(getMediantTrack(index));
}

void CreateArrangementManager::rebuildNeoRiemannianRow(int index, ChordPtr chord)
{
    if (chord == nullptr)
        return;

    const auto minimisesMovement =
        services.parameters.isOn(ParameterIds::neoRiemannianMinimizeMovement) && !chord->getMidiPitches().empty();

    // Slot 0 is what rebuildTracks reads back as the source. The null slot after it makes the
    // neighbours start at slot 2.
    ChordList slots { chord, nullptr };

    for (const auto& neighbour : Utils::getNeoRiemannianChords(chord))
    {
        if (neighbour == nullptr)
            continue;

        if (minimisesMovement)
            Utils::applyMinimalMovement(chord, neighbour);

        slots.push_back(neighbour);
    }

    refillRow(getNeoRiemannianTrack(index), slots, Announce::lastClip);
}

void CreateArrangementManager::fillNextNeoRiemannianRow(ChordPtr chord, int index)
{
    // The last row has no row after it, hence the limit of one less than the number of rows.
    if (juce::isPositiveAndBelow(index, numNeoRiemannianRows - 1))
        rebuildNeoRiemannianRow(index + 1, std::move(chord));
}

void CreateArrangementManager::rebuildTracks()
{
    for (int index = 0; index < numNeoRiemannianRows; ++index)
    {
        auto chord = getFirstChord(getNeoRiemannianTrack(index));

        // An empty row ends the chain, so the rows after it are not looked at.
        if (chord == nullptr)
            return;

        rebuildNeoRiemannianRow(index, std::move(chord));
    }
}

void CreateArrangementManager::clearNeoRiemannianTracks()
{
    for (const auto& row : neoRiemannianRows)
        clearArrangement(row);
}

void CreateArrangementManager::setSuggestionsForChord(ChordPtr chord)
{
    refillPanelRow(CircleOfFifthsRow::suggestions, Utils::getRelatedChords(chord), Announce::eachClip);
}

void CreateArrangementManager::updateSearchResultsCO5(ChordList chords)
{
    refillPanelRow(CircleOfFifthsRow::searchResults, chords, Announce::lastClip);
}
} // namespace Orvanta::State
