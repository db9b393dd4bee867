#pragma once

#include "core/data/chord_sets/TransitionDictionary.h"
#include "core/music_theory/Handles.h"

namespace Orvanta::Core::Data
{
class ChordSetCatalogue;
} // namespace Orvanta::Core::Data

namespace Orvanta::Suggest
{
/** Which chord follows which in the song, artist and community sets. A transition is two chord types and the step
    between their roots, so what is learnt in one key, and on one degree, holds for all.

    The candidates are new chords in root position, the most frequent follower first; there are none without both a
    chord and a scale. Read-only once built; any thread but the audio thread. */
class ChordStatistics final
{
public:
    enum class Mode
    {
        anyChord = 0,
        outsideScale = 1
    };

    void build(const Core::Data::ChordSetCatalogue& catalogue);

    /** The followers by steps of the scale that lie wholly inside it. */
    Core::MusicTheory::ChordList getCandidateChords(const Core::MusicTheory::ChordPtr& chord,
                                                    const Core::MusicTheory::ScalePtr& scale, int maxCount) const;

    /** The followers by steps of semitones. */
    Core::MusicTheory::ChordList getCandidateChords(const Core::MusicTheory::ChordPtr& chord,
                                                    const Core::MusicTheory::ScalePtr& scale, int maxCount,
                                                    Mode mode) const;

private:
    /** Keys read "7_7-0_maj": the root's semitones above the scale's, and the type, of both chords. */
    TransitionDictionary intervalDictionary;

    /** Keys read "V_7-I_maj". */
    TransitionDictionary degreeDictionary;
};
} // namespace Orvanta::Suggest
